#include "util/ByteCount.h"

#include "util/FormatText.h"

namespace ferrolind {

namespace {

constexpr float kPerKilo = 1.0f / 1024.0f;
constexpr float kPerMega = 1.0f / 1048576.0f;

// The product is taken in single precision on purpose: the printed digits must match
// what the phone shows for the same count.
double Scaled(std::int64_t bytes, float factor) {
  return static_cast<double>(static_cast<float>(bytes) * factor);
}

std::u16string InRanges(std::int64_t bytes, std::u16string_view byteFormat, std::u16string_view kiloFormat,
                        std::u16string_view megaFormat) {
  if (bytes < 1024) return FormatText(byteFormat, {bytes});
  if (bytes <= 1048576) return FormatText(kiloFormat, {Scaled(bytes, kPerKilo)});
  return FormatText(megaFormat, {Scaled(bytes, kPerMega)});
}

}  // namespace

std::u16string FormatSize(std::uint32_t bytes, std::u16string_view byteFormat, std::u16string_view kiloFormat,
                          std::u16string_view megaFormat) {
  return InRanges(bytes, byteFormat, kiloFormat, megaFormat);
}

std::u16string FormatTransferBytes(std::int32_t bytes) {
  return InRanges(bytes, u"%d bytes", u"%.1f Kb", u"%.2f Mb");
}

std::u16string FormatSelectionBytes(std::int32_t bytes) {
  if (bytes <= 0) return u"0 Byte";
  if (bytes <= 9) return FormatText(u"%d Bytes", {bytes});
  return InRanges(bytes, u"%d B", u"%.1f KB", u"%.2f MB");
}

}  // namespace ferrolind
