#include "main/DefaultDevice.h"

#include <fstream>
#include <memory>
#include <system_error>

#include "device/DeviceImage.h"
#include "platform/storage/Registry.h"
#include "tools/RegCommands.h"

namespace ferrolind_main {

bool CreateDefaultDevice(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  if (std::filesystem::exists(dir, ec)) {
    *error = dir.string() + " exists already";
    return false;
  }
  // Built beside the final place and renamed into it, so an interrupted first start
  // never leaves half a device that later starts would take for a whole one.
  const auto staging = dir.parent_path() / (dir.filename().string() + ".new");
  std::filesystem::remove_all(staging, ec);
  std::filesystem::create_directories(staging, ec);
  if (ec) {
    *error = "Cannot create " + staging.string() + ": " + ec.message();
    return false;
  }
  std::string preset;
  for (const device_image::ImageEntry& entry : device_image::Entries()) {
    const std::string path = entry.path;
    if (path == "registry.reg") {
      preset.assign(reinterpret_cast<const char*>(entry.data), entry.size);
      continue;
    }
    const auto target = staging / std::filesystem::u8path(path);
    if (entry.folder) {
      std::filesystem::create_directories(target, ec);
    } else {
      std::ofstream out(target, std::ios::binary);
      out.write(reinterpret_cast<const char*>(entry.data), static_cast<std::streamsize>(entry.size));
      if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (ec) {
      *error = "Cannot write " + target.string() + ": " + ec.message();
      return false;
    }
  }
  {
    auto registry = platform::Registry::Open(staging / "registry.sqlite3", error);
    if (!registry || !tools::RegCommands::Import(*registry, preset, error)) return false;
  }
  std::filesystem::rename(staging, dir, ec);
  if (ec) {
    *error = "Cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace ferrolind_main
