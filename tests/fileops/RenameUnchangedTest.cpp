// Confirming the name an item already has renames nothing and says nothing.
#include <gtest/gtest.h>

#include "fileops/FileOpsFixture.h"
#include "resources/StringIds.h"

namespace ferrolind {
namespace {

using platform::TreeItem;
using platform::VK_TSOFT1;
using Strings = std::vector<std::string>;

struct UnchangedName {
  const char* name;
  const char* path;  // the item, with the file inside a folder
  std::u16string item;
};

void PrintTo(const UnchangedName& c, std::ostream* os) { *os << c.name; }

class RenameUnchangedTest : public testing_support::FileOpsFixture,
                            public ::testing::WithParamInterface<UnchangedName> {};

TEST_P(RenameUnchangedTest, ConfirmingTheSameNameChangesNothingSilently) {
  const UnchangedName& c = GetParam();
  File(c.path, "data");
  Create();
  const TreeItem item = Find(c.item);
  ASSERT_NE(item, platform::kNoTreeItem);
  Star(item);
  const Strings before = Listing();

  Focus(item);
  MenuRename();
  input.Press(VK_TSOFT1);  // the offered name, as it is
  Capture();
  // A message, were one shown, is closed so that the test goes on.
  input.Then([this] {
    if (ShowsMessage(ScreenText(), kStrRenameFailed)) desktop.PressKey(VK_TSOFT1);
  });
  input.Run();

  ASSERT_EQ(screens.size(), 1u);
  EXPECT_FALSE(ShowsMessage(screens[0], kStrRenameFailed)) << screens[0];
  EXPECT_EQ(screens[0].find("(!) Chyba vznik"), std::string::npos) << screens[0];
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(Content(c.path), "data");
  EXPECT_EQ(Tree().ItemText(item), c.item);
  EXPECT_EQ(Tree().Selection(), item);
  EXPECT_EQ(SelectedPaths(), std::vector<std::u16string>{u"\\" + c.item});
}

INSTANTIATE_TEST_SUITE_P(Items, RenameUnchangedTest,
                         ::testing::Values(UnchangedName{"File", "a.txt", u"a.txt"},
                                           UnchangedName{"Folder", "Docs/in.txt", u"Docs"}),
                         [](const ::testing::TestParamInfo<UnchangedName>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ferrolind
