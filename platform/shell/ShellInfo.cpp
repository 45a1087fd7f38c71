#include "platform/shell/ShellInfo.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "platform/base/CaseFold.h"
#include "platform/base/PlatformLanguage.h"
#include "platform/base/Utf.h"
#include "platform/shell/GenericIcons.h"
#include "platform/storage/Device.h"
#include "platform/storage/FileAttributes.h"

namespace platform {

namespace {

constexpr int kSmallSize = 16;
constexpr int kLargeSize = 32;
// A DefaultIcon picture larger than this is not read: icons are small.
constexpr std::uint64_t kMaxPictureBytes = 4 * 1024 * 1024;

struct ExtensionKind {
  std::u16string_view extension;
  GenericIcon icon;
};

constexpr ExtensionKind kKinds[] = {
    {u"txt", GenericIcon::Text},     {u"log", GenericIcon::Text},    {u"ini", GenericIcon::Text},
    {u"png", GenericIcon::Image},    {u"jpg", GenericIcon::Image},   {u"jpeg", GenericIcon::Image},
    {u"gif", GenericIcon::Image},    {u"bmp", GenericIcon::Image},   {u"mp3", GenericIcon::Audio},
    {u"wav", GenericIcon::Audio},    {u"mid", GenericIcon::Audio},   {u"amr", GenericIcon::Audio},
    {u"zip", GenericIcon::Archive},  {u"cab", GenericIcon::Archive}, {u"exe", GenericIcon::Program},
    {u"lnk", GenericIcon::Shortcut},
};

GenericIcon GenericFor(std::u16string_view foldedExtension) {
  for (const ExtensionKind& kind : kKinds)
    if (kind.extension == foldedExtension) return kind.icon;
  return GenericIcon::File;
}

bool IsRoot(std::u16string_view path) { return path.empty() || path == u"\\"; }

std::u16string_view LastComponent(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// The text after the name's last dot; empty when there is none.
std::u16string_view Extension(std::u16string_view name) {
  const std::size_t dot = name.find_last_of(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view{} : name.substr(dot + 1);
}

// A registry value's text (UTF-16, little-endian, up to its first NUL); empty when the key
// or value is missing or not text.
std::u16string ReadDefaultText(Registry& registry, std::u16string_view keyPath) {
  KeyHandle key = kNoKey;
  if (registry.OpenKey(kClassesRoot, keyPath, &key) != kSuccess) return {};
  std::u16string text;
  ValueType type = ValueType::None;
  std::uint32_t size = 0;
  if (registry.QueryValue(key, u"", &type, nullptr, &size) == kSuccess && type == ValueType::String) {
    std::vector<std::uint8_t> bytes(size);
    if (registry.QueryValue(key, u"", &type, bytes.data(), &size) == kSuccess)
      text = FromUtf16LeBytes(std::span(bytes.data(), size), true);
  }
  // A handle this call opened cannot be unknown to CloseKey; the text is read either way.
  static_cast<void>(registry.CloseKey(key));
  return text;
}

// The file part of an icon location: `"\Path\pic.png",3`, `\Path\pic.png,-101` or a bare
// path.
std::u16string IconFile(std::u16string_view location) {
  while (!location.empty() && location.front() == u' ') location.remove_prefix(1);
  while (!location.empty() && location.back() == u' ') location.remove_suffix(1);
  if (!location.empty() && location.front() == u'"') {
    location.remove_prefix(1);
    return std::u16string(location.substr(0, location.find(u'"')));
  }
  const std::size_t comma = location.find_last_of(u',');
  if (comma != std::u16string_view::npos) {
    std::u16string_view index = location.substr(comma + 1);
    if (!index.empty() && index.front() == u'-') index.remove_prefix(1);
    if (!index.empty() &&
        std::all_of(index.begin(), index.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
      location = location.substr(0, comma);
  }
  return std::u16string(location);
}

std::shared_ptr<Bitmap> LoadDevicePicture(FileSystem& files, std::u16string_view path) {
  FileHandle file;
  if (files.Open(path, Access::Read, Disposition::OpenExisting, 0, &file) != kSuccess) return nullptr;
  std::uint64_t size = 0;
  if (file.Size(&size) != kSuccess || size == 0 || size > kMaxPictureBytes) return nullptr;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    std::uint32_t done = 0;
    if (file.Read(bytes.data() + filled, static_cast<std::uint32_t>(bytes.size() - filled), &done) !=
        kSuccess)
      return nullptr;
    if (done == 0) break;
    filled += done;
  }
  bytes.resize(filled);
  std::string error;
  return Bitmap::Decode(bytes, &error);
}

// `picture` fitted into a `size` x `size` square, centred, keeping its proportions. Each
// target pixel averages the source pixels it covers, weighted by their alpha.
std::shared_ptr<Bitmap> FitInto(const Bitmap& picture, int size) {
  auto out = std::make_shared<Bitmap>(size, size);
  for (std::uint32_t& pixel : out->Pixels()) pixel = 0;
  const int w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0) return out;
  const int longest = std::max(w, h);
  const int fitW = std::max(1, w * size / longest), fitH = std::max(1, h * size / longest);
  const int left = (size - fitW) / 2, top = (size - fitH) / 2;
  for (int y = 0; y < fitH; ++y) {
    const int sy0 = y * h / fitH, sy1 = std::max(sy0 + 1, (y + 1) * h / fitH);
    for (int x = 0; x < fitW; ++x) {
      const int sx0 = x * w / fitW, sx1 = std::max(sx0 + 1, (x + 1) * w / fitW);
      std::uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          const std::uint32_t p = picture.Pixel(sx, sy);
          const std::uint32_t alpha = p >> 24;
          a += alpha;
          r += ((p >> 16) & 0xFF) * alpha;
          g += ((p >> 8) & 0xFF) * alpha;
          b += (p & 0xFF) * alpha;
          ++n;
        }
      }
      std::uint32_t argb = 0;
      if (a > 0) {
        argb = static_cast<std::uint32_t>(a / n) << 24 | static_cast<std::uint32_t>(r / a) << 16 |
               static_cast<std::uint32_t>(g / a) << 8 | static_cast<std::uint32_t>(b / a);
      }
      out->SetPixel(left + x, top + y, argb);
    }
  }
  return out;
}

// The two system lists and what is known about file types, behind one lock.
class SystemIcons {
 public:
  SystemIcons()
      : small_(std::make_shared<ImageList>(kSmallSize, kSmallSize)),
        large_(std::make_shared<ImageList>(kLargeSize, kLargeSize)) {
    for (int i = 0; i < kGenericIconCount; ++i) {
      const auto icon = static_cast<GenericIcon>(i);
      generic_[static_cast<std::size_t>(i)] =
          Add(DrawGenericIcon(icon, kSmallSize), DrawGenericIcon(icon, kLargeSize));
    }
    const int arrow = Generic(GenericIcon::ShortcutArrow);
    small_->SetOverlayImage(arrow, kShortcutOverlay);
    large_->SetOverlayImage(arrow, kShortcutOverlay);
  }

