#include "main/DefaultDevice.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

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
  ASSERT_TRUE(PrepareDefaultDevice(dir, &error)) << error;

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
  // Nothing is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"device"});
}

TEST(DefaultDevice, TheQuestionBoxBackgroundIsAPictureOfTheDevice) {
  testing_support::ScratchFolder scratch;
  const auto dir = scratch.Path() / "device";
  std::string error;
  ASSERT_TRUE(PrepareDefaultDevice(dir, &error)) << error;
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

// What is there already is the user's: an existing device folder is used as it is, and a
// folder beside it that looks like a leftover of ours is not ours to remove.
TEST(DefaultDevice, NothingThereBeforeIsTouched) {
  testing_support::ScratchFolder scratch;
  const auto existing = scratch.Path() / "existing";
  testing_support::WriteHostFile(existing / "mine.txt", "keep");
  testing_support::WriteHostFile(scratch.Path() / "device.new" / "mine.txt", "keep too");
  std::string error;
  EXPECT_TRUE(PrepareDefaultDevice(existing, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(existing / "root"));
  EXPECT_EQ(testing_support::ReadHostFile(existing / "mine.txt"), "keep");

  ASSERT_TRUE(PrepareDefaultDevice(scratch.Path() / "device", &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "device" / "root"));
  EXPECT_EQ(testing_support::ReadHostFile(scratch.Path() / "device.new" / "mine.txt"), "keep too");
}

// First starts at once on a missing device: every one finds one whole device, and nothing
// is left beside it. Processes are forked before any thread runs and released together.
TEST(DefaultDevice, SimultaneousFirstStartsMakeOneWholeDevice) {
  constexpr int kRounds = 8;
  constexpr int kStarts = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testing_support::ScratchFolder scratch;
    const auto dir = scratch.Path() / "phones" / "device";
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kStarts; ++i) {
      const pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        close(gate[1]);
        char byte;
        if (read(gate[0], &byte, 1) != 0) _exit(9);
        std::string error;
        _exit(PrepareDefaultDevice(dir, &error) ? 0 : 1);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // releases them all at once
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::string error;
    auto device = platform::Device::Open(dir, &error);
    ASSERT_NE(device, nullptr) << error;
    std::vector<platform::FindData> documents;
    EXPECT_EQ(device->Files().Find(u"\\My Documents\\*.*", &documents), platform::kSuccess);
    EXPECT_GE(documents.size(), 2u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.parent_path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"device"});
  }
}

}  // namespace
}  // namespace ferrolind_main
