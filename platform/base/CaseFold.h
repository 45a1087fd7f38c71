#pragma once

#include <string>
#include <string_view>

namespace platform {

// The phone compares file names, registry names and paths ignoring case, for accented
// letters too (Č equals č). These fold a character or a text to its lower-case form for
// the Latin, Greek and Cyrillic letters such names use.
char16_t FoldCase(char16_t c);
std::u16string FoldCase(std::u16string_view text);
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
// Negative, zero or positive as a sorts before, with or after b, ignoring case.
int CompareIgnoreCase(std::u16string_view a, std::u16string_view b);

}  // namespace platform
