#include "platform/storage/Device.h"

#include <atomic>
#include <cassert>
#include <system_error>

namespace platform {

namespace {
std::atomic<Device*> g_current{nullptr};
}

Device::Device(std::filesystem::path dir, std::unique_ptr<FileSystem> files,
               std::unique_ptr<platform::Registry> registry)
    : dir_(std::move(dir)), files_(std::move(files)), registry_(std::move(registry)) {}

std::unique_ptr<Device> Device::Open(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir / "root", ec);
  if (ec) {
    if (error) *error = "Cannot create the device folder " + (dir / "root").string() + ": " + ec.message();
    return nullptr;
  }
  auto registry = Registry::Open(dir / "registry.sqlite3", error);
  if (!registry) return nullptr;
  auto files = std::make_unique<FileSystem>(dir / "root");
  return std::unique_ptr<Device>(new Device(dir, std::move(files), std::move(registry)));
}

Device* Device::Current() { return g_current.load(); }

void Device::SetCurrent(Device* device) { g_current.store(device); }

FileSystem& Files() {
  Device* device = Device::Current();
  assert(device && "no device is open");
  return device->Files();
}

platform::Registry& Reg() {
  Device* device = Device::Current();
  assert(device && "no device is open");
  return device->Registry();
}

}  // namespace platform
