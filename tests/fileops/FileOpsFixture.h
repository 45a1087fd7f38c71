#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "resources/StringTable.h"
#include "support/ProgramFixture.h"

namespace testing_support {

// A main window over a device with the files a test writes, and the key sequences of
// the file menu's commands.
class FileOpsFixture : public ProgramFixture {
 protected:
  std::filesystem::path Host(const std::string& path) {
    return device.Root() / std::filesystem::u8path(path);
  }
  void File(const std::string& path, const std::string& content = "x") {
    const auto host = Host(path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << content;
  }
  void Folder(const std::string& path) { std::filesystem::create_directories(Host(path)); }
  bool Exists(const std::string& path) { return std::filesystem::exists(Host(path)); }
  std::string Content(const std::string& path) {
    std::ifstream in(Host(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every path below the root, sorted, folders with a trailing "/".
  std::vector<std::string> Listing() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(device.Root())) {
      std::string path = std::filesystem::relative(entry.path(), device.Root()).string();
      if (entry.is_directory()) path += "/";
      paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  void Create() {
    frame = std::make_unique<ferrolind::MainFrame>();
    ASSERT_TRUE(frame->CreateMainWindow());
    desktop.PumpUntilIdle();
  }
  platform::TreeView& Tree() { return *frame->Tree().Control(); }
  platform::TreeItem Find(std::u16string_view name, platform::TreeItem parent = platform::TVI_ROOT) {
    for (platform::TreeItem item = Tree().Child(parent); item != platform::kNoTreeItem;
         item = Tree().NextSibling(item))
      if (Tree().ItemText(item) == name) return item;
    return platform::kNoTreeItem;
  }
  platform::TreeItem Open(std::u16string_view name, platform::TreeItem parent = platform::TVI_ROOT) {
    const platform::TreeItem item = Find(name, parent);
    Tree().Expand(item, platform::TVE_EXPAND);
    return item;
  }
  void Focus(platform::TreeItem item) { ASSERT_TRUE(Tree().SelectItem(item)); }
  // Focuses the item and presses the star key.
  void Star(platform::TreeItem item) {
    Focus(item);
    input.Press(platform::VK_TSTAR);
    input.Run();
  }
  std::vector<std::u16string> SelectedPaths() {
    std::vector<std::u16string> paths;
    for (const ferrolind::SelectionEntry& entry : frame->Selection().Entries()) paths.push_back(entry.path);
    return paths;
  }

  // The file menu ("Soubor", left soft key): Otevřít, Nový..., Přejmenovat, Vymazat, ...
  // Up from the first item of a submenu wraps to its last one.
  void MenuNewFile() { Keys({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_RIGHT, platform::VK_RETURN}); }
  void MenuNewFolder() {
    Keys({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_RIGHT, platform::VK_UP, platform::VK_RETURN});
  }
  void MenuRename() { Keys({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_DOWN, platform::VK_RETURN}); }
  void MenuDeleteItem() {
    Keys({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_DOWN, platform::VK_DOWN, platform::VK_RIGHT,
          platform::VK_RETURN});
  }
  void MenuDeleteSelection() {
    Keys({platform::VK_TSOFT1, platform::VK_DOWN, platform::VK_DOWN, platform::VK_DOWN, platform::VK_RIGHT,
          platform::VK_UP, platform::VK_RETURN});
  }
  void Keys(std::initializer_list<std::uint32_t> keys) {
    for (std::uint32_t key : keys) input.Press(key);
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

  std::unique_ptr<ferrolind::MainFrame> frame;
  std::vector<std::string> screens;
};

}  // namespace testing_support
