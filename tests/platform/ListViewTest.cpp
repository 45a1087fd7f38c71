#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/base/CaseFold.h"
#include "platform/base/Keys.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ListView.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/shell/ShellInfo.h"
#include "platform/storage/FileAttributes.h"
#include "support/CollationCases.h"
#include "support/PhoneFixture.h"

namespace platform {
namespace {

using testing_support::Logged;

// How the log names "no row".
constexpr std::uint32_t kNone = 0xFFFFFFFF;

std::uint32_t ItemOf(const NotifyHeader& header) {
  if (header.code == LVN_KEYDOWN) return reinterpret_cast<const ListViewKeyDown&>(header).vk;
  if (header.code == LVN_ITEMCHANGED)
    return static_cast<std::uint32_t>(reinterpret_cast<const ListViewNotify&>(header).item);
  return 0;
}

// A report list of 10 rows (140 pixels, no header) in the main window, which records
// its notifications.
class ListViewTest : public testing_support::PhoneFixture {
 protected:
  ListViewTest() {
    list.Create(main.Handle(), u"SysListView32", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT,
                {0, 0, 176, 140}, 60);
    desktop.SetFocus(list.Handle());
    main.notifyItem = ItemOf;
  }

  int Add(std::u16string text, int index = kListEnd, LParam param = 0) {
    ListInsert insert;
    insert.index = index;
    insert.text = std::move(text);
    insert.param = param;
    return list.InsertItem(insert);
  }

  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.ItemText(i));
    return texts;
  }

  std::vector<std::u16string> Lines() {
    TextScreen screen;
    list.RenderText(screen);
    return screen.Lines();
  }

  std::vector<Logged> Changes() {
    std::vector<Logged> changes;
    for (const Logged& m : main.log)
      if (m.message == WM_NOTIFY && m.param == LVN_ITEMCHANGED) changes.push_back(m);
    return changes;
  }

  void Keys(std::uint32_t vk, int times = 1) {
    input.Press(vk, times);
    input.Run();
  }

  ListView list;
};

