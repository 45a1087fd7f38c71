// Whole-process listing benchmark: `bench_list prepare ROOT N` fills ROOT\Many with N files
// (every hundredth hidden, so that some carry stored attributes); `bench_list list ROOT`
// lists ROOT\Many with attributes, sizes and times through the device file system and
// prints the entry count. bench/list_folder.sh times the second against `ls -l`.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/storage/FileSystem.h"

namespace {

int Prepare(platform::FileSystem& fs, long count) {
  if (platform::ErrorCode e = fs.CreateDirectory(u"\\Many"); e != platform::kSuccess) {
    std::fprintf(stderr, "cannot create \\Many: error %u\n", platform::ErrorNumber(e));
    return 1;
  }
  for (long i = 0; i < count; ++i) {
    const std::u16string path = u"\\Many\\file" + platform::FromUtf8(std::to_string(i)) + u".dat";
    platform::FileHandle file;
    const std::uint32_t attributes = i % 100 == 0 ? platform::kAttrHidden : platform::kAttrNormal;
    if (platform::ErrorCode e =
            fs.Open(path, platform::Access::Write, platform::Disposition::CreateNew, attributes, &file);
        e != platform::kSuccess) {
      std::fprintf(stderr, "cannot create file %ld: error %u\n", i, platform::ErrorNumber(e));
      return 1;
    }
    std::uint32_t done = 0;
    const std::string content(static_cast<std::size_t>(i % 7), 'x');
    if (platform::ErrorCode e = file.Write(content.data(), static_cast<std::uint32_t>(content.size()), &done);
        e != platform::kSuccess) {
      std::fprintf(stderr, "cannot write file %ld: error %u\n", i, platform::ErrorNumber(e));
      return 1;
    }
  }
  return 0;
}

int List(const platform::FileSystem& fs) {
  std::vector<platform::FindData> entries;
  if (platform::ErrorCode e = fs.Find(u"\\Many\\*.*", &entries); e != platform::kSuccess) {
    std::fprintf(stderr, "listing failed: error %u\n", platform::ErrorNumber(e));
    return 1;
  }
  std::uint64_t bytes = 0;
  std::size_t hidden = 0;
  for (const platform::FindData& entry : entries) {
    bytes += entry.size;
    hidden += (entry.attributes & platform::kAttrHidden) != 0;
  }
  std::printf("%zu entries, %zu hidden, %llu bytes\n", entries.size(), hidden,
              static_cast<unsigned long long>(bytes));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "prepare" && argc == 4) {
    platform::FileSystem fs(argv[2]);
    return Prepare(fs, std::atol(argv[3]));
  }
  if (mode == "list" && argc == 3) {
    const platform::FileSystem fs(argv[2]);
    return List(fs);
  }
  std::fprintf(stderr, "usage: bench_list prepare ROOT COUNT | bench_list list ROOT\n");
  return 2;
}
