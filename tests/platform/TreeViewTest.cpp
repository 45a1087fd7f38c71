#include <gtest/gtest.h>

#include "platform/base/Keys.h"
#include "platform/controls/TreeView.h"
#include "support/CollationCases.h"
#include "support/PhoneFixture.h"

namespace platform {
namespace {

using testing_support::Logged;

// A tree of 10 rows (140 pixels) in the main window, which records its notifications.
class TreeViewTest : public testing_support::PhoneFixture {
 protected:
  TreeViewTest() {
    tree.Create(main.Handle(), u"SysTreeView32", u"",
                WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT, {0, 0, 176, 140}, 50);
    desktop.SetFocus(tree.Handle());
    main.notifyItem = [](const NotifyHeader& header) -> std::uint32_t {
      if (header.code == TVN_KEYDOWN) return reinterpret_cast<const TreeViewKeyDown&>(header).vk;
      return reinterpret_cast<const TreeViewNotify&>(header).itemNew.item;
    };
  }

  TreeItem Add(TreeItem parent, std::u16string text, bool children = false, std::uint32_t param = 0,
               TreeItem after = TVI_LAST) {
    TreeInsert insert;
    insert.parent = parent;
    insert.insertAfter = after;
    insert.text = std::move(text);
    insert.children = children;
    insert.param = param;
    return tree.InsertItem(insert);
  }

  std::vector<std::u16string> ChildTexts(TreeItem parent) {
    std::vector<std::u16string> texts;
    for (TreeItem i = tree.Child(parent); i != kNoTreeItem; i = tree.NextSibling(i))
      texts.push_back(tree.ItemText(i));
    return texts;
  }

  std::vector<std::u16string> Rows() {
    TextScreen screen;
    tree.RenderText(screen);
    return screen.Lines();
  }