TEST_F(ListViewTest, InsertsAtTheAskedPlace) {
  const struct {
    const char* name;
    std::uint32_t style;
    std::vector<std::pair<const char16_t*, int>> inserts;  // text, index
    std::vector<std::u16string> expected;
  } cases[] = {
      {"appended", 0, {{u"a", kListEnd}, {u"b", kListEnd}, {u"c", kListEnd}}, {u"a", u"b", u"c"}},
      {"at an index; past the end appends",
       0,
       {{u"b", kListEnd}, {u"d", kListEnd}, {u"a", 0}, {u"c", 2}, {u"e", 99}},
       {u"a", u"b", u"c", u"d", u"e"}},
      {"sorted ignoring case, after equal texts",
       0,
       {{u"beta", kListSorted},
        {u"Alpha", kListSorted},
        {u"gamma", kListSorted},
        {u"alpha", kListSorted},
        {u"BETA", kListSorted}},
       {u"Alpha", u"alpha", u"beta", u"BETA", u"gamma"}},
      {"accented letters sort with their plain form",
       0,
       {{u"čaj", kListSorted}, {u"Člun", kListSorted}, {u"ČAJ", kListSorted}},
       {u"čaj", u"ČAJ", u"Člun"}},
      {"the sorted style overrides every index",
       LVS_SORTASCENDING,
       {{u"c.txt", 0}, {u"A.txt", kListEnd}, {u"b.TXT", 0}, {u"a.txt", 2}},
       {u"A.txt", u"a.txt", u"b.TXT", u"c.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list.DeleteAllItems();
    list.SetStyle((list.Style() & ~LVS_SORTASCENDING) | c.style);
    for (const auto& [text, index] : c.inserts) {
      const int at = Add(text, index);
      ASSERT_GE(at, 0);
      EXPECT_EQ(list.ItemText(at), text) << "the answer is where the row went";
    }
    EXPECT_EQ(Texts(), c.expected);
  }
  list.SetStyle(list.Style() & ~LVS_SORTASCENDING);
  EXPECT_EQ(Add(u"x", -1), -1) << "a negative index is no place";
  EXPECT_TRUE(Changes().empty()) << "inserting selects nothing";
}

TEST_F(ListViewTest, SortedInsertionFollowsTheDeviceLanguage) {
  for (const auto& c : testing_support::CollationCases()) {
    SCOPED_TRACE(c.language);
    testing_support::LanguageScope language(c.language);
    list.DeleteAllItems();
    for (const std::u16string& name : testing_support::Shuffled(c.ordered)) Add(name, kListSorted);
    EXPECT_EQ(Texts(), c.ordered);
  }
}

TEST_F(ListViewTest, RowsMovingAroundTheSelectedRowKeepItSelectedQuietly) {
  for (const char16_t* name : {u"Favorite0", u"Favorite1", u"Favorite2", u"Favorite3"}) Add(name);
  list.SelectItem(1);
  main.log.clear();
  // Moving the selected row down as the favorites list does: the row below goes above it.
  const std::u16string below = list.ItemText(2);
  list.DeleteItem(2);
  Add(below, 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Favorite0", u"Favorite2", u"Favorite1", u"Favorite3"}));
  EXPECT_EQ(list.Selection(), 2);
  EXPECT_EQ(list.ItemText(list.Selection()), u"Favorite1");
  Add(u"First", 0);
  EXPECT_EQ(list.ItemText(list.Selection()), u"Favorite1");
  list.DeleteItem(4);
  EXPECT_EQ(list.ItemText(list.Selection()), u"Favorite1") << "a row after it leaves the index alone";
  EXPECT_TRUE(Changes().empty()) << "the same row stays selected: nothing to tell";
}

TEST_F(ListViewTest, DeletingTheSelectedRowMovesTheSelectionAndTells) {
  const struct {
    const char* name;
    int rows;
    int selected;
    int deleted;
    int expected;  // the selected row afterwards, -1 for none
    bool notified;
  } cases[] = {
      {"a row before it", 4, 2, 0, 1, false},
      {"a row after it", 4, 1, 3, 1, false},
      {"the selected row: the next takes its place", 4, 1, 1, 1, true},
      {"the selected last row: the new last", 4, 3, 3, 2, true},
      {"the only row: none", 1, 0, 0, -1, true},
      {"nothing selected", 3, -1, 0, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list.DeleteAllItems();
    for (int i = 0; i < c.rows; ++i)
      Add(std::u16string(1, static_cast<char16_t>(u'a' + i)), kListEnd, 100 + i);
    list.SelectItem(c.selected);
    main.log.clear();
    ListViewNotify seen;
    main.answer = [&](std::uint32_t message, WParam, LParam lParam) -> std::optional<LResult> {
      if (message == WM_NOTIFY && reinterpret_cast<const NotifyHeader*>(lParam)->code == LVN_ITEMCHANGED)
        seen = *reinterpret_cast<const ListViewNotify*>(lParam);
      return std::nullopt;
    };
    const std::u16string expectedText =
        c.expected == -1 ? u"" : list.ItemText(c.expected + (c.deleted <= c.expected ? 1 : 0));
    ASSERT_TRUE(list.DeleteItem(c.deleted));
    EXPECT_EQ(list.Selection(), c.expected);
    EXPECT_EQ(list.ItemText(list.Selection()), expectedText);
    if (c.notified) {
      EXPECT_EQ(Changes(),
                (std::vector<Logged>{{WM_NOTIFY, LVN_ITEMCHANGED, static_cast<std::uint32_t>(c.expected)}}));
      EXPECT_EQ(seen.oldItem, -1) << "the old row is gone";
      EXPECT_EQ(seen.oldState, LVIS_SELECTED | LVIS_FOCUSED);
      EXPECT_EQ(seen.newState, c.expected == -1 ? 0u : LVIS_SELECTED | LVIS_FOCUSED);
      EXPECT_EQ(seen.param, c.expected == -1 ? 0 : list.ItemParam(c.expected));
    } else {
      EXPECT_TRUE(Changes().empty());
    }
    main.answer = nullptr;
  }
  EXPECT_FALSE(list.DeleteItem(list.Count())) << "no such row";

  list.SelectItem(0);
  main.log.clear();
  list.DeleteAllItems();
  EXPECT_EQ(Changes(), (std::vector<Logged>{{WM_NOTIFY, LVN_ITEMCHANGED, kNone}}));
  main.log.clear();
  list.DeleteAllItems();
  EXPECT_TRUE(Changes().empty()) << "nothing was selected";
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ListViewTest, KeysMoveByRowAndPageWithoutWrapping) {
  for (int i = 0; i < 30; ++i) Add(u"row " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
  ASSERT_EQ(list.VisibleRowCount(), 10);
  EXPECT_FALSE(list.SelectItem(30)) << "no such row";
  EXPECT_EQ(list.Selection(), -1);
  const struct {
    std::uint32_t vk;
    int times;
    int selected;
    int top;
  } steps[] = {
      {VK_DOWN, 1, 0, 0},    // with nothing selected the first key selects the top row
      {VK_DOWN, 14, 14, 5},  // the selected row is kept in view at the bottom
      {VK_NEXT, 1, 23, 14},  // a page is the rows shown less one
      {VK_NEXT, 2, 29, 20},  // stops at the last row
      {VK_DOWN, 3, 29, 20},  // no wrap to the first row
      {VK_UP, 10, 19, 19},   // moving up scrolls the row to the top
      {VK_PRIOR, 2, 1, 1},  {VK_PRIOR, 1, 0, 0}, {VK_UP, 2, 0, 0},  // no wrap to the last row
      {VK_LEFT, 1, 0, 0},  // left and right do nothing in the report view
      {VK_RIGHT, 1, 0, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "key " << step.vk << " x" << step.times);
    Keys(step.vk, step.times);
    EXPECT_EQ(list.Selection(), step.selected);
    EXPECT_EQ(list.TopIndex(), step.top);
  }
  const std::vector<std::u16string> lines = Lines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), u">row A");
  EXPECT_EQ(lines.back(), u" row J");

  // The key comes first, then the change; a key at the end changes nothing.
  main.log.clear();
  Keys(VK_DOWN);
  Keys(VK_UP);
  Keys(VK_UP);
  EXPECT_EQ(main.log, (std::vector<Logged>{{WM_NOTIFY, LVN_KEYDOWN, VK_DOWN},
                                           {WM_NOTIFY, LVN_ITEMCHANGED, 1},
                                           {WM_NOTIFY, LVN_KEYDOWN, VK_UP},
                                           {WM_NOTIFY, LVN_ITEMCHANGED, 0},
                                           {WM_NOTIFY, LVN_KEYDOWN, VK_UP}}));
}

TEST_F(ListViewTest, TypedCharacterFindsTheNextRowByItsFirstLetter) {
  for (const char16_t* name : {u"apple", u"Banana", u"avocado", u"3 files", u"Apricot", u"cherry"}) Add(name);
  const struct {
    std::u16string typed;
    int selected;
  } steps[] = {
      {u"a", 0},                        // nothing selected: the search starts at the first row
      {u"a", 2}, {u"A", 4}, {u"a", 0},  // around the end to the first again
      {u"b", 1}, {u"z", 1},             // no match: nothing moves
      {u"c", 5}, {u"C", 5},             // the only match is the selected row itself
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    input.Type(steps[i].typed);
    input.Run();
    EXPECT_EQ(list.Selection(), steps[i].selected) << "step " << i;
  }
  Keys(VK_0 + 3);  // a digit key types its character
  EXPECT_EQ(list.ItemText(list.Selection()), u"3 files");
}

TEST_F(ListViewTest, ConsumedKeysDoNothingInTheList) {
  for (const char16_t* name : {u"1 one", u"2 two", u"3 three"}) Add(name);
  list.SelectItem(0);
  bool consume = true;
  main.answer = [&](std::uint32_t message, WParam, LParam lParam) -> std::optional<LResult> {
    if (message == WM_NOTIFY && reinterpret_cast<const NotifyHeader*>(lParam)->code == LVN_KEYDOWN && consume)
      return 1;
    return std::nullopt;
  };
  main.log.clear();
  input.Press(VK_0 + 3).Press(VK_DOWN).Press(VK_RETURN);
  input.Run();
  EXPECT_EQ(list.Selection(), 0) << "neither the digit's search nor the arrow moved the selection";
  EXPECT_EQ(main.log, (std::vector<Logged>{{WM_NOTIFY, LVN_KEYDOWN, VK_0 + 3},
                                           {WM_NOTIFY, LVN_KEYDOWN, VK_DOWN},
                                           {WM_NOTIFY, LVN_KEYDOWN, VK_RETURN}}))
      << "a consumed action key sends no NM_RETURN";
  // A consumed key that types nothing does not swallow the next typed character.
  consume = false;
  input.Type(u"3");
  input.Run();
  EXPECT_EQ(list.Selection(), 2);

  main.log.clear();
  Keys(VK_RETURN);
  EXPECT_EQ(main.log, (std::vector<Logged>{{WM_NOTIFY, LVN_KEYDOWN, VK_RETURN}, {WM_NOTIFY, NM_RETURN, 0}}))
      << "outside a dialog the action key gives only NM_RETURN";
}

TEST_F(ListViewTest, ColumnsOfWidthZeroAreHiddenFromTheTextForm) {
  // As the favorites list: two titled columns and a hidden one holding data.
  list.InsertColumn(0, {u"Oblíbené", 120});
  list.InsertColumn(1, {u"Plná položková cesta", 200});
  list.InsertColumn(2, {u"", 0});
  const int docs = Add(u"My Documents");
  list.SetItemText(docs, 1, u"\\My Documents");
  list.SetItemText(docs, 2, u"1");
  const int notes = Add(u"notes.txt");
  list.SetItemText(notes, 1, u"\\notes.txt");
  list.SelectItem(notes);
  EXPECT_EQ(Lines(),
            (std::vector<std::u16string>{u"[Oblíbené | Plná položková cesta]",
                                         u" My Documents | \\My Documents", u">notes.txt | \\notes.txt"}));
  EXPECT_EQ(list.ItemText(docs, 2), u"1") << "a hidden column still holds its text";
  EXPECT_EQ(list.VisibleRowCount(), (140 - ListView::kHeaderHeight) / ListView::kRowHeight);
  EXPECT_FALSE(list.SetItemText(docs, 3, u"x")) << "no column 3";

  // Showing a column shows its texts; a new column moves the texts after it along.
  list.SetColumnWidth(2, 30);
  list.InsertColumn(1, {u"", 40});
  EXPECT_EQ(list.ItemText(docs, 2), u"\\My Documents");
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"[Oblíbené |  | Plná položková cesta | ]",
                                                  u" My Documents |  | \\My Documents | 1",
                                                  u">notes.txt |  | \\notes.txt | "}));
  list.DeleteColumn(1);
  list.SetColumnWidth(1, 0);
  list.SetColumnWidth(2, 0);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"[Oblíbené]", u" My Documents", u">notes.txt"}));
  EXPECT_EQ(list.ItemText(docs, 1), u"\\My Documents") << "deleting a column moves the later texts back";
}

