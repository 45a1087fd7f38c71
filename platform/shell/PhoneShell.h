#pragma once

#include <cstdint>

#include "platform/base/Messages.h"

namespace platform {

// Flags of InitFullScreenDialog.
inline constexpr std::uint32_t SHIDIF_DONEBUTTON = 0x0001;
inline constexpr std::uint32_t SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
inline constexpr std::uint32_t SHIDIF_SIPDOWN = 0x0008;

// The shell's dialog set-up: with SHIDIF_SIZEDLGFULLSCREEN the dialog fills the work
// area (between the title bar and the soft keys). The other flags concern parts the
// phone does not show here and are accepted. False when `dialog` is not a window.
bool InitFullScreenDialog(Hwnd dialog, std::uint32_t flags);
// Makes every following InitFullScreenDialog fail, for tests of the callers' handling.
void SetFullScreenInitFailureForTesting(bool fail);

// Hands a key message (the Back key's WM_HOTKEY that a dialog received after overriding
// the key) to the window with the keyboard focus, as the shell does for edit fields.
// Answers what the focus window answered, 0 when nothing has the focus.
LResult SendBackToFocusWindow(std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace platform
