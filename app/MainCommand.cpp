#include "app/MainCommand.h"

#include <algorithm>

#include "app/HandOff.h"
#include "app/MainFrame.h"
#include "fileops/DeleteCommands.h"
#include "fileops/NameCommands.h"
#include "fileops/PasteCommands.h"
#include "fileops/SelectionCommands.h"
#include "platform/base/Keys.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"

namespace ferrolind {

namespace {

using platform::LParam;

bool FocusedItem(const CommandState& s) { return s.focused != ItemKind::None; }
bool FocusedFile(const CommandState& s) { return s.focused == ItemKind::File; }
bool FocusedZip(const CommandState& s) { return s.focusedZip; }
bool HasSelection(const CommandState& s) { return !s.selectionEmpty; }
bool HasClipboard(const CommandState& s) { return s.mode != ClipboardMode::None; }
bool CopyMode(const CommandState& s) { return s.mode == ClipboardMode::Copy; }
bool SortedByName(const CommandState& s) { return s.sortMode == 0; }
bool SortedByType(const CommandState& s) { return s.sortMode == 1; }
bool CheckBoxMarks(const CommandState& s) { return !s.showBold; }
bool BoldMarks(const CommandState& s) { return s.showBold; }
bool StatusHidden(const CommandState& s) { return s.hideStatus; }
std::uint32_t ToggleText(const CommandState& s) {
  return s.focusedMarked ? kStrMenuDeselectItem : kStrMenuSelectItem;
}

// The deletions and the sorts refresh the menus afterwards, whatever they did.
void DeleteItem(MainFrame& f, LParam) {
  DeleteCommands(f).DeleteCurrentItem();
  f.UpdateMenuState();
}
void DeleteSelection(MainFrame& f, LParam) {
  DeleteCommands(f).DeleteSelection();
  f.UpdateMenuState();
}
void SortByName(MainFrame& f, LParam) {
  f.Tree().SortByName();
  f.UpdateMenuState();
}
void SortByType(MainFrame& f, LParam) {
  f.Tree().SortByType();
  f.UpdateMenuState();
}
// The start-up's argument is a pointer to text that lives while the command is sent.
void OpenArgument(MainFrame& f, LParam lParam) {
  if (lParam) f.OpenPath(reinterpret_cast<const char16_t*>(lParam));
}
// A second start's argument waits in the hand-off file; lParam is its byte count.
void OpenHandedOffPath(MainFrame& f, LParam lParam) {
  if (auto text = ReadHandOff(static_cast<std::uint32_t>(lParam))) f.OpenPath(*text);
}

constexpr std::uint32_t Digit(int n) { return platform::VK_0 + static_cast<std::uint32_t>(n); }

constexpr MenuPopup File = MenuPopup::File;
constexpr MenuPopup Edit = MenuPopup::Edit;
constexpr MenuPopup NoMenu = MenuPopup::None;
constexpr KeyRoute Post = KeyRoute::Post;
constexpr KeyRoute Call = KeyRoute::Call;

// In the order of menu 2. FIXME: the entries without `run` get theirs as the
// operations are built.
const MainCommand kCommands[] = {
    // "Soubor" (left soft key).
    {.id = kCmdOpenItem, .popup = File, .key = platform::VK_RETURN, .keyRoute = Post, .enabled = FocusedFile},
    {.id = kCmdOpenWith, .popup = File, .enabled = FocusedFile},
    {.id = kCmdRunCommand, .popup = File},
    {.id = kCmdShowFileTypes, .popup = File},
    {.id = kCmdNewFile, .popup = File, .run = [](MainFrame& f, LParam) { NameCommands(f).NewFile(); }},
    {.id = kCmdNewFolder, .popup = File, .run = [](MainFrame& f, LParam) { NameCommands(f).NewFolder(); }},
    {.id = kCmdRenameItem, .popup = File, .run = [](MainFrame& f, LParam) { NameCommands(f).RenameItem(); }},
    {.id = kCmdDeleteCurrentItem, .popup = File, .enabled = FocusedItem, .run = DeleteItem},
    {.id = kCmdDeleteSelection, .popup = File, .enabled = HasSelection, .run = DeleteSelection},
    {.id = kCmdShowProperties, .popup = File, .key = Digit(5), .keyRoute = Post},
    {.id = kCmdSendItemByMail, .popup = File, .enabled = FocusedFile},
    {.id = kCmdSendItemIrBt, .popup = File, .enabled = FocusedFile},
    {.id = kCmdSendSelectionIrBt, .popup = File},
    {.id = kCmdReceiveIr, .popup = File},
    {.id = kCmdZipSelection, .popup = File, .enabled = HasSelection},
    {.id = kCmdZipAndMail, .popup = File, .enabled = HasSelection},
    {.id = kCmdUnzipHere, .popup = File, .enabled = FocusedZip},
    {.id = kCmdUnzipTo, .popup = File, .enabled = FocusedZip},
    {.id = kCmdCheckZipAssociation, .popup = File},
    {.id = kCmdCloseMainWindow, .popup = File, .run = [](MainFrame& f, LParam) { f.CloseMainWindow(); }},

    // "Editovat" (right soft key).
    {.id = kCmdToggleSelection,
     .popup = Edit,
     .key = platform::VK_TSTAR,
     .enabled = FocusedItem,
     .label = ToggleText,
     .run = [](MainFrame& f, LParam) { SelectionCommands(f).ToggleSelection(); }},
    {.id = kCmdClearSelection,
     .popup = Edit,
     .key = platform::VK_TPOUND,
     .enabled = HasSelection,
     .run = [](MainFrame& f, LParam) { SelectionCommands(f).ClearSelection(); }},
    {.id = kCmdCutSelection,
     .popup = Edit,
     .key = Digit(1),
     .enabled = HasSelection,
     .run = [](MainFrame& f, LParam) { f.SetClipboardMode(ClipboardMode::Cut); }},
    {.id = kCmdCopySelection,
     .popup = Edit,
     .key = Digit(2),
     .enabled = HasSelection,
     .run = [](MainFrame& f, LParam) { f.SetClipboardMode(ClipboardMode::Copy); }},
    {.id = kCmdPasteSelection,
     .popup = Edit,
     .key = Digit(3),
     .enabled = HasClipboard,
     .run = [](MainFrame& f, LParam) { PasteCommands(f).PasteSelection(); }},
    {.id = kCmdPasteShortcuts,
     .popup = Edit,
     .key = Digit(4),
     .enabled = CopyMode,
     .run = [](MainFrame& f, LParam) { PasteCommands(f).PasteShortcuts(); }},
    {.id = kCmdAddFavorite, .popup = Edit, .enabled = FocusedItem},
    {.id = kCmdGoToFavorites, .popup = Edit, .key = Digit(8), .keyRoute = Post},
    {.id = kCmdRefreshFolder,
     .popup = Edit,
     .key = Digit(6),
     .run = [](MainFrame& f, LParam) { f.Tree().RefreshFolder(); }},
    {.id = kCmdToggleStatusLine,
     .popup = Edit,
     .checked = StatusHidden,
     .run = [](MainFrame& f, LParam) { f.ToggleStatusLine(); }},
    {.id = kCmdPageUp,
     .popup = Edit,
     .key = Digit(7),
     .run = [](MainFrame& f, LParam) { f.Tree().PageUp(); }},
    {.id = kCmdPageDown,
     .popup = Edit,
     .key = Digit(9),
     .run = [](MainFrame& f, LParam) { f.Tree().PageDown(); }},
    {.id = kCmdGoToParent,
     .popup = Edit,
     .key = Digit(0),
     .keyRoute = Post,
     .run = [](MainFrame& f, LParam) { f.Tree().GoToParent(); }},
    {.id = kCmdSortByName, .popup = Edit, .checked = SortedByName, .run = SortByName},
    {.id = kCmdSortByType, .popup = Edit, .checked = SortedByType, .run = SortByType},
    {.id = kCmdShowCheckBoxes,
     .popup = Edit,
     .checked = CheckBoxMarks,
     .run = [](MainFrame& f, LParam) { f.SetMarkStyle(false); }},
    {.id = kCmdShowBoldSelection,
     .popup = Edit,
     .checked = BoldMarks,
     .run = [](MainFrame& f, LParam) { f.SetMarkStyle(true); }},
    {.id = kCmdFindFiles, .popup = Edit},
    {.id = kCmdShowAbout, .popup = Edit, .run = [](MainFrame& f, LParam) { f.ShowAbout(); }},

    // Sent by the start-up and by a second start, never from a menu.
    {.id = kCmdOpenArgument, .popup = NoMenu, .run = OpenArgument},
    {.id = kCmdReadHandOff, .popup = NoMenu, .run = OpenHandedOffPath},
};

}  // namespace

std::span<const MainCommand> MainCommands() { return kCommands; }

const MainCommand* FindMainCommand(std::uint32_t id) {
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [id](const MainCommand& c) { return c.id == id; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

const MainCommand* FindKeyCommand(std::uint32_t vk) {
  if (vk == 0) return nullptr;
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [vk](const MainCommand& c) { return c.key == vk; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

}  // namespace ferrolind
