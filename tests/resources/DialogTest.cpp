#include <gtest/gtest.h>

#include <set>

#include "ResourceSets.h"
#include "resources/DialogIds.h"

namespace ferrolind {
namespace {

using testing_resources::kCzech;
using testing_resources::kItalian;
using testing_resources::Translation;
using testing_resources::TranslationName;

class Dialogs : public ::testing::TestWithParam<Translation> {};

TEST_P(Dialogs, AboutFitsTheWorkAreaWithDistinctControls) {
  const platform::DialogTemplate* about = GetParam().get().Dialog(kDlgAbout);
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(about->title.empty());
  const platform::Rect workArea{0, 0, 176, 182};
  EXPECT_EQ(about->rect.Intersect(workArea), about->rect);
  ASSERT_FALSE(about->items.empty());
  std::set<std::uint32_t> ids;
  for (std::size_t i = 0; i < about->items.size(); ++i) {
    const platform::DialogItemTemplate& item = about->items[i];
    SCOPED_TRACE(::testing::Message() << "control " << item.id);
    EXPECT_TRUE(ids.insert(item.id).second) << "id used twice";
    EXPECT_FALSE(item.text.empty());
    EXPECT_FALSE(item.rect.IsEmpty());
    EXPECT_EQ(item.rect.Intersect(workArea), item.rect) << "outside the work area";
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_TRUE(item.rect.Intersect(about->items[j].rect).IsEmpty())
          << "overlaps control " << about->items[j].id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Translations, Dialogs, ::testing::Values(kCzech, kItalian),
                         TranslationName);

}  // namespace
}  // namespace ferrolind
