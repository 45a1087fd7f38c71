#include "platform/base/Collation.h"

#include <unicode/ucol.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/CaseFold.h"
#include "platform/base/PlatformLanguage.h"

namespace platform {

namespace {

struct CloseCollator {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CloseCollator>;

// The collation locale for a language code of the platform; English uses the root order.
const char* LocaleFor(std::string_view language) {
  if (language == "cs") return "cs";
  if (language == "it") return "it";
  return "";
}

// A collator for the device language, opened once per thread and language: the library's
// collators are not to be shared between threads while in use.
UCollator* CurrentCollator() {
  struct Opened {
    std::string_view language;
    CollatorPtr collator;
    bool failed = false;
  };
  thread_local std::vector<Opened> opened;
  const std::string_view language = PlatformLanguage();
  for (const Opened& entry : opened)
    if (entry.language == language) return entry.collator.get();
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator(ucol_open(LocaleFor(language), &status));
  if (U_FAILURE(status)) {
    collator.reset();
  } else {
    // Secondary strength: accents order, case does not.
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
  }
  opened.push_back({language, std::move(collator)});
  return opened.back().collator.get();
}

// Without collation data the folded code units order the texts, as big-endian bytes so
// that the key's byte order is theirs.
std::string FoldedKey(std::u16string_view text) {
  std::string key;
  key.reserve(text.size() * 2);
  for (char16_t c : text) {
    const char16_t folded = FoldCase(c);
    key.push_back(static_cast<char>(folded >> 8));
    key.push_back(static_cast<char>(folded & 0xFF));
  }
  return key;
}

int ToInt(std::ptrdiff_t size) { return size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size); }

}  // namespace

std::string CollationKey(std::u16string_view text) {
  UCollator* collator = CurrentCollator();
  if (!collator) return FoldedKey(text);
  const int length = ToInt(static_cast<std::ptrdiff_t>(text.size()));
  std::string key(text.size() * 3 + 16, '\0');
  int needed = ucol_getSortKey(collator, text.data(), length, reinterpret_cast<std::uint8_t*>(key.data()),
                               ToInt(static_cast<std::ptrdiff_t>(key.size())));
  if (needed > static_cast<int>(key.size())) {
    key.resize(static_cast<std::size_t>(needed));
    needed =
        ucol_getSortKey(collator, text.data(), length, reinterpret_cast<std::uint8_t*>(key.data()), needed);
  }
  // The library counts the terminating zero, which the byte comparison does not need.
  key.resize(needed > 0 ? static_cast<std::size_t>(needed - 1) : 0);
  return key;
}

int CompareCollated(std::u16string_view a, std::u16string_view b) {
  UCollator* collator = CurrentCollator();
  if (!collator) return CompareIgnoreCase(a, b);
  switch (ucol_strcoll(collator, a.data(), ToInt(static_cast<std::ptrdiff_t>(a.size())), b.data(),
                       ToInt(static_cast<std::ptrdiff_t>(b.size())))) {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    default: return 0;
  }
}

}  // namespace platform