  TreeView tree;
};

TEST_F(TreeViewTest, InsertsAtTheAskedPlace) {
  const TreeItem beta = Add(TVI_ROOT, u"beta");
  Add(TVI_ROOT, u"delta");
  Add(TVI_ROOT, u"alpha", false, 0, TVI_FIRST);
  Add(TVI_ROOT, u"Gamma", false, 0, beta);
  Add(TVI_ROOT, u"Charlie", false, 0, TVI_SORT);  // sorts among unsorted siblings after "beta"
  EXPECT_EQ(ChildTexts(TVI_ROOT),
            (std::vector<std::u16string>{u"alpha", u"beta", u"Charlie", u"Gamma", u"delta"}));

  const TreeItem folder = Add(TVI_ROOT, u"folder", true);
  for (const char16_t* name : {u"m", u"B", u"z", u"a", u"b"}) Add(folder, name, false, 0, TVI_SORT);
  EXPECT_EQ(ChildTexts(folder), (std::vector<std::u16string>{u"a", u"B", u"b", u"m", u"z"}));

  EXPECT_EQ(Add(0x7777, u"orphan"), kNoTreeItem) << "no such parent";
  EXPECT_EQ(Add(folder, u"x", false, 0, beta), kNoTreeItem) << "position not among the parent's children";
  EXPECT_EQ(tree.ParentOf(tree.Child(folder)), folder);
  EXPECT_EQ(tree.ParentOf(folder), kNoTreeItem);
  EXPECT_EQ(tree.PrevSibling(tree.NextSibling(beta)), beta);
}

TEST_F(TreeViewTest, SortsByTextThenStablyByValue) {
  // Kinds as the program keeps them: 1 folder, 2 file.
  const struct {
    const char16_t* name;
    std::uint32_t kind;
  } entries[] = {{u"gamma.txt", 2}, {u"Beta", 1}, {u"alpha.txt", 2}, {u"delta", 1}, {u"ALPHA", 1}};
  for (const auto& e : entries) Add(TVI_ROOT, e.name, false, e.kind);
  tree.SortChildren(TVI_ROOT);
  EXPECT_EQ(ChildTexts(TVI_ROOT),
            (std::vector<std::u16string>{u"ALPHA", u"alpha.txt", u"Beta", u"delta", u"gamma.txt"}));
  tree.SortChildrenBy(
      TVI_ROOT, [](std::uint32_t a, std::uint32_t b) { return static_cast<int>(a) - static_cast<int>(b); });
  EXPECT_EQ(ChildTexts(TVI_ROOT),
            (std::vector<std::u16string>{u"ALPHA", u"Beta", u"delta", u"alpha.txt", u"gamma.txt"}));
}

TEST_F(TreeViewTest, SortsAndInsertsInTheDeviceLanguageOrder) {
  for (const auto& c : testing_support::CollationCases()) {
    SCOPED_TRACE(c.language);
    testing_support::LanguageScope language(c.language);
    const TreeItem sorted = Add(TVI_ROOT, u"sorted", true);
    const TreeItem inserted = Add(TVI_ROOT, u"inserted", true);
    for (const std::u16string& name : testing_support::Shuffled(c.ordered)) {
      Add(sorted, name);
      Add(inserted, name, false, 0, TVI_SORT);
    }
    tree.SortChildren(sorted);
    EXPECT_EQ(ChildTexts(sorted), c.ordered);
    EXPECT_EQ(ChildTexts(inserted), c.ordered);
    tree.DeleteAllItems();
  }
}

// The scroll position is a row: a new order shows whatever item now stands on the top
// row, so a tree that was not scrolled starts with the first item of the new order.
TEST_F(TreeViewTest, SortingKeepsTheTopRowNotTheTopItem) {
  const struct {
    const char* how;
    int topRow;  // scrolled to this row before the sort
  } cases[] = {{"not scrolled", 0}, {"scrolled", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    tree.DeleteAllItems();
    // Inserted backwards, so that the first inserted item sorts last.
    std::vector<TreeItem> items;
    for (int i = 19; i >= 0; --i)
      items.insert(items.begin(),
                   Add(TVI_ROOT, u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i))));
    if (c.topRow != 0) tree.SelectSetFirstVisible(items[19 - c.topRow]);
    tree.SortChildren(TVI_ROOT);
    EXPECT_EQ(tree.FirstVisible(), items[c.topRow]);
    EXPECT_EQ(Rows().front(), u"   item " + std::u16string(1, static_cast<char16_t>(u'A' + c.topRow)));
    tree.SortChildrenBy(TVI_ROOT, [](std::uint32_t, std::uint32_t) { return 0; });
    EXPECT_EQ(tree.FirstVisible(), items[c.topRow]);
  }
}

TEST_F(TreeViewTest, ExpandingAsksTheParentFirstWhichMayFillOrRefuse) {
  const TreeItem docs = Add(TVI_ROOT, u"Docs", true);
  const TreeItem locked = Add(TVI_ROOT, u"Locked", true);
  bool expandedWhenAsked = true;
  main.answer = [&](std::uint32_t message, WParam, LParam lParam) -> std::optional<LResult> {
    if (message != WM_NOTIFY) return std::nullopt;
    const auto& n = *reinterpret_cast<const TreeViewNotify*>(lParam);
    if (n.hdr.code != TVN_ITEMEXPANDING || n.action != TVE_EXPAND) return std::nullopt;
    if (n.itemNew.item == locked) return 1;
    expandedWhenAsked = tree.IsExpanded(n.itemNew.item);
    Add(n.itemNew.item, u"a.txt");
    Add(n.itemNew.item, u"b.txt");
    return 0;
  };
  input.Press(VK_DOWN).Press(VK_RIGHT);
  input.Run();
  EXPECT_FALSE(expandedWhenAsked);
  EXPECT_TRUE(tree.IsExpanded(docs));
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u">- Docs", u"     a.txt", u"     b.txt", u" + Locked"}));
  const std::vector<Logged> expected{
      {WM_NOTIFY, TVN_KEYDOWN, VK_DOWN},   {WM_NOTIFY, TVN_SELCHANGED, docs},
      {WM_NOTIFY, TVN_KEYDOWN, VK_RIGHT},  {WM_NOTIFY, TVN_ITEMEXPANDING, docs},
      {WM_NOTIFY, TVN_ITEMEXPANDED, docs},
  };
  EXPECT_EQ(main.log, expected);

  main.log.clear();
  EXPECT_FALSE(tree.Expand(locked, TVE_EXPAND));
  EXPECT_FALSE(tree.IsExpanded(locked));
  EXPECT_EQ(main.log, (std::vector<Logged>{{WM_NOTIFY, TVN_ITEMEXPANDING, locked}}));
  // An item without children and without the flag has nothing to expand.
  EXPECT_FALSE(tree.Expand(tree.Child(docs), TVE_EXPAND));
}

