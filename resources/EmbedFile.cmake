# Writes a C++ source that holds the bytes of one file as an array.
# Usage: cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P EmbedFile.cmake
# The array is ferrolind::embedded::SYMBOL and its length SYMBOL_size.

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")

set(body "")
set(offset 0)
while(offset LESS hex_length)
  string(SUBSTRING "${hex}" ${offset} 32 line)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," line "${line}")
  string(APPEND body "    ${line}\n")
  math(EXPR offset "${offset} + 32")
endwhile()
if(size EQUAL 0)
  # A C++ array cannot be empty; the size still says 0.
  set(body "    0x00,\n")
endif()

get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Generated at build time from ${input_name}; do not edit.
#include <cstddef>
#include <cstdint>

namespace ferrolind::embedded {

extern const std::uint8_t ${SYMBOL}[];
extern const std::size_t ${SYMBOL}_size;

const std::uint8_t ${SYMBOL}[] = {
${body}};
const std::size_t ${SYMBOL}_size = ${size};

}  // namespace ferrolind::embedded
")
