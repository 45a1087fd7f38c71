#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Utf.h"
#include "support/ScratchFolder.h"

namespace platform {
namespace {

using Points = std::set<std::pair<int, int>>;

constexpr Color kBackground = 0x102030;
constexpr Color kInk = 0xF0E0D0;
const FontSpec kNormal{9, false};

std::uint32_t At(const Canvas& canvas, int x, int y) { return canvas.Pixels()[y * canvas.Width() + x]; }

void Clear(Canvas& canvas, Color color = kBackground) {
  canvas.FillRect({0, 0, canvas.Width(), canvas.Height()}, color);
}

// Every pixel that is no longer the background.
Points Painted(const Canvas& canvas, Color background = kBackground) {
  Points points;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (At(canvas, x, y) != (0xFF000000u | background)) points.insert({x, y});
    }
  }
  return points;
}

Points Box(int left, int top, int right, int bottom) {
  Points points;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) points.insert({x, y});
  }
  return points;
}

Points Minus(Points a, const Points& b) {
  for (const auto& p : b) a.erase(p);
  return a;
}

std::vector<std::uint32_t> AllPixels(const Canvas& canvas) {
  return {canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height()};
}

// The canvas's pixels are exactly `ink` at `expected` and the background elsewhere.
void ExpectPainted(const Canvas& canvas, const Points& expected, Color ink = kInk) {
  EXPECT_EQ(Painted(canvas), expected);
  for (const auto& [x, y] : expected) EXPECT_EQ(At(canvas, x, y), 0xFF000000u | ink) << x << "," << y;
}

