#include "app/MainFrame.h"

#include "app/HandOff.h"
#include "app/MainCommand.h"
#include "platform/base/Keys.h"
#include "platform/base/SystemInfo.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/controls/Static.h"
#include "platform/shell/ShellChangeNotify.h"
#include "platform/shell/ShellInfo.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"
#include "resources/BitmapIds.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "resources/SoftKeyBarIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/PhoneDialog.h"
#include "util/ByteCount.h"
#include "util/FormatText.h"
#include "util/PathText.h"

namespace ferrolind {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::Rect;
using platform::WParam;

namespace {

constexpr std::uint32_t kTreeId = 1;
// Media inserted and removed: the storage cards.
constexpr std::uint32_t kStorageEvents = 0x60;
constexpr int kStripHeight = 20;

// Creates a child control that the platform owns and deletes with its parent.
template <typename T>
T* CreateChild(Hwnd parent, std::u16string_view className, std::u16string_view text, std::uint32_t style,
               const Rect& rect, std::uint32_t id = 0) {
  auto* child = new T();
  if (!child->Create(parent, className, text, style | platform::WS_CHILD, rect, id)) {
    delete child;
    return nullptr;
  }
  platform::Screen().GiveOwnership(child);
  return child;
}

std::shared_ptr<platform::Bitmap> LoadBitmap(std::uint32_t id) {
  std::string error;
  return platform::Bitmap::Decode(ActiveResources().Bitmap(id), &error);
}

}  // namespace

MainFrame::MainFrame() = default;

MainFrame::~MainFrame() {
  // Values loaded at a failed start may not exist: then nothing is written.
  if (settingsLoaded_) {
    SaveSettings(settings_, [](std::u16string_view text, std::u16string_view caption) {
      platform::MessageBox(platform::kNoWindow, text, caption, platform::MB_OK | platform::MB_ICONERROR);
    });
  }
  if (Handle() != platform::kNoWindow) platform::Screen().DestroyWindow(Handle());
}

bool MainFrame::CreateMainWindow() {
  return Create(platform::kNoWindow, kInstanceIdentifier, u"Ferrolind", platform::WS_VISIBLE,
                platform::kWorkArea, 0);
}

platform::Menu* MainFrame::FilePopup() const {
  auto* bar = platform::SoftKeyBar::FromHandle(softKeyBar_);
  return bar ? bar->ButtonPopup(kCmdSoftKeyLeft) : nullptr;
}

platform::Menu* MainFrame::EditPopup() const {
  auto* bar = platform::SoftKeyBar::FromHandle(softKeyBar_);
  return bar ? bar->ButtonPopup(kCmdSoftKeyRight) : nullptr;
}

LResult MainFrame::CreateMainFrame() {
  softKeyBar_ = platform::CreateSoftKeyBar(Handle(), kBarMain, ActiveResources());
  if (softKeyBar_ == platform::kNoWindow) return -1;

  LoadSettings(&settings_, &favorites_);
  settingsLoaded_ = true;

  // 96 dots per inch: 9 points are 12 pixels, 7 points 9 pixels.
  font9_ = {9, false};
  font7_ = {7, false};

  const Rect client = ClientRect();
  const int height = client.Height() - (settings_.hideStatus ? kStripHeight : 2 * kStripHeight);
  auto* tree = CreateChild<platform::TreeView>(
      Handle(), platform::kClassTreeView, u"",
      platform::WS_VISIBLE | platform::WS_TABSTOP | platform::TVS_HASBUTTONS | platform::TVS_HASLINES |
          platform::TVS_LINESATROOT | platform::TVS_DISABLEDRAGDROP | platform::TVS_SHOWSELALWAYS,
      {0, kStripHeight, client.Width(), kStripHeight + height}, kTreeId);
  tree_.Attach(tree, Handle());

  for (std::uint32_t id = kBmpHeaderBackground; id <= kBmpIndicatorClear; ++id)
    bitmaps_[id - kBmpHeaderBackground] = LoadBitmap(id);
  CreateStrips();
  infoLine_.Attach(Handle(),
                   {labels_[kInfoFirstRow], labels_[kInfoSecondRow], pictures_[kReadOnly], pictures_[kHidden],
                    pictures_[kSystem], pictures_[kInRom], bitmaps_[kBmpIndicatorSet - kBmpHeaderBackground],
                    bitmaps_[kBmpIndicatorClear - kBmpHeaderBackground]});

  AttachIcons();
  UpdateMenuState();
  tree_.PopulateFolder(u"", platform::kNoTreeItem, false);
  if (tree) platform::Screen().SetFocus(tree->Handle());
  SetMarkStyle(settings_.showBold);
  platform::Screen().SetActiveWindow(Handle());
  platform::ShellChangeNotifyRegister(Handle(), kStorageEvents);
  if (settings_.checkZip == 1)
    platform::Screen().PostMessage(Handle(), platform::WM_COMMAND, kCmdCheckZipAssociation);

  // String 168 marks a translation that has the longer text for the mail command.
  const platform::SystemVersion version = platform::GetSystemVersion();
  const bool newerThan42 = version.major > 4 || (version.major == 4 && version.minor > 2);
  if (LoadString(kStrHasMailOrMmsText) == u"1" && newerThan42) {
    if (platform::Menu* file = FilePopup())
      file->SetItemText(kCmdSendItemByMail, LoadString(kStrSendByMailOrMms));
  }
  return 0;
}

void MainFrame::CreateStrips() {
  const Rect client = ClientRect();
  const int w = client.Width();
  const int h = client.Height();
  const bool infoVisible = !settings_.hideStatus;
  const std::uint32_t infoStyle = infoVisible ? platform::WS_VISIBLE : 0;

  auto picture = [&](Picture slot, const Rect& rect, std::uint32_t bitmap, std::uint32_t style) {
    auto* control = CreateChild<platform::BitmapStatic>(Handle(), platform::kClassStatic, u"", style, rect);
    if (control) control->SetBitmap(bitmaps_[bitmap - kBmpHeaderBackground]);
    pictures_[slot] = control;
  };
  auto label = [&](Label slot, const Rect& rect, std::u16string_view text, const platform::FontSpec& font,
                   std::uint32_t style) {
    auto* control = CreateChild<MainFrameLabel>(Handle(), platform::kClassStatic, text, style, rect);
    if (control) control->SetFont(font);
    labels_[slot] = control;
  };

  // The information line, bottom of the client area.
  picture(kInfoBackground, {0, h - 20, w, h}, kBmpInfoBackground, infoStyle);
  picture(kInfoIcon, {2, h - 18, 18, h - 2}, kBmpInfoIcon, infoStyle);
  label(kInfoFirstRow, {22, h - 19, 114, h - 9}, u" ", font7_, infoStyle);
  label(kInfoSecondRow, {22, h - 11, 114, h - 1}, u"0", font7_, infoStyle);
  picture(kReadOnly, {129, h - 18, 136, h - 12}, kBmpIndicatorClear, infoStyle);
  picture(kHidden, {161, h - 18, 168, h - 12}, kBmpIndicatorClear, infoStyle);
  picture(kSystem, {129, h - 8, 136, h - 2}, kBmpIndicatorClear, infoStyle);
  picture(kInRom, {161, h - 8, 168, h - 2}, kBmpIndicatorClear, infoStyle);

  // The header, always shown.
  picture(kHeaderBackground, {0, 0, w, 20}, kBmpHeaderBackground, platform::WS_VISIBLE);
  // Wide enough for the longest translation of the caption; the folder mark of bitmap 124
  // follows it.
  label(kHeaderCaption, {2, 2, 28, 18}, LoadString(kStrSelectionCaption), font9_, platform::WS_VISIBLE);
  label(kHeaderFolders, {42, 2, 62, 18}, u"0", font9_, platform::WS_VISIBLE);
  label(kHeaderFiles, {82, 2, 102, 18}, u"0", font9_, platform::WS_VISIBLE);
  label(kHeaderBytes, {122, 2, 174, 18}, u"0", font9_, platform::WS_VISIBLE);
}

void MainFrame::AttachIcons() {
  platform::TreeView* tree = tree_.Control();
  if (!tree) return;
  tree->SetImageList(platform::SystemSmallIcons());
  constexpr std::uint32_t kSmallIndex = platform::SHGFI_SYSICONINDEX | platform::SHGFI_SMALLICON;
  platform::FileInfo folder;
  // Asked by attributes the shell does not touch the disk; should it fail all the same,
  // the index stays -1 and folders are drawn without a picture.
  static_cast<void>(platform::GetFileInfo(u"*.*", platform::kAttrDirectory,
                                          kSmallIndex | platform::SHGFI_USEFILEATTRIBUTES, &folder));
  // The closed and the open folder use the same picture, as the phone's main window does.
  tree_.SetIcons(folder.iconIndex, folder.iconIndex, [](std::u16string_view path) {
    platform::FileInfo file;
    // A file gone since it was listed keeps the index -1: an item without a picture.
    static_cast<void>(platform::GetFileInfo(path, 0, kSmallIndex, &file));
    return file.iconIndex;
  });
}

CommandState MainFrame::CurrentState() const {
  CommandState state;
  state.focused = tree_.GetFocusedKind();
  state.focusedZip = tree_.IsFocusedZip();
  state.focusedMarked = tree_.IsFocusedMarked();
  state.selectionEmpty = selection_.Empty();
  state.mode = selection_.Mode();
  state.sortMode = settings_.sortMode;
  state.showBold = settings_.showBold;
  state.hideStatus = settings_.hideStatus;
  return state;
}

void MainFrame::UpdateMenuState() {
  const CommandState state = CurrentState();
  platform::Menu* const file = FilePopup();
  platform::Menu* const edit = EditPopup();
  for (const MainCommand& command : MainCommands()) {
    platform::Menu* menu = command.popup == MenuPopup::File   ? file
                           : command.popup == MenuPopup::Edit ? edit
                                                              : nullptr;
    if (!menu) continue;
    const bool enabled = command.IsEnabled(state);
    if (command.enabled) menu->EnableItem(command.id, enabled);
    if (command.checked) menu->CheckItem(command.id, command.checked(state));
    if (command.label && enabled) menu->SetItemText(command.id, LoadString(command.label(state)));
  }
}

LResult MainFrame::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case platform::WM_CREATE: return CreateMainFrame();
    case platform::WM_DESTROY:
      platform::ShellChangeNotifyDeregister(Handle());
      platform::Screen().PostQuitMessage(0);
      return 0;
    case platform::WM_CLOSE:
      // The user closing the program from outside goes the way of "Zavřít".
      CloseMainWindow();
      return 0;
    case platform::WM_ACTIVATE: ActivateOwnWindow(wParam, lParam); return 0;
    case platform::WM_SETFOCUS:
      if (tree_.Control()) platform::Screen().SetFocus(tree_.Control()->Handle());
      return 0;
    case platform::WM_NOTIFY:
      if (lParam) return OnNotify(*reinterpret_cast<const platform::NotifyHeader*>(lParam));
      return 0;
    case platform::WM_COMMAND: OnCommand(platform::LoWord(wParam), lParam); return 0;
    case platform::WM_TIMER:
      if (wParam == InfoLine::kTimerId) infoLine_.OnInfoTimer();
      return 0;
    case WM_FOLDERCOUNTED:
      if (lParam) infoLine_.OnFolderCounted(*reinterpret_cast<const FolderCount*>(lParam));
      return 0;
    case platform::WM_FILECHANGEINFO: OnStorageChange(lParam); return 0;
    default: return DefaultProc(message, wParam, lParam);
  }
}

