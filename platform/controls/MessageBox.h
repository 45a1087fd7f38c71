#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/Messages.h"

namespace platform {

// Buttons and icons of MessageBox.
inline constexpr std::uint32_t MB_OK = 0x00;
inline constexpr std::uint32_t MB_YESNO = 0x04;
inline constexpr std::uint32_t MB_ICONSTOP = 0x10;
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_TYPEMASK = 0x0F;
inline constexpr std::uint32_t MB_ICONMASK = 0xF0;

// Shows `text` in a window over the work area, with `caption` in the title bar, and
// waits (a modal loop) for the answer: IDOK for MB_OK, IDYES or IDNO for MB_YESNO.
// Soft keys: OK on the left for MB_OK; Yes on the left and No on the right for
// MB_YESNO, captioned in the platform language. The action key answers OK / Yes; Back
// answers OK / No. The owner is disabled while the box is open.
//
// Text form: the icon ("(!)" stop or exclamation, "(?)" question, "(i)" information)
// and the caption on one line, then the text with one screen line per line of the
// text (not wrapped, so that a phrase can always be found in it); the soft keys show on
// the last line of the screen as for every window.
int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, std::uint32_t flags);

}  // namespace platform
