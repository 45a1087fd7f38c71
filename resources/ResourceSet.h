#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/windowing/ModuleResources.h"

namespace ferrolind {

// One translation of everything the user sees, offered to the platform by id. A set is
// built once from plain tables and never changes afterwards, so any thread may read it.
class ResourceSet : public platform::ModuleResources {
 public:
  struct Tables {
    std::string language;  // "cs", "it"; empty for the empty set
    std::map<std::uint32_t, std::u16string> strings;
    std::map<std::uint32_t, platform::MenuTemplate> menus;
    std::map<std::uint32_t, std::vector<std::uint8_t>> rcData;
    std::map<std::uint32_t, platform::DialogTemplate> dialogs;
    // Encoded pictures live in the program image; the set only points at them.
    std::map<std::uint32_t, std::span<const std::uint8_t>> bitmaps;
    std::map<std::uint32_t, std::span<const std::uint8_t>> icons;
  };

  ResourceSet() = default;
  explicit ResourceSet(Tables tables);
  // The tables the set was made from, for building a set on top of another.
  const Tables& AllTables() const { return tables_; }

  const std::u16string* String(std::uint32_t id) const override;
  const platform::MenuTemplate* Menu(std::uint32_t id) const override;
  std::span<const std::uint8_t> RcData(std::uint32_t id) const override;
  const platform::DialogTemplate* Dialog(std::uint32_t id) const override;
  std::span<const std::uint8_t> Bitmap(std::uint32_t id) const override;
  std::span<const std::uint8_t> Icon(std::uint32_t id) const override;

  const std::string& Language() const { return tables_.language; }

  // The ids present, ascending; for checks over a whole set.
  std::vector<std::uint32_t> StringIds() const;
  std::vector<std::uint32_t> MenuIds() const;
  std::vector<std::uint32_t> RcDataIds() const;
  std::vector<std::uint32_t> DialogIds() const;
  std::vector<std::uint32_t> BitmapIds() const;
  std::vector<std::uint32_t> IconIds() const;

 private:
  Tables tables_;
};

}  // namespace ferrolind
