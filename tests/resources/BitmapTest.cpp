#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ResourceSets.h"
#include "resources/BitmapIds.h"

namespace ferrolind {
namespace {

using testing_resources::kCzech;
using testing_resources::kItalian;
using testing_resources::Translation;
using testing_resources::TranslationName;

// A PNG reader for 8-bit RGB and RGBA, enough to look at our own pictures.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int channels = 0;
  std::vector<std::uint8_t> pixels;  // rows of width * channels bytes

  std::uint32_t Rgb(std::uint32_t x, std::uint32_t y) const {
    const std::uint8_t* p = &pixels[(y * width + x) * channels];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
  int Alpha(std::uint32_t x, std::uint32_t y) const {
    return channels == 4 ? pixels[(y * width + x) * channels + 3] : 255;
  }
};

std::uint32_t BigEndian(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Width and height straight from the IHDR chunk, which must come first.
std::optional<std::pair<std::uint32_t, std::uint32_t>> HeaderSize(std::span<const std::uint8_t> png) {
  static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 33 || !std::equal(std::begin(signature), std::end(signature), png.begin()))
    return std::nullopt;
  if (BigEndian(png, 8) != 13 || std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
    return std::nullopt;
  return std::make_pair(BigEndian(png, 16), BigEndian(png, 20));
}

std::uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

std::optional<Picture> Decode(std::span<const std::uint8_t> png) {
  auto size = HeaderSize(png);
  if (!size) return std::nullopt;
  Picture picture;
  std::tie(picture.width, picture.height) = *size;
  std::uint8_t depth = png[24], colourType = png[25], interlace = png[28];
  if (depth != 8 || interlace != 0 || (colourType != 2 && colourType != 6)) return std::nullopt;
  picture.channels = colourType == 6 ? 4 : 3;

  std::vector<std::uint8_t> compressed;
  bool ended = false;
  for (std::size_t at = 8; at + 12 <= png.size() && !ended;) {
    std::uint32_t length = BigEndian(png, at);
    if (at + 12 + length > png.size()) return std::nullopt;
    std::string type(png.begin() + at + 4, png.begin() + at + 8);
    uLong crc = crc32(0, png.data() + at + 4, length + 4);
    if (crc != BigEndian(png, at + 8 + length)) return std::nullopt;
    if (type == "IDAT")
      compressed.insert(compressed.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
    ended = type == "IEND";
    at += 12 + length;
  }
  if (!ended) return std::nullopt;

  std::size_t stride = picture.width * picture.channels;
  std::vector<std::uint8_t> raw(picture.height * (stride + 1));
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK || rawSize != raw.size())
    return std::nullopt;

  picture.pixels.resize(picture.height * stride);
  int bpp = picture.channels;
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* out = &picture.pixels[y * stride];
    const std::uint8_t* up = y ? out - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      int a = i >= static_cast<std::size_t>(bpp) ? out[i - bpp] : 0;
      int b = up ? up[i] : 0;
      int c = up && i >= static_cast<std::size_t>(bpp) ? up[i - bpp] : 0;
      int predicted = filter == 0   ? 0
                      : filter == 1 ? a
                      : filter == 2 ? b
                      : filter == 3 ? (a + b) / 2
                      : filter == 4 ? Paeth(a, b, c)
                                    : -1;
      if (predicted < 0) return std::nullopt;
      out[i] = static_cast<std::uint8_t>(in[i] + predicted);
    }
  }
  return picture;
}

struct ExpectedPicture {
  std::uint32_t id;
  bool icon;
  const char* file;  // in resources/common
  std::uint32_t width, height;
};

const ExpectedPicture kPictures[] = {
    {124, false, "bitmap124_header_background.png", 176, 20},
    {125, false, "bitmap125_info_background.png", 176, 20},
    {126, false, "bitmap126_info_icon.png", 16, 16},
    {127, false, "bitmap127_indicator_set.png", 8, 7},
    {128, false, "bitmap128_indicator_clear.png", 8, 7},
    {129, false, "bitmap129_transfer_icons.png", 32, 16},
    {130, false, "bitmap130_archive.png", 16, 16},
    {123, true, "icon123_program.png", 16, 16},
};

class Pictures : public ::testing::TestWithParam<Translation> {
 protected:
  std::span<const std::uint8_t> Get(std::uint32_t id, bool icon = false) const {
    return icon ? GetParam().get().Icon(id) : GetParam().get().Bitmap(id);
  }
  Picture Load(std::uint32_t id, bool icon = false) const {
    std::optional<Picture> picture = Decode(Get(id, icon));
    EXPECT_TRUE(picture.has_value()) << "picture " << id << " does not decode";
    return picture.value_or(Picture{});
  }
};

TEST_P(Pictures, EveryPictureIsAPngOfItsSize) {
  EXPECT_EQ(GetParam().get().BitmapIds(), (std::vector<std::uint32_t>{124, 125, 126, 127, 128, 129, 130}));
  EXPECT_EQ(GetParam().get().IconIds(), std::vector<std::uint32_t>{123});
  for (const ExpectedPicture& expected : kPictures) {
    SCOPED_TRACE(expected.file);
    auto size = HeaderSize(Get(expected.id, expected.icon));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->first, expected.width);
    EXPECT_EQ(size->second, expected.height);
    std::optional<Picture> picture = Decode(Get(expected.id, expected.icon));
    ASSERT_TRUE(picture.has_value()) << "damaged chunk or image data";
  }
}

