#include "main/DefaultDevice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "support/ScratchFolder.h"

namespace ferrolind_main {
namespace {

TEST(DefaultDevice, NewDeviceHasTheSystemFoldersSamplesAndFileTypes) {
  testing_support::ScratchFolder scratch;
  const auto dir = scratch.Path() / "device";
  std::string error;
  ASSERT_TRUE(CreateDefaultDevice(dir, &error)) << error;

  auto device = platform::Device::Open(dir, &error);
  ASSERT_NE(device, nullptr) << error;
  for (auto path : {u"\\My Documents", u"\\Windows", u"\\Temp", u"\\Program Files"}) {
    platform::FindData entry;
    ASSERT_EQ(device->Files().Stat(path, &entry), platform::kSuccess);
    EXPECT_TRUE(entry.attributes & platform::kAttrDirectory);
  }
  std::vector<platform::FindData> documents;
  ASSERT_EQ(device->Files().Find(u"\\My Documents\\*.*", &documents), platform::kSuccess);
  EXPECT_GE(documents.size(), 2u);
  // The folders git keeps with a marker file hold nothing on the phone.
  std::vector<platform::FindData> temp;
  EXPECT_EQ(device->Files().Find(u"\\Temp\\*.*", &temp), platform::kErrorFileNotFound);

  platform::KeyHandle key = platform::kNoKey;
  ASSERT_EQ(device->Registry().OpenKey(platform::kClassesRoot, u".txt", &key), platform::kSuccess);
  std::uint32_t size = 0;
  EXPECT_EQ(device->Registry().QueryValue(key, u"", nullptr, nullptr, &size), platform::kSuccess);
  device->Registry().CloseKey(key);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "device.new"));
}

TEST(DefaultDevice, AnExistingFolderIsNeverTouched) {
  testing_support::ScratchFolder scratch;
  const auto dir = scratch.Path() / "device";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "mine.txt") << "keep";
  std::string error;
  EXPECT_FALSE(CreateDefaultDevice(dir, &error));
  EXPECT_NE(error.find("exists"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "root"));
  EXPECT_TRUE(std::filesystem::exists(dir / "mine.txt"));
}

}  // namespace
}  // namespace ferrolind_main
