#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/Device.h"

namespace testing_support {

// A fresh emulated phone in a temporary folder, made the current device for the
// test's lifetime and removed afterwards.
class TempDevice {
 public:
  TempDevice() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrolind-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    Reopen();
  }
  ~TempDevice() {
    platform::Device::SetCurrent(nullptr);
    device_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Closes and opens the device again, as a new run of the program would.
  void Reopen() {
    platform::Device::SetCurrent(nullptr);
    device_.reset();
    std::string error;
    device_ = platform::Device::Open(dir_, &error);
    if (!device_) ADD_FAILURE() << error;
    platform::Device::SetCurrent(device_.get());
  }

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path Root() const { return dir_ / "root"; }
  platform::Device& Get() { return *device_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::Device> device_;
};

}  // namespace testing_support