TEST_F(ListViewTest, AnEmptyHeaderShowsNoHeaderLine) {
  list.InsertColumn(0, {u"", 500});
  Add(u"\\My Documents\\a.txt");
  Add(u"\\Temp");
  EXPECT_FALSE(list.ShowsHeader());
  EXPECT_EQ(list.VisibleRowCount(), 10);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u" \\My Documents\\a.txt", u" \\Temp"}));
  list.InsertColumn(1, {u"Typ", 40});
  list.SetStyle(list.Style() | LVS_NOCOLUMNHEADER);
  EXPECT_FALSE(list.ShowsHeader()) << "the style hides even a titled header";
}

TEST_F(ListViewTest, ItemDataFindsRows) {
  int a = 7, b = 8;
  Add(u"alpha", kListEnd, reinterpret_cast<LParam>(&a));
  Add(u"beta", kListEnd, reinterpret_cast<LParam>(&b));
  Add(u"Alpha", kListEnd, reinterpret_cast<LParam>(&a));
  EXPECT_EQ(list.FindItemByParam(reinterpret_cast<LParam>(&b)), 1);
  EXPECT_EQ(list.FindItemByParam(reinterpret_cast<LParam>(&a), 0), 2) << "after the start row";
  EXPECT_EQ(list.FindItemByParam(0), -1);
  EXPECT_EQ(*reinterpret_cast<int*>(list.ItemParam(1)), 8) << "item data holds a pointer whole";
  EXPECT_EQ(list.FindItemByText(u"ALPHA"), 0);
  EXPECT_EQ(list.FindItemByText(u"ALPHA", 0), 2);
  EXPECT_EQ(list.FindItemByText(u"alph"), -1) << "whole texts only";
  list.SetItemParam(0, 5);
  EXPECT_EQ(list.ItemParam(0), 5);
  EXPECT_EQ(list.ItemParam(9), 0);
}

