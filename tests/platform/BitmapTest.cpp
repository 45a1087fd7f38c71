#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "support/ImageBytes.h"
#include "support/ScratchFolder.h"

namespace platform {
namespace {

using testing_support::Bytes;

// Six distinct colours, one per pixel of a 3 x 2 picture, top row first.
const std::vector<std::uint32_t> kSix = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x808000};

std::vector<std::uint8_t> Indices(int count) {
  std::vector<std::uint8_t> indices;
  for (int i = 0; i < count; ++i) indices.push_back(static_cast<std::uint8_t>(i));
  return indices;
}

void ExpectPixels(const Bitmap& bitmap, int width, int height, const std::vector<std::uint32_t>& argb) {
  ASSERT_EQ(bitmap.Width(), width);
  ASSERT_EQ(bitmap.Height(), height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(bitmap.Pixel(x, y), argb[y * width + x]) << std::hex << "at " << x << "," << y;
    }
  }
}

std::vector<std::uint32_t> Opaque(const std::vector<std::uint32_t>& rgb) {
  std::vector<std::uint32_t> argb;
  for (std::uint32_t c : rgb) argb.push_back(0xFF000000u | c);
  return argb;
}

TEST(Bitmap, NewBitmapIsOpaqueBlack) {
  Bitmap bitmap(4, 3);
  ASSERT_EQ(bitmap.Pixels().size(), 12u);
  for (std::uint32_t p : bitmap.Pixels()) EXPECT_EQ(p, 0xFF000000u);
  Bitmap none(-5, 2);
  EXPECT_EQ(none.Width(), 0);
  EXPECT_TRUE(none.Pixels().empty());
}

TEST(BitmapDecode, LosslessFormatsGiveExactPixels) {
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"bmp", testing_support::Bmp24(3, 2, kSix)},
      {"palette png", testing_support::PalettePng(3, 2, kSix, Indices(6), -1)},
      {"gif", testing_support::Gif(3, 2, 3, 2, kSix, Indices(6))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto bitmap = Bitmap::Decode(c.bytes, &error);
    ASSERT_TRUE(bitmap) << error;
    ExpectPixels(*bitmap, 3, 2, Opaque(kSix));
  }
}

TEST(BitmapDecode, JpegGivesItsColoursWithinCompressionLoss) {
  std::string error;
  auto bitmap = Bitmap::Decode(testing_support::TwoBlockJpeg(), &error);
  ASSERT_TRUE(bitmap) << error;
  ASSERT_EQ(bitmap->Width(), 16);
  ASSERT_EQ(bitmap->Height(), 8);
  auto near = [](std::uint32_t got, std::uint32_t want) {
    if ((got >> 24) != 0xFF) return false;
    for (int shift : {0, 8, 16}) {
      if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 6) return false;
    }
    return true;
  };
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint32_t want = x < 8 ? 0xC8283C : 0x1E3CDC;
      EXPECT_TRUE(near(bitmap->Pixel(x, y), want))
          << std::hex << bitmap->Pixel(x, y) << " at " << std::dec << x;
    }
  }
}

TEST(BitmapDecode, PalettePngColourKeyBecomesTransparentPixels) {
  // Index 1 (green) is the key.
  auto bitmap = Bitmap::Decode(testing_support::PalettePng(3, 2, kSix, Indices(6), 1), nullptr);
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->Width(), 3);
  for (int i = 0; i < 6; ++i) {
    const std::uint32_t p = bitmap->Pixel(i % 3, i / 3);
    EXPECT_EQ(p & 0xFFFFFF, kSix[i]) << i;
    EXPECT_EQ(p >> 24, i == 1 ? 0u : 0xFFu) << i;
  }

  // Painted with its key, both plain and scaled, the keyed pixel leaves the background.
  Canvas canvas(9, 4);
  canvas.FillRect({0, 0, 9, 4}, 0xABCDEF);
  canvas.DrawBitmap(*bitmap, {0, 0}, 0x00FF00);
  canvas.DrawBitmapScaled(*bitmap, {3, 0, 9, 4}, 0x00FF00);
  const std::uint32_t* px = canvas.Pixels();
  EXPECT_EQ(px[0], 0xFFFF0000u);
  EXPECT_EQ(px[1], 0xFFABCDEFu);
  EXPECT_EQ(px[2], 0xFF0000FFu);
  EXPECT_EQ(px[9 + 2], 0xFF808000u);
  // Scaled 2x into x 3..8: the key's 2 x 2 block is background, its neighbours are not.
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(px[y * 9 + 4], 0xFFFF0000u);
    EXPECT_EQ(px[y * 9 + 5], 0xFFABCDEFu);
    EXPECT_EQ(px[y * 9 + 6], 0xFFABCDEFu);
    EXPECT_EQ(px[y * 9 + 7], 0xFF0000FFu);
  }
}

