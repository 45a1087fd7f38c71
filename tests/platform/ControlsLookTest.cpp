#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "MenuResources.h"
#include "platform/base/Keys.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Progress.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/controls/Static.h"
#include "platform/controls/TreeView.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/shell/PhoneShell.h"
#include "support/PhoneFixture.h"

namespace platform {
namespace {

// Paints the screen and checks what the phone's look promises at a few places. With
// FERROLIND_SHOTS_DIR set, each picture is also saved there as PNG for a person to look at.
class ControlsLookTest : public testing_support::PhoneFixture {
 protected:
  ControlsLookTest() {
    tree.Create(main.Handle(), u"SysTreeView32", u"",
                WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, {0, 0, 176, 180}, 1);
    desktop.SetFocus(tree.Handle());
    bar = CreateSoftKeyBar(main.Handle(), 1, resources);
    TreeInsert insert;
    insert.text = u"My Documents";
    insert.children = true;
    const TreeItem docs = tree.InsertItem(insert);
    insert.parent = docs;
    insert.children = false;
    for (const char16_t* name : {u"a.txt", u"Fotografie z dovolené.jpg", u"c.zip"}) {
      insert.text = name;
      tree.InsertItem(insert);
    }
    insert.parent = TVI_ROOT;
    insert.text = u"Windows";
    insert.children = true;
    tree.InsertItem(insert);
    tree.SetItemState(tree.NextSibling(tree.Child(docs)), TVIS_BOLD, TVIS_BOLD);
    tree.SelectItem(tree.Child(docs));
  }

  Color At(const Canvas& canvas, int x, int y) { return canvas.Pixels()[y * canvas.Width() + x] & 0xFFFFFF; }

  void Paint(Canvas& canvas, const char* name) {
    desktop.Paint(canvas);
    if (const char* dir = std::getenv("FERROLIND_SHOTS_DIR")) {
      std::filesystem::create_directories(dir);
      EXPECT_TRUE(canvas.SavePng(std::filesystem::path(dir) / (std::string(name) + ".png")));
    }
  }