TEST_F(ListViewTest, AWorkerFillsTheListThroughMessages) {
  // As the search does: rows go to their sorted place, their other columns follow.
  list.SetStyle(list.Style() | LVS_SORTASCENDING);
  list.InsertColumn(0, {u"Jméno", 120});
  list.InsertColumn(1, {u"Složka", 400});
  std::atomic<bool> done{false};
  const Hwnd target = list.Handle();
  std::thread worker([&] {
    for (const char16_t* name : {u"b.txt", u"c.txt", u"a.txt"}) {
      ListInsert insert;
      insert.text = name;
      const LResult at = desktop.SendMessage(target, LVM_INSERTITEM, 0, reinterpret_cast<LParam>(&insert));
      ListItemText folder{1, u"\\My Documents"};
      desktop.SendMessage(target, LVM_SETITEMTEXT, static_cast<WParam>(at),
                          reinterpret_cast<LParam>(&folder));
    }
    done = true;
  });
  while (!done) {
    desktop.HandleSentMessages();
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a.txt", u"b.txt", u"c.txt"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.ItemText(i, 1), u"\\My Documents") << i;

  list.SelectItem(1);
  EXPECT_EQ(desktop.SendMessage(target, LVM_GETITEMCOUNT), 3);
  EXPECT_EQ(desktop.SendMessage(target, LVM_GETNEXTITEM, static_cast<WParam>(-1), LVNI_SELECTED), 1);
  ListItem item;
  item.column = 1;
  EXPECT_EQ(desktop.SendMessage(target, LVM_GETITEM, 1, reinterpret_cast<LParam>(&item)), 1);
  EXPECT_EQ(item.text, u"\\My Documents");
  EXPECT_EQ(desktop.SendMessage(target, LVM_GETITEM, 3, reinterpret_cast<LParam>(&item)), 0);
  EXPECT_EQ(desktop.SendMessage(target, LVM_DELETEITEM, 1), 1);
  EXPECT_EQ(list.ItemText(list.Selection()), u"c.txt");
}

TEST_F(ListViewTest, IconViewIsAGridFilledRowByRow) {
  list.SetView(LVS_ICON);
  list.SetIconSpacing(47, 0);
  ASSERT_EQ(list.ItemsPerRow(), 3);                                         // 176 / 47
  ASSERT_EQ(list.VisibleRowCount(), 140 / ListView::kDefaultIconSpacingY);  // two grid rows
  for (int n = 101; n <= 108; ++n) {
    std::u16string text;
    for (char ch : std::to_string(n)) text += static_cast<char16_t>(ch);
    Add(text);
  }
  list.SelectItem(4);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u" 101  102  103", u" 104 >105  106"}));
  const struct {
    std::uint32_t vk;
    int selected;
  } steps[] = {
      {VK_RIGHT, 5}, {VK_DOWN, 7},   // nothing below 106, but the last item lies on a later grid row
      {VK_DOWN, 7},  {VK_RIGHT, 7},  // the end: no wrap
      {VK_LEFT, 6},  {VK_LEFT, 5},   // back over the start of a grid row
      {VK_UP, 2},    {VK_UP, 2},     // the first grid row: no wrap
      {VK_LEFT, 1},  {VK_LEFT, 0},  {VK_LEFT, 0}, {VK_NEXT, 3},  // a page is the grid rows shown less one
      {VK_NEXT, 6},  {VK_NEXT, 6},                               // the last grid row
      {VK_PRIOR, 3}, {VK_PRIOR, 0},
  };
  for (const auto& step : steps) {
    Keys(step.vk);
    EXPECT_EQ(list.Selection(), step.selected) << "key " << step.vk;
  }
  Keys(VK_DOWN, 2);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u" 104  105  106", u">107  108"}))
      << "the selection stays in view";
  list.SetView(LVS_REPORT);
  EXPECT_EQ(list.ItemsPerRow(), 1);
  EXPECT_EQ(Lines().front(), u" 101");
}

