#include "util/ByteCount.h"

#include <gtest/gtest.h>

#include "platform/base/Utf.h"

namespace ferrolind {
namespace {

struct ByteCase {
  friend void PrintTo(const ByteCase& c, std::ostream* out) { *out << c.bytes; }
  std::int64_t bytes;
  std::u16string size;       // FormatSize with the information line's texts
  std::u16string transfer;   // FormatTransferBytes
  std::u16string selection;  // the selection header's total
};

class ByteCounts : public ::testing::TestWithParam<ByteCase> {};

TEST_P(ByteCounts, UseTheSharedRangesAndSinglePrecision) {
  const ByteCase& c = GetParam();
  if (c.bytes >= 0) {
    EXPECT_EQ(FormatSize(static_cast<std::uint32_t>(c.bytes), u"%d B", u"%.1f KB", u"%.2f MB"), c.size);
  }
  EXPECT_EQ(FormatTransferBytes(static_cast<std::int32_t>(c.bytes)), c.transfer);
  EXPECT_EQ(FormatSelectionBytes(static_cast<std::int32_t>(c.bytes)), c.selection);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, ByteCounts,
    ::testing::Values(
        ByteCase{0, u"0 B", u"0 bytes", u"0 Byte"}, ByteCase{1, u"1 B", u"1 bytes", u"1 Bytes"},
        ByteCase{5, u"5 B", u"5 bytes", u"5 Bytes"}, ByteCase{9, u"9 B", u"9 bytes", u"9 Bytes"},
        ByteCase{10, u"10 B", u"10 bytes", u"10 B"}, ByteCase{512, u"512 B", u"512 bytes", u"512 B"},
        ByteCase{1023, u"1023 B", u"1023 bytes", u"1023 B"}, ByteCase{1024, u"1.0 KB", u"1.0 Kb", u"1.0 KB"},
        ByteCase{1536, u"1.5 KB", u"1.5 Kb", u"1.5 KB"},
        ByteCase{1048576, u"1024.0 KB", u"1024.0 Kb", u"1024.0 KB"},
        ByteCase{1048577, u"1.00 MB", u"1.00 Mb", u"1.00 MB"},
        ByteCase{5767168, u"5.50 MB", u"5.50 Mb", u"5.50 MB"},
        // 16777217 is not a float: single precision rounds it to 16777216, 16.00 MB.
        ByteCase{16777217, u"16.00 MB", u"16.00 Mb", u"16.00 MB"}, ByteCase{-5, u"", u"-5 bytes", u"0 Byte"}),
    [](const ::testing::TestParamInfo<ByteCase>& info) {
      return info.param.bytes < 0 ? "minus" + std::to_string(-info.param.bytes)
                                  : std::to_string(info.param.bytes);
    });

TEST(ByteCounts, FullUnsignedRangeOfFormatSize) {
  EXPECT_EQ(FormatSize(4294967295u, u"%d B", u"%.1f KB", u"%.2f MB"), u"4096.00 MB");
}

TEST(ByteCounts, BrokenTranslationIsShownAsItStands) {
  EXPECT_EQ(FormatSize(2048, u"%d B", u"%s KB", u"%.2f MB"), u"%s KB");
}

}  // namespace
}  // namespace ferrolind