LResult MainFrame::OnNotify(const platform::NotifyHeader& header) {
  if (header.idFrom != kTreeId) return 0;
  switch (header.code) {
    case platform::TVN_KEYDOWN:
      return OnTreeKey(reinterpret_cast<const platform::TreeViewKeyDown&>(header).vk) ? 1 : 0;
    case platform::TVN_SELCHANGED:
      UpdateMenuState();
      infoLine_.StartInfoTimer();
      return 0;
    case platform::TVN_ITEMEXPANDING: {
      const auto& notify = reinterpret_cast<const platform::TreeViewNotify&>(header);
      tree_.OnItemExpanding(notify.itemNew.item, notify.action);
      return 0;  // the expansion is always allowed
    }
    default: return 0;
  }
}

bool MainFrame::OnTreeKey(std::uint32_t vk) {
  const MainCommand* command = FindKeyCommand(vk);
  // A key whose command cannot run now goes on to the tree.
  if (!command || !command->IsEnabled(CurrentState())) return false;
  if (command->keyRoute == KeyRoute::Post)
    platform::Screen().PostMessage(Handle(), platform::WM_COMMAND, command->id);
  else if (command->run)
    command->run(*this, 0);
  return true;
}

void MainFrame::OnCommand(std::uint32_t id, LParam lParam) {
  const MainCommand* command = FindMainCommand(id);
  if (command && command->run && command->IsEnabled(CurrentState())) command->run(*this, lParam);
}