// A long search result: every row goes to its sorted place among the rows before it.
TEST_F(ListViewTest, ThreeThousandSortedRows) {
  for (int i = 0; i < 3000; ++i) {
    std::u16string name = u"f";
    for (char ch : std::to_string((i * 7919) % 3000)) name += static_cast<char16_t>(ch);
    Add(name, kListSorted);
  }
  ASSERT_EQ(list.Count(), 3000);
  for (int i = 1; i < list.Count(); ++i)
    ASSERT_LT(CompareIgnoreCase(list.ItemText(i - 1), list.ItemText(i)), 0) << i;
  list.SelectItem(2999);
  EXPECT_EQ(Lines().back(), u">f999");
  Keys(VK_PRIOR);
  EXPECT_EQ(list.Selection(), 2990);
}

// --- in a dialog ---

class ListDialog : public Dialog {
 public:
  std::vector<Logged> log;
  std::function<void()> onInit;
  bool takeReturn = false;

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    switch (message) {
      case WM_INITDIALOG:
        if (onInit) onInit();
        return 1;
      case WM_COMMAND:
        log.push_back({message, static_cast<std::intptr_t>(wParam), 0});
        if (wParam == IDOK || wParam == IDCANCEL || wParam == 7) EndDialog(static_cast<int>(wParam));
        return 0;
      case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NotifyHeader*>(lParam);
        log.push_back({message, header.code, ItemOf(header)});
        return header.code == NM_RETURN && takeReturn ? 1 : 0;
      }
      default: return Dialog::WindowProc(message, wParam, lParam);
    }
  }
};

