#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "resources/StringTable.h"
#include "support/MainFrameFixture.h"

namespace testing_support {

// The main window with the key sequences of the file menu's commands and the screens
// a script keeps.
class FileOpsFixture : public MainFrameFixture {
 protected:
  // The file menu ("Soubor", left soft key): Otevřít, Nový..., Přejmenovat, Vymazat, ...
  // Up from the first item of a submenu wraps to its last one.
  void MenuNewFile() {
    input.Press({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_RIGHT, platform::VK_RETURN});
  }
  void MenuNewFolder() {
    input.Press(
        {platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_RIGHT, platform::VK_UP, platform::VK_RETURN});
  }
  void MenuRename() {
    input.Press({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_DOWN, platform::VK_RETURN});
  }
  void MenuDeleteItem() {
    input.Press({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_DOWN, platform::VK_DOWN,
                 platform::VK_RIGHT, platform::VK_RETURN});
  }
  void MenuDeleteSelection() {
    input.Press({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_DOWN, platform::VK_DOWN,
                 platform::VK_RIGHT, platform::VK_UP, platform::VK_RETURN});
  }
  // Keeps the screen as it is at this point of the script in `screens`.
  void Capture() {
    input.Then([this] { screens.push_back(ScreenText()); });
  }
  // A message box on the screen showing string `id` formatted with `path`.
  static bool ShowsMessage(const std::string& screen, std::uint32_t id, std::u16string_view path = {}) {
    std::u16string text = ferrolind::LoadString(id);
    if (const auto at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, path);
    return screen.find(platform::ToUtf8(text)) != std::string::npos;
  }

  std::vector<std::string> screens;
};

}  // namespace testing_support