TEST(BitmapDecode, BadBytesGiveNullAndAMessage) {
  std::mt19937 random(7);
  Bytes garbage(300);
  for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
  const Bytes png = testing_support::PalettePng(3, 2, kSix, Indices(6), -1);
  Bytes pngGarbage(png.begin(), png.begin() + 8);
  pngGarbage.insert(pngGarbage.end(), garbage.begin(), garbage.end());
  const Bytes bmp = testing_support::Bmp24(3, 2, kSix);
  Bytes bmpNoPixels(bmp.begin(), bmp.begin() + 54);
  Bytes jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xD9};
  Bytes text = {'h', 'e', 'l', 'l', 'o', '\n'};

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"random", garbage},
      {"text", text},
      {"png signature then garbage", pngGarbage},
      {"png cut in its header", Bytes(png.begin(), png.begin() + 20)},
      {"png without image data", Bytes(png.begin(), png.begin() + 33)},
      {"bmp cut in its header", Bytes(bmp.begin(), bmp.begin() + 20)},
      {"bmp without pixels", bmpNoPixels},
      {"jpeg without a frame", jpegNoFrame},
      {"gif cut in its header", Bytes{'G', 'I', 'F', '8', '9', 'a', 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Bitmap::Decode(c.bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(BitmapDecode, AbsurdClaimedSizesAreRefusedBeforeDecoding) {
  // Each file claims a picture far larger than the phone shows; decoding it would
  // allocate gigabytes.
  Bytes hugePng = testing_support::PngWithoutPixels(60000, 60000);
  Bytes hugeBmp = testing_support::Bmp24(3, 2, kSix);
  hugeBmp[18] = 0x50, hugeBmp[19] = 0xC3;                                          // 50000 wide
  hugeBmp[22] = 0xB0, hugeBmp[23] = 0x3C, hugeBmp[24] = 0xFF, hugeBmp[25] = 0xFF;  // -50000 high
  Bytes hugeGifImage = testing_support::Gif(3, 2, 60000, 60000, kSix, Indices(6));
  Bytes hugeGifScreen = testing_support::Gif(60000, 2, 3, 2, kSix, Indices(6));
  Bytes hugeJpeg = testing_support::TwoBlockJpeg();
  for (std::size_t i = 2; i + 8 < hugeJpeg.size(); ++i) {
    if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {  // the frame header's height and width
      hugeJpeg[i + 5] = 0xFF, hugeJpeg[i + 6] = 0xF0, hugeJpeg[i + 7] = 0xFF, hugeJpeg[i + 8] = 0xF0;
      break;
    }
  }
  ASSERT_NE(hugeJpeg, testing_support::TwoBlockJpeg());
  Bytes emptyPng = testing_support::PalettePng(0, 0, kSix, {}, -1);

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {{"png", hugePng},
               {"bmp", hugeBmp},
               {"gif image", hugeGifImage},
               {"gif screen", hugeGifScreen},
               {"jpeg", hugeJpeg},
               {"png of no pixels", emptyPng}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Bitmap::Decode(c.bytes, &error));
    EXPECT_NE(error.find("size"), std::string::npos) << error;
  }
}

TEST(BitmapDecode, GifInterlaceAndTransparency) {
  // Ten rows exercise all four interlace passes; row y has colour y.
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 10; ++y) {
    palette.push_back(0x111111u * static_cast<std::uint32_t>(y + 1));
    for (int x = 0; x < 2; ++x) indices.push_back(static_cast<std::uint8_t>(y));
  }
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    auto bitmap =
        Bitmap::Decode(testing_support::Gif(2, 10, 2, 10, palette, indices, 3, interlaced), nullptr);
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->Height(), 10);
    for (int y = 0; y < 10; ++y) {
      // Index 3 is transparent: alpha 0, its colour kept.
      const std::uint32_t alpha = y == 3 ? 0u : 0xFF000000u;
      EXPECT_EQ(bitmap->Pixel(1, y), alpha | palette[y]) << y;
    }
  }
}

