// libFuzzer entry for shortcut files: any bytes either parse or not, never a crash or a
// huge allocation; what parses writes back to text that parses to the same target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/shell/Shortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string target;
  if (!platform::ParseShortcutText(bytes, &target)) return 0;
  std::u16string again;
  if (!platform::ParseShortcutText(platform::ShortcutText(target), &again) || again != target) std::abort();
  return 0;
}