TEST_F(TreeViewTest, ConsumedKeysDoNothingInTheTree) {
  Add(TVI_ROOT, u"1 first");
  Add(TVI_ROOT, u"2 second");
  const TreeItem third = Add(TVI_ROOT, u"3 third");
  tree.SelectItem(tree.Root());
  bool consume = true;
  main.answer = [&](std::uint32_t message, WParam, LParam lParam) -> std::optional<LResult> {
    if (message != WM_NOTIFY) return std::nullopt;
    const auto& header = *reinterpret_cast<const NotifyHeader*>(lParam);
    if (header.code == TVN_KEYDOWN && consume) return 1;
    return std::nullopt;
  };
  input.Press(VK_0 + 3).Press(VK_DOWN);
  input.Run();
  EXPECT_EQ(tree.Selection(), tree.Root()) << "neither the digit's search nor the arrow moved the focus";
  consume = false;
  input.Press(VK_0 + 3);
  input.Run();
  EXPECT_EQ(tree.Selection(), third) << "a key the parent leaves searches by first character";
  input.Type(u"s");
  input.Run();
  EXPECT_EQ(tree.Selection(), third) << "no match: nothing moves";
  // A consumed key that types nothing does not swallow the next typed character.
  consume = true;
  input.Press(VK_RETURN);
  input.Run();
  consume = false;
  input.Type(u"1");
  input.Run();
  EXPECT_EQ(tree.ItemText(tree.Selection()), u"1 first");
}

TEST_F(TreeViewTest, FocusedRowStaysInViewWhileMoving) {
  std::vector<TreeItem> items;
  for (int i = 0; i < 30; ++i)
    items.push_back(Add(TVI_ROOT, u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i))));
  ASSERT_EQ(tree.VisibleRowCount(), 10);
  input.Press(VK_DOWN, 15);  // the first press focuses the first row
  input.Run();
  EXPECT_EQ(tree.Selection(), items[14]);
  std::vector<std::u16string> rows = Rows();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), u"   item F");
  EXPECT_EQ(rows.back(), u">  item O");
  EXPECT_EQ(tree.FirstVisible(), items[5]);

  input.Press(VK_NEXT);  // a page is the rows less one
  input.Run();
  EXPECT_EQ(tree.Selection(), items[23]);
  EXPECT_EQ(Rows().back(), u">  item X");
  input.Press(VK_NEXT, 2);
  input.Run();
  EXPECT_EQ(tree.Selection(), items[29]) << "stops at the last item";
  input.Press(VK_UP, 10);
  input.Run();
  EXPECT_EQ(tree.Selection(), items[19]);
  EXPECT_EQ(Rows().front(), u">  item T") << "moving up scrolls the focus to the top row";
  tree.SelectItem(items[0]);
  EXPECT_EQ(tree.FirstVisible(), items[0]);
  // Deleting rows at the end never leaves the page half empty.
  tree.SelectSetFirstVisible(items[20]);
  EXPECT_EQ(tree.FirstVisible(), items[20]);
  for (int i = 29; i >= 25; --i) tree.DeleteItem(items[static_cast<std::size_t>(i)]);
  EXPECT_EQ(tree.FirstVisible(), items[15]);
}

TEST_F(TreeViewTest, LeftAndRightWalkTheLevelsAndCollapsingPullsTheFocusOut) {
  const TreeItem a = Add(TVI_ROOT, u"a", true);
  const TreeItem b = Add(a, u"b", true);
  const TreeItem c = Add(b, u"c");
  tree.SelectItem(c);  // expands a and b to show it
  EXPECT_TRUE(tree.IsExpanded(a));
  EXPECT_TRUE(tree.IsExpanded(b));
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u" - a", u"   - b", u">      c"}));

  input.Press(VK_LEFT);
  input.Run();
  EXPECT_EQ(tree.Selection(), b) << "left on a leaf goes to the parent";
  input.Press(VK_LEFT);
  input.Run();
  EXPECT_FALSE(tree.IsExpanded(b)) << "left on an expanded item collapses it";
  input.Press(VK_RIGHT).Press(VK_RIGHT);
  input.Run();
  EXPECT_EQ(tree.Selection(), c) << "right expands, then goes to the first child";
  input.Press(VK_RETURN);
  input.Run();
  EXPECT_EQ(tree.Selection(), c) << "the action key on a leaf does nothing";

  tree.Expand(a, TVE_COLLAPSE);
  EXPECT_EQ(tree.Selection(), a) << "the focus leaves the collapsed branch";
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u">+ a"}));
  input.Press(VK_RETURN);
  input.Run();
  EXPECT_TRUE(tree.IsExpanded(a));
  EXPECT_TRUE(tree.IsExpanded(b)) << "inner items keep their state";
}