TEST(CanvasShapes, RectanglesArePaintedAndClippedExactly) {
  const struct {
    const char* name;
    std::function<void(Canvas&)> paint;
    Points expected;
    // clang-format off
  } cases[] = {
      {"fill", [](Canvas& c) { c.FillRect({2, 3, 5, 6}, kInk); }, Box(2, 3, 5, 6)},
      {"fill over the top-left edges", [](Canvas& c) { c.FillRect({-3, -2, 2, 1}, kInk); }, Box(0, 0, 2, 1)},
      {"fill over the bottom-right edges", [](Canvas& c) { c.FillRect({8, 6, 20, 20}, kInk); }, Box(8, 6, 10, 8)},
      {"fill inverted", [](Canvas& c) { c.FillRect({5, 5, 2, 2}, kInk); }, {}},
      {"fill outside", [](Canvas& c) { c.FillRect({-5, -5, 0, 0}, kInk); }, {}},
      {"frame", [](Canvas& c) { c.FrameRect({1, 1, 5, 4}, kInk); }, Minus(Box(1, 1, 5, 4), Box(2, 2, 4, 3))},
      {"frame one pixel wide", [](Canvas& c) { c.FrameRect({2, 2, 3, 6}, kInk); }, Box(2, 2, 3, 6)},
      {"frame of one pixel", [](Canvas& c) { c.FrameRect({4, 4, 5, 5}, kInk); }, {{4, 4}}},
      {"frame empty", [](Canvas& c) { c.FrameRect({4, 4, 4, 9}, kInk); }, {}},
      {"frame over the top-left edges",
       [](Canvas& c) { c.FrameRect({-1, -1, 4, 3}, kInk); },
       {{3, 0}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}},
      {"frame over the bottom-right edges",
       [](Canvas& c) { c.FrameRect({7, 5, 12, 12}, kInk); },
       {{7, 5}, {8, 5}, {9, 5}, {7, 6}, {7, 7}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(10, 8);
    Clear(canvas);
    c.paint(canvas);
    ExpectPainted(canvas, c.expected);
  }
}

TEST(CanvasShapes, LinesAreTheSamePixelsInEitherDirection) {
  const struct {
    const char* name;
    Point from;
    Point to;
    Points expected;
    // clang-format off
  } cases[] = {
      {"horizontal", {1, 2}, {6, 2}, Box(1, 2, 7, 3)},
      {"vertical", {3, 1}, {3, 5}, Box(3, 1, 4, 6)},
      {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"steep", {0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {"falling", {0, 4}, {4, 2}, {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 2}}},
      {"a point", {2, 2}, {2, 2}, {{2, 2}}},
      {"from negative coordinates", {-5, -5}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"ends far outside", {-1000000000, 4}, {1000000000, 4}, Box(0, 4, 10, 5)},
      {"steep ends far outside", {5, -2000000000}, {5, 2000000000}, Box(5, 0, 6, 8)},
      {"outside", {-5, -1}, {20, -1}, {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas forward(10, 8);
    Clear(forward);
    forward.Line(c.from, c.to, kInk);
    ExpectPainted(forward, c.expected);
    Canvas backward(10, 8);
    Clear(backward);
    backward.Line(c.to, c.from, kInk);
    EXPECT_EQ(AllPixels(backward), AllPixels(forward));
  }
}

TEST(CanvasArea, EnterAreaMovesTheOriginAndClipsUntilTheStateEnds) {
  Canvas canvas(20, 20);
  Clear(canvas);
  {
    Canvas::State outer(canvas);
    canvas.EnterArea({5, 5, 10, 10});
    canvas.FillRect({-2, -2, 100, 100}, kInk);
    ExpectPainted(canvas, Box(5, 5, 10, 10));

    {
      // Nested areas are relative to the outer one and clipped by it.
      Canvas::State inner(canvas);
      canvas.EnterArea({3, 1, 9, 3});
      canvas.FillRect({0, 0, 1, 1}, 0x0000FF);
      canvas.Line({0, 1}, {50, 1}, 0x00FF00);
    }
    EXPECT_EQ(At(canvas, 8, 6), 0xFF0000FFu);
    EXPECT_EQ(At(canvas, 8, 7), 0xFF00FF00u);
    EXPECT_EQ(At(canvas, 9, 7), 0xFF00FF00u);
    EXPECT_EQ(At(canvas, 10, 7), 0xFF000000u | kBackground);

    // Back in the outer area: its origin and clip again.
    canvas.FillRect({0, 0, 1, 1}, 0xFF0000);
    EXPECT_EQ(At(canvas, 5, 5), 0xFFFF0000u);
  }
  Clear(canvas);
  canvas.FillRect({0, 0, 1, 1}, kInk);
  canvas.FillRect({19, 19, 30, 30}, kInk);
  ExpectPainted(canvas, {{0, 0}, {19, 19}});
}

TEST(CanvasText, MetricsFollowTheTextAndTheFont) {
  Canvas canvas(1, 1);
  const int hello = canvas.TextWidth(u"Hello", kNormal);
  EXPECT_EQ(canvas.TextWidth(u"", kNormal), 0);
  EXPECT_GT(canvas.TextWidth(u"H", kNormal), 0);
  EXPECT_GT(hello, canvas.TextWidth(u"Hell", kNormal));
  EXPECT_GE(canvas.TextWidth(u"Hello", {9, true}), hello);
  EXPECT_GT(canvas.TextWidth(u"Hello", {18, false}), hello);
  EXPECT_LT(canvas.TextWidth(u"Hello", {7, false}), hello);
  // Tabs and other control characters take no room.
  EXPECT_EQ(canvas.TextWidth(u"\t", kNormal), 0);
  EXPECT_EQ(canvas.TextWidth(u"He\tllo\r", kNormal), hello);

  const int line = canvas.LineHeight(kNormal);
  EXPECT_GE(line, 13);
  EXPECT_LE(line, 15);
  EXPECT_LT(canvas.LineHeight({7, false}), line);
  EXPECT_GT(canvas.LineHeight({18, false}), line);
}

TEST(CanvasText, HelloIsDrawnInsideItsBox) {
  Canvas canvas(100, 40);
  Clear(canvas);
  canvas.DrawText(u"Hello", {10, 5}, kNormal, kInk);
  const Points painted = Painted(canvas);
  ASSERT_FALSE(painted.empty());
  const int width = canvas.TextWidth(u"Hello", kNormal);
  const int height = canvas.LineHeight(kNormal);
  int left = 100, right = 0, top = 40, bottom = 0;
  bool solid = false;
  for (const auto& [x, y] : painted) {
    EXPECT_TRUE(x >= 10 && x < 10 + width && y >= 5 && y < 5 + height) << x << "," << y;
    left = std::min(left, x), right = std::max(right, x + 1);
    top = std::min(top, y), bottom = std::max(bottom, y + 1);
    solid = solid || At(canvas, x, y) == (0xFF000000u | kInk);
  }
  // Real letters: most of the width, the height of a capital, and full-ink stems.
  EXPECT_GT(right - left, width * 3 / 4);
  EXPECT_GE(bottom - top, 8);
  EXPECT_TRUE(solid);
}

TEST(CanvasText, TextIsClippedWithoutMoving) {
  Canvas whole(60, 20);
  Clear(whole);
  whole.DrawText(u"Hello", {4, 2}, kNormal, kInk);

  Canvas clipped(60, 20);
  Clear(clipped);
  {
    Canvas::State saved(clipped);
    clipped.EnterArea({0, 0, 12, 20});
    clipped.DrawText(u"Hello", {4, 2}, kNormal, kInk);
  }
  const Points painted = Painted(clipped);
  ASSERT_FALSE(painted.empty());
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      const std::uint32_t want = x < 12 ? At(whole, x, y) : (0xFF000000u | kBackground);
      ASSERT_EQ(At(clipped, x, y), want) << x << "," << y;
    }
  }
}

TEST(CanvasText, TabsAndLineBreaksDrawNothing) {
  Canvas canvas(60, 20);
  Clear(canvas);
  canvas.DrawText(u"\t\t\n", {2, 2}, kNormal, kInk);
  EXPECT_TRUE(Painted(canvas).empty());

  Canvas plain(60, 20);
  Clear(plain);
  plain.DrawText(u"ab", {2, 2}, kNormal, kInk);
  canvas.DrawText(u"a\tb", {2, 2}, kNormal, kInk);
  EXPECT_EQ(AllPixels(canvas), AllPixels(plain));
}

TEST(CanvasText, WrapTextBreaksAtSpacesThenBetweenCharacters) {
  Canvas canvas(1, 1);
  const struct {
    std::u16string text;
    std::u16string widthOf;  // the text whose width is the limit
    std::vector<std::u16string> lines;
    // clang-format off
  } cases[] = {
      {u"alpha beta", u"alpha beta", {u"alpha beta"}},
      {u"alpha beta gamma", u"alpha beta", {u"alpha beta", u"gamma"}},
      {u"alpha   beta", u"alpha", {u"alpha", u"beta"}},
      {u"  indented", u"  indented", {u"  indented"}},
      {u"tail   ", u"tail", {u"tail"}},
      {u"one\ntwo", u"one two three", {u"one", u"two"}},
      {u"one\r\n\ntwo\n", u"one two three", {u"one", u"", u"two", u""}},
      {u"", u"one", {}},
      {u"mmmmmmmmmm", u"mmmm", {u"mmmm", u"mmmm", u"mm"}},
      {u"x mmmmmmmm", u"mmmm", {u"x", u"mmmm", u"mmmm"}},
      {u"mmmmmm ab", u"mmmm", {u"mmmm", u"mm ab"}},
      {u"ab", u"", {u"a", u"b"}},
      {u"a\U0001F600", u"", {u"a", u"\U0001F600"}},  // a surrogate pair stays whole
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(canvas.WrapText(c.text, canvas.TextWidth(c.widthOf, kNormal), kNormal), c.lines);
  }
}

TEST(CanvasText, LongTextWrapsWithinTheWidth) {
  Canvas canvas(1, 1);
  const std::u16string text = u"Přesunout soubory do složky Dokumenty a potom zavřít okno nastavení";
  const int width = 70;
  const auto lines = canvas.WrapText(text, width, kNormal);
  ASSERT_GT(lines.size(), 2u);
  std::u16string joined;
  for (const auto& line : lines) {
    EXPECT_LE(canvas.TextWidth(line, kNormal), width) << ToUtf8(line);
    EXPECT_FALSE(line.empty());
    EXPECT_NE(line.front(), u' ');
    if (!joined.empty()) joined += u' ';
    joined += line;
  }
  EXPECT_EQ(joined, text);
}

// Draws `text` with DrawTextInRect and, on another canvas, the lines it should make with
// DrawText at the given positions; the pictures must match.
void ExpectLayout(std::u16string_view text, const Rect& rect, std::uint32_t flags,
                  const std::vector<std::pair<std::u16string, Point>>& lines, int height) {
  Canvas laidOut(80, 60);
  Clear(laidOut);
  EXPECT_EQ(laidOut.DrawTextInRect(text, rect, kNormal, kInk, flags), height);
  Canvas expected(80, 60);
  Clear(expected);
  {
    Canvas::State saved(expected);
    expected.EnterArea(rect);
    for (const auto& [line, at] : lines)
      expected.DrawText(line, {at.x - rect.left, at.y - rect.top}, kNormal, kInk);
  }
  EXPECT_FALSE(Painted(laidOut).empty());
  EXPECT_EQ(AllPixels(laidOut), AllPixels(expected));
}

TEST(CanvasText, DrawTextInRectAlignsLines) {
  Canvas canvas(1, 1);
  const int lh = canvas.LineHeight(kNormal);
  const int hi = canvas.TextWidth(u"Hi", kNormal);
  const int there = canvas.TextWidth(u"there", kNormal);
  const Rect rect{10, 5, 70, 55};
  {
    SCOPED_TRACE("left");
    ExpectLayout(u"Hi", rect, kTextLeft, {{u"Hi", {10, 5}}}, lh);
  }
  {
    SCOPED_TRACE("centre");
    ExpectLayout(u"Hi", rect, kTextCenter, {{u"Hi", {10 + (60 - hi) / 2, 5}}}, lh);
  }
  {
    SCOPED_TRACE("right");
    ExpectLayout(u"Hi", rect, kTextRight, {{u"Hi", {70 - hi, 5}}}, lh);
  }
  {
    SCOPED_TRACE("vertical centre");
    ExpectLayout(u"Hi", rect, kTextVCenter | kTextRight, {{u"Hi", {70 - hi, 5 + (50 - lh) / 2}}}, lh);
  }
  {
    SCOPED_TRACE("line breaks");
    ExpectLayout(u"Hi\nthere", rect, kTextCenter,
                 {{u"Hi", {10 + (60 - hi) / 2, 5}}, {u"there", {10 + (60 - there) / 2, 5 + lh}}}, 2 * lh);
  }
  {
    SCOPED_TRACE("word break");
    const Rect narrow{10, 5, 10 + there, 55};
    ExpectLayout(u"Hi there", narrow, kTextWordBreak | kTextVCenter,
                 {{u"Hi", {10, 5 + (50 - 2 * lh) / 2}}, {u"there", {10, 5 + (50 - 2 * lh) / 2 + lh}}},
                 2 * lh);
  }
  EXPECT_EQ(canvas.DrawTextInRect(u"", rect, kNormal, kInk, kTextWordBreak), 0);
}

TEST(CanvasText, DrawTextInRectStaysInsideTheRectangle) {
  Canvas canvas(80, 60);
  Clear(canvas);
  const Rect rect{5, 5, 30, 20};
  canvas.DrawTextInRect(u"Hello wide world of text", rect, kNormal, kInk, kTextWordBreak | kTextVCenter);
  const Points painted = Painted(canvas);
  ASSERT_FALSE(painted.empty());
  for (const auto& [x, y] : painted) EXPECT_TRUE(rect.Contains({x, y})) << x << "," << y;
}

TEST(CanvasText, EndEllipsisShortensALineThatDoesNotFit) {
  Canvas canvas(1, 1);
  const std::u16string text = u"Hello wonderful world";
  const int width = canvas.TextWidth(u"Hello wonder", kNormal);
  // The longest start of the text that fits with "…" after it.
  std::u16string shortened;
  for (std::size_t n = 1; n <= text.size(); ++n) {
    std::u16string candidate = text.substr(0, n);
    while (!candidate.empty() && candidate.back() == u' ') candidate.pop_back();
    candidate += u'…';
    if (canvas.TextWidth(candidate, kNormal) <= width) shortened = candidate;
  }
  ASSERT_GT(shortened.size(), 6u);
  ASSERT_LT(shortened.size(), text.size());
  const Rect rect{0, 0, width, 30};
  ExpectLayout(text, rect, kTextEndEllipsis, {{shortened, {0, 0}}}, canvas.LineHeight(kNormal));
  // A line that fits is left alone.
  ExpectLayout(u"Hello", rect, kTextEndEllipsis, {{u"Hello", {0, 0}}}, canvas.LineHeight(kNormal));
}

TEST(CanvasBitmap, TransparentColourAndAlphaLeaveTheBackground) {
  Bitmap bitmap(3, 2);
  bitmap.SetPixel(0, 0, 0xFFFF00FF);  // the key
  bitmap.SetPixel(1, 0, 0x80FF00FF);  // the key, half transparent: the key still wins
  bitmap.SetPixel(2, 0, 0xFFFF00FE);  // one step from the key
  bitmap.SetPixel(0, 1, 0x000000FF);  // fully transparent by alpha: never drawn
  bitmap.SetPixel(1, 1, 0xFF112233);
  bitmap.SetPixel(2, 1, 0xFF445566);

  Canvas keyed(6, 5);
  Clear(keyed);
  keyed.DrawBitmap(bitmap, {1, 2}, 0xFF00FF);
  EXPECT_EQ(Painted(keyed), Minus(Box(1, 2, 4, 4), {{1, 2}, {2, 2}, {1, 3}}));
  EXPECT_EQ(At(keyed, 3, 2), 0xFFFF00FEu);
  EXPECT_EQ(At(keyed, 3, 3), 0xFF445566u);

  // Without a key only alpha decides: half transparent blends with what lies below.
  Canvas plain(6, 5);
  Clear(plain);
  const std::uint32_t below = At(plain, 2, 2);
  plain.DrawBitmap(bitmap, {1, 2});
  EXPECT_EQ(Painted(plain), Minus(Box(1, 2, 4, 4), {{1, 3}}));
  EXPECT_EQ(At(plain, 1, 2), 0xFFFF00FFu);
  EXPECT_NE(At(plain, 2, 2), 0xFFFF00FFu);
  EXPECT_NE(At(plain, 2, 2), below);
  EXPECT_EQ(At(plain, 2, 2) >> 24, 0xFFu);  // the canvas stays opaque

  // Clipped at the top-left and moved by the origin.
  Canvas clipped(6, 5);
  Clear(clipped);
  clipped.DrawBitmap(bitmap, {-2, -1}, 0xFF00FF);
  EXPECT_EQ(Painted(clipped), (Points{{0, 0}}));
  EXPECT_EQ(At(clipped, 0, 0), 0xFF445566u);
  {
    Canvas::State saved(clipped);
    clipped.EnterArea({2, 2, 4, 5});
    clipped.DrawBitmap(bitmap, {0, 0});
  }
  Points expected = Minus(Box(2, 2, 4, 4), {{2, 3}});
  expected.insert({0, 0});
  EXPECT_EQ(Painted(clipped), expected);
  EXPECT_EQ(At(clipped, 3, 3), 0xFF112233u);
}

TEST(CanvasBitmap, ScaledDrawingTakesTheNearestPixel) {
  Bitmap quarters(2, 2);
  quarters.SetPixel(0, 0, 0xFFFF0000);
  quarters.SetPixel(1, 0, 0xFF00FF00);
  quarters.SetPixel(0, 1, 0xFF0000FF);
  quarters.SetPixel(1, 1, 0xFFFFFFFF);

  Canvas up(6, 6);
  Clear(up);
  up.DrawBitmapScaled(quarters, {1, 1, 5, 5});
  EXPECT_EQ(Painted(up), Box(1, 1, 5, 5));
  for (int y = 1; y < 5; ++y) {
    for (int x = 1; x < 5; ++x)
      EXPECT_EQ(At(up, x, y), quarters.Pixel((x - 1) / 2, (y - 1) / 2)) << x << "," << y;
  }

  Bitmap row(3, 1);
  row.SetPixel(0, 0, 0xFF000001);
  row.SetPixel(1, 0, 0xFF000002);
  row.SetPixel(2, 0, 0xFF000003);
  Canvas stretched(5, 1);
  stretched.DrawBitmapScaled(row, {0, 0, 5, 1});
  EXPECT_EQ(AllPixels(stretched),
            (std::vector<std::uint32_t>{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000003}));

  Bitmap big(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) big.SetPixel(x, y, 0xFF000000u | (y * 4 + x));
  }
  Canvas down(2, 2);
  down.DrawBitmapScaled(big, {0, 0, 2, 2});
  EXPECT_EQ(AllPixels(down), (std::vector<std::uint32_t>{0xFF000005, 0xFF000007, 0xFF00000D, 0xFF00000F}));

  // Keyed, moved by the origin and clipped by the area.
  Canvas keyed(6, 6);
  Clear(keyed);
  {
    Canvas::State saved(keyed);
    keyed.EnterArea({1, 1, 4, 6});
    keyed.DrawBitmapScaled(quarters, {-1, 0, 3, 4}, 0x00FF00);
  }
  // Target x -1..2 -> canvas 0..3, clipped to 1..3; the key's quarter is x 1..2, y 0..1.
  EXPECT_EQ(Painted(keyed), Minus(Box(1, 1, 4, 5), Box(2, 1, 4, 3)));
  EXPECT_EQ(At(keyed, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(At(keyed, 3, 4), 0xFFFFFFFFu);
}

void PaintScene(Canvas& canvas) {
  Clear(canvas, 0xFFFFFF);
  canvas.FillRect({0, 0, 176, 18}, 0x003366);
  canvas.DrawText(u"Složka Dokumenty", {4, 2}, {9, true}, 0xFFFFFF);
  canvas.FrameRect({2, 22, 174, 60}, 0x808080);
  canvas.Line({0, 200}, {175, 219}, 0xFF0000);
  canvas.DrawTextInRect(u"Soubor přesunut do složky Dokumenty.", {6, 24, 170, 58}, kNormal, 0x000000,
                        kTextWordBreak | kTextCenter | kTextVCenter);
  canvas.DrawTextInRect(u"Zpět a dlouhý text", {100, 200, 170, 218}, {7, false}, 0x202020, kTextEndEllipsis);
  Bitmap icon(16, 16);
  for (int i = 0; i < 256; ++i) icon.Pixels()[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203);
  canvas.DrawBitmap(icon, {10, 70}, 0x000000);
  canvas.DrawBitmapScaled(icon, {40, 70, 88, 118});
  canvas.DrawText(u"Hotovo", {60, 150}, {18, false}, 0x336699);
}

TEST(CanvasPicture, TheSameSceneGivesTheSamePixelsOnAnyThread) {
  Canvas reference(176, 220);
  PaintScene(reference);
  EXPECT_GT(Painted(reference, 0xFFFFFF).size(), 3000u);

  Canvas again(176, 220);
  PaintScene(again);
  EXPECT_EQ(AllPixels(again), AllPixels(reference));

  // Several painters at once share the fonts.
  std::vector<std::vector<std::uint32_t>> results(4);
  std::vector<std::thread> painters;
  for (auto& result : results) {
    painters.emplace_back([&result] {
      for (int round = 0; round < 3; ++round) {
        Canvas canvas(176, 220);
        PaintScene(canvas);
        result = AllPixels(canvas);
      }
    });
  }
  for (auto& painter : painters) painter.join();
  for (const auto& result : results) EXPECT_EQ(result, AllPixels(reference));
}

TEST(CanvasPicture, SnapshotAndPngHoldThePicture) {
  Canvas canvas(176, 220);
  PaintScene(canvas);
  const Bitmap snapshot = canvas.Snapshot();
  ASSERT_EQ(snapshot.Width(), 176);
  ASSERT_EQ(snapshot.Height(), 220);
  EXPECT_EQ(snapshot.Pixels(), AllPixels(canvas));

  testing_support::ScratchFolder folder;
  ASSERT_TRUE(canvas.SavePng(folder.Path() / "screen.png"));
  std::string error;
  auto loaded = Bitmap::Load(folder.Path() / "screen.png", &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->Pixels(), snapshot.Pixels());
}

TEST(CanvasPicture, AnEmptyCanvasIgnoresPainting) {
  Canvas canvas(0, -3);
  EXPECT_EQ(canvas.Width(), 0);
  EXPECT_EQ(canvas.Height(), 0);
  canvas.FillRect({-5, -5, 5, 5}, kInk);
  canvas.Line({-5, -5}, {5, 5}, kInk);
  canvas.DrawText(u"Hello", {0, 0}, kNormal, kInk);
  canvas.DrawBitmap(Bitmap(3, 3), {0, 0});
  canvas.DrawBitmapScaled(Bitmap(3, 3), {0, 0, 9, 9});
  EXPECT_EQ(canvas.Snapshot().Width(), 0);
  testing_support::ScratchFolder folder;
  EXPECT_FALSE(canvas.SavePng(folder.Path() / "empty.png"));
}

}  // namespace
}  // namespace platform
