#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Device.h"
#include "support/HostFiles.h"
#include "support/ScratchFolder.h"

namespace testing_support {

// A fresh emulated phone in a temporary folder, made the current device for the
// test's lifetime and removed afterwards; the device that was current before is current
// again then. Its files can be arranged and checked from the host side, with device
// paths written in UTF-8 with "/" ("Docs/a.txt"), so that checks do not trust the code
// under test.
class TempDevice {
 public:
  TempDevice() : previous_(platform::Device::Current()) { Reopen(); }
  ~TempDevice() {
    platform::Device::SetCurrent(previous_);
    device_.reset();
  }
  TempDevice(const TempDevice&) = delete;
  TempDevice& operator=(const TempDevice&) = delete;

  // Closes and opens the device again, as a new run of the program would.
  void Reopen() {
    platform::Device::SetCurrent(nullptr);
    device_.reset();
    std::string error;
    device_ = platform::Device::Open(Dir(), &error);
    if (!device_) ADD_FAILURE() << error;
    platform::Device::SetCurrent(device_.get());
  }

  const std::filesystem::path& Dir() const { return folder_.Path(); }
  std::filesystem::path Root() const { return Dir() / "root"; }
  platform::Device& Get() { return *device_; }

  std::filesystem::path Host(const std::string& path) const { return Root() / std::filesystem::u8path(path); }
  void WriteFile(const std::string& path, std::string_view content = "x") const {
    WriteHostFile(Host(path), content);
  }
  std::string ReadFile(const std::string& path) const { return ReadHostFile(Host(path)); }
  void MakeFolder(const std::string& path) const { std::filesystem::create_directories(Host(path)); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(Host(path)); }
  // Every path below the root, sorted, folders with a trailing "/".
  std::vector<std::string> Listing() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Root())) {
      std::string path = std::filesystem::relative(entry.path(), Root()).string();
      if (entry.is_directory()) path += "/";
      paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  // The names in one host folder, sorted: shows leftovers such as temporary files.
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Host(folder))) {
      const auto name = entry.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  ScratchFolder folder_;
  platform::Device* previous_;
  std::unique_ptr<platform::Device> device_;
};

}  // namespace testing_support
