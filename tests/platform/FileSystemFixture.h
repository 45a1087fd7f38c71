#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/storage/FileSystem.h"
#include "support/HostFiles.h"
#include "support/ScratchFolder.h"

namespace platform::test {

using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

// A device whose root is TEMP/root, with helpers that arrange and inspect files from the
// host side, so that checks do not trust the code under test.
class FileSystemTest : public ::testing::Test {
 protected:
  FileSystemTest() : root_(MakeRoot(temp_)), fs_(root_) {}

  static std::filesystem::path MakeRoot(const testing_support::ScratchFolder& temp) {
    std::filesystem::path root = temp.Path() / "root";
    std::filesystem::create_directory(root);
    return root;
  }

  void Put(const std::string& relative, std::string_view content) {
    WriteHostFile(root_ / relative, content);
  }
  std::string Get(const std::string& relative) const { return ReadHostFile(root_ / relative); }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative));
  }

  // The whole content through the device's own calls.
  ErrorCode ReadDevice(std::u16string_view path, std::string* content) {
    FileHandle file;
    if (ErrorCode e = fs_.Open(path, Access::Read, Disposition::OpenExisting, 0, &file); e != kSuccess)
      return e;
    content->clear();
    char buffer[4096];
    for (;;) {
      std::uint32_t done = 0;
      if (ErrorCode e = file.Read(buffer, sizeof buffer, &done); e != kSuccess) return e;
      if (done == 0) return kSuccess;
      content->append(buffer, done);
    }
  }
  ErrorCode WriteDevice(std::u16string_view path, std::string_view content,
                        Disposition disposition = Disposition::CreateAlways,
                        std::uint32_t attributes = kAttrNormal) {
    FileHandle file;
    if (ErrorCode e = fs_.Open(path, Access::Write, disposition, attributes, &file); e != kSuccess) return e;
    std::uint32_t done = 0;
    if (ErrorCode e = file.Write(content.data(), static_cast<std::uint32_t>(content.size()), &done);
        e != kSuccess)
      return e;
    return file.Close();
  }

  std::vector<std::u16string> Names(std::u16string_view pattern, ErrorCode* error = nullptr) {
    std::vector<FindData> entries;
    const ErrorCode e = fs_.Find(pattern, &entries);
    if (error) *error = e;
    std::vector<std::u16string> names;
    for (const FindData& entry : entries) names.push_back(entry.name);
    return names;
  }
  std::uint32_t Attributes(std::u16string_view path) {
    std::uint32_t attributes = 0xFFFFFFFF;
    EXPECT_EQ(fs_.GetAttributes(path, &attributes), kSuccess) << ToUtf8(path);
    return attributes;
  }

  testing_support::ScratchFolder temp_;
  std::filesystem::path root_;
  FileSystem fs_;
};

}  // namespace platform::test
