#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/base/Messages.h"
#include "platform/windowing/Window.h"

namespace testing_support {

// One message as a test expects or a window saw it. For WM_COMMAND `param` is wParam;
// for WM_NOTIFY it is the notification code, with `item` the tree item the record
// names (when the window was told how to read it); for WM_HOTKEY it is lParam.
struct Logged {
  std::uint32_t message = 0;
  std::intptr_t param = 0;
  std::uint32_t item = 0;
  friend bool operator==(const Logged&, const Logged&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Logged& m) {
    return out << "{msg 0x" << std::hex << m.message << std::dec << ", " << m.param << ", item " << m.item
               << "}";
  }
};

// A window that records the messages tests care about (commands, notifications, hot
// keys, dialog start) in the order they came, and answers them with `answer` when set.
class RecordingWindow : public platform::Window {
 public:
  std::vector<Logged> log;
  // Reads the item out of a WM_NOTIFY record.
  std::function<std::uint32_t(const platform::NotifyHeader&)> notifyItem;
  // A reply for a message; none means the default handling.
  std::function<std::optional<platform::LResult>(std::uint32_t, platform::WParam, platform::LParam)> answer;

  platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                               platform::LParam lParam) override {
    switch (message) {
      case platform::WM_COMMAND: log.push_back({message, static_cast<std::intptr_t>(wParam), 0}); break;
      case platform::WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const platform::NotifyHeader*>(lParam);
        log.push_back({message, header.code, notifyItem ? notifyItem(header) : 0});
        break;
      }
      case platform::WM_HOTKEY: log.push_back({message, lParam, 0}); break;
      default: break;
    }
    if (answer)
      if (auto reply = answer(message, wParam, lParam)) return *reply;
    return DefaultProc(message, wParam, lParam);
  }

  // The logged messages of one kind.
  std::vector<Logged> Only(std::uint32_t message) const {
    std::vector<Logged> out;
    for (const Logged& m : log)
      if (m.message == message) out.push_back(m);
    return out;
  }
};

}  // namespace testing_support
