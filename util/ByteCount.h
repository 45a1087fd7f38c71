#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrolind {

// Byte counts as text. All three share the ranges (below 1024, 1024 to 1048576 inclusive,
// above) and the arithmetic: the count as a single-precision float times the float
// constant 1/1024 or 1/1048576, widened to double for printing. So exactly 1048576 bytes
// is "1024.0 KB".

// Formats with a caller-given set of three resource texts ("%d", "%.1f", "%.2f").
std::u16string FormatSize(std::uint32_t bytes, std::u16string_view byteFormat, std::u16string_view kiloFormat,
                          std::u16string_view megaFormat);

// "%d bytes" / "%.1f Kb" / "%.2f Mb", for transfers.
std::u16string FormatTransferBytes(std::int32_t bytes);

// The selection header's total: "0 Byte", "%d Bytes" up to 9, "%d B", "%.1f KB", "%.2f MB".
std::u16string FormatSelectionBytes(std::int32_t bytes);

}  // namespace ferrolind
