#include "platform/windowing/WaitCursor.h"

#include <gtest/gtest.h>

#include "platform/windowing/Desktop.h"
#include "platform/windowing/NormalCursor.h"

namespace platform {
namespace {

// Each scope shows its cursor and puts back the one it found, however the scopes nest:
// an expansion inside a longer operation keeps the wait cursor up for the rest of it,
// and a question inside it shows the normal cursor only while it is asked.
TEST(WaitCursorTest, ScopesNestAndPutBackWhatTheyFound) {
  Desktop desktop;
  ASSERT_EQ(&Screen(), &desktop);
  EXPECT_FALSE(desktop.WaitCursor());
  {
    const WaitCursor operation;
    EXPECT_TRUE(desktop.WaitCursor());
    {
      const WaitCursor expansion;
      EXPECT_TRUE(desktop.WaitCursor());
    }
    EXPECT_TRUE(desktop.WaitCursor());
    {
      const NormalCursor question;
      EXPECT_FALSE(desktop.WaitCursor());
      {
        const WaitCursor answerAtWork;
        EXPECT_TRUE(desktop.WaitCursor());
      }
      EXPECT_FALSE(desktop.WaitCursor());
    }
    EXPECT_TRUE(desktop.WaitCursor());
  }
  EXPECT_FALSE(desktop.WaitCursor());
  // A message outside any operation leaves the normal cursor as it was.
  {
    const NormalCursor message;
    EXPECT_FALSE(desktop.WaitCursor());
  }
  EXPECT_FALSE(desktop.WaitCursor());
}

}  // namespace
}  // namespace platform
