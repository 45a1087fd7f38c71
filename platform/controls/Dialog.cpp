#include "platform/controls/Dialog.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/base/CaseFold.h"
#include "platform/base/Utf.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Progress.h"
#include "platform/controls/SoftKeyBar.h"
#include "platform/controls/Static.h"
#include "platform/controls/TreeView.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/windowing/Desktop.h"
#include "platform/windowing/TextScreen.h"

namespace platform {

namespace {

struct Factories {
  std::mutex mutex;
  std::map<std::u16string, DialogControlFactory> byClass;  // folded class name

  Factories() {
    byClass[FoldCase(kClassStatic)] = [](const DialogItemTemplate&) { return std::make_unique<Static>(); };
    byClass[FoldCase(kClassEdit)] = [](const DialogItemTemplate&) { return std::make_unique<Edit>(); };
    byClass[FoldCase(kClassButton)] = [](const DialogItemTemplate&) { return std::make_unique<CheckBox>(); };
    byClass[FoldCase(kClassTreeView)] = [](const DialogItemTemplate&) {
      return std::make_unique<TreeView>();
    };
    byClass[FoldCase(kClassListView)] = [](const DialogItemTemplate&) {
      return std::make_unique<ListView>();
    };
    byClass[FoldCase(kClassProgress)] = [](const DialogItemTemplate&) {
      return std::make_unique<Progress>();
    };
  }
};

Factories& TheFactories() {
  static Factories factories;
  return factories;
}

DialogControlFactory FactoryFor(std::u16string_view className) {
  Factories& factories = TheFactories();
  std::lock_guard lock(factories.mutex);
  const auto it = factories.byClass.find(FoldCase(className));
  return it == factories.byClass.end() ? DialogControlFactory() : it->second;
}

}  // namespace

void RegisterDialogControlClass(std::u16string_view className, DialogControlFactory factory) {
  Factories& factories = TheFactories();
  std::lock_guard lock(factories.mutex);
  factories.byClass[FoldCase(className)] = std::move(factory);
}

bool Dialog::CreateControls(const DialogTemplate& dialog) {
  Desktop& desktop = Screen();
  for (const DialogItemTemplate& item : dialog.items) {
    std::unique_ptr<Window> control;
    std::u16string className = item.className;
    if (DialogControlFactory factory = FactoryFor(item.className)) control = factory(item);
    if (!control) {
      unknownClasses_.push_back(item.className);
      std::fprintf(stderr, "dialog \"%s\": no control class \"%s\", shown as a static\n",
                   ToUtf8(dialog.title).c_str(), ToUtf8(item.className).c_str());
      control = std::make_unique<Static>();
      className = kClassStatic;
    }
    // Template controls are visible, as the resource compiler makes them; a dialog hides
    // what it does not want shown in its start step.
    if (!control->Create(Handle(), className, item.text, item.style | WS_CHILD | WS_VISIBLE, item.rect,
                         item.id))
      continue;
    desktop.GiveOwnership(control.release());
  }
  return true;
}

int Dialog::RunModal(const DialogTemplate& dialog, Hwnd owner, LParam initParam) {
  Desktop& desktop = Screen();
  owner_ = owner;
  ended_ = false;
  code_ = 0;
  unknownClasses_.clear();
  const Hwnd previousFocus = desktop.Focus();
  Window* ownerWindow = desktop.Find(owner);
  const bool ownerWasEnabled = ownerWindow && ownerWindow->IsEnabled();

  if (!Create(kNoWindow, u"Dialog", dialog.title, (dialog.style & ~WS_CHILD) | WS_VISIBLE, dialog.rect, 0))
    return -1;
  const Hwnd self = Handle();
  CreateControls(dialog);
  if (ownerWasEnabled) ownerWindow->Enable(false);
  desktop.SetActiveWindow(self);

  Hwnd firstStop = kNoWindow;
  for (Hwnd child : Children()) {
    Window* control = desktop.Find(child);
    if (control && (control->Style() & WS_TABSTOP) && control->IsVisible() && control->IsEnabled() &&
        !dynamic_cast<SoftKeyBar*>(control)) {
      firstStop = child;
      break;
    }
  }
  if (firstStop == kNoWindow) desktop.SetFocus(self);
  if (desktop.SendMessage(self, WM_INITDIALOG, firstStop, initParam) != 0 && firstStop != kNoWindow &&
      desktop.IsWindow(firstStop))
    desktop.SetFocus(firstStop);
  // A dialog whose start gave the focus to nothing of its own still takes the keys.
  if (desktop.IsWindow(self) && desktop.TopLevelOf(desktop.Focus()) != self) desktop.SetFocus(self);

  desktop.RunModalLoop([&] { return ended_ || !desktop.IsWindow(self); });
  const int code = ended_ ? code_ : IDCANCEL;

  if (ownerWasEnabled && desktop.Find(owner) == ownerWindow) ownerWindow->Enable(true);
  if (desktop.IsWindow(self)) desktop.DestroyWindow(self);
  if (desktop.IsWindow(previousFocus)) desktop.SetFocus(previousFocus);
  return code;
}

void Dialog::EndDialog(int code) {
  if (ended_) return;
  ended_ = true;
  code_ = code;
  // The modal loop looks at its end only after a message; a dialog ended from a
  // message sent by another thread would otherwise wait for the next key.
  Screen().PostMessage(Handle(), WM_NULL);
}

Window* Dialog::Item(std::uint32_t id) const {
  if (Handle() == kNoWindow) return nullptr;
  return Screen().ChildById(Handle(), id);
}

LResult Dialog::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND:
      // A command, not a control's notification that happens to come from id 2.
      if (LoWord(wParam) == IDCANCEL && HiWord(wParam) == 0) EndDialog(IDCANCEL);
      return 0;
    case WM_CLOSE: EndDialog(IDCANCEL); return 0;
    default: return DefaultProc(message, wParam, lParam);
  }
}

void Dialog::Paint(Canvas& canvas) { canvas.FillRect(ClientRect(), kColorWindow); }

void Dialog::RenderText(TextScreen& screen) {
  Desktop& desktop = Screen();
  const Hwnd focus = desktop.Focus();
  for (Hwnd child : Children()) {
    Window* control = desktop.Find(child);
    if (!control || !control->IsVisible() || dynamic_cast<SoftKeyBar*>(control)) continue;
    TextScreen own;
    control->RenderText(own);
    bool first = true;
    for (const std::u16string& line : own.Lines()) {
      screen.Line((first && child == focus ? u"> " : u"  ") + line);
      first = false;
    }
  }
}

int RunDialog(const DialogTemplate& dialog, Hwnd owner, LParam initParam) {
  Dialog plain;
  return plain.RunModal(dialog, owner, initParam);
}

bool EndDialog(Hwnd dialog, int code) {
  Dialog* window = Screen().FindAs<Dialog>(dialog);
  if (!window) return false;
  window->EndDialog(code);
  return true;
}

}  // namespace platform
