#include "ui/QuestionBoxDialog.h"

#include <gtest/gtest.h>

#include "model/RegistryKey.h"
#include "platform/base/Keys.h"
#include "platform/base/Utf.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Theme.h"
#include "platform/storage/Registry.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/ProgramFixture.h"

namespace ferrolind {
namespace {

constexpr std::u16string_view kSkinKey = u"Software\\Microsoft\\Shell\\Ziz\\:QuestionBox";
constexpr platform::Color kMagenta = 0xFF00FF;
constexpr platform::Color kRed = 0xFF0000;
constexpr platform::Color kGreen = 0x00FF00;

class QuestionBoxTest : public testing_support::ProgramFixture {
 protected:
  // Runs the box for `question`, doing `while` inside it, and answers with `keys`.
  int Ask(std::u16string question, std::vector<std::uint32_t> keys,
          std::function<void(QuestionBoxDialog&)> whileOpen = nullptr) {
    QuestionBoxDialog dialog(std::move(question), yesToAll, noToAll);
    if (whileOpen) input.Then([&] { whileOpen(dialog); });
    input.Press(keys);
    return dialog.RunModal(platform::kNoWindow);
  }
  void SetSkin(std::u16string_view file, std::uint32_t transparent) {
    RegistryKey key;
    key.Open(platform::kLocalMachine, kSkinKey);
    key.SetString(u"BKBitmapFile", file);
    key.SetDword(u"BKBitmapTransparent", transparent);
  }
  // A 6 x 4 picture: magenta left column, red elsewhere, one green pixel at (3, 2).
  void WritePicture(const std::string& name, platform::Color corner = kMagenta) {
    platform::Bitmap picture(6, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) picture.SetPixel(x, y, 0xFF000000 | (x == 0 ? corner : kRed));
    picture.SetPixel(3, 2, 0xFF000000 | kGreen);
    ASSERT_TRUE(picture.SavePng(device.Root() / name));
  }
  // The screen as it is painted while the box is open.
  static std::vector<std::uint32_t> Paint(platform::Desktop& desktop) {
    platform::Canvas canvas(platform::kScreenWidth, platform::kScreenHeight);
    desktop.Paint(canvas);
    return {canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height()};
  }
  // A pixel of the box's client area (the box fills the work area).
  static platform::Color At(const std::vector<std::uint32_t>& screen, int x, int y) {
    return screen[static_cast<std::size_t>(y + platform::kWorkArea.top) * platform::kScreenWidth + x] &
           0xFFFFFF;
  }

