// Memory per loaded tree item: the heap in use before and after inserting N items with
// file names like the phone's, as the explorer tree inserts them.
// Usage: tree_memory [N]
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/controls/TreeView.h"
#include "platform/windowing/Desktop.h"

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  platform::Desktop desktop;
  platform::TreeView tree;
  if (!tree.Create(platform::kNoWindow, u"SysTreeView32", u"", platform::WS_VISIBLE, platform::kWorkArea, 1))
    return 1;
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(100000 + i);
    platform::TreeInsert insert;
    insert.text = u"file" + std::u16string(number.begin(), number.end()) + u".txt";
    insert.param = 2;
    tree.InsertItem(insert);
  }
  const std::size_t after = mallinfo2().uordblks;
  std::printf("items: %d\nheap: %zu bytes\nper item: %.1f bytes (names of %zu characters)\n", count,
              after - before, static_cast<double>(after - before) / count, std::size_t{14});
  return 0;
}
