#pragma once

#include "platform/windowing/Desktop.h"

namespace platform {

// Shows the wait cursor on the current desktop for the life of the object, then puts
// back the cursor it found. Scopes nest: a folder expanded during a longer operation does
// not hide the cursor that the operation still needs.
class WaitCursor {
 public:
  WaitCursor() : previous_(Screen().WaitCursor()) { Screen().SetWaitCursor(true); }
  ~WaitCursor() { Screen().SetWaitCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool previous_;
};

}  // namespace platform
