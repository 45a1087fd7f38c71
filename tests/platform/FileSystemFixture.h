#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/FileSystem.h"
#include "platform/base/Utf.h"

namespace platform::test {

// A fresh host folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& base = "/tmp") {
    std::string pattern = base + "/ferrolind-fs-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A device whose root is TEMP/root, with helpers that arrange and inspect files from the
// host side, so that checks do not trust the code under test.
class FileSystemTest : public ::testing::Test {
 protected:
  FileSystemTest() : root_(MakeRoot(temp_)), fs_(root_) {}

  static std::filesystem::path MakeRoot(const TempFolder& temp) {
    std::filesystem::path root = temp.Path() / "root";
    std::filesystem::create_directory(root);
    return root;
  }

  static void PutFile(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string GetFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& relative, std::string_view content) {
    PutFile(root_ / relative, content);
  }
  std::string Get(const std::string& relative) const { return GetFile(root_ / relative); }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative));
  }

  // The whole content through the device's own calls.
  ErrorCode ReadDevice(std::u16string_view path, std::string* content) {
    FileHandle file;
    if (ErrorCode e = fs_.Open(path, Access::Read, Disposition::OpenExisting, 0, &file);
        e != kSuccess)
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
    if (ErrorCode e = fs_.Open(path, Access::Write, disposition, attributes, &file); e != kSuccess)
      return e;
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

  TempFolder temp_;
  std::filesystem::path root_;
  FileSystem fs_;
};

}  // namespace platform::test
