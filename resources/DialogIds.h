#pragma once

#include <cstdint>

namespace ferrolind {

// Dialog templates of the resource sets. The Italian set lacks the file-type editor and
// the question box (129 to 131).
inline constexpr std::uint32_t kDlgName = 101;          // new file, new folder, rename
inline constexpr std::uint32_t kDlgReceive = 103;       // infrared receive status
inline constexpr std::uint32_t kDlgSendProgress = 113;  // sending over infrared or Bluetooth
inline constexpr std::uint32_t kDlgProperties = 114;
inline constexpr std::uint32_t kDlgAbout = 116;
inline constexpr std::uint32_t kDlgDeleteSelection = 118;
inline constexpr std::uint32_t kDlgSearchCriteria = 119;
inline constexpr std::uint32_t kDlgSearchResults = 120;
inline constexpr std::uint32_t kDlgCreateZip = 122;
inline constexpr std::uint32_t kDlgArchiveProgress = 123;  // zip and unzip jobs
inline constexpr std::uint32_t kDlgFolderPicker = 124;
inline constexpr std::uint32_t kDlgOpenWith = 125;
inline constexpr std::uint32_t kDlgRunCommand = 126;
inline constexpr std::uint32_t kDlgFavorites = 127;
inline constexpr std::uint32_t kDlgSendTo = 128;
inline constexpr std::uint32_t kDlgFileType = 129;
inline constexpr std::uint32_t kDlgFileTypeList = 130;
inline constexpr std::uint32_t kDlgQuestionBox = 131;

}  // namespace ferrolind