  std::shared_ptr<const ImageList> Small() const { return small_; }
  std::shared_ptr<const ImageList> Large() const { return large_; }
  int Generic(GenericIcon icon) const { return generic_[static_cast<std::size_t>(icon)]; }

  int ForExtension(std::u16string_view extension) {
    std::lock_guard lock(mutex_);
    Device* device = Device::Current();
    if (device != device_ || (device && device->Dir() != deviceDir_)) {
      Forget();
      device_ = device;
      deviceDir_ = device ? device->Dir() : std::filesystem::path();
    }
    const std::u16string folded = FoldCase(extension);
    if (const auto it = byExtension_.find(folded); it != byExtension_.end()) return it->second;
    int index = device ? FromRegistry(*device, folded) : -1;
    if (index < 0) index = Generic(GenericFor(folded));
    byExtension_.emplace(folded, index);
    return index;
  }

  void Flush() {
    std::lock_guard lock(mutex_);
    Forget();
  }

 private:
  int Add(std::shared_ptr<const Bitmap> small, std::shared_ptr<const Bitmap> large) {
    const int index = small_->Add(std::move(small));
    large_->Add(std::move(large));
    return index;
  }

  void Forget() {
    byExtension_.clear();
    byPicture_.clear();
  }

  // The index of the class's own picture, -1 when it has none the platform can show.
  int FromRegistry(Device& device, const std::u16string& extension) {
    if (extension.empty()) return -1;
    const std::u16string className = ReadDefaultText(device.Registry(), u"." + extension);
    if (className.empty()) return -1;
    const std::u16string file = IconFile(ReadDefaultText(device.Registry(), className + u"\\DefaultIcon"));
    if (file.empty()) return -1;
    const std::u16string key = FoldCase(file);
    if (const auto it = byPicture_.find(key); it != byPicture_.end()) return it->second;
    int index = -1;
    if (auto picture = LoadDevicePicture(device.Files(), file))
      index = Add(FitInto(*picture, kSmallSize), FitInto(*picture, kLargeSize));
    byPicture_.emplace(key, index);
    return index;
  }

  const std::shared_ptr<ImageList> small_;
  const std::shared_ptr<ImageList> large_;
  std::array<int, kGenericIconCount> generic_{};

  std::mutex mutex_;
  // The device the caches describe, by object and folder: a test's next device may
  // reuse the address.
  const Device* device_ = nullptr;
  std::filesystem::path deviceDir_;
  std::map<std::u16string, int> byExtension_;  // folded extension -> index
  std::map<std::u16string, int> byPicture_;    // folded device path -> index, -1 unusable
};

SystemIcons& Icons() {
  static SystemIcons icons;
  return icons;
}

}  // namespace

std::shared_ptr<const ImageList> SystemSmallIcons() { return Icons().Small(); }
std::shared_ptr<const ImageList> SystemLargeIcons() { return Icons().Large(); }

void FlushFileTypeIcons() { Icons().Flush(); }

ErrorCode GetFileInfo(std::u16string_view path, std::uint32_t attributes, std::uint32_t flags,
                      FileInfo* info) {
  std::u16string name;
  if (IsRoot(path)) {
    attributes = kAttrDirectory;
    name = PlatformString(PlatformText::DeviceRoot);
  } else if (flags & SHGFI_USEFILEATTRIBUTES) {
    name = LastComponent(path);
  } else {
    Device* device = Device::Current();
    if (!device) return kErrorPathNotFound;
    FindData entry;
    if (ErrorCode error = device->Files().Stat(path, &entry); error != kSuccess) return error;
    attributes = entry.attributes;
    name = std::move(entry.name);
  }

  FileInfo result;
  result.attributes = attributes;
  if (flags & SHGFI_SYSICONINDEX) {
    if (attributes & kAttrDirectory) {
      result.iconIndex =
          Icons().Generic((flags & SHGFI_OPENICON) ? GenericIcon::OpenFolder : GenericIcon::Folder);
    } else {
      result.iconIndex = Icons().ForExtension(Extension(name));
    }
  }
  if (flags & SHGFI_DISPLAYNAME) result.displayName = std::move(name);
  *info = std::move(result);
  return kSuccess;
}

}  // namespace platform