// The labels erase their background to the skin colour, so the strips must be flat there
// or a label would show as a patch.
TEST_P(Pictures, StripsAreFlatWhereTheLabelsLie) {
  struct Area {
    std::uint32_t bitmap;
    std::uint32_t left, top, right, bottom;
  };
  const Area labels[] = {
      {124, 2, 2, 28, 18},
      {124, 42, 2, 62, 18},
      {124, 82, 2, 102, 18},
      {124, 122, 2, 174, 18},
      // The information line's rows, from the bottom of a 20-pixel strip.
      {125, 22, 1, 114, 11},
      {125, 22, 9, 114, 19},
  };
  for (const Area& area : labels) {
    Picture picture = Load(area.bitmap);
    ASSERT_EQ(picture.width, 176u);
    for (std::uint32_t y = area.top; y < area.bottom; ++y) {
      for (std::uint32_t x = area.left; x < area.right; ++x) {
        ASSERT_EQ(picture.Rgb(x, y), kSkinLabelColour) << "bitmap " << area.bitmap << " at " << x << "," << y;
      }
    }
  }
}

TEST_P(Pictures, TransferImagesSitOnTheMaskColour) {
  Picture picture = Load(kBmpTransferIcons);
  ASSERT_EQ(picture.width, 2u * kTransferImageSize);
  for (int image : {kTransferImageInfrared, kTransferImageBluetooth}) {
    std::uint32_t left = image * kTransferImageSize, right = left + kTransferImageSize - 1;
    std::uint32_t bottom = kTransferImageSize - 1;
    EXPECT_EQ(picture.Rgb(right, 0), kTransferMaskColour) << "image " << image;
    EXPECT_EQ(picture.Rgb(right, bottom), kTransferMaskColour) << "image " << image;
    int drawn = 0;
    for (std::uint32_t y = 0; y <= bottom; ++y) {
      for (std::uint32_t x = left; x <= right; ++x) {
        drawn += picture.Rgb(x, y) != kTransferMaskColour;
      }
    }
    EXPECT_GT(drawn, 30) << "image " << image << " is nearly empty";
  }
}

TEST_P(Pictures, IndicatorsDifferAndIconsHaveTransparentCorners) {
  EXPECT_NE(Load(kBmpIndicatorSet).pixels, Load(kBmpIndicatorClear).pixels);
  for (auto [id, icon] : {std::pair{kBmpArchive, false}, std::pair{kIconProgram, true}}) {
    Picture picture = Load(id, icon);
    ASSERT_EQ(picture.channels, 4) << "picture " << id;
    EXPECT_EQ(picture.Alpha(0, 0), 0) << "picture " << id;
    EXPECT_EQ(picture.Alpha(picture.width / 2, picture.height / 2), 255) << "picture " << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Translations, Pictures, ::testing::Values(kCzech, kItalian), TranslationName);

// The build embeds the committed files byte for byte.
TEST(EmbeddedPictures, EqualTheCommittedFiles) {
  const char* source = std::getenv("FERROLIND_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "FERROLIND_SOURCE_DIR is set by the test's CTest entry";
  for (const ExpectedPicture& expected : kPictures) {
    std::filesystem::path path = std::filesystem::path(source) / "resources" / "common" / expected.file;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::span<const std::uint8_t> embedded =
        expected.icon ? CzechResources().Icon(expected.id) : CzechResources().Bitmap(expected.id);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), embedded.begin(), embedded.end())) << expected.file;
  }
}

TEST(PngReader, RefusesDamagedData) {
  std::span<const std::uint8_t> good = CzechResources().Bitmap(kBmpInfoIcon);
  ASSERT_TRUE(Decode(good).has_value());
  std::vector<std::uint8_t> damaged(good.begin(), good.end());
  damaged[damaged.size() / 2] ^= 0x40;
  EXPECT_FALSE(Decode(damaged).has_value());
  EXPECT_FALSE(HeaderSize(std::span<const std::uint8_t>(good.data(), 20)).has_value());
}

}  // namespace
}  // namespace ferrolind