DialogTemplate DeleteListDialog() {
  DialogTemplate t;
  t.title = u"Vymazat...";
  t.rect = kWorkArea;
  t.items = {
      {1029,
       std::u16string(kClassStatic),
       u"Všechny soubory a složky v seznamu dole budou vymazány.",
       {2, 2, 174, 28},
       0},
      {1024,
       std::u16string(kClassListView),
       u"",
       {2, 30, 174, 130},
       LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP},
      {1053, std::u16string(kClassButton), u"Vždy", {2, 134, 174, 150}, WS_TABSTOP | BS_AUTOCHECKBOX},
  };
  return t;
}

class ListInDialogTest : public testing_support::PhoneFixture {
 protected:
  std::string Focused() {
    Window* w = desktop.Find(desktop.Focus());
    return w ? std::to_string(w->Id()) : "none";
  }
};

TEST_F(ListInDialogTest, ATemplateListTakesTheArrowsAndTheActionKeyConfirms) {
  ListDialog dialog;
  ListView* list = nullptr;
  dialog.onInit = [&] {
    list = dialog.ItemAs<ListView>(1024);
    ASSERT_NE(list, nullptr) << "the template's SysListView32 is a real list";
    list->InsertColumn(0, {u"", 500});
    for (const char16_t* path : {u"\\My Documents\\a.txt", u"\\My Documents\\b.txt", u"\\Temp"}) {
      ListInsert insert;
      insert.text = path;
      list->InsertItem(insert);
    }
    list->SelectItem(0);
    Screen().SetFocus(list->Handle());
  };
  TextScreen shown;
  std::string focusAfterArrows;
  int selectedAfterArrows = -2;
  input.Press(VK_DOWN, 2).Then([&] {
    focusAfterArrows = Focused();
    selectedAfterArrows = list->Selection();
  });
  input.Press(VK_DOWN).Capture(&shown).Press(VK_RETURN);
  EXPECT_EQ(dialog.RunModal(DeleteListDialog(), main.Handle()), IDOK);
  EXPECT_TRUE(dialog.UnknownClasses().empty());
  EXPECT_EQ(focusAfterArrows, "1024") << "up and down stay in the list";
  EXPECT_EQ(selectedAfterArrows, 2);
  EXPECT_TRUE(shown.Contains(u">  \\My Documents\\a.txt")) << shown.ToUtf8();
  EXPECT_TRUE(shown.Contains(u"  >\\Temp")) << shown.ToUtf8();
  const std::vector<Logged> expected{
      {WM_NOTIFY, LVN_ITEMCHANGED, 0},  // the start's selection
      {WM_NOTIFY, LVN_KEYDOWN, VK_DOWN},
      {WM_NOTIFY, LVN_ITEMCHANGED, 1},
      {WM_NOTIFY, LVN_KEYDOWN, VK_DOWN},
      {WM_NOTIFY, LVN_ITEMCHANGED, 2},
      {WM_NOTIFY, LVN_KEYDOWN, VK_DOWN},  // at the end: nothing
      {WM_NOTIFY, LVN_KEYDOWN, VK_RETURN},
      {WM_NOTIFY, NM_RETURN, 0},
      {WM_COMMAND, IDOK, 0},
  };
  EXPECT_EQ(dialog.log, expected);
}