TEST_F(TreeViewTest, MarksShowAsBoldOrCheckBoxes) {
  const TreeItem x = Add(TVI_ROOT, u"x");
  const TreeItem y = Add(TVI_ROOT, u"y");
  tree.SetItemState(x, TVIS_BOLD, TVIS_BOLD);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"   *x*", u"   y"}));

  tree.SetCheckBoxes(true);
  EXPECT_TRUE(tree.Style() & TVS_CHECKBOXES);
  tree.SetItemState(x, IndexToStateImageMask(2), TVIS_STATEIMAGEMASK | TVIS_BOLD);
  tree.SetItemState(y, IndexToStateImageMask(1), TVIS_STATEIMAGEMASK);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"   [x] x", u"   [ ] y"}));
  EXPECT_EQ(tree.ItemState(x, TVIS_STATEIMAGEMASK), IndexToStateImageMask(2));
  EXPECT_EQ(tree.ItemState(x, TVIS_BOLD), 0u);

  tree.SetCheckBoxes(false);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"   x", u"   y"}));
  tree.SetItemState(y, IndexToOverlayMask(2), TVIS_OVERLAYMASK);
  EXPECT_EQ(tree.ItemState(y, TVIS_OVERLAYMASK), 0x200u);
  EXPECT_EQ(tree.ItemState(y, TVIS_STATEIMAGEMASK), IndexToStateImageMask(1)) << "other bits stay";
}

TEST_F(TreeViewTest, DeletingTheFocusedItemMovesTheFocusAndHandlesAreNeverReused) {
  const TreeItem a = Add(TVI_ROOT, u"a", true);
  const TreeItem child = Add(a, u"child");
  const TreeItem b = Add(TVI_ROOT, u"b");
  tree.SelectItem(child);
  main.log.clear();
  EXPECT_TRUE(tree.DeleteItem(a));
  EXPECT_EQ(tree.Selection(), b);
  EXPECT_EQ(main.log, (std::vector<Logged>{{WM_NOTIFY, TVN_SELCHANGED, b}}));
  EXPECT_FALSE(tree.Exists(child));
  EXPECT_EQ(tree.ItemText(a), u"");
  EXPECT_FALSE(tree.SetItemText(child, u"stale"));
  const TreeItem again = Add(TVI_ROOT, u"a");
  EXPECT_NE(again, a);
  EXPECT_NE(again, child);
  tree.DeleteAllItems();
  EXPECT_EQ(tree.Count(), 0u);
  EXPECT_EQ(tree.Selection(), kNoTreeItem);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(TreeViewTest, TenThousandItemsInOneFolder) {
  const TreeItem folder = Add(TVI_ROOT, u"big", true);
  std::vector<TreeItem> items;
  for (int i = 0; i < 10000; ++i) {
    std::u16string name = u"f";
    for (char ch : std::to_string(9999 - i)) name += static_cast<char16_t>(ch);
    items.push_back(Add(folder, name));
  }
  EXPECT_EQ(tree.Count(), 10001u);
  tree.SortChildren(folder);
  EXPECT_EQ(tree.ItemText(tree.Child(folder)), u"f0");
  tree.SelectItem(items.front());  // "f9999", now the last child
  EXPECT_EQ(tree.LastVisible(), items.front());
  EXPECT_EQ(Rows().back(), u">    f9999");
  input.Press(VK_PRIOR);
  input.Run();
  EXPECT_EQ(tree.ItemText(tree.Selection()), u"f9990");
  tree.DeleteItem(folder);
  EXPECT_EQ(tree.Count(), 0u);
}

}  // namespace
}  // namespace platform
