#include "platform/base/PlatformLanguage.h"

#include <atomic>

namespace platform {

namespace {

struct Texts {
  std::string_view code;
  std::u16string_view ok, yes, no, deviceRoot;
};

constexpr Texts kLanguages[] = {
    {"en", u"OK", u"Yes", u"No", u"My Device"},
    {"cs", u"OK", u"Ano", u"Ne", u"Moje zařízení"},
    {"it", u"OK", u"Sì", u"No", u"Dispositivo"},
};

std::atomic<const Texts*> g_language{&kLanguages[0]};

}  // namespace

bool SetPlatformLanguage(std::string_view code) {
  for (const Texts& texts : kLanguages) {
    if (texts.code == code) {
      g_language.store(&texts);
      return true;
    }
  }
  return false;
}

std::string_view PlatformLanguageCode() { return g_language.load()->code; }

std::u16string_view PlatformString(PlatformText text) {
  const Texts* texts = g_language.load();
  switch (text) {
    case PlatformText::Ok: return texts->ok;
    case PlatformText::Yes: return texts->yes;
    case PlatformText::No: return texts->no;
    case PlatformText::DeviceRoot: return texts->deviceRoot;
  }
  return {};
}

}  // namespace platform
