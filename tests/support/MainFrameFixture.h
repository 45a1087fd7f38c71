#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainFrame.h"
#include "platform/base/Keys.h"
#include "platform/controls/TreeView.h"
#include "support/ProgramFixture.h"

namespace testing_support {

// The program's main window over a device with the files a test writes: the files
// arranged and checked from the host side, the tree's items found by name, and the
// focus, star and command steps a user takes.
class MainFrameFixture : public ProgramFixture {
 protected:
  // --- the device's files, paths with "/" ---
  std::filesystem::path Host(const std::string& path) const { return device.Host(path); }
  void File(const std::string& path, std::string_view content = "x") { device.WriteFile(path, content); }
  // A file of `size` bytes, for the sizes the program shows.
  void FileOfSize(const std::string& path, std::size_t size) {
    device.WriteFile(path, std::string(size, 'x'));
  }
  void Folder(const std::string& path) { device.MakeFolder(path); }
  bool Exists(const std::string& path) const { return device.Exists(path); }
  std::string Content(const std::string& path) const { return device.ReadFile(path); }
  std::vector<std::string> Listing() const { return device.Listing(); }
  std::vector<std::string> Names(const std::string& folder) const { return device.Names(folder); }

  // --- the window and its tree ---
  void Create() {
    frame = std::make_unique<ferrolind::MainFrame>();
    ASSERT_TRUE(frame->CreateMainWindow());
    desktop.PumpUntilIdle();
  }
  platform::TreeView& Tree() { return *frame->Tree().Control(); }
  ferrolind::ExplorerTree& Explorer() { return frame->Tree(); }
  // The child of `parent` shown as `name`; none when there is no such item.
  platform::TreeItem Find(std::u16string_view name, platform::TreeItem parent = platform::TVI_ROOT) {
    for (platform::TreeItem item = Tree().Child(parent); item != platform::kNoTreeItem;
         item = Tree().NextSibling(item))
      if (Tree().ItemText(item) == name) return item;
    return platform::kNoTreeItem;
  }
  // The texts of the children of `parent`, in the tree's order.
  std::vector<std::u16string> Children(platform::TreeItem parent = platform::TVI_ROOT) {
    std::vector<std::u16string> names;
    for (platform::TreeItem item = Tree().Child(parent); item != platform::kNoTreeItem;
         item = Tree().NextSibling(item))
      names.push_back(Tree().ItemText(item));
    return names;
  }
  void Expand(platform::TreeItem item) {
    Tree().Expand(item, platform::TVE_EXPAND);
    desktop.PumpUntilIdle();
  }
  // Finds the child of `parent` shown as `name` and expands it.
  platform::TreeItem Open(std::u16string_view name, platform::TreeItem parent = platform::TVI_ROOT) {
    const platform::TreeItem item = Find(name, parent);
    Expand(item);
    return item;
  }
  void Focus(platform::TreeItem item) {
    ASSERT_TRUE(Tree().SelectItem(item));
    desktop.PumpUntilIdle();
  }
  // Focuses the item and presses the star key.
  void Star(platform::TreeItem item) {
    Focus(item);
    input.Press(platform::VK_TSTAR);
    input.Run();
  }
  void Command(std::uint32_t id) {
    desktop.SendMessage(frame->Handle(), platform::WM_COMMAND, id);
    desktop.PumpUntilIdle();
  }
  std::vector<std::u16string> SelectedPaths() {
    std::vector<std::u16string> paths;
    for (const ferrolind::SelectionEntry& entry : frame->Selection().Entries()) paths.push_back(entry.path);
    return paths;
  }

  // Declared after the desktop and the device, so the window goes before them.
  std::unique_ptr<ferrolind::MainFrame> frame;
};

}  // namespace testing_support
