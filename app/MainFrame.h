#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/ExplorerTree.h"
#include "app/FavoritesMap.h"
#include "app/InfoLine.h"
#include "app/Settings.h"
#include "fileops/SelectionCommands.h"
#include "fileops/SelectionSet.h"
#include "platform/Bitmap.h"
#include "platform/BitmapStatic.h"
#include "platform/Canvas.h"
#include "platform/Menu.h"
#include "platform/TreeView.h"
#include "platform/Window.h"
#include "ui/MainFrameLabel.h"

namespace ferrolind {

// The program's only top-level window: the header with the selection totals, the tree,
// the information line and the two soft keys. It owns the state the operations share
// (settings, selection and clipboard mode, favorites) and routes every command and
// tree key to the operation that owns it.
class MainFrame : public platform::Window {
 public:
  MainFrame();
  // Writes the settings: the only place they are saved.
  ~MainFrame() override;

  // Creates the window over the work area, with the single-instance class name. False
  // when creation failed (no soft-key bar).
  bool CreateMainWindow();

  ExplorerTree& Tree() { return tree_; }
  SelectionSet& Selection() { return selection_; }
  Settings& CurrentSettings() { return settings_; }
  FavoritesMap& Favorites() { return favorites_; }
  platform::Hwnd SoftKeyBarHandle() const { return softKeyBar_; }
  // The popups of the two soft keys ("Soubor" and "Editovat").
  platform::Menu* FilePopup() const;
  platform::Menu* EditPopup() const;

  // Recomputes which menu items are greyed, checked or relabelled.
  void UpdateMenuState();
  // Shows the selection's folder, file and byte totals in the header.
  void ShowSelectionSummary();
  InfoLine& Information() { return infoLine_; }
  SelectionCommands& SelectionOps() { return selectionCommands_; }

  platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                               platform::LParam lParam) override;
  // Header, tree and information line, in the order a user reads them.
  void RenderText(platform::TextScreen& screen) override;
  bool RendersChildren() const override { return true; }

 private:
  // The labels and pictures of the header and the information line.
  enum Label { kInfoFirstRow, kInfoSecondRow, kHeaderCaption, kHeaderFolders, kHeaderFiles,
               kHeaderBytes, kLabelCount };
  enum Picture { kHeaderBackground, kInfoBackground, kInfoIcon, kReadOnly, kHidden, kSystem,
                 kInRom, kPictureCount };

  platform::LResult CreateMainFrame();
  void CreateStrips();
  void OnCommand(std::uint32_t id, platform::LParam lParam);
  platform::LResult OnNotify(const platform::NotifyHeader& header);
  // True when the key was one of the tree shortcuts and has been handled.
  bool OnTreeKey(std::uint32_t vk);
  void ActivateOwnWindow(platform::WParam wParam, platform::LParam lParam);
  void CloseMainWindow();
  void ShowAbout();
  void SetClipboardMode(ClipboardMode mode);
  void SetMarkStyle(bool showBold);
  void ToggleStatusLine();
  void OpenPath(std::u16string_view path);

  void OnStorageChange(platform::LParam lParam);
  void AttachIcons();

  platform::Hwnd softKeyBar_ = platform::kNoWindow;
  Settings settings_;
  bool settingsLoaded_ = false;
  SelectionSet selection_;
  FavoritesMap favorites_;
  ExplorerTree tree_{selection_, settings_};
  InfoLine infoLine_{tree_, settings_.hideStatus};
  SelectionCommands selectionCommands_{*this};
  std::shared_ptr<platform::Bitmap> bitmaps_[5];  // 124 to 128
  platform::FontSpec font9_{9, false};
  platform::FontSpec font7_{7, false};
  std::array<MainFrameLabel*, kLabelCount> labels_{};
  std::array<platform::BitmapStatic*, kPictureCount> pictures_{};
};

}  // namespace ferrolind
