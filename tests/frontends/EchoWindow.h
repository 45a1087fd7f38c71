#pragma once

#include <string>
#include <vector>

#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "platform/graphics/Canvas.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"
#include "platform/windowing/Window.h"

namespace frontends_test {

inline std::string KeyName(std::uint32_t vk) {
  static const char* const kNames[] = {"up",    "down", "left", "right", "action", "back", "soft1",
                                       "soft2", "star", "hash", "0",     "1",      "2",    "3",
                                       "4",     "5",    "6",    "7",     "8",      "9"};
  for (const char* name : kNames)
    if (platform::KeyFromName(name) == vk) return name;
  return "vk" + std::to_string(vk);
}

// A dialog-like window above the main one: Back (IDCANCEL) closes it unless it is
// stubborn.
class ModalWindow : public platform::Window {
 public:
  explicit ModalWindow(bool stubborn) : stubborn_(stubborn) {}
  int backPresses = 0;

  platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                               platform::LParam lParam) override {
    if (message == platform::WM_COMMAND && platform::LoWord(wParam) == platform::IDCANCEL) {
      ++backPresses;
      if (!stubborn_) platform::Screen().DestroyWindow(Handle());
      return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
  }
  void RenderText(platform::TextScreen& screen) override { screen.Line(u"modal: " + Text()); }
  void Paint(platform::Canvas& canvas) override {
    canvas.FillRect(ClientRect(), 0xFFFFC0);
    canvas.FrameRect(ClientRect(), 0x000000);
    canvas.DrawTextInRect(Text(), ClientRect(), {9, true}, 0x000000,
                          platform::kTextCenter | platform::kTextVCenter);
  }

 private:
  bool stubborn_;
};

// The main window of the frontend tests and the demo: it shows the keys it gets and
// the characters typed, and does a few things on keys:
//   1      starts a 50 ms timer that sets the status "tick"
//   soft1  opens a modal window and runs a modal loop until it closes
//   soft2  the same with a modal window that ignores Back
// WM_CLOSE ends the program with `exitCode`, unless `refuseClose` is set.
class EchoWindow : public platform::Window {
 public:
  int exitCode = 7;
  bool refuseClose = false;
  std::vector<std::string> keys;
  std::u16string typed;
  std::u16string status;
  std::vector<std::string> events;
  int modalBackPresses = 0;

  bool Open() {
    if (!Create(platform::kNoWindow, u"Echo", u"Echo", platform::WS_VISIBLE, platform::kWorkArea, 0))
      return false;
    platform::Screen().SetActiveWindow(Handle());
    platform::Screen().SetFocus(Handle());
    return true;
  }

  platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam,
                               platform::LParam lParam) override {
    platform::Desktop& desktop = platform::Screen();
    switch (message) {
      case platform::WM_KEYDOWN: {
        const auto vk = static_cast<std::uint32_t>(wParam);
        keys.push_back(KeyName(vk));
        if (vk == platform::VK_0 + 1) desktop.SetTimer(Handle(), 1, 50);
        if (vk == platform::VK_TSOFT1 || vk == platform::VK_TSOFT2) RunModal(vk == platform::VK_TSOFT2);
        desktop.Invalidate();
        return 0;
      }
      case platform::WM_CHAR: typed += static_cast<char16_t>(wParam); return 0;
      case platform::WM_TIMER:
        desktop.KillTimer(Handle(), static_cast<std::uint32_t>(wParam));
        status = u"tick";
        return 0;
      case platform::WM_USER: status = u"posted"; return 0;
      case platform::WM_COMMAND:
        if (platform::LoWord(wParam) == platform::IDCANCEL) events.push_back("cancel");
        return 0;
      case platform::WM_CLOSE:
        events.push_back("close");
        if (refuseClose) return 0;
        desktop.DestroyWindow(Handle());
        desktop.PostQuitMessage(exitCode);
        return 0;
      default: return Window::WindowProc(message, wParam, lParam);
    }
  }

  std::vector<std::u16string> Lines() const {
    std::string keyLine = "keys:";
    for (const auto& key : keys) keyLine += " " + key;
    std::vector<std::u16string> lines{platform::FromUtf8(keyLine), u"typed: " + typed};
    if (!status.empty()) lines.push_back(u"status: " + status);
    return lines;
  }

  void RenderText(platform::TextScreen& screen) override {
    for (const auto& line : Lines()) screen.Line(line);
  }

  void Paint(platform::Canvas& canvas) override {
    canvas.FillRect(ClientRect(), 0xFFFFFF);
    int y = 4;
    for (const auto& line : Lines()) {
      y += canvas.DrawTextInRect(line, {4, y, ClientRect().right - 4, ClientRect().bottom}, {9, false},
                                 0x000000, platform::kTextWordBreak);
    }
  }

 private:
  void RunModal(bool stubborn) {
    platform::Desktop& desktop = platform::Screen();
    ModalWindow modal(stubborn);
    modal.Create(platform::kNoWindow, u"Modal", stubborn ? u"Stubborn" : u"Question", platform::WS_VISIBLE,
                 {16, 70, 160, 150}, 0);
    const platform::Hwnd hwnd = modal.Handle();
    desktop.SetActiveWindow(hwnd);
    desktop.SetFocus(hwnd);
    events.push_back("modal");
    desktop.RunModalLoop([&] { return !desktop.IsWindow(hwnd); });
    modalBackPresses = modal.backPresses;
    events.push_back("modal done");
  }
};

}  // namespace frontends_test
