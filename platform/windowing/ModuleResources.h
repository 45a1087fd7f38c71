#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform {

// Menu item flags.
inline constexpr std::uint32_t kMenuGrayed = 0x1;
inline constexpr std::uint32_t kMenuChecked = 0x8;
inline constexpr std::uint32_t kMenuPopup = 0x10;
inline constexpr std::uint32_t kMenuSeparator = 0x800;

struct MenuItemTemplate {
  std::uint32_t id = 0;  // command id; 0 for popups and separators
  std::u16string text;   // "\t" separates the shortcut column
  std::uint32_t flags = 0;
  std::vector<MenuItemTemplate> items;  // a popup's items
};

// A menu resource: its top-level items are the popups a soft-key bar refers to by index.
struct MenuTemplate {
  std::vector<MenuItemTemplate> items;
};

// Control classes of dialog templates.
inline constexpr std::u16string_view kClassStatic = u"STATIC";
inline constexpr std::u16string_view kClassEdit = u"EDIT";
inline constexpr std::u16string_view kClassButton = u"BUTTON";  // check boxes
inline constexpr std::u16string_view kClassTreeView = u"SysTreeView32";
inline constexpr std::u16string_view kClassListView = u"SysListView32";
inline constexpr std::u16string_view kClassUpDown = u"msctls_updown32";
inline constexpr std::u16string_view kClassProgress = u"msctls_progress32";

struct DialogItemTemplate {
  std::uint32_t id = 0;
  std::u16string className;
  std::u16string text;
  Rect rect;  // pixels, in the dialog's client area
  std::uint32_t style = 0;
};

struct DialogTemplate {
  std::u16string title;
  Rect rect;  // pixels; phone dialogs are sized to the full screen at start anyway
  std::uint32_t style = 0;
  std::vector<DialogItemTemplate> items;
};

// What a program module offers the platform: its string table, menus, raw data records
// (soft-key bars), dialog templates and encoded pictures, each by id. Null or empty
// when the module has no such resource.
class ModuleResources {
 public:
  virtual ~ModuleResources() = default;
  virtual const std::u16string* String(std::uint32_t id) const = 0;
  virtual const MenuTemplate* Menu(std::uint32_t id) const = 0;
  virtual std::span<const std::uint8_t> RcData(std::uint32_t id) const = 0;
  virtual const DialogTemplate* Dialog(std::uint32_t id) const = 0;
  virtual std::span<const std::uint8_t> Bitmap(std::uint32_t id) const = 0;  // PNG or BMP
  virtual std::span<const std::uint8_t> Icon(std::uint32_t id) const = 0;    // PNG or BMP
};

}  // namespace platform
