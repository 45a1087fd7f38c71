#include "fileops/SelectionCommands.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "support/MainFrameFixture.h"

namespace ferrolind {
namespace {

using platform::TreeItem;

class SelectionCommandsTest : public testing_support::MainFrameFixture {
 protected:
  bool Marked(TreeItem item) { return Tree().ItemState(item, platform::TVIS_BOLD) != 0; }
};

using Paths = std::vector<std::u16string>;

TEST_F(SelectionCommandsTest, StarSelectsAFileWithItsSizeAndTheHeaderShowsIt) {
  FileOfSize("a.txt", 5);
  Create();
  Star(Find(u"a.txt"));
  ASSERT_EQ(frame->Selection().Count(), 1u);
  EXPECT_EQ(frame->Selection().At(0).size, 5u);
  EXPECT_TRUE(Marked(Find(u"a.txt")));
  EXPECT_NE(ScreenText().find("Stav: 0 | 1 | 5 Bytes"), std::string::npos) << ScreenText();
  EXPECT_EQ(frame->EditPopup()->ItemText(kCmdToggleSelection), LoadString(kStrMenuDeselectItem));
  Star(Find(u"a.txt"));
  EXPECT_TRUE(frame->Selection().Empty());
  EXPECT_FALSE(Marked(Find(u"a.txt")));
}

TEST_F(SelectionCommandsTest, SelectingAFolderSwallowsItsEntriesAndMeasuresIt) {
  FileOfSize("Docs/a.txt", 10);
  FileOfSize("Docs/Sub/b.txt", 20);
  FileOfSize("Docs2/c.txt", 1);
  FileOfSize("z.txt", 1);
  Create();
  const TreeItem docs = Open(u"Docs");
  const TreeItem docs2 = Open(u"Docs2");
  Star(Find(u"a.txt", docs));
  Star(Find(u"c.txt", docs2));
  Star(Find(u"z.txt"));
  Star(docs);
  EXPECT_EQ(SelectedPaths(), (Paths{u"\\Docs2\\c.txt", u"\\z.txt", u"\\Docs"}));
  const SelectionEntry& folder = frame->Selection().At(2);
  EXPECT_EQ(folder.size, 30u);
  EXPECT_EQ(folder.fileCount, 2u);
  EXPECT_EQ(folder.folderCount, 1u);
  EXPECT_TRUE(Marked(Find(u"a.txt", docs)));  // loaded descendants show marked
  EXPECT_NE(ScreenText().find("Stav: 2 | 4 | 32 B"), std::string::npos) << ScreenText();
}

TEST_F(SelectionCommandsTest, AnItemInsideASelectedFolderCannotBeDeselected) {
  File("Docs/a.txt");
  Create();
  const TreeItem docs = Open(u"Docs");
  Star(docs);
  std::string report;
  Tree().SelectItem(Find(u"a.txt", docs));
  input.Press(platform::VK_TSTAR).Then([&] { report = ScreenText(); }).Press(platform::VK_TSOFT1);
  input.Run();
  EXPECT_NE(report.find(platform::ToUtf8(LoadString(kStrSelectedThroughParent))), std::string::npos)
      << report;
  EXPECT_EQ(SelectedPaths(), (Paths{u"\\Docs"}));
  EXPECT_TRUE(Marked(Find(u"a.txt", docs)));
}

TEST_F(SelectionCommandsTest, DeselectingAFolderUnmarksItsDescendantsOnly) {
  File("Docs/a.txt");
  File("Docs/In/b.txt");
  File("Other/c.txt");
  Create();
  const TreeItem docs = Open(u"Docs");
  const TreeItem in = Open(u"In", docs);
  const TreeItem other = Open(u"Other");
  Star(Find(u"c.txt", other));
  Star(docs);
  EXPECT_TRUE(Marked(Find(u"b.txt", in)));
  Star(docs);
  EXPECT_FALSE(Marked(Find(u"b.txt", in)));
  EXPECT_FALSE(Marked(in));
  EXPECT_EQ(SelectedPaths(), (Paths{u"\\Other\\c.txt"}));
  EXPECT_TRUE(Marked(Find(u"c.txt", other)));
}

TEST_F(SelectionCommandsTest, HashClearsAndTakesTheClipboardModeBackToNone) {
  File("a.txt");
  File("b.txt");
  Create();
  Star(Find(u"a.txt"));
  Star(Find(u"b.txt"));
  input.Press(platform::VK_0 + 1).Press(platform::VK_0 + 2);  // cut, then copy wins
  input.Run();
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::Copy);
  EXPECT_EQ(frame->Selection().Count(), 2u);
  input.Press(platform::VK_TPOUND);
  input.Run();
  EXPECT_TRUE(frame->Selection().Empty());
  EXPECT_EQ(frame->Selection().Mode(), ClipboardMode::None);
  EXPECT_FALSE(Marked(Find(u"a.txt")));
  EXPECT_FALSE(frame->EditPopup()->IsItemEnabled(kCmdPasteSelection));
  EXPECT_NE(ScreenText().find("Stav: 0 | 0 | 0 Byte"), std::string::npos);
}

TEST_F(SelectionCommandsTest, WithinSelectionNeedsTheSeparatorAndShowsTheCallersText) {
  File("Docs/a.txt");
  File("Docs2/b.txt");
  Create();
  Star(Open(u"Docs"));
  EXPECT_FALSE(SelectionCommands(*frame).IsWithinSelection(u"\\Docs2", kStrPasteWithinItself));
  std::string report;
  input.Then([&] { report = ScreenText(); }).Press(platform::VK_TSOFT1);
  EXPECT_TRUE(SelectionCommands(*frame).IsWithinSelection(u"\\Docs\\Deep", kStrPasteWithinItself));
  EXPECT_NE(report.find(platform::ToUtf8(LoadString(kStrPasteWithinItself))), std::string::npos) << report;
}

TEST_F(SelectionCommandsTest, MeasureTakesTheLowThirtyTwoBitsOfEachFile) {
  FileOfSize("Big/small.bin", 3);
  const auto big = device.Root() / "Big" / "huge.bin";
  { std::ofstream(big).put('x'); }
  std::filesystem::resize_file(big, (std::uint64_t{1} << 32) + 7);  // sparse
  const FolderMeasure measure = SelectionCommands::MeasureFolder(u"\\Big");
  EXPECT_EQ(measure.bytes, 10u);
  EXPECT_EQ(measure.files, 2u);
  EXPECT_EQ(measure.folders, 0u);
}

}  // namespace
}  // namespace ferrolind
