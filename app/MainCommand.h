#pragma once

#include <cstdint>
#include <span>

#include "app/CommandState.h"
#include "platform/base/Messages.h"

namespace ferrolind {

class MainFrame;

// The soft-key popup of menu 2 that holds a command.
enum class MenuPopup { None, File, Edit };

// How a tree key runs its command: posted to the main window, or at once.
enum class KeyRoute { Post, Call };

// One command of the main window: its menu place, its key in the tree, when it is
// enabled, checked or relabelled, and what it runs. The menus, the keys and WM_COMMAND
// all read the same entry, so a command's guard is written once.
struct MainCommand {
  using Rule = bool (*)(const CommandState&);

  std::uint32_t id = 0;
  MenuPopup popup = MenuPopup::None;
  std::uint32_t key = 0;  // virtual key in the tree; 0 for none
  KeyRoute keyRoute = KeyRoute::Call;
  // Null: always enabled. A disabled command is greyed, its key goes on to the tree and
  // its WM_COMMAND does nothing.
  Rule enabled = nullptr;
  Rule checked = nullptr;  // null: never has a check mark
  // The string id of the item's text while enabled; null keeps the menu's text.
  std::uint32_t (*label)(const CommandState&) = nullptr;
  // Null for an operation that is not built yet: the command does nothing.
  void (*run)(MainFrame& frame, platform::LParam lParam) = nullptr;

  bool IsEnabled(const CommandState& state) const { return enabled == nullptr || enabled(state); }
};

// Every command of the main window, menu 2's and those sent to it.
std::span<const MainCommand> MainCommands();
// The entry for command `id`, or null.
const MainCommand* FindMainCommand(std::uint32_t id);
// The entry whose tree key is `vk`, or null.
const MainCommand* FindKeyCommand(std::uint32_t vk);

}  // namespace ferrolind