void MainFrame::RenderText(platform::TextScreen& screen) {
  auto text = [&](Label slot) { return labels_[slot] ? labels_[slot]->Text() : std::u16string(); };
  screen.Line(text(kHeaderCaption) + u" " + text(kHeaderFolders) + u" | " + text(kHeaderFiles) + u" | " +
              text(kHeaderBytes));
  if (platform::TreeView* tree = tree_.Control()) {
    platform::TextScreen::Indent indent(screen);
    tree->RenderText(screen);
  }
  if (settings_.hideStatus) return;
  auto indicator = [&](Picture slot, std::u16string_view name) {
    const bool set =
        pictures_[slot] && pictures_[slot]->GetBitmap() == bitmaps_[kBmpIndicatorSet - kBmpHeaderBackground];
    return std::u16string(name) + (set ? u"+" : u"-");
  };
  screen.Line(text(kInfoFirstRow) + u" | " + text(kInfoSecondRow) + u" | " + indicator(kReadOnly, u"R") +
              u" " + indicator(kHidden, u"H") + u" " + indicator(kSystem, u"S") + u" " +
              indicator(kInRom, u"ROM"));
}

void MainFrame::ActivateOwnWindow(WParam wParam, LParam lParam) {
  if (platform::LoWord(wParam) == platform::WA_INACTIVE || lParam != 0) return;
  // Coming back to the program while one of its dialogs is open brings the dialog to
  // the front: the first usable top-level window, topmost first.
  platform::Desktop& desktop = platform::Screen();
  const auto stack = desktop.TopLevelWindows();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    platform::Window* window = desktop.Find(*it);
    if (window && window->IsVisible() && window->IsEnabled() &&
        !(window->ExStyle() & platform::WS_EX_NOACTIVATE)) {
      desktop.SetActiveWindow(*it);
      return;
    }
  }
}