TEST(BitmapDecode, GifCutInItsPictureKeepsTheDecodedStart) {
  std::vector<std::uint8_t> indices(40);
  for (int i = 0; i < 40; ++i) indices[i] = static_cast<std::uint8_t>(1 + i % 5);
  const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
  Bytes gif = testing_support::Gif(8, 5, 8, 5, palette, indices);
  // Keep the block header and the clear code plus 20 pixel codes (21 x 9 bits).
  const std::size_t dataStart = 13 + 3 * 256 + 10 + 1 + 1;
  gif.resize(dataStart + (21 * 9 + 7) / 8);
  auto bitmap = Bitmap::Decode(gif, nullptr);
  ASSERT_TRUE(bitmap);
  for (int i = 0; i < 40; ++i) {
    const std::uint32_t want = i < 20 ? palette[indices[i]] : palette[0];
    EXPECT_EQ(bitmap->Pixel(i % 8, i / 8) & 0xFFFFFF, want) << i;
  }
}

// Found by the decode fuzz target: the image library's GIF reader corrupted its heap on
// these two files, the first with an LZW code size of 0.
TEST(BitmapDecode, GifsThatBrokeTheImageLibraryAreSafe) {
  static const std::uint8_t codeSizeZero[] = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x09, 0x00, 0x09, 0x00, 0xf3, 0x08, 0x5f, 0x01, 0x00, 0x00, 0x20,
      0x20, 0x20, 0x40, 0x40, 0x40, 0x60, 0x60, 0x60, 0x80, 0x80, 0x80, 0x9f, 0x9f, 0x9f, 0xbf, 0x9f, 0xbf,
      0xdf, 0xdf, 0xdf, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0xbf, 0x9d, 0x00, 0x00, 0x10,
      0x01, 0x00, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00, 0xff, 0xd8, 0xff, 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a,
      0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
      0x05, 0x01, 0x03, 0x00, 0x00, 0x00, 0xb3, 0x54, 0x64, 0x9b, 0x00, 0x00, 0x00, 0x04, 0x67, 0x41, 0x4d,
      0x41, 0x00, 0x00, 0xb1, 0x8f, 0x0b, 0xfc, 0x61, 0x05, 0x00, 0x00, 0x00, 0x20, 0x63, 0x48, 0x52, 0x4d,
      0x00, 0x00, 0x7a, 0x26, 0x00, 0x00, 0x80, 0xe0, 0x84, 0x00, 0x00, 0x43, 0x00, 0xfa, 0x00, 0x00, 0x00,
      0x80, 0xe8, 0x00, 0x00, 0x75, 0x30, 0x00, 0x00, 0xea, 0x60, 0x00, 0x00, 0x3a, 0x98, 0x00, 0x00, 0x17,
      0x70, 0x9c, 0xba, 0x51, 0x3c, 0x00, 0x00, 0x00, 0x06, 0x50, 0x4c, 0x61, 0x74, 0x65, 0x64, 0x9b, 0x00,
      0x00, 0x06, 0x00, 0x89, 0x4d, 0x52, 0x04, 0x4e, 0x67, 0x00, 0x41, 0x3a, 0x6d, 0x6f, 0x00, 0x49, 0x00,
      0x45, 0x4e, 0x44, 0xae, 0x09, 0x42, 0x60, 0x82};
  std::string error;
  EXPECT_FALSE(Bitmap::Decode(codeSizeZero, &error));
  EXPECT_FALSE(error.empty());

  static const std::uint8_t badCodes[] = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x09, 0x00, 0x09, 0x00, 0xf3, 0x08, 0xff, 0xd8, 0xff, 0x3f, 0x20,
      0xff, 0xd8, 0xff, 0xd8, 0x20, 0x20, 0x40, 0x47, 0x09, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x9f,
      0x9f, 0xbf, 0xbf, 0xbf, 0xdf, 0xdf, 0xdf, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9,
      0xff, 0xd8, 0xff, 0xe0, 0x04, 0x00, 0x00, 0xf2, 0x00, 0x00, 0x2c, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04,
      0x00, 0x04, 0x04, 0x04, 0x60, 0x0d, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd,
      0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd,
      0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd,
      0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd,
      0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd,
      0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0xfd, 0x49, 0x04};
  error.clear();
  auto bitmap = Bitmap::Decode(badCodes, &error);
  if (bitmap) {
    EXPECT_EQ(bitmap->Width(), 1028);
    EXPECT_EQ(bitmap->Height(), 1024);
  } else {
    EXPECT_FALSE(error.empty());
  }

  // Code sizes outside 2..8 are refused; a real one decodes.
  const Bytes gif = testing_support::Gif(3, 2, 3, 2, kSix, Indices(6));
  const std::size_t codeSizeAt = 13 + 3 * 256 + 10;
  ASSERT_EQ(gif[codeSizeAt], 8);
  for (std::uint8_t size : {0, 1, 9}) {
    Bytes changed = gif;
    changed[codeSizeAt] = size;
    EXPECT_FALSE(Bitmap::Decode(changed, nullptr)) << int(size);
  }
  EXPECT_TRUE(Bitmap::Decode(gif, nullptr));
}

