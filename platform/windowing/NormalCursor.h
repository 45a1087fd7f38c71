#pragma once

#include "platform/windowing/Desktop.h"

namespace platform {

// Shows the normal cursor for the life of the object, then puts back the cursor it
// found: the user answers a question or reads a message with the normal cursor even in
// the middle of an operation that shows the wait cursor.
class NormalCursor {
 public:
  NormalCursor() : previous_(Screen().WaitCursor()) { Screen().SetWaitCursor(false); }
  ~NormalCursor() { Screen().SetWaitCursor(previous_); }
  NormalCursor(const NormalCursor&) = delete;
  NormalCursor& operator=(const NormalCursor&) = delete;

 private:
  bool previous_;
};

}  // namespace platform