TEST_F(ListInDialogTest, ADialogThatTakesNmReturnGetsNoCommand) {
  ListDialog dialog;
  dialog.takeReturn = true;
  dialog.onInit = [&] {
    ListInsert insert;
    insert.text = u"\\Temp";
    dialog.ItemAs<ListView>(1024)->InsertItem(insert);
  };
  input.Press(VK_RETURN).Then([&] { dialog.EndDialog(7); });
  EXPECT_EQ(dialog.RunModal(DeleteListDialog(), main.Handle()), 7);
  EXPECT_EQ(dialog.log,
            (std::vector<Logged>{{WM_NOTIFY, LVN_KEYDOWN, VK_RETURN}, {WM_NOTIFY, NM_RETURN, 0}}));
}

// --- pictures ---

// Paints the list and checks what its look promises at a few places. With
// FERROLIND_SHOTS_DIR set, each picture is also saved there as PNG for a person to look at.
class ListLookTest : public testing_support::PhoneFixture {
 protected:
  Color At(const Canvas& canvas, int x, int y) { return canvas.Pixels()[y * canvas.Width() + x] & 0xFFFFFF; }

  void Paint(Canvas& canvas, const char* name) {
    desktop.Paint(canvas);
    if (const char* dir = std::getenv("FERROLIND_SHOTS_DIR")) {
      std::filesystem::create_directories(dir);
      EXPECT_TRUE(canvas.SavePng(std::filesystem::path(dir) / (std::string(name) + ".png")));
    }
  }

  static int IconOf(std::u16string_view name, bool folder) {
    FileInfo info;
    EXPECT_EQ(GetFileInfo(name, folder ? kAttrDirectory : kAttrNormal,
                          SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX, &info),
              kSuccess);
    return info.iconIndex;
  }

  struct Entry {
    const char16_t* name;
    const char16_t* folder;
    bool isFolder;
  };
  static constexpr Entry kEntries[] = {
      {u"My Documents", u"", true},
      {u"Fotografie z dovolené v Itálii.jpg", u"\\My Documents", false},
      {u"notes.txt", u"\\My Documents", false},
      {u"song.mp3", u"\\My Documents\\Hudba", false},
      {u"setup.exe", u"\\Temp", false},
  };
};