// Every cut and many random changes of each valid file: the decoder must never crash,
// and whatever it does return must be a picture of the file's size.
TEST(BitmapDecode, SurvivesCutAndDamagedFiles) {
  const struct {
    const char* name;
    Bytes bytes;
    int width;
    int height;
  } files[] = {
      {"bmp", testing_support::Bmp24(3, 2, kSix), 3, 2},
      {"png", testing_support::PalettePng(3, 2, kSix, Indices(6), 1), 3, 2},
      {"gif", testing_support::Gif(3, 2, 3, 2, kSix, Indices(6)), 3, 2},
      {"jpeg", testing_support::TwoBlockJpeg(), 16, 8},
  };
  std::mt19937 random(12345);
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    auto check = [&](const Bytes& bytes) {
      std::string error;
      auto bitmap = Bitmap::Decode(bytes, &error);
      if (bitmap) {
        EXPECT_EQ(bitmap->Width(), f.width);
        EXPECT_EQ(bitmap->Height(), f.height);
        EXPECT_EQ(bitmap->Pixels().size(), static_cast<std::size_t>(f.width * f.height));
      } else {
        EXPECT_FALSE(error.empty());
      }
    };
    for (std::size_t n = 0; n < f.bytes.size(); ++n) check(Bytes(f.bytes.begin(), f.bytes.begin() + n));
    for (int round = 0; round < 300; ++round) {
      Bytes damaged = f.bytes;
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i)
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
      std::string error;
      auto bitmap = Bitmap::Decode(damaged, &error);
      if (bitmap) {
        // A changed size field may legitimately change the size; it must stay sane.
        EXPECT_GT(bitmap->Width(), 0);
        EXPECT_LE(bitmap->Width(), 4096);
        EXPECT_GT(bitmap->Height(), 0);
        EXPECT_LE(bitmap->Height(), 4096);
        EXPECT_EQ(bitmap->Pixels().size(), static_cast<std::size_t>(bitmap->Width()) * bitmap->Height());
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

TEST(BitmapFile, SavePngThenLoadGivesTheSamePixels) {
  testing_support::ScratchFolder folder;
  Bitmap original(5, 4);
  std::uint32_t value = 0x00000000u;
  for (auto& p : original.Pixels()) {
    p = value;
    value += 0x0B1D2F43u;  // every channel, alpha included, takes many values
  }
  const auto file = folder.Path() / "round trip.png";
  ASSERT_TRUE(original.SavePng(file));
  std::string error;
  auto loaded = Bitmap::Load(file, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->Width(), 5);
  EXPECT_EQ(loaded->Height(), 4);
  EXPECT_EQ(loaded->Pixels(), original.Pixels());
}

TEST(BitmapFile, LoadReadsEachFormatFromAFile) {
  testing_support::ScratchFolder folder;
  const auto file = folder.Path() / "picture.gif";
  {
    const Bytes gif = testing_support::Gif(3, 2, 3, 2, kSix, Indices(6));
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  }
  std::string error;
  auto bitmap = Bitmap::Load(file, &error);
  ASSERT_TRUE(bitmap) << error;
  ExpectPixels(*bitmap, 3, 2, Opaque(kSix));
}

TEST(BitmapFile, FailuresNameTheFile) {
  testing_support::ScratchFolder folder;
  std::string error;
  EXPECT_FALSE(Bitmap::Load(folder.Path() / "missing.png", &error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

  const auto notImage = folder.Path() / "notes.png";
  std::ofstream(notImage) << "not a picture";
  error.clear();
  EXPECT_FALSE(Bitmap::Load(notImage, &error));
  EXPECT_NE(error.find("notes.png"), std::string::npos) << error;

  error.clear();
  EXPECT_FALSE(Bitmap::Load(folder.Path(), &error));
  EXPECT_FALSE(error.empty());

  EXPECT_FALSE(Bitmap(2, 2).SavePng(folder.Path() / "no such folder" / "x.png"));
  EXPECT_FALSE(Bitmap(0, 0).SavePng(folder.Path() / "empty.png"));
}

}  // namespace
}  // namespace platform
