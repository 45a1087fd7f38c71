#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windowing/ModuleResources.h"

namespace platform {

// A menu the program holds and changes: items with a command id, text, grey and check
// flags, separators and submenus. Item text may hold a shortcut column after "\t".
// Changes by command id look through the submenus too and change every item with that
// id; they answer whether any item had it.
class Menu {
 public:
  struct Item {
    std::uint32_t id = 0;  // 0 for separators and submenu items
    std::u16string text;
    bool grayed = false;
    bool checked = false;
    bool separator = false;
    std::unique_ptr<Menu> submenu;  // set for a submenu item

    bool Selectable() const { return !separator && !grayed; }
    // The text before "\t" and the shortcut column after it.
    std::u16string_view Label() const;
    std::u16string_view Shortcut() const;
  };

  Menu() = default;
  // A popup from a menu resource's popup item (its items become this menu's items).
  static std::unique_ptr<Menu> FromTemplate(const MenuItemTemplate& popup);
  // A whole menu resource: each top-level popup becomes a submenu item.
  static std::unique_ptr<Menu> FromTemplate(const MenuTemplate& menu);

  void AppendItem(std::uint32_t id, std::u16string_view text, bool grayed = false, bool checked = false);
  void AppendSeparator();
  Menu& AppendSubmenu(std::u16string_view text, bool grayed = false);

  std::size_t ItemCount() const { return items_.size(); }
  const Item& ItemAt(std::size_t index) const { return items_[index]; }
  // The submenu of the item at `index`, or null.
  Menu* SubmenuAt(std::size_t index) const;

  bool EnableItem(std::uint32_t id, bool enabled);
  bool CheckItem(std::uint32_t id, bool checked);
  bool SetItemText(std::uint32_t id, std::u16string_view text);
  // The first item with the id, here or in a submenu; null when none has it.
  const Item* FindItem(std::uint32_t id) const;
  bool IsItemEnabled(std::uint32_t id) const;
  bool IsItemChecked(std::uint32_t id) const;
  std::u16string ItemText(std::uint32_t id) const;

 private:
  template <typename F>
  bool ForEachWithId(std::uint32_t id, F&& change);

  std::vector<Item> items_;
};

}  // namespace platform