void MainFrame::CloseMainWindow() { platform::Screen().PostMessage(Handle(), platform::WM_DESTROY); }

void MainFrame::ShowAbout() {
  PhoneDialog about(kDlgAbout, kBarAccept, FailureReports::SoftKeyBarOnly);
  about.RunModal(platform::Screen().ActiveWindow());
}

void MainFrame::SetClipboardMode(ClipboardMode mode) {
  selection_.SetMode(mode);
  UpdateMenuState();
}

void MainFrame::SetMarkStyle(bool showBold) {
  tree_.SetMarkStyle(showBold);
  UpdateMenuState();
}

void MainFrame::ShowSelectionSummary() {
  std::int32_t folders = 0;
  std::int32_t files = 0;
  std::int32_t bytes = 0;
  for (const SelectionEntry& entry : selection_.Entries()) {
    if (entry.kind == ItemKind::Folder) {
      files += static_cast<std::int32_t>(entry.fileCount);
      folders += static_cast<std::int32_t>(entry.folderCount) + 1;
    } else {
      files += 1;
    }
    // The phone sums sizes as signed 32-bit values; wrap the same way without overflow.
    bytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes) + entry.size);
  }
  if (labels_[kHeaderFolders]) labels_[kHeaderFolders]->SetText(FormatText(u"%d", {folders}));
  if (labels_[kHeaderFiles]) labels_[kHeaderFiles]->SetText(FormatText(u"%d", {files}));
  if (labels_[kHeaderBytes]) labels_[kHeaderBytes]->SetText(FormatSelectionBytes(bytes));
}

void MainFrame::OnStorageChange(LParam lParam) {
  // The notification's record is ours to free, whatever happens to it.
  const platform::FileChangeInfoPtr change = platform::TakeFileChangeInfo(lParam);
  if (!change) return;
  // Entries on a removed card leave the set; an emptied set has no clipboard mode, so the
  // clipboard's commands change too.
  if (tree_.OnStorageChange(change->eventId, change->item1)) {
    ShowSelectionSummary();
    UpdateMenuState();
  }
}

void MainFrame::ToggleStatusLine() {
  settings_.hideStatus = !settings_.hideStatus;
  const bool visible = !settings_.hideStatus;
  for (Label slot : {kInfoFirstRow, kInfoSecondRow})
    if (labels_[slot]) labels_[slot]->Show(visible);
  for (Picture slot : {kInfoBackground, kInfoIcon, kReadOnly, kHidden, kSystem, kInRom})
    if (pictures_[slot]) pictures_[slot]->Show(visible);
  if (platform::TreeView* tree = tree_.Control()) {
    const Rect client = ClientRect();
    const Rect old = tree->WindowRect();
    const int height = client.Height() - (visible ? 2 * kStripHeight : kStripHeight);
    tree->Move({old.left, old.top, old.left + client.Width(), old.top + height});
  }
  if (visible) infoLine_.StartInfoTimer();
  UpdateMenuState();
}

void MainFrame::OpenPath(std::u16string_view path) {
  // FIXME: a ".zip" path is offered for unpacking once archives can be read; any other
  // path is ignored without a message, as it always will be.
  (void)path;
}

}  // namespace ferrolind