  bool yesToAll = false;
  bool noToAll = false;
};

TEST_F(QuestionBoxTest, EachAnswerEndsWithItsCodeAndSetsOnlyItsFlag) {
  using platform::VK_DOWN;
  using platform::VK_RETURN;
  using platform::VK_TSOFT1;
  using platform::VK_TSOFT2;
  struct Case {
    const char* answer;
    std::vector<std::uint32_t> keys;
    int code;
    bool yes;
    bool no;
  } cases[] = {
      {"Ano", {VK_TSOFT1, VK_RETURN}, 6, false, false},
      {"Ano všem", {VK_TSOFT1, VK_DOWN, VK_RETURN}, 6, true, false},
      {"Ne", {VK_TSOFT2, VK_RETURN}, 7, false, false},
      {"Ne všem", {VK_TSOFT2, VK_DOWN, VK_RETURN}, 7, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    yesToAll = noToAll = false;
    EXPECT_EQ(Ask(u"Přepsat?", c.keys), c.code);
    EXPECT_EQ(yesToAll, c.yes);
    EXPECT_EQ(noToAll, c.no);
    EXPECT_TRUE(input.Done());
  }
}

TEST_F(QuestionBoxTest, TheFlagsAreNeverClearedAndOtherCommandsEndWithTheirId) {
  yesToAll = true;
  EXPECT_EQ(Ask(u"?", {platform::VK_TSOFT2, platform::VK_DOWN, platform::VK_RETURN}), 7);
  EXPECT_TRUE(yesToAll);
  EXPECT_TRUE(noToAll);
  const int code = Ask(u"?", {}, [&](QuestionBoxDialog& dialog) {
    desktop.PostMessage(dialog.Handle(), platform::WM_COMMAND, 2);
  });
  EXPECT_EQ(code, 2);
}

TEST_F(QuestionBoxTest, TheTextScreenShowsTheHeadingAndTheQuestion) {
  std::string screen;
  Ask(u"Soubor '\\a.txt' už existuje.\nPřepsat?", {platform::VK_TSOFT2, platform::VK_RETURN},
      [&](QuestionBoxDialog&) { screen = ScreenText(); });
  EXPECT_NE(screen.find("== Confirm =="), std::string::npos) << screen;
  EXPECT_NE(screen.find("Soubor '\\a.txt' už existuje.\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\nPřepsat?\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Yes"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Ne"), std::string::npos) << screen;
}

TEST_F(QuestionBoxTest, TheFirstQuestionCreatesTheSkinValuesWithTheirDefaults) {
  Ask(u"?", {platform::VK_TSOFT1, platform::VK_RETURN});
  platform::Registry& registry = device.Get().Registry();
  platform::KeyHandle key = platform::kNoKey;
  ASSERT_EQ(registry.OpenKey(platform::kLocalMachine, kSkinKey, &key), platform::kSuccess);
  std::uint32_t size = 0;
  EXPECT_EQ(registry.QueryValue(key, u"BKBitmapFile", nullptr, nullptr, &size), platform::kSuccess);
  std::uint32_t transparent = 0;
  size = sizeof(transparent);
  EXPECT_EQ(registry.QueryValue(key, u"BKBitmapTransparent", nullptr, &transparent, &size),
            platform::kSuccess);
  EXPECT_EQ(transparent, 0xFF00FFu);
  EXPECT_EQ(registry.CloseKey(key), platform::kSuccess);
}

TEST_F(QuestionBoxTest, ThePictureSitsBottomRightWithoutItsTransparentColour) {
  struct Case {
    const char* name;
    platform::Color corner;     // the picture's left column
    std::uint32_t transparent;  // the registry's value
    bool cornerShows;
    bool redShows;
  } cases[] = {
      {"magenta left out", kMagenta, kMagenta, false, true},
      {"C0C0C0 stands for the top-left pixel", 0x123456, 0xC0C0C0, false, true},
      {"another colour leaves the picture whole", kMagenta, 0x000001, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePicture("skin.png", c.corner);
    SetSkin(u"\\skin.png", c.transparent);
    std::vector<std::uint32_t> screen;
    Ask(u"?", {platform::VK_TSOFT1, platform::VK_RETURN}, [&](QuestionBoxDialog& dialog) {
      EXPECT_EQ(dialog.Background().Width(), 6);
      screen = Paint(desktop);
    });
    ASSERT_FALSE(screen.empty());
    const int right = platform::kWorkArea.Width();
    const int bottom = platform::kWorkArea.Height();
    const int left = right - 6;
    const int top = bottom - 4;
    EXPECT_EQ(At(screen, left + 3, top + 2), kGreen);
    EXPECT_EQ(At(screen, right - 1, bottom - 1), c.redShows ? kRed : platform::kColorWindow);
    EXPECT_EQ(At(screen, left, top), c.cornerShows ? c.corner : platform::kColorWindow);
    EXPECT_EQ(At(screen, left - 1, bottom - 1), platform::kColorWindow);  // nothing beyond it
  }
}

TEST_F(QuestionBoxTest, WithoutAUsablePictureOnlyTheTextIsPainted) {
  device.WriteFile("broken.png", "not a picture");
  for (std::u16string_view file : {u"", u"\\missing.png", u"\\broken.png"}) {
    SCOPED_TRACE(platform::ToUtf8(file));
    SetSkin(file, kMagenta);
    std::vector<std::uint32_t> screen;
    Ask(u"?", {platform::VK_TSOFT1, platform::VK_RETURN}, [&](QuestionBoxDialog& dialog) {
      EXPECT_FALSE(dialog.Background().IsLoaded());
      screen = Paint(desktop);
    });
    ASSERT_FALSE(screen.empty());
    const int right = platform::kWorkArea.Width();
    const int bottom = platform::kWorkArea.Height();
    for (int y = 150; y < bottom; ++y)
      for (int x = 0; x < right; ++x) ASSERT_EQ(At(screen, x, y), platform::kColorWindow) << x << "," << y;
  }
}

TEST_F(QuestionBoxTest, TheHeadingIsHighlightedAndALongQuestionWrapsAndIsCut) {
  std::u16string question;
  for (int i = 0; i < 80; ++i) question += u"slovo ";
  std::vector<std::uint32_t> screen;
  Ask(question, {platform::VK_TSOFT1, platform::VK_RETURN},
      [&](QuestionBoxDialog&) { screen = Paint(desktop); });
  ASSERT_FALSE(screen.empty());
  // Smoothed glyphs may never cover a pixel whole, so ink is any pixel within a few
  // steps of the colour in each channel.
  auto near = [](platform::Color a, platform::Color b) {
    for (int shift : {0, 8, 16}) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d < -16 || d > 16) return false;
    }
    return true;
  };
  auto inkIn = [&](int left, int top, int right, int bottom, platform::Color colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) count += near(At(screen, x, y), colour) ? 1 : 0;
    return count;
  };
  EXPECT_GT(inkIn(5, 5, 171, 40, platform::kColorHighlight), 0);
  EXPECT_EQ(inkIn(0, 41, 176, 180, platform::kColorHighlight), 0);
  // Wrapped down to the last lines of its rectangle, and nothing below it.
  EXPECT_GT(inkIn(5, 130, 171, 150, platform::kColorText), 0);
  EXPECT_EQ(inkIn(0, 150, 176, 180, platform::kColorText), 0);
  EXPECT_EQ(inkIn(171, 41, 176, 150, platform::kColorText), 0);
}

}  // namespace
}  // namespace ferrolind