TEST_F(ListLookTest, ReportRowsWithIconsHeaderAndHighlight) {
  DialogTemplate t;
  t.title = u"Výsledky hledání";
  t.rect = kWorkArea;
  t.items = {
      {1034, std::u16string(kClassStatic), u"Našel 5 položek", {2, 2, 174, 16}, 0},
      {1033, std::u16string(kClassListView), u"", {0, 18, 176, 130}, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP},
  };
  ListDialog dialog;
  Canvas canvas(kScreenWidth, kScreenHeight);
  dialog.onInit = [&] {
    ListView& list = *dialog.ItemAs<ListView>(1033);
    list.InsertColumn(0, {u"Jméno", 120});
    list.InsertColumn(1, {u"Složka", 400});
    list.InsertColumn(2, {u"", 0});
    list.SetImageList(SystemSmallIcons(), LVSIL_SMALL);
    for (const Entry& e : kEntries) {
      ListInsert insert;
      insert.index = kListSorted;
      insert.text = e.name;
      insert.image = IconOf(e.name, e.isFolder);
      const int at = list.InsertItem(insert);
      list.SetItemText(at, 1, e.folder);
    }
    list.SelectItem(0);
  };
  input.Then([&] { Paint(canvas, "list-report"); }).Press(VK_TBACK);
  dialog.RunModal(t, main.Handle());

  const int listTop = kWorkArea.top + 18;
  const int rowY = listTop + ListView::kHeaderHeight;
  // The header band, then the first row (the long name) highlighted in its first column
  // only, up to the column's end: its text is clipped there.
  EXPECT_NE(At(canvas, 60, listTop + 2), kColorWindow);
  const int selectedY = rowY + ListView::kRowHeight / 2;
  // The highlight starts a pixel before the text, right of the padded icon.
  const int textLeft = 2 + ListView::kSmallIconSize + 2;
  EXPECT_NE(At(canvas, textLeft - 2, selectedY), kColorHighlight);
  EXPECT_EQ(At(canvas, textLeft - 1, selectedY), kColorHighlight);
  EXPECT_EQ(At(canvas, 117, selectedY), kColorHighlight);
  EXPECT_NE(At(canvas, 122, selectedY), kColorHighlight);
  EXPECT_NE(At(canvas, 150, selectedY), kColorHighlight) << "the folder column is not highlighted";
  for (int x = 0; x < kScreenWidth; ++x)
    EXPECT_NE(At(canvas, x, rowY + ListView::kRowHeight + 7), kColorHighlight) << x;
  // The first row carries its icon: something other than the background left of the text.
  bool icon = false;
  for (int y = rowY; y < rowY + ListView::kSmallIconSize; ++y)
    for (int x = 2; x < 2 + ListView::kSmallIconSize; ++x) icon = icon || At(canvas, x, y) != kColorWindow;
  EXPECT_TRUE(icon);
}

TEST_F(ListLookTest, IconGridWithCaptions) {
  ListView list;
  list.Create(main.Handle(), u"SysListView32", u"", WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS,
              {0, 0, 176, 120}, 1054);
  list.SetImageList(SystemLargeIcons(), LVSIL_NORMAL);
  list.SetIconSpacing(47, 0);
  for (const Entry& e : kEntries) {
    ListInsert insert;
    insert.text = e.name;
    insert.image = IconOf(e.name, e.isFolder);
    list.InsertItem(insert);
  }
  list.SelectItem(1);
  Canvas canvas(kScreenWidth, kScreenHeight);
  Paint(canvas, "list-icons");
  // Not focused, but shown always: the second item framed and its caption underlaid in
  // the paler colour; the first item neither.
  const int top = kWorkArea.top;
  EXPECT_EQ(At(canvas, 47 + 7 - 1, top + 2 + 16), kColorInactiveHighlight);
  EXPECT_NE(At(canvas, 7 - 1, top + 2 + 16), kColorInactiveHighlight);
  auto captionLit = [&](int cell) {
    int lit = 0;
    for (int y = top + 36; y < top + 36 + ListView::kRowHeight; ++y)
      for (int x = cell * 47; x < (cell + 1) * 47; ++x) lit += At(canvas, x, y) == kColorInactiveHighlight;
    return lit;
  };
  EXPECT_GT(captionLit(1), 100);
  EXPECT_EQ(captionLit(0), 0);
  // The first item's icon lies centred in its cell.
  bool icon = false;
  for (int y = kWorkArea.top + 2; y < kWorkArea.top + 34; ++y)
    for (int x = 8; x < 40; ++x) icon = icon || At(canvas, x, y) != kColorWindow;
  EXPECT_TRUE(icon);
}

}  // namespace
}  // namespace platform
