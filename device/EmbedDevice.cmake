# Writes a C++ source holding the default device: every folder and file below
# INPUT_DIR (the phone's root, as ROOT/...), and the registry preset.
# Usage: cmake -DINPUT_DIR=dir -DOUTPUT=file.cpp -P EmbedDevice.cmake

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${INPUT_DIR}" "${INPUT_DIR}/root/*")
list(APPEND entries "root" "registry.reg")
list(SORT entries)

set(arrays "")
set(table "")
set(index 0)
foreach(entry IN LISTS entries)
  set(full "${INPUT_DIR}/${entry}")
  # Git keeps no empty folders: a ".keep" file holds them, and is not part of the device.
  if(entry MATCHES "(^|/)\\.keep$")
    continue()
  endif()
  if(IS_DIRECTORY "${full}")
    string(APPEND table "    {\"${entry}\", nullptr, 0, true},\n")
  else()
    file(READ "${full}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    if(size EQUAL 0)
      set(bytes "0x00,")
    endif()
    string(APPEND arrays "const unsigned char kFile${index}[] = {${bytes}};\n")
    string(APPEND table "    {\"${entry}\", kFile${index}, ${size}, false},\n")
    math(EXPR index "${index} + 1")
  endif()
endforeach()

file(WRITE "${OUTPUT}"
"// Generated at build time from the device folder; do not edit.
#include \"device/DeviceImage.h\"

namespace device_image {
namespace {
${arrays}
const ImageEntry kEntries[] = {
${table}};
}  // namespace

std::span<const ImageEntry> Entries() { return kEntries; }

}  // namespace device_image
")
