#pragma once

#include "explorer/ExplorerTree.h"
#include "explorer/InfoLine.h"
#include "model/FavoritesMap.h"
#include "model/SelectionSet.h"
#include "model/Settings.h"
#include "platform/base/Messages.h"

namespace ferrolind {

// What the operations need from the main window: the state it owns and the refreshes
// that follow a change. The main window implements it; the operations see nothing else
// of it, so they can sit below it.
class FrameContext {
 public:
  virtual platform::Hwnd Handle() const = 0;
  virtual ExplorerTree& Tree() = 0;
  virtual InfoLine& Information() = 0;
  virtual SelectionSet& Selection() = 0;
  virtual Settings& CurrentSettings() = 0;
  virtual FavoritesMap& Favorites() = 0;
  // Recomputes which menu items are greyed, checked or relabelled.
  virtual void UpdateMenuState() = 0;
  // Shows the selection's folder, file and byte totals in the header.
  virtual void ShowSelectionSummary() = 0;

 protected:
  ~FrameContext() = default;
};

}  // namespace ferrolind
