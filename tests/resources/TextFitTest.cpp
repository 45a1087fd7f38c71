#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ResourceSets.h"
#include "platform/base/CaseFold.h"
#include "platform/base/Utf.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Menu.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/controls/SoftKeyBarRecord.h"
#include "platform/controls/Static.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontCache.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "resources/CommandIds.h"
#include "resources/ControlIds.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"

// Every text a resource set puts on the screen, measured with the phone's own font at the
// size it is shown in, against the room the drawing code gives it there. A text that does
// not fit is cut off or ends in "…" on the phone.
namespace ferrolind {
namespace {

using platform::FontCache;
using platform::FontSpec;
using testing_resources::kCzech;
using testing_resources::kItalian;
using testing_resources::Translation;
using testing_resources::TranslationName;

// Texts the program puts in place of a resource's own while it runs: the menu item of
// a command, or the label of a dialog control, may show any of these strings.
struct MenuRelabel {
  std::uint32_t command;
  std::uint32_t string;
};
constexpr MenuRelabel kMenuRelabels[] = {
    {kCmdToggleSelection, kStrMenuSelectItem},
    {kCmdToggleSelection, kStrMenuDeselectItem},
    {kCmdSendItemByMail, kStrSendByMailOrMms},
};
struct LabelRelabel {
  std::uint32_t dialog;
  std::uint32_t control;
  std::uint32_t string;
};
constexpr LabelRelabel kLabelRelabels[] = {
    {kDlgName, kCtlNamePrompt, kStrNewFilePrompt},
    {kDlgName, kCtlNamePrompt, kStrNewFolderPrompt},
    {kDlgName, kCtlNamePrompt, kStrRenameFilePrompt},
    {kDlgName, kCtlNamePrompt, kStrRenameFolderPrompt},
};

// The texts that do not fit, one line each; a set, so a text reached twice (a menu
// measured again with another item relabelled) is told once.
class Problems {
 public:
  void Add(const std::string& where, std::u16string_view text, const std::string& what) {
    lines_.insert(where + ": \"" + platform::ToUtf8(text) + "\" " + what);
  }
  void ExpectNone() const {
    std::string all;
    for (const std::string& line : lines_) all += "\n  " + line;
    EXPECT_TRUE(lines_.empty()) << lines_.size() << " texts do not fit:" << all;
  }

