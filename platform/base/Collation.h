#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Names in the order of the device language (PlatformLanguage): in Czech "č" follows "c"
// and "ch" follows "h", in Italian accented letters sort with their base letter. Case
// does not order, so texts equal ignoring case compare equal; accents order only where
// the letters are otherwise the same.

// A byte string whose plain comparison orders as CompareCollated does. Sorting many texts
// by their keys costs one collation pass per text instead of one per comparison.
std::string CollationKey(std::u16string_view text);
// Negative, zero or positive as a sorts before, with or after b.
int CompareCollated(std::u16string_view a, std::u16string_view b);

// Sorts items by the collation of their texts, keeping the order of items that compare
// equal. textOf gives an item's text.
template <typename T, typename TextOf>
void SortCollated(std::vector<T>& items, TextOf textOf) {
  std::vector<std::pair<std::string, std::size_t>> keyed;
  keyed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keyed.emplace_back(CollationKey(textOf(items[i])), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(items[entry.second]));
  items = std::move(sorted);
}

}  // namespace platform
