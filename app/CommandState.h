#pragma once

#include "model/ClipboardMode.h"
#include "model/ItemKind.h"

namespace ferrolind {

// What the main window's commands depend on, read once for a round of menu updates or
// for one key.
struct CommandState {
  ItemKind focused = ItemKind::None;
  bool focusedZip = false;     // the focused item's name ends in ".zip"
  bool focusedMarked = false;  // the focused item shows as selected
  bool selectionEmpty = true;
  ClipboardMode mode = ClipboardMode::None;
  int sortMode = 0;
  bool showBold = false;
  bool hideStatus = false;
};

}  // namespace ferrolind
