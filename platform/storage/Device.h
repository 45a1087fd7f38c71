#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/FileSystem.h"
#include "platform/storage/Registry.h"

namespace platform {

// One emulated phone: DIR/root is its file system, DIR/registry.sqlite3 its registry.
// The phone's services are global to a process, as they are on the phone: the program
// reaches them through Current(), which start-up (or a test fixture) sets.
class Device {
 public:
  // Opens the device in `dir`, creating the folder, its root and the registry when
  // missing. Null with `error` set when the registry cannot be opened.
  static std::unique_ptr<Device> Open(const std::filesystem::path& dir, std::string* error);

  const std::filesystem::path& Dir() const { return dir_; }
  FileSystem& Files() { return *files_; }
  platform::Registry& Registry() { return *registry_; }

  // The device the program runs on; null before start-up has opened one.
  static Device* Current();
  static void SetCurrent(Device* device);

 private:
  Device(std::filesystem::path dir, std::unique_ptr<FileSystem> files,
         std::unique_ptr<platform::Registry> registry);

  std::filesystem::path dir_;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<platform::Registry> registry_;
};

// Files() and Registry() of the current device, for the program's brevity.
FileSystem& Files();
platform::Registry& Reg();

}  // namespace platform
