#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ResourceSets.h"
#include "resources/ControlIds.h"
#include "resources/DialogIds.h"

namespace ferrolind {
namespace {

using testing_resources::kCzech;
using testing_resources::kItalian;
using testing_resources::Translation;
using testing_resources::TranslationName;

class Dialogs : public ::testing::TestWithParam<Translation> {};

// Inside the work area, with controls that neither share an id nor overlap.
void ExpectFitsWithDistinctControls(const platform::DialogTemplate& dialog, bool allTexted);

TEST_P(Dialogs, AboutFitsTheWorkAreaWithDistinctControls) {
  const platform::DialogTemplate* about = GetParam().get().Dialog(kDlgAbout);
  ASSERT_NE(about, nullptr);
  ExpectFitsWithDistinctControls(*about, true);
}

// The controls the code addresses, by class.
TEST_P(Dialogs, NameAndDeleteSelectionHaveTheirControls) {
  struct Case {
    std::uint32_t dialog;
    std::uint32_t control;
    std::u16string_view className;
  } cases[] = {
      {kDlgName, kCtlNameEdit, platform::kClassEdit},
      {kDlgName, kCtlNamePrompt, platform::kClassStatic},
      {kDlgName, kCtlNameTip, platform::kClassStatic},
      {kDlgDeleteSelection, kCtlDeleteWarning, platform::kClassStatic},
      {kDlgDeleteSelection, kCtlDeleteCheckHint, platform::kClassStatic},
      {kDlgDeleteSelection, kCtlDeleteList, platform::kClassListView},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dialog " << c.dialog << ", control " << c.control);
    const platform::DialogTemplate* dialog = GetParam().get().Dialog(c.dialog);
    ASSERT_NE(dialog, nullptr);
    ExpectFitsWithDistinctControls(*dialog, false);
    const auto item = std::find_if(dialog->items.begin(), dialog->items.end(),
                                   [&](const auto& i) { return i.id == c.control; });
    ASSERT_NE(item, dialog->items.end());
    EXPECT_EQ(item->className, c.className);
  }
}

void ExpectFitsWithDistinctControls(const platform::DialogTemplate& dialog, bool allTexted) {
  EXPECT_FALSE(dialog.title.empty());
  const platform::Rect workArea{0, 0, 176, 182};
  EXPECT_EQ(dialog.rect.Intersect(workArea), dialog.rect);
  ASSERT_FALSE(dialog.items.empty());
  std::set<std::uint32_t> ids;
  for (std::size_t i = 0; i < dialog.items.size(); ++i) {
    const platform::DialogItemTemplate& item = dialog.items[i];
    SCOPED_TRACE(::testing::Message() << "control " << item.id);
    EXPECT_TRUE(ids.insert(item.id).second) << "id used twice";
    if (allTexted) {
      EXPECT_FALSE(item.text.empty());
    }
    EXPECT_FALSE(item.rect.IsEmpty());
    EXPECT_EQ(item.rect.Intersect(workArea), item.rect) << "outside the work area";
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_TRUE(item.rect.Intersect(dialog.items[j].rect).IsEmpty())
          << "overlaps control " << dialog.items[j].id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Translations, Dialogs, ::testing::Values(kCzech, kItalian), TranslationName);

}  // namespace
}  // namespace ferrolind
