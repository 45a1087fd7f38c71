#pragma once

#include <string_view>

namespace platform {

// The platform's own texts (message box soft keys, the shell's name of the root folder)
// in the device's language.
enum class PlatformText { Ok, Yes, No, DeviceRoot };

// "cs", "it" or "en"; any other code leaves the language unchanged and answers false.
// English until set.
bool SetPlatformLanguage(std::string_view code);
// The code of the language set last, "en" until one is set.
std::string_view PlatformLanguageCode();
std::u16string_view PlatformString(PlatformText text);

}  // namespace platform