  testing_support::TestResources resources = TestBarResources();
  TreeView tree;
  Hwnd bar = kNoWindow;
};

TEST_F(ControlsLookTest, TreeWithFocusBarAndSoftKeys) {
  Canvas canvas(kScreenWidth, kScreenHeight);
  Paint(canvas, "tree");
  // The focused row ("a.txt", the second row) carries the highlight, the first does not.
  const int y = kWorkArea.top + TreeView::kRowHeight + TreeView::kRowHeight / 2;
  bool highlighted = false;
  for (int x = 0; x < kScreenWidth; ++x) highlighted = highlighted || At(canvas, x, y) == kColorHighlight;
  EXPECT_TRUE(highlighted);
  for (int x = 0; x < kScreenWidth; ++x) EXPECT_NE(At(canvas, x, kWorkArea.top + 7), kColorHighlight) << x;
  EXPECT_EQ(At(canvas, kScreenWidth - 1, kWorkArea.top + 100), kColorWindow);
  EXPECT_EQ(At(canvas, kScreenWidth / 2, kScreenHeight - 1), kColorSoftKeyBar);
}

TEST_F(ControlsLookTest, TreeWithIconsCheckBoxesAndScrollBar) {
  // A yellow 16 x 16 "folder" with a magenta background, and a red overlay dot.
  auto folder = std::make_shared<Bitmap>(16, 16);
  auto dot = std::make_shared<Bitmap>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      folder->SetPixel(x, y, (y >= 3 && y <= 13) ? 0xFFE8C040 : 0xFFFF00FF);
      dot->SetPixel(x, y, (x >= 10 && y >= 10) ? 0xFFD02020 : 0xFFFF00FF);
    }
  auto images = std::make_shared<ImageList>();
  images->Add(folder);
  images->SetOverlayImage(images->Add(dot), 2);
  images->SetTransparentColor(0xFF00FF);
  tree.SetImageList(images);
  tree.SetCheckBoxes(true);
  const TreeItem windows = tree.NextSibling(tree.Root());
  TreeInsert insert;
  insert.parent = windows;
  for (int i = 0; i < 20; ++i) {
    insert.text = u"soubor" + std::u16string(1, u'a' + i) + u".lnk";
    const TreeItem item = tree.InsertItem(insert);
    tree.SetItemState(item, IndexToOverlayMask(2) | IndexToStateImageMask(i % 3 == 0 ? 2 : 1),
                      TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK);
  }
  tree.Expand(windows, TVE_EXPAND);
  Canvas canvas(kScreenWidth, kScreenHeight);
  Paint(canvas, "tree-checkboxes");
  // More rows than fit: a scroll bar at the right edge.
  EXPECT_NE(At(canvas, kScreenWidth - 1, kWorkArea.top + 50), kColorWindow);
  // The first row's icon is drawn without its magenta background.
  bool yellow = false, magenta = false;
  for (int y = kWorkArea.top; y < kWorkArea.top + TreeView::kRowHeight; ++y)
    for (int x = 0; x < 60; ++x) {
      yellow = yellow || At(canvas, x, y) == 0xE8C040;
      magenta = magenta || At(canvas, x, y) == 0xFF00FF;
    }
  EXPECT_TRUE(yellow);
  EXPECT_FALSE(magenta);
}

TEST_F(ControlsLookTest, OpenMenuLiesOverTheTree) {
  Canvas canvas(kScreenWidth, kScreenHeight);
  Rect menu;
  input.Press(VK_TSOFT2).Press(VK_DOWN).Then([&] {
    menu = desktop.ScreenRect(desktop.TopLevelWindows().back());
    Paint(canvas, "menu");
  });
  input.Press(VK_TSOFT2);
  input.Run();
  ASSERT_FALSE(menu.IsEmpty());
  EXPECT_EQ(At(canvas, menu.left, menu.top + 5), kColorFrame);
  EXPECT_EQ(At(canvas, menu.right - 1, menu.bottom - 5), kColorFrame);
  // The second item is highlighted: its row starts two pixels below the frame.
  EXPECT_EQ(At(canvas, menu.left + 3, menu.top + 2 + 16 + 8), kColorHighlight);
}

TEST_F(ControlsLookTest, MessageBoxAndDialog) {
  Canvas box(kScreenWidth, kScreenHeight), dialog(kScreenWidth, kScreenHeight);
  input.Then([&] { Paint(box, "messagebox"); }).Press(VK_TSOFT1);
  MessageBox(main.Handle(), u"Soubor \\My Documents\\a.txt nelze smazat, protože je jen pro čtení.",
             u"Chyba vznik", MB_OK | MB_ICONSTOP);
  EXPECT_EQ(At(box, 6 + 12, kWorkArea.top + 8 + 2), 0xC81E1E) << "the stop icon's disc";
  EXPECT_EQ(At(box, 150, kWorkArea.bottom - 3), kColorWindow);

  DialogTemplate t;
  t.title = u"Vlastnosti";
  t.rect = kWorkArea;
  t.items = {
      {1, u"STATIC", u"Název:", {4, 4, 172, 18}, WS_VISIBLE},
      {2, u"EDIT", u"Fotografie z dovolené v Itálii 2026.jpg", {4, 20, 172, 38}, WS_VISIBLE | WS_TABSTOP},
      {3, u"BUTTON", u"Jen pro čtení", {4, 44, 172, 60}, WS_VISIBLE | WS_TABSTOP | 3},
      {4, u"BUTTON", u"Skrytý", {4, 62, 172, 78}, WS_VISIBLE | WS_TABSTOP | 3},
      {5, u"msctls_progress32", u"", {4, 84, 172, 96}, WS_VISIBLE},
  };
  Dialog d;
  input.Then([&] {
    CreateSoftKeyBar(d.Handle(), 2, resources);
    d.ItemAs<CheckBox>(3)->SetCheck(true);
    d.ItemAs<Progress>(5)->SetPos(60);
    Paint(dialog, "dialog");
  });
  input.Press(VK_TBACK);
  EXPECT_EQ(d.RunModal(t, main.Handle()), IDCANCEL);
  // The focused edit has a highlighted frame; the progress bar is filled to 60 %.
  EXPECT_EQ(At(dialog, 4, kWorkArea.top + 25), kColorHighlight);
  EXPECT_EQ(At(dialog, 4 + 2 + 90, kWorkArea.top + 90), kColorHighlight);
  EXPECT_EQ(At(dialog, 4 + 2 + 110, kWorkArea.top + 90), kColorWindow);
}

}  // namespace
}  // namespace platform
