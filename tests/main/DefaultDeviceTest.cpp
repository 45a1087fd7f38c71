#include "main/DefaultDevice.h"

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileSystem.h"
#include "support/HostFiles.h"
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
  EXPECT_EQ(device->Registry().CloseKey(key), platform::kSuccess);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "device.new"));
}

TEST(DefaultDevice, TheQuestionBoxBackgroundIsAPictureOfTheDevice) {
  testing_support::ScratchFolder scratch;
  const auto dir = scratch.Path() / "device";
  std::string error;
  ASSERT_TRUE(CreateDefaultDevice(dir, &error)) << error;
  auto device = platform::Device::Open(dir, &error);
  ASSERT_NE(device, nullptr) << error;

  platform::Registry& registry = device->Registry();
  platform::KeyHandle key = platform::kNoKey;
  ASSERT_EQ(registry.OpenKey(platform::kLocalMachine, u"Software\\Microsoft\\Shell\\Ziz\\:QuestionBox", &key),
            platform::kSuccess);
  char16_t file[260] = {};
  std::uint32_t size = sizeof(file);
  ASSERT_EQ(registry.QueryValue(key, u"BKBitmapFile", nullptr, file, &size), platform::kSuccess);
  std::uint32_t transparent = 0;
  size = sizeof(transparent);
  ASSERT_EQ(registry.QueryValue(key, u"BKBitmapTransparent", nullptr, &transparent, &size),
            platform::kSuccess);
  EXPECT_EQ(registry.CloseKey(key), platform::kSuccess);
  EXPECT_EQ(transparent, 0xFF00FFu);

  std::filesystem::path host;
  ASSERT_EQ(device->Files().ToHostPath(std::u16string(file), &host), platform::kSuccess);
  const auto picture = platform::Bitmap::Load(host, &error);
  ASSERT_NE(picture, nullptr) << error;
  // Its corners are the transparent colour, so only the drawing shows.
  EXPECT_EQ(picture->Pixel(0, 0) & 0xFFFFFF, transparent);
}

TEST(DefaultDevice, AnExistingFolderIsNeverTouched) {
  testing_support::ScratchFolder scratch;
  const auto dir = scratch.Path() / "device";
  testing_support::WriteHostFile(dir / "mine.txt", "keep");
  std::string error;
  EXPECT_FALSE(CreateDefaultDevice(dir, &error));
  EXPECT_NE(error.find("exists"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "root"));
  EXPECT_TRUE(std::filesystem::exists(dir / "mine.txt"));
}

}  // namespace
}  // namespace ferrolind_main
