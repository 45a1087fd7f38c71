#pragma once

#include <cstdint>

namespace platform {

// Window handles are numbers, never pointers: a handle of a window that is gone finds
// nothing, so a worker can address a window that may have closed.
using Hwnd = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

inline constexpr Hwnd kNoWindow = 0;

// Message numbers as the phone's software knows them.
inline constexpr std::uint32_t WM_NULL = 0x0000;  // does nothing; wakes a waiting loop
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_ENABLE = 0x000A;
inline constexpr std::uint32_t WM_SETTEXT = 0x000C;
inline constexpr std::uint32_t WM_GETTEXT = 0x000D;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr std::uint32_t WM_NOTIFY = 0x004E;
inline constexpr std::uint32_t WM_GETDLGCODE = 0x0087;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_HOTKEY = 0x0312;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_FILECHANGEINFO = 0x8101;
// Raises the program whose window gets it; the desktop handles it, windows never see it.
inline constexpr std::uint32_t WM_PLATFORM_RAISE = 0x7FF0;

// WM_ACTIVATE's low word of wParam.
inline constexpr WParam WA_INACTIVE = 0;
inline constexpr WParam WA_ACTIVE = 1;

// WM_GETDLGCODE answers: which keys a control keeps for itself inside a dialog.
inline constexpr LResult DLGC_WANTARROWS = 0x0001;
inline constexpr LResult DLGC_WANTALLKEYS = 0x0004;
inline constexpr LResult DLGC_HASSETSEL = 0x0008;
inline constexpr LResult DLGC_WANTCHARS = 0x0080;

// Dialog end codes and message box answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Header of every WM_NOTIFY; lParam points at it (or at a larger record starting with it).
struct NotifyHeader {
  Hwnd from = kNoWindow;
  std::uint32_t idFrom = 0;
  std::int32_t code = 0;
};

inline constexpr std::uint32_t LoWord(std::uintptr_t v) { return static_cast<std::uint32_t>(v & 0xFFFF); }
inline constexpr std::uint32_t HiWord(std::uintptr_t v) {
  return static_cast<std::uint32_t>((v >> 16) & 0xFFFF);
}
inline constexpr std::uintptr_t MakeLong(std::uint32_t low, std::uint32_t high) {
  return (static_cast<std::uintptr_t>(high & 0xFFFF) << 16) | (low & 0xFFFF);
}

}  // namespace platform
