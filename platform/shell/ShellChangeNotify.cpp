#include "platform/shell/ShellChangeNotify.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/windowing/Desktop.h"

namespace platform {

namespace {

struct Registration {
  Desktop* desktop = nullptr;
  Window* window = nullptr;  // the object behind the handle, so a reused handle is not taken for it
  std::uint32_t mask = 0;
};

std::mutex g_mutex;
std::map<Hwnd, Registration> g_registrations;

void DisposeUndelivered(LParam lParam) { ShellChangeNotifyFree(reinterpret_cast<FileChangeInfo*>(lParam)); }

}  // namespace

bool ShellChangeNotifyRegister(Hwnd window, std::uint32_t eventMask) {
  Desktop* desktop = Desktop::Current();
  if (!desktop || eventMask == 0) return false;
  Window* object = desktop->Find(window);
  if (!object) return false;
  std::lock_guard lock(g_mutex);
  g_registrations[window] = {desktop, object, eventMask};
  return true;
}

bool ShellChangeNotifyDeregister(Hwnd window) {
  std::lock_guard lock(g_mutex);
  return g_registrations.erase(window) > 0;
}

int ShellChangeNotify(const FileChangeInfo& change) {
  Desktop* desktop = Desktop::Current();
  std::vector<Hwnd> targets;
  {
    std::lock_guard lock(g_mutex);
    for (auto it = g_registrations.begin(); it != g_registrations.end();) {
      const Registration& r = it->second;
      if (r.desktop != desktop || !desktop || desktop->Find(it->first) != r.window) {
        it = g_registrations.erase(it);
        continue;
      }
      if (r.mask & change.eventId) targets.push_back(it->first);
      ++it;
    }
  }
  if (targets.empty()) return 0;
  desktop->SetPostedDisposer(WM_FILECHANGEINFO, &DisposeUndelivered);
  int posted = 0;
  for (Hwnd target : targets) {
    auto copy = std::make_unique<FileChangeInfo>(change);
    if (desktop->PostMessage(target, WM_FILECHANGEINFO, 0, reinterpret_cast<LParam>(copy.get()))) {
      copy.release();  // the window's now, or the desktop's if it never gets there
      ++posted;
    }
  }
  return posted;
}

void ShellChangeNotifyFree(FileChangeInfo* change) { delete change; }

}  // namespace platform
