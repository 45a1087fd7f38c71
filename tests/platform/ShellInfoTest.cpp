#include "platform/shell/ShellInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/PlatformLanguage.h"
#include "platform/base/Utf.h"
#include "platform/shell/GenericIcons.h"
#include "platform/storage/FileAttributes.h"
#include "support/ScopedFaultInjector.h"
#include "support/TempDevice.h"

namespace platform {
namespace {

constexpr std::uint32_t kIconFlags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
constexpr std::uint32_t kByType = kIconFlags | SHGFI_USEFILEATTRIBUTES;

// The icon index of a name's type, asked without touching the disk.
int TypeIcon(std::u16string_view name) {
  FileInfo info;
  EXPECT_EQ(GetFileInfo(name, kAttrNormal, kByType, &info), kSuccess) << ToUtf8(name);
  return info.iconIndex;
}

int FolderIcon(std::uint32_t extraFlags = 0) {
  FileInfo info;
  EXPECT_EQ(GetFileInfo(u"*.*", kAttrDirectory, kByType | extraFlags, &info), kSuccess);
  return info.iconIndex;
}

class ShellInfoTest : public ::testing::Test {
 protected:
  // A default value in the classes root, written as the phone stores text.
  void SetClassText(std::u16string_view keyPath, std::u16string_view text) {
    Registry& registry = device_.Get().Registry();
    KeyHandle key = kNoKey;
    ASSERT_EQ(registry.CreateKey(kClassesRoot, keyPath, &key), kSuccess);
    std::vector<std::uint8_t> bytes;
    for (char16_t c : text) {
      bytes.push_back(static_cast<std::uint8_t>(c));
      bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    ASSERT_EQ(registry.SetValue(key, u"", ValueType::String, bytes.data(),
                                static_cast<std::uint32_t>(bytes.size())),
              kSuccess);
    EXPECT_EQ(registry.CloseKey(key), kSuccess);
  }

  // ".ext" -> "extfile" -> DefaultIcon = `location`.
  void Associate(std::u16string_view extension, std::u16string_view location) {
    const std::u16string className = std::u16string(extension) + u"file";
    SetClassText(u"." + std::u16string(extension), className);
    SetClassText(className, u"Some type");
    SetClassText(className + u"\\DefaultIcon", location);
  }

  // A picture on the device: the left half red, the right half blue.
  void PutPicture(const std::string& relative, int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.SetPixel(x, y, x < width / 2 ? 0xFFFF0000 : 0xFF0000FF);
    std::filesystem::create_directories((device_.Root() / relative).parent_path());
    ASSERT_TRUE(picture.SavePng(device_.Root() / relative));
  }

  testing_support::TempDevice device_;
};

TEST_F(ShellInfoTest, EachKindOfFileHasItsOwnStableIcon) {
  const std::vector<std::vector<std::u16string_view>> kinds = {
      {u"a.txt", u"b.log", u"c.ini", u"README.TXT"},
      {u"p.png", u"q.jpg", u"r.JPEG", u"s.gif", u"t.bmp"},
      {u"m.mp3", u"w.wav", u"x.mid", u"v.amr"},
      {u"a.zip", u"b.CAB"},
      {u"setup.exe"},
      {u"Link.lnk", u"LINK.LNK"},
      {u"report.doc", u"noextension", u"trailing.", u"a.txt.bak"},
  };
  const int folder = FolderIcon();
  std::set<int> seen = {folder, FolderIcon(SHGFI_OPENICON)};
  ASSERT_EQ(seen.size(), 2u) << "closed and open folder differ";
  for (const auto& names : kinds) {
    const int index = TypeIcon(names.front());
    for (std::u16string_view name : names) EXPECT_EQ(TypeIcon(name), index) << ToUtf8(name);
    EXPECT_TRUE(seen.insert(index).second) << ToUtf8(names.front()) << " shares an icon with another kind";
  }
  // Asked again, every kind keeps its index.
  EXPECT_EQ(TypeIcon(u"again.txt"), TypeIcon(u"a.txt"));
  EXPECT_EQ(FolderIcon(), folder);

  // And the pictures behind the indices really differ, in both lists.
  for (const auto& icons : {SystemSmallIcons(), SystemLargeIcons()}) {
    std::set<std::vector<std::uint32_t>> pictures;
    for (int index : seen) {
      const Bitmap* picture = icons->Get(index);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->Width(), icons->Width());
      EXPECT_EQ(picture->Pixel(0, 0) >> 24, 0u) << "corners are transparent";
      pictures.insert(picture->Pixels());
    }
    EXPECT_EQ(pictures.size(), seen.size());
  }
}

TEST_F(ShellInfoTest, SmallAndLargeListsShareIndicesAndTheShortcutOverlay) {
  const auto small = SystemSmallIcons();
  const auto large = SystemLargeIcons();
  EXPECT_EQ(small, SystemSmallIcons()) << "one list per process";
  EXPECT_EQ(small->Width(), 16);
  EXPECT_EQ(large->Width(), 32);

  const int arrow = small->OverlayImage(kShortcutOverlay);
  ASSERT_GE(arrow, 0);
  EXPECT_EQ(large->OverlayImage(kShortcutOverlay), arrow);
  EXPECT_NE(arrow, TypeIcon(u"a.lnk"));
  EXPECT_EQ(small->Get(arrow)->Pixels(), DrawGenericIcon(GenericIcon::ShortcutArrow, 16)->Pixels());

  FileInfo big;
  ASSERT_EQ(GetFileInfo(u"a.mp3", kAttrNormal, SHGFI_SYSICONINDEX | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES,
                        &big),
            kSuccess);
  EXPECT_EQ(big.iconIndex, TypeIcon(u"a.mp3"));
  EXPECT_EQ(large->Get(big.iconIndex)->Pixels(), DrawGenericIcon(GenericIcon::Audio, 32)->Pixels());
  EXPECT_EQ(small->Count(), large->Count());
}

TEST_F(ShellInfoTest, GivenAttributesDecideWithoutTouchingTheDisk) {
  std::vector<std::string> touched;
  FileInfo info;
  int folder = -1;
  int text = -1;
  {
    const testing_support::ScopedFaultInjector refusing(
        device_.Get().Files(), [&](FaultPoint, std::u16string_view path, std::uint64_t) {
          touched.push_back(ToUtf8(path));
          return kErrorAccessDenied;
        });
    ASSERT_EQ(GetFileInfo(u"*.*", kAttrDirectory, kByType | SHGFI_DISPLAYNAME, &info), kSuccess);
    EXPECT_EQ(info.attributes, kAttrDirectory);
    EXPECT_EQ(info.displayName, u"*.*");
    folder = info.iconIndex;
    ASSERT_EQ(GetFileInfo(u"\\Nowhere\\missing.txt", kAttrNormal, kByType, &info), kSuccess);
    text = info.iconIndex;
  }
  EXPECT_TRUE(touched.empty()) << touched.front();

  // The same answers as for real entries on the disk.
  device_.WriteFile("Docs/real.txt", "x");
  ASSERT_EQ(GetFileInfo(u"\\Docs", 0, kIconFlags, &info), kSuccess);
  EXPECT_EQ(info.iconIndex, folder);
  EXPECT_NE(info.attributes & kAttrDirectory, 0u);
  ASSERT_EQ(GetFileInfo(u"\\Docs\\real.txt", 0, kIconFlags, &info), kSuccess);
  EXPECT_EQ(info.iconIndex, text);
}

TEST_F(ShellInfoTest, LooksUpPathsOnTheDevice) {
  device_.WriteFile("My Documents/Notes.TXT", "x");
  std::filesystem::create_directories(device_.Root() / "Empty");
  const std::uint32_t flags = kIconFlags | SHGFI_DISPLAYNAME;

  FileInfo info;
  ASSERT_EQ(GetFileInfo(u"\\my documents\\notes.txt", 0, flags, &info), kSuccess);
  EXPECT_EQ(info.displayName, u"Notes.TXT") << "the name as the disk spells it";
  EXPECT_EQ(info.iconIndex, TypeIcon(u"x.txt"));
  EXPECT_EQ(info.attributes & kAttrDirectory, 0u);

  ASSERT_EQ(GetFileInfo(u"\\Empty", 0, flags | SHGFI_OPENICON, &info), kSuccess);
  EXPECT_EQ(info.displayName, u"Empty");
  EXPECT_EQ(info.iconIndex, FolderIcon(SHGFI_OPENICON));

  for (std::u16string_view root : {u"\\", u""}) {
    ASSERT_EQ(GetFileInfo(root, 0, flags, &info), kSuccess);
    EXPECT_EQ(info.displayName, PlatformString(PlatformText::DeviceRoot));
    EXPECT_EQ(info.iconIndex, FolderIcon());
  }

  info.iconIndex = 12345;
  EXPECT_EQ(GetFileInfo(u"\\My Documents\\gone.txt", 0, flags, &info), kErrorFileNotFound);
  EXPECT_EQ(GetFileInfo(u"\\Gone\\a.txt", 0, flags, &info), kErrorPathNotFound);
  EXPECT_EQ(info.iconIndex, 12345) << "a failed call leaves the answer alone";
}

TEST_F(ShellInfoTest, ATypesDefaultIconPictureJoinsBothListsOnce) {
  PutPicture("Windows/Icons/fancy.png", 40, 20);
  Associate(u"fancy", u"\\Windows\\Icons\\fancy.png,0");
  // Another type naming the same picture, spelled differently, quoted, with a negative index.
  Associate(u"Other", u"\"\\WINDOWS\\icons\\FANCY.png\",-101");

  const auto small = SystemSmallIcons();
  const auto large = SystemLargeIcons();
  const int before = small->Count();
  const int fancy = TypeIcon(u"picture.fancy");
  EXPECT_EQ(small->Count(), before + 1);
  EXPECT_EQ(large->Count(), before + 1);
  EXPECT_EQ(fancy, before);
  EXPECT_EQ(TypeIcon(u"PICTURE.FANCY"), fancy);
  EXPECT_EQ(TypeIcon(u"x.other"), fancy);
  EXPECT_EQ(small->Count(), before + 1) << "the picture is loaded once";

  // 40 x 20 fits as 16 x 8 (32 x 16), centred: transparent above and below, red left,
  // blue right.
  for (const auto& icons : {small, large}) {
    const Bitmap& icon = *icons->Get(fancy);
    const int size = icons->Width();
    ASSERT_EQ(icon.Width(), size);
    ASSERT_EQ(icon.Height(), size);
    EXPECT_EQ(icon.Pixel(size / 2, size / 8) >> 24, 0u);
    EXPECT_EQ(icon.Pixel(size / 2, size - 1 - size / 8) >> 24, 0u);
    EXPECT_EQ(icon.Pixel(size / 4, size / 2), 0xFFFF0000u);
    EXPECT_EQ(icon.Pixel(size * 3 / 4, size / 2), 0xFF0000FFu);
  }
}

TEST_F(ShellInfoTest, TypesWithoutAUsablePictureFallBackToTheirGenericIcon) {
  device_.WriteFile("Windows/garbage.png", "not a picture at all");
  device_.WriteFile("Windows/app.exe", "MZ but no icons here");
  device_.WriteFile("Windows/empty.bmp", "");
  SetClassText(u".wav", u"wavfile");  // a class without a DefaultIcon key
  SetClassText(u".mid", u"");         // an extension that names no class
  const struct {
    std::u16string_view extension;
    std::u16string_view location;
    std::u16string_view sameAs;
  } kCases[] = {
      {u"log", u"\\Windows\\missing.png", u"a.txt"},
      {u"ini", u"\\Windows\\garbage.png,1", u"a.txt"},
      {u"exe", u"\\Windows\\app.exe,-123", u"a.exe"},
      {u"zip", u"", u"a.cab"},
      {u"gif", u"\\Windows\\empty.bmp", u"a.png"},
      {u"xyz", u"\\Windows", u"a.unknown"},
      {u"amr", u",5", u"a.mp3"},
  };
  for (const auto& c : kCases) Associate(c.extension, c.location);
  for (const auto& c : kCases) {
    const std::u16string name = u"file." + std::u16string(c.extension);
    EXPECT_EQ(TypeIcon(name), TypeIcon(c.sameAs)) << ToUtf8(name);
  }
  EXPECT_EQ(TypeIcon(u"a.wav"), TypeIcon(u"a.mp3"));
  EXPECT_EQ(TypeIcon(u"a.mid"), TypeIcon(u"a.mp3"));
}

TEST_F(ShellInfoTest, AnswersAreKeptUntilFlushedOrTheDeviceChanges) {
  PutPicture("one.png", 16, 16);
  PutPicture("two.png", 8, 8);
  Associate(u"doc", u"\\one.png");
  const int one = TypeIcon(u"a.doc");
  ASSERT_NE(one, TypeIcon(u"a.unknown"));

  Associate(u"doc", u"\\two.png");
  EXPECT_EQ(TypeIcon(u"a.doc"), one) << "kept by extension";
  FlushFileTypeIcons();
  const int two = TypeIcon(u"a.doc");
  EXPECT_NE(two, one);
  EXPECT_NE(two, TypeIcon(u"a.unknown"));

  // A device without the association shows the generic icon.
  testing_support::TempDevice other;
  EXPECT_EQ(TypeIcon(u"a.doc"), TypeIcon(u"a.unknown"));
}

TEST_F(ShellInfoTest, ThreadsAskingForANewTypeAtOnceGetOnePicture) {
  PutPicture("shared.png", 16, 16);
  Associate(u"shr", u"\\shared.png");
  const int before = SystemSmallIcons()->Count();
  std::vector<int> indices(4, -1);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < indices.size(); ++i)
    threads.emplace_back([&indices, i] {
      FileInfo info;
      if (GetFileInfo(u"x.shr", kAttrNormal, kByType, &info) == kSuccess) indices[i] = info.iconIndex;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(SystemSmallIcons()->Count(), before + 1);
  for (int index : indices) EXPECT_EQ(index, before);
}

}  // namespace
}  // namespace platform
