#pragma once

#include <cstdint>
#include <iosfwd>

namespace platform {

// The phone's system error codes. Platform calls return one of these (kSuccess on
// success) instead of throwing; the numbers are the ones the phone's own software
// expects. The type is [[nodiscard]], and the build makes a dropped result an error: a
// caller handles every code or discards it visibly with static_cast<void> and says why.
enum class [[nodiscard]] ErrorCode : std::uint32_t{
    kSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorInvalidData = 13,
    kErrorNotSameDevice = 17,
    kErrorNoMoreFiles = 18,
    kErrorWriteFault = 29,
    kErrorReadFault = 30,
    kErrorGenFailure = 31,
    kErrorSharingViolation = 32,
    kErrorHandleEof = 38,
    kErrorNotSupported = 50,
    kErrorFileExists = 80,
    kErrorInvalidParameter = 87,
    kErrorDiskFull = 112,
    kErrorInsufficientBuffer = 122,
    kErrorInvalidName = 123,
    kErrorDirNotEmpty = 145,
    kErrorBadPathName = 161,
    kErrorAlreadyExists = 183,
    kErrorNameTooLong = 206,  // a name longer than the file system keeps
    kErrorMoreData = 234,
    kErrorNoMoreItems = 259,
    kErrorBadDatabase = 1009,  // the registry file is damaged
    kErrorKeyDeleted = 1018,
};

// The codes are known by their short names, as platform::kSuccess.
using enum ErrorCode;

// The number itself, for messages, the registry and other software that stores codes.
constexpr std::uint32_t ErrorNumber(ErrorCode code) { return static_cast<std::uint32_t>(code); }

// Writes the number, so that test failures and logs show which code it was.
std::ostream& operator<<(std::ostream& out, ErrorCode code);

}  // namespace platform
