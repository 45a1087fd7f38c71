#pragma once

#include <cstdint>

namespace platform {

// The phone's file attribute bits.
inline constexpr std::uint32_t kAttrReadOnly = 0x1;
inline constexpr std::uint32_t kAttrHidden = 0x2;
inline constexpr std::uint32_t kAttrSystem = 0x4;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrInRom = 0x40;
inline constexpr std::uint32_t kAttrNormal = 0x80;
inline constexpr std::uint32_t kAttrTemporary = 0x100;
inline constexpr std::uint32_t kAttrCompressed = 0x800;
inline constexpr std::uint32_t kAttrRomStaticRef = 0x1000;
inline constexpr std::uint32_t kAttrRomModule = 0x2000;

// The bits the host cannot express itself; they live in an extended attribute.
inline constexpr std::uint32_t kAttrStoredBits = kAttrHidden | kAttrSystem | kAttrArchive | kAttrInRom |
                                                 kAttrTemporary | kAttrCompressed | kAttrRomStaticRef |
                                                 kAttrRomModule;

}  // namespace platform
