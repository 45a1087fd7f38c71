// Time from start to the first complete frame, and from a key press to the next frame:
// the program on a device as the key script frontend runs it (a desktop on this thread),
// each frame painted onto the 176 x 220 canvas as the window frontend does. With DEPTH,
// the focused folder is expanded first and the presses are timed once near its top and
// once DEPTH rows further down, which shows whether a key costs more far down a long list.
// Usage: frame_latency DEVICE_DIR [PRESSES [DEPTH]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "platform/base/DateTimeFormat.h"
#include "platform/base/Keys.h"
#include "platform/base/PlatformLanguage.h"
#include "platform/graphics/Canvas.h"
#include "platform/storage/Device.h"
#include "platform/windowing/Desktop.h"
#include "resources/StringTable.h"
#include "resources/cs/CzechResources.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: frame_latency DEVICE_DIR [PRESSES [DEPTH]]\n");
    return 2;
  }
  const int presses = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int depth = argc > 3 ? std::atoi(argv[3]) : 0;
  const Clock::time_point start = Clock::now();

  ferrolind::SetActiveResources(&ferrolind::CzechResources());
  platform::SetPlatformLanguage("cs");
  platform::SetDeviceLocale("cs");
  std::string error;
  auto device = platform::Device::Open(argv[1], &error);
  if (!device) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  platform::Device::SetCurrent(device.get());
  platform::Desktop desktop;
  platform::Canvas canvas(platform::kScreenWidth, platform::kScreenHeight);
  auto frame = std::make_unique<ferrolind::MainFrame>();
  if (!frame->CreateMainWindow()) return 1;
  desktop.PumpUntilIdle();
  desktop.Paint(canvas);
  const double firstFrame = Micros(Clock::now() - start);

  // The median and 90th percentile of `presses` key presses, each to the next frame.
  const auto timePresses = [&](const char* where) {
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(presses));
    for (int i = 0; i < presses; ++i) {
      // Down and up in turn, so the focus keeps moving over the same rows.
      const Clock::time_point pressed = Clock::now();
      desktop.PressKey(i % 2 == 0 ? platform::VK_DOWN : platform::VK_UP);
      desktop.PumpUntilIdle();
      desktop.Paint(canvas);
      latencies.push_back(Micros(Clock::now() - pressed));
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("key press to next frame over %d presses%s: median %.0f us, 90th percentile %.0f us\n",
                presses, where, latencies[latencies.size() / 2], latencies[latencies.size() * 9 / 10]);
  };
  std::printf("first complete frame: %.0f us after start\n", firstFrame);
  if (depth > 0) {
    desktop.PressKey(platform::VK_RETURN);  // expands the focused folder
    desktop.PumpUntilIdle();
  }
  timePresses(depth > 0 ? " at the top" : "");
  if (depth > 0) {
    for (int i = 0; i < depth; ++i) desktop.PressKey(platform::VK_DOWN);
    desktop.PumpUntilIdle();
    const std::string where = " " + std::to_string(depth) + " rows down";
    timePresses(where.c_str());
  }
  desktop.PostMessage(frame->Handle(), platform::WM_CLOSE);
  desktop.RunMessageLoop();
  frame.reset();
  platform::Device::SetCurrent(nullptr);
  return 0;
}
