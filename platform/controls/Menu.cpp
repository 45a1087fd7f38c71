#include "platform/controls/Menu.h"

#include "platform/windowing/Desktop.h"

namespace platform {

namespace {

// An open menu shows changes at once.
void Changed() {
  if (Desktop* desktop = Desktop::Current()) desktop->Invalidate();
}

}  // namespace

std::u16string_view Menu::Item::Label() const {
  const std::u16string_view all(text);
  return all.substr(0, all.find(u'\t'));
}

std::u16string_view Menu::Item::Shortcut() const {
  const std::u16string_view all(text);
  const std::size_t tab = all.find(u'\t');
  return tab == std::u16string_view::npos ? std::u16string_view() : all.substr(tab + 1);
}

std::unique_ptr<Menu> Menu::FromTemplate(const MenuItemTemplate& popup) {
  auto menu = std::make_unique<Menu>();
  for (const MenuItemTemplate& item : popup.items) {
    if (item.flags & kMenuSeparator) {
      menu->AppendSeparator();
    } else if ((item.flags & kMenuPopup) || !item.items.empty()) {
      Item& added = menu->items_.emplace_back();
      added.text = item.text;
      added.grayed = (item.flags & kMenuGrayed) != 0;
      added.submenu = FromTemplate(item);
    } else {
      menu->AppendItem(item.id, item.text, (item.flags & kMenuGrayed) != 0, (item.flags & kMenuChecked) != 0);
    }
  }
  return menu;
}

std::unique_ptr<Menu> Menu::FromTemplate(const MenuTemplate& resource) {
  MenuItemTemplate top;
  top.items = resource.items;
  return FromTemplate(top);
}

void Menu::AppendItem(std::uint32_t id, std::u16string_view text, bool grayed, bool checked) {
  Item& item = items_.emplace_back();
  item.id = id;
  item.text = text;
  item.grayed = grayed;
  item.checked = checked;
}

void Menu::AppendSeparator() { items_.emplace_back().separator = true; }

Menu& Menu::AppendSubmenu(std::u16string_view text, bool grayed) {
  Item& item = items_.emplace_back();
  item.text = text;
  item.grayed = grayed;
  item.submenu = std::make_unique<Menu>();
  return *item.submenu;
}

Menu* Menu::SubmenuAt(std::size_t index) const {
  return index < items_.size() ? items_[index].submenu.get() : nullptr;
}

template <typename F>
bool Menu::ForEachWithId(std::uint32_t id, F&& change) {
  bool found = false;
  for (Item& item : items_) {
    if (item.submenu) {
      found = item.submenu->ForEachWithId(id, change) || found;
    } else if (!item.separator && item.id == id) {
      change(item);
      found = true;
    }
  }
  return found;
}

bool Menu::EnableItem(std::uint32_t id, bool enabled) {
  const bool found = ForEachWithId(id, [&](Item& item) { item.grayed = !enabled; });
  if (found) Changed();
  return found;
}

bool Menu::CheckItem(std::uint32_t id, bool checked) {
  const bool found = ForEachWithId(id, [&](Item& item) { item.checked = checked; });
  if (found) Changed();
  return found;
}

bool Menu::SetItemText(std::uint32_t id, std::u16string_view text) {
  const bool found = ForEachWithId(id, [&](Item& item) { item.text = text; });
  if (found) Changed();
  return found;
}

const Menu::Item* Menu::FindItem(std::uint32_t id) const {
  for (const Item& item : items_) {
    if (item.submenu) {
      if (const Item* inner = item.submenu->FindItem(id)) return inner;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

bool Menu::IsItemEnabled(std::uint32_t id) const {
  const Item* item = FindItem(id);
  return item && !item->grayed;
}

bool Menu::IsItemChecked(std::uint32_t id) const {
  const Item* item = FindItem(id);
  return item && item->checked;
}

std::u16string Menu::ItemText(std::uint32_t id) const {
  const Item* item = FindItem(id);
  return item ? item->text : std::u16string();
}

}  // namespace platform