 private:
  std::set<std::string> lines_;
};

std::string Widths(int needed, int room) {
  return "is " + std::to_string(needed) + " px wide, room " + std::to_string(room) + " px";
}

class TextsFit : public ::testing::TestWithParam<Translation> {
 protected:
  // Without its font every text would measure 0 pixels and seem to fit.
  void SetUp() override {
    for (const FontSpec& font : {platform::kControlFont, platform::kControlBoldFont}) {
      ASSERT_GT(FontCache::TextWidth(u"Ferrolind", font), 0)
          << "font " << FontCache::FontFile(font.bold) << " does not open";
    }
  }
  const ResourceSet& set() const { return GetParam().get(); }
  std::string Where(const std::string& what) const { return GetParam().name + " " + what; }
};

// A menu level as the popup lays it out, then its submenus. `relabel`, when set, is the
// string the program has put into its command's item.
// Counts the items measured.
int CheckMenuLevel(const platform::Menu& level, const std::string& where, const MenuRelabel* relabel,
                   Problems& problems) {
  const int room = platform::PopupMenu::LabelRoom(level);
  int measured = 0;
  for (std::size_t i = 0; i < level.ItemCount(); ++i) {
    const platform::Menu::Item& item = level.ItemAt(i);
    if (item.separator) continue;
    const int width = FontCache::TextWidth(item.Label(), platform::kControlFont);
    ++measured;
    if (width > room) {
      std::string at = where;
      if (item.id != 0) at += " command " + std::to_string(item.id);
      if (relabel != nullptr && item.id == relabel->command)
        at += " string " + std::to_string(relabel->string);
      problems.Add(at, item.Label(), Widths(width, room));
    }
    if (item.submenu)
      measured +=
          CheckMenuLevel(*item.submenu, where + " > " + platform::ToUtf8(item.Label()), relabel, problems);
  }
  return measured;
}

// The top level of a menu resource is never shown itself: its popups open from the soft
// keys, whose captions are strings of their own (checked below).
int CheckMenu(const platform::Menu& menu, const std::string& where, const MenuRelabel* relabel,
              Problems& problems) {
  int measured = 0;
  for (std::size_t i = 0; i < menu.ItemCount(); ++i) {
    if (const platform::Menu* popup = menu.SubmenuAt(i))
      measured += CheckMenuLevel(*popup, where + " popup " + std::to_string(i), relabel, problems);
  }
  return measured;
}

TEST_P(TextsFit, MenuItemsFitTheirPopups) {
  Problems problems;
  int measured = 0;
  for (std::uint32_t id : set().MenuIds()) {
    const std::string where = Where("menu " + std::to_string(id));
    measured += CheckMenu(*platform::Menu::FromTemplate(*set().Menu(id)), where, nullptr, problems);
    for (const MenuRelabel& relabel : kMenuRelabels) {
      // A translation without the string never shows it.
      const std::u16string* text = set().String(relabel.string);
      if (text == nullptr) continue;
      std::unique_ptr<platform::Menu> menu = platform::Menu::FromTemplate(*set().Menu(id));
      if (!menu->SetItemText(relabel.command, *text)) continue;
      CheckMenu(*menu, where, &relabel, problems);
    }
  }
  EXPECT_GT(measured, 0);
  problems.ExpectNone();
}

TEST_P(TextsFit, SoftKeyCaptionsFitTheirKeys) {
  const platform::Rect bar{0, 0, platform::kSoftKeyArea.Width(), platform::kSoftKeyArea.Height()};
  Problems problems;
  int captions = 0;
  for (std::uint32_t id : set().RcDataIds()) {
    const std::optional<platform::SoftKeyBarRecord> record =
        platform::SoftKeyBarRecord::Parse(set().RcData(id));
    ASSERT_TRUE(record.has_value()) << "bar " << id;
    for (std::size_t b = 0; b < record->buttons.size(); ++b) {
      const std::uint32_t captionId = record->buttons[b].captionId;
      const std::u16string* caption = set().String(captionId);
      ASSERT_NE(caption, nullptr) << "bar " << id << " string " << captionId;
      const int room = platform::SoftKeyBar::CaptionArea(b, bar).Width();
      const int width = FontCache::TextWidth(*caption, platform::kControlBoldFont);
      ++captions;
      if (width > room) {
        problems.Add(Where("bar " + std::to_string(id) + " key " + std::to_string(b + 1) + " string " +
                           std::to_string(captionId)),
                     *caption, Widths(width, room));
      }
    }
  }
  EXPECT_GT(captions, 0);
  problems.ExpectNone();
}

// One control's text in its rectangle, as the control draws it.
void CheckControlText(const platform::DialogItemTemplate& item, std::u16string_view text,
                      const std::string& where, Problems& problems) {
  const platform::Canvas measure(1, 1);
  const std::u16string className = platform::FoldCase(item.className);
  if (className == platform::FoldCase(platform::kClassStatic)) {
    const platform::Rect& rect = item.rect;
    // A template's static keeps the platform's default font, 9-point regular.
    const FontSpec font = platform::Static().Font();
    const int lineHeight = measure.LineHeight(font);
    const bool wraps = (item.style & platform::SS_TYPEMASK) != platform::SS_LEFTNOWORDWRAP;
    if (wraps) {
      // A word wider than the rectangle would be broken inside, between characters.
      for (std::u16string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find_first_of(u" \n");
        const std::u16string_view word = rest.substr(0, end);
        const int width = FontCache::TextWidth(word, font);
        if (width > rect.Width()) problems.Add(where + " word", word, Widths(width, rect.Width()));
        rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
      }
      const int lines = static_cast<int>(measure.WrapText(text, rect.Width(), font).size());
      if (lines * lineHeight > rect.Height()) {
        problems.Add(where, text,
                     "wraps to " + std::to_string(lines) + " lines, " + std::to_string(lines * lineHeight) +
                         " px high, room " + std::to_string(rect.Height()) + " px");
      }
      return;
    }
    // Unwrapped, only line breaks in the text start new lines.
    int lines = 1;
    for (std::u16string_view rest = text;;) {
      const std::size_t end = rest.find(u'\n');
      const std::u16string_view line = rest.substr(0, end);
      const int width = FontCache::TextWidth(line, font);
      if (width > rect.Width()) problems.Add(where, line, Widths(width, rect.Width()));
      if (end == std::u16string_view::npos) break;
      rest.remove_prefix(end + 1);
      ++lines;
    }
    if (lines * lineHeight > rect.Height()) {
      problems.Add(where, text,
                   std::to_string(lines) + " lines are " + std::to_string(lines * lineHeight) +
                       " px high, room " + std::to_string(rect.Height()) + " px");
    }
    return;
  }
  if (className == platform::FoldCase(platform::kClassButton)) {
    const int room = platform::CheckBox::LabelArea({0, 0, item.rect.Width(), item.rect.Height()}).Width();
    const int width = FontCache::TextWidth(text, platform::kControlFont);
    if (width > room) problems.Add(where, text, Widths(width, room));
    return;
  }
  // An edit field's text is what the user edits, and scrolls; it is no label.
  if (className == platform::FoldCase(platform::kClassEdit)) return;
  problems.Add(
      where, text,
      "is in a control of class " + platform::ToUtf8(item.className) + ", which this check cannot measure");
}

TEST_P(TextsFit, DialogLabelsFitTheirControls) {
  Problems problems;
  int measured = 0;
  for (std::uint32_t id : set().DialogIds()) {
    const platform::DialogTemplate& dialog = *set().Dialog(id);
    for (const platform::DialogItemTemplate& item : dialog.items) {
      const std::string where = Where("dialog " + std::to_string(id) + " control " + std::to_string(item.id));
      if (!item.text.empty()) {
        CheckControlText(item, item.text, where, problems);
        ++measured;
      }
      for (const LabelRelabel& relabel : kLabelRelabels) {
        if (relabel.dialog != id || relabel.control != item.id) continue;
        const std::u16string* text = set().String(relabel.string);
        ASSERT_NE(text, nullptr) << "string " << relabel.string;
        CheckControlText(item, *text, where + " string " + std::to_string(relabel.string), problems);
        ++measured;
      }
    }
  }
  EXPECT_GT(measured, 0);
  problems.ExpectNone();
}

INSTANTIATE_TEST_SUITE_P(Translations, TextsFit, ::testing::Values(kCzech, kItalian), TranslationName);

}  // namespace
}  // namespace ferrolind
