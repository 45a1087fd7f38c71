#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/CommandState.h"
#include "explorer/ExplorerTree.h"
#include "explorer/FrameContext.h"
#include "explorer/InfoLine.h"
#include "model/FavoritesMap.h"
#include "model/SelectionSet.h"
#include "model/Settings.h"
#include "platform/controls/BitmapStatic.h"
#include "platform/controls/Menu.h"
#include "platform/controls/TreeView.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/windowing/Window.h"
#include "ui/MainFrameLabel.h"

namespace ferrolind {

// The program's only top-level window: the header with the selection totals, the tree,
// the information line and the two soft keys. It owns the state the operations share
// (settings, selection and clipboard mode, favorites) and routes every command and
// tree key, through the table of main commands, to the operation that owns it.
class MainFrame : public platform::Window, public FrameContext {
 public:
  MainFrame();
  // Writes the settings: the only place they are saved.
  ~MainFrame() override;

  // Creates the window over the work area, with the single-instance class name. False
  // when creation failed (no soft-key bar).
  bool CreateMainWindow();

  platform::Hwnd Handle() const override { return Window::Handle(); }
  ExplorerTree& Tree() override { return tree_; }
  InfoLine& Information() override { return infoLine_; }
  SelectionSet& Selection() override { return selection_; }
  Settings& CurrentSettings() override { return settings_; }
  FavoritesMap& Favorites() override { return favorites_; }
  void UpdateMenuState() override;
  void ShowSelectionSummary() override;

  platform::Hwnd SoftKeyBarHandle() const { return softKeyBar_; }
  // The popups of the two soft keys ("Soubor" and "Editovat").
  platform::Menu* FilePopup() const;
  platform::Menu* EditPopup() const;

  // What the commands' rules read now.
  CommandState CurrentState() const;

  // The main window's own commands.
  void CloseMainWindow();
  void ShowAbout();
  void SetClipboardMode(ClipboardMode mode);
  void SetMarkStyle(bool showBold);
  void ToggleStatusLine();
  void OpenPath(std::u16string_view path);

  platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                               platform::LParam lParam) override;
  // Header, tree and information line, in the order a user reads them.
  void RenderText(platform::TextScreen& screen) override;
  bool RendersChildren() const override { return true; }

 private:
  // The labels and pictures of the header and the information line.
  enum Label {
    kInfoFirstRow,
    kInfoSecondRow,
    kHeaderCaption,
    kHeaderFolders,
    kHeaderFiles,
    kHeaderBytes,
    kLabelCount
  };
  enum Picture {
    kHeaderBackground,
    kInfoBackground,
    kInfoIcon,
    kReadOnly,
    kHidden,
    kSystem,
    kInRom,
    kPictureCount
  };

  platform::LResult CreateMainFrame();
  void CreateStrips();
  void OnCommand(std::uint32_t id, platform::LParam lParam);
  platform::LResult OnNotify(const platform::NotifyHeader& header);
  // True when the key was one of the tree shortcuts and has been handled.
  bool OnTreeKey(std::uint32_t vk);
  void ActivateOwnWindow(platform::WParam wParam, platform::LParam lParam);

  void OnStorageChange(platform::LParam lParam);
  void AttachIcons();

  platform::Hwnd softKeyBar_ = platform::kNoWindow;
  Settings settings_;
  bool settingsLoaded_ = false;
  SelectionSet selection_;
  FavoritesMap favorites_;
  ExplorerTree tree_{selection_, settings_};
  InfoLine infoLine_{tree_, settings_.hideStatus};
  std::shared_ptr<platform::Bitmap> bitmaps_[5];  // 124 to 128
  platform::FontSpec font9_{9, false};
  platform::FontSpec font7_{7, false};
  std::array<MainFrameLabel*, kLabelCount> labels_{};
  std::array<platform::BitmapStatic*, kPictureCount> pictures_{};
};

}  // namespace ferrolind
