#include "platform/storage/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/base/CaseFold.h"
#include "platform/base/Utf.h"
#include "platform/base/Wildcard.h"
#include "platform/storage/DirectoryReader.h"
#include "platform/storage/HostAttributes.h"

namespace platform {

namespace {

// Owns a host file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600;  // from 1601-01-01 to 1970-01-01

// The ROM bits say where a file lives; a copy never lives there.
constexpr std::uint32_t kRomBits = kAttrInRom | kAttrRomModule | kAttrRomStaticRef;

constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;

FileTime ToFileTime(std::int64_t seconds, std::int64_t nanoseconds) {
  return (seconds + kUnixEpochSeconds) * kTicksPerSecond + nanoseconds / 100;
}

FileTime ToFileTime(const statx_timestamp& t) { return ToFileTime(t.tv_sec, t.tv_nsec); }

timespec ToTimespec(FileTime time) {
  const std::int64_t ticks = time - kUnixEpochSeconds * kTicksPerSecond;
  std::int64_t seconds = ticks / kTicksPerSecond;
  std::int64_t rest = ticks % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>(rest * 100);
  return ts;
}

ErrorCode FromErrno(int error) {
  switch (error) {
    case 0: return kSuccess;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP: return kErrorAccessDenied;
    case EEXIST: return kErrorAlreadyExists;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case ENAMETOOLONG: return kErrorNameTooLong;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EXDEV: return kErrorNotSameDevice;
    case EBADF: return kErrorInvalidHandle;
    case ENOTSUP: return kErrorNotSupported;
    case EBUSY:
    case ETXTBSY: return kErrorSharingViolation;
    case EINVAL: return kErrorInvalidParameter;
    default: return kErrorGenFailure;
  }
}

// An errno of a lookup whose folder was there: a missing entry is a missing file.
ErrorCode FromLookupErrno(int error) {
  return error == ENOENT || error == ENOTDIR || error == ELOOP ? kErrorPathNotFound : FromErrno(error);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool IsReservedCharacter(char16_t c) {
  return c < 0x20 || c == u'/' || c == u'\\' || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|';
}

// Splits a device path into its components, refusing anything that could step outside
// the folder it starts from or that no phone name can hold. Only the last component may
// carry wildcards, and only when `wildcardLast`.
ErrorCode ParsePath(std::u16string_view path, bool wildcardLast, std::vector<std::u16string_view>* parts) {
  parts->clear();
  if (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
  if (path.empty()) return kSuccess;
  // A folder may be named with a trailing separator; "\\" however names nothing.
  if (path.back() == u'\\') {
    path.remove_suffix(1);
    if (path.empty()) return kErrorBadPathName;
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find(u'\\', start);
    const bool last = end == std::u16string_view::npos;
    if (last) end = path.size();
    const std::u16string_view part = path.substr(start, end - start);
    if (part.empty() || part == u"." || part == u"..") return kErrorBadPathName;
    for (std::size_t i = 0; i < part.size(); ++i) {
      const char16_t c = part[i];
      if (IsReservedCharacter(c)) return kErrorInvalidName;
      if ((c == u'*' || c == u'?') && !(wildcardLast && last)) return kErrorInvalidName;
      if (IsHighSurrogate(c)) {
        if (i + 1 >= part.size() || !IsLowSurrogate(part[i + 1])) return kErrorInvalidName;
        ++i;
      } else if (IsLowSurrogate(c)) {
        return kErrorInvalidName;
      }
    }
    // Each UTF-16 unit is at most three UTF-8 bytes; only long names need measuring.
    if (part.size() * 3 > NAME_MAX && ToUtf8(part).size() > NAME_MAX) return kErrorNameTooLong;
    parts->push_back(part);
    if (last) return kSuccess;
    start = end + 1;
  }
}

// Whether a host name can be named by a device path at all; others are not listed, so
// that every listed entry can be opened.
bool IsAddressable(std::string_view host, std::u16string_view name) {
  bool ascii = true;
  for (const char ch : host) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      ascii = false;
    } else if (IsReservedCharacter(c) || c == '*' || c == '?') {
      return false;
    }
  }
  // Invalid UTF-8 does not survive the trip to the phone's text and back.
  return ascii || ToUtf8(name) == host;
}

// Of two names that differ only in case, whether `name` is the one the phone sees: the
// smallest host name, as a lookup ignoring case finds it.
bool IsShownTwinOf(std::u16string_view name, std::u16string_view other) {
  return ToUtf8(name) < ToUtf8(other);
}

std::uint32_t ComposeAttributes(mode_t mode, std::uint32_t stored) {
  if (S_ISDIR(mode)) return kAttrDirectory | (stored & (kAttrStoredBits | kAttrReadOnly));
  std::uint32_t attributes = stored & kAttrStoredBits;
  if (!(mode & S_IWUSR)) attributes |= kAttrReadOnly;
  // The phone reports "normal" only for a file with no other bit.
  return attributes != 0 ? attributes : kAttrNormal;
}

void FillTimes(const struct statx& sx, const StoredAttributes& stored, FindData* data) {
  data->lastAccessTime = ToFileTime(sx.stx_atime);
  data->lastWriteTime = ToFileTime(sx.stx_mtime);
  if (stored.hasCreationTime) {
    data->creationTime = stored.creationTime;
  } else {
    data->creationTime = ToFileTime((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
  }
}

bool IsInside(std::u16string_view child, std::u16string_view folder) {
  return child.size() > folder.size() && child.compare(0, folder.size(), folder) == 0 &&
         child[folder.size()] == u'\\';
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  return name.empty() ? dir : dir + "/" + name;
}

}  // namespace

// A device path resolved to its host entry: the folder holding it, opened without
// following links, and the entry's host name in that folder.
struct FileSystem::Resolved {
  Fd parent;                // O_PATH folder; for a volume's top folder, that folder itself
  std::string name;         // host name in `parent` (found case-insensitively); empty for a top
  std::string givenName;    // the last component as asked, for creating it
  std::string parentHost;   // host path of `parent`
  std::u16string volume;    // folded card name; empty for the device root
  std::u16string cardName;  // the card's own name when this is a card's top folder
  std::u16string below;     // folded components below the volume, "\" separated
  bool volumeTop = false;   // "\" or "\Card"
  bool exists = false;
  struct stat st {};

  std::string HostPath() const { return JoinHost(parentHost, name); }
};

FileSystem::FileSystem(std::filesystem::path hostRoot) : hostRoot_(std::move(hostRoot)) {}

std::map<std::u16string, FileSystem::Card> FileSystem::Cards() const {
  std::lock_guard lock(mutex_);
  return cards_;
}

ErrorCode FileSystem::AskFault(FaultPoint point, std::u16string_view path, std::uint64_t offset) const {
  FaultInjector injector;
  {
    std::lock_guard lock(mutex_);
    if (!injector_) return kSuccess;
    injector = injector_;
  }
  return injector(point, path, offset);
}

void FileSystem::SetFaultInjector(FaultInjector injector) {
  std::lock_guard lock(mutex_);
  injector_ = std::move(injector);
}

ErrorCode FileSystem::Resolve(std::u16string_view path, Resolved* out) const {
  std::vector<std::u16string_view> parts;
  if (ErrorCode error = ParsePath(path, false, &parts); error != kSuccess) return error;

  std::string host = hostRoot_.string();
  std::size_t first = 0;
  if (!parts.empty()) {
    const std::u16string key = FoldCase(parts[0]);
    std::lock_guard lock(mutex_);
    const auto card = cards_.find(key);
    if (card != cards_.end()) {
      host = card->second.host.string();
      out->volume = key;
      out->cardName = card->second.name;
      first = 1;
    }
  }
  Fd dir(open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) return FromLookupErrno(errno);
  if (first == parts.size()) {
    if (fstat(dir.Get(), &out->st) != 0) return FromErrno(errno);
    out->volumeTop = true;
    out->exists = true;
    out->parent = std::move(dir);
    out->parentHost = std::move(host);
    return kSuccess;
  }

  // Folder by folder, never through a symbolic link: O_NOFOLLOW makes a link a
  // non-folder, so nothing below can resolve outside the volume's host folder.
  constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  for (std::size_t i = first; i + 1 < parts.size(); ++i) {
    std::string name = ToUtf8(parts[i]);
    int fd = openat(dir.Get(), name.c_str(), kFolderFlags);
    if (fd < 0 && errno == ENOENT && names_.Find(dir.Get(), parts[i], &name))
      fd = openat(dir.Get(), name.c_str(), kFolderFlags);
    if (fd < 0) return FromLookupErrno(errno);
    dir = Fd(fd);
    host += '/';
    host += name;
    if (!out->below.empty()) out->below += u'\\';
    out->below += FoldCase(FromUtf8(name));
  }

  out->givenName = ToUtf8(parts.back());
  if (ErrorCode error = LookUp(dir.Get(), parts.back(), &out->name, &out->st, &out->exists);
      error != kSuccess)
    return error;
  if (!out->exists) out->name = out->givenName;
  if (!out->below.empty()) out->below += u'\\';
  out->below += FoldCase(FromUtf8(out->name));
  out->parent = std::move(dir);
  out->parentHost = std::move(host);
  return kSuccess;
}

ErrorCode FileSystem::LookUp(int dir, std::u16string_view name, std::string* host, struct stat* st,
                             bool* exists) const {
  *exists = false;
  *host = ToUtf8(name);
  if (fstatat(dir, host->c_str(), st, AT_SYMLINK_NOFOLLOW) == 0) {
    *exists = true;
    return kSuccess;
  }
  if (errno != ENOENT) return FromErrno(errno);
  std::string actual;
  if (names_.Find(dir, name, &actual) && fstatat(dir, actual.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0) {
    *host = std::move(actual);
    *exists = true;
  }
  return kSuccess;
}

namespace {

// The entry's attributes as the phone sees them. `stored` receives what the extended
// attribute holds; `supported` whether the host file system can hold one at all.
ErrorCode ReadAttributes(int parent, const std::string& name, const std::string& parentHost,
                         const struct stat& st, std::uint32_t* attributes, StoredAttributes* stored = nullptr,
                         bool* supported = nullptr) {
  StoredAttributes record;
  const int error = HostAttributes::Read(parent, name.c_str(), parentHost, &record);
  if (error != 0 && error != ENOTSUP) return FromErrno(error);
  if (supported) *supported = error == 0;
  if (stored) *stored = record;
  *attributes = ComposeAttributes(st.st_mode, record.bits);
  return kSuccess;
}

bool IsProtectedFile(std::uint32_t attributes) { return (attributes & (kAttrReadOnly | kAttrInRom)) != 0; }

// Whether the existing entry `name` of the folder `dir` (status `target`) may be replaced
// by the file whose status is `source`: a plain file that is not the source itself and
// neither read-only nor in ROM.
ErrorCode CheckReplaceable(int dir, const std::string& name, const std::string& dirHost,
                           const struct stat& target, const struct stat& source) {
  if (!S_ISREG(target.st_mode)) return kErrorAccessDenied;
  if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) return kErrorSharingViolation;
  std::uint32_t attributes;
  if (ErrorCode error = ReadAttributes(dir, name, dirHost, target, &attributes); error != kSuccess)
    return error;
  return IsProtectedFile(attributes) ? kErrorAccessDenied : kSuccess;
}

}  // namespace

ErrorCode FileSystem::Describe(const Resolved& entry, FindData* data) const {
  if (!entry.exists) return kErrorFileNotFound;
  *data = FindData{};
  struct statx sx {};
  if (entry.volumeTop) {
    if (statx(entry.parent.Get(), "", AT_EMPTY_PATH, kStatxMask, &sx) != 0) return FromErrno(errno);
    data->name = entry.cardName;
    data->attributes = kAttrDirectory | (entry.volume.empty() ? 0 : kAttrTemporary);
    FillTimes(sx, StoredAttributes{}, data);
    return kSuccess;
  }
  if (statx(entry.parent.Get(), entry.name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) !=
      0)
    return FromErrno(errno);
  // Links and special files are not part of the device.
  if (!S_ISREG(sx.stx_mode) && !S_ISDIR(sx.stx_mode)) return kErrorFileNotFound;
  StoredAttributes stored;
  const int error = HostAttributes::Read(entry.parent.Get(), entry.name.c_str(), entry.parentHost, &stored);
  if (error != 0 && error != ENOTSUP) return FromErrno(error);
  data->name = FromUtf8(entry.name);
  data->attributes = ComposeAttributes(sx.stx_mode, stored.bits);
  data->size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
  FillTimes(sx, stored, data);
  return kSuccess;
}

ErrorCode FileSystem::Stat(std::u16string_view path, FindData* entry) const {
  if (ErrorCode error = AskFault(FaultPoint::List, path, 0); error != kSuccess) return error;
  Resolved resolved;
  if (ErrorCode error = Resolve(path, &resolved); error != kSuccess) return error;
  return Describe(resolved, entry);
}

ErrorCode FileSystem::IsWithin(std::u16string_view inner, std::u16string_view folder, bool* within) const {
  *within = false;
  if (ErrorCode error = AskFault(FaultPoint::List, inner, 0); error != kSuccess) return error;
  Resolved outer;
  if (ErrorCode error = Resolve(folder, &outer); error != kSuccess) return error;
  if (!outer.exists) return kErrorFileNotFound;
  std::vector<std::u16string_view> parts;
  if (ErrorCode error = ParsePath(inner, false, &parts); error != kSuccess) return error;
  // Up the device path rather than the host's, so a card's content lies below the root.
  for (std::size_t depth = parts.size() + 1; depth-- > 0;) {
    std::u16string at;
    for (std::size_t i = 0; i < depth; ++i) (at += u'\\') += parts[i];
    Resolved resolved;
    if (ErrorCode error = Resolve(at, &resolved); error != kSuccess) return error;
    if (!resolved.exists) return kErrorFileNotFound;
    if (resolved.st.st_dev == outer.st.st_dev && resolved.st.st_ino == outer.st.st_ino) {
      *within = true;
      return kSuccess;
    }
  }
  return kSuccess;
}

ErrorCode FileSystem::Find(std::u16string_view pattern, std::vector<FindData>* entries,
                           const FindOptions& options) const {
  entries->clear();
  std::vector<FindData> found;
  const ErrorCode error = FindEach(pattern, options, [&](FindData&& entry) {
    found.push_back(std::move(entry));
    return true;
  });
  if (error != kSuccess) return error;

  std::vector<std::u16string> keys;
  keys.reserve(found.size());
  for (const FindData& entry : found) keys.push_back(FoldCase(entry.name));
  // Of names that differ only in case the phone can address one, the one a lookup
  // ignoring case finds; the others are not listed, so no operation reaches them.
  if (options.sizesOnly) {
    std::unordered_map<std::u16string_view, std::uint32_t> shown;
    shown.reserve(found.size());
    bool twins = false;
    for (std::uint32_t i = 0; i < found.size(); ++i) {
      const auto [it, first] = shown.try_emplace(keys[i], i);
      if (first) continue;
      twins = true;
      std::uint32_t hidden = i;
      if (IsShownTwinOf(found[i].name, found[it->second].name)) std::swap(hidden, it->second);
      found[hidden].name.clear();  // no listed name is empty
    }
    if (twins) std::erase_if(found, [](const FindData& entry) { return entry.name.empty(); });
    *entries = std::move(found);
    return kSuccess;
  }

  std::vector<std::uint32_t> order(found.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int byKey = keys[a].compare(keys[b]);
    return byKey != 0 ? byKey < 0 : IsShownTwinOf(found[a].name, found[b].name);
  });
  entries->reserve(found.size());
  for (std::size_t at = 0; at < order.size(); ++at) {
    if (at > 0 && keys[order[at]] == keys[order[at - 1]]) continue;
    entries->push_back(std::move(found[order[at]]));
  }
  return kSuccess;
}

ErrorCode FileSystem::FindEach(std::u16string_view pattern, const FindOptions& options,
                               const FindVisitor& visit) const {
  if (ErrorCode error = AskFault(FaultPoint::List, pattern, 0); error != kSuccess) return error;
  std::vector<std::u16string_view> parts;
  if (ErrorCode error = ParsePath(pattern, true, &parts); error != kSuccess) return error;
  if (parts.empty()) return kErrorFileNotFound;
  const std::u16string_view leaf = parts.back();
  if (!Wildcard::HasWildcards(leaf)) {
    Resolved resolved;
    if (ErrorCode error = Resolve(pattern, &resolved); error != kSuccess) return error;
    FindData data;
    if (ErrorCode error = Describe(resolved, &data); error != kSuccess) return error;
    if (ErrorCode error = AskFault(FaultPoint::ListEntry, pattern, 0); error != kSuccess) return error;
    visit(std::move(data));
    return kSuccess;
  }
  const std::u16string_view folder =
      pattern.substr(0, static_cast<std::size_t>(leaf.data() - pattern.data()));
  return List(folder, leaf, options, visit);
}

ErrorCode FileSystem::List(std::u16string_view folder, std::u16string_view pattern,
                           const FindOptions& options, const FindVisitor& visit) const {
  Resolved dir;
  if (ErrorCode error = Resolve(folder, &dir); error != kSuccess) return error;
  if (!dir.exists || !S_ISDIR(dir.st.st_mode)) return kErrorPathNotFound;
  Fd fd(dir.volumeTop
            ? openat(dir.parent.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : openat(dir.parent.Get(), dir.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) return FromLookupErrno(errno);
  const std::string hostDir = dir.HostPath();
  const bool deviceRoot = dir.volumeTop && dir.volume.empty();
  std::map<std::u16string, Card> cards;
  if (deviceRoot) cards = Cards();

  const Wildcard wildcard(pattern);
  std::size_t count = 0;
  bool stopped = false;
  // The test seam is looked up once: without one, an entry costs no lock and no path.
  FaultInjector injector;
  {
    std::lock_guard lock(mutex_);
    injector = injector_;
  }
  // Asks the test seam about the entry, then hands it over; false ends the listing.
  ErrorCode fault = kSuccess;
  const auto yield = [&](FindData&& data) {
    if (injector) fault = injector(FaultPoint::ListEntry, std::u16string(folder) + data.name, count);
    if (fault != kSuccess) return false;
    ++count;
    stopped = !visit(std::move(data)) || (options.limit != 0 && count >= options.limit);
    return !stopped;
  };
  bool hostHasAttributes = true;
  DirectoryReader reader(fd.Get());
  const char* name;
  unsigned char type;
  while (!stopped && reader.Next(&name, &type)) {
    if (DirectoryReader::IsDotName(name)) continue;
    if (type != DT_REG && type != DT_DIR && type != DT_UNKNOWN) continue;
    std::u16string wide = FromUtf8(name);
    if (!IsAddressable(name, wide) || !wildcard.Matches(wide)) continue;
    // A mounted card hides a root folder of its name.
    if (deviceRoot && cards.count(FoldCase(wide))) continue;
    struct statx sx;
    // An entry removed since the folder was read is simply not listed; one that cannot be
    // looked at fails the listing, so that no caller takes the folder for complete.
    if (statx(fd.Get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0) {
      if (errno == ENOENT) continue;
      return FromErrno(errno);
    }
    if (!S_ISREG(sx.stx_mode) && !S_ISDIR(sx.stx_mode)) continue;
    FindData data;
    data.name = std::move(wide);
    data.size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
    if (options.sizesOnly) {
      data.attributes = S_ISDIR(sx.stx_mode) ? kAttrDirectory : kAttrNormal;
    } else {
      StoredAttributes stored;
      if (hostHasAttributes && HostAttributes::Read(fd.Get(), name, hostDir, &stored) == ENOTSUP) {
        hostHasAttributes = false;  // the same for every entry of this folder
      }
      data.attributes = ComposeAttributes(sx.stx_mode, stored.bits);
      FillTimes(sx, stored, &data);
    }
    if (!yield(std::move(data))) break;
  }
  if (fault != kSuccess) return fault;
  if (!stopped && reader.Error() != 0) return FromErrno(reader.Error());

  for (const auto& [key, card] : cards) {
    if (stopped) break;
    if (!wildcard.Matches(card.name)) continue;
    struct statx sx;
    if (statx(AT_FDCWD, card.host.c_str(), 0, kStatxMask, &sx) != 0) continue;
    FindData data;
    data.name = card.name;
    data.attributes = kAttrDirectory | kAttrTemporary;
    FillTimes(sx, StoredAttributes{}, &data);
    if (!yield(std::move(data))) break;
  }
  if (fault != kSuccess) return fault;
  return count == 0 ? kErrorFileNotFound : kSuccess;
}

ErrorCode FileSystem::ToHostPath(std::u16string_view path, std::filesystem::path* host) const {
  Resolved resolved;
  if (ErrorCode error = Resolve(path, &resolved); error != kSuccess) return error;
  *host = resolved.volumeTop
              ? resolved.parentHost
              : JoinHost(resolved.parentHost, resolved.exists ? resolved.name : resolved.givenName);
  return kSuccess;
}

ErrorCode FileSystem::Open(std::u16string_view path, Access access, Disposition disposition,
                           std::uint32_t attributes, FileHandle* file) {
  int accessFlags;
  switch (access) {
    case Access::Read: accessFlags = O_RDONLY; break;
    case Access::Write: accessFlags = O_WRONLY; break;
    case Access::ReadWrite: accessFlags = O_RDWR; break;
    default: return kErrorInvalidParameter;
  }
  const bool writes = access != Access::Read;
  const bool truncates =
      disposition == Disposition::CreateAlways || disposition == Disposition::TruncateExisting;
  if (disposition == Disposition::TruncateExisting && !writes) return kErrorInvalidParameter;
  if (disposition != Disposition::OpenExisting) {
    if (ErrorCode error = AskFault(FaultPoint::Create, path, 0); error != kSuccess) return error;
  }

  // A file created or removed by someone else between the look and the open: look again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Resolved entry;
    if (ErrorCode error = Resolve(path, &entry); error != kSuccess) return error;
    if (entry.volumeTop) return kErrorAccessDenied;
    if (entry.exists) {
      if (disposition == Disposition::CreateNew) return kErrorFileExists;
      if (!S_ISREG(entry.st.st_mode)) return kErrorAccessDenied;
      // Opened without truncating, so that the protection is checked on the very file
      // that is then truncated.
      Fd fd(
          openat(entry.parent.Get(), entry.name.c_str(), accessFlags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      if (!fd.Valid()) {
        if (errno == ENOENT && attempt == 0) continue;
        return FromErrno(errno);
      }
      struct stat st;
      if (fstat(fd.Get(), &st) != 0) return FromErrno(errno);
      if (!S_ISREG(st.st_mode)) return kErrorAccessDenied;
      if (writes || truncates) {
        StoredAttributes stored;
        const int error = HostAttributes::Read(fd.Get(), &stored);
        if (error != 0 && error != ENOTSUP) return FromErrno(error);
        if (IsProtectedFile(ComposeAttributes(st.st_mode, stored.bits))) return kErrorAccessDenied;
      }
      if (truncates) {
        Fd writer;
        if (!writes) {
          writer = Fd(
              openat(entry.parent.Get(), entry.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
          if (!writer.Valid()) return FromErrno(errno);
        }
        if (ftruncate(writes ? fd.Get() : writer.Get(), 0) != 0) return FromErrno(errno);
      }
      fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
      *file = FileHandle(this, fd.Release(), std::u16string(path));
      return kSuccess;
    }
    if (disposition == Disposition::OpenExisting || disposition == Disposition::TruncateExisting)
      return kErrorFileNotFound;
    const mode_t mode = (attributes & kAttrReadOnly) ? 0444 : 0666;
    Fd fd(openat(entry.parent.Get(), entry.givenName.c_str(),
                 accessFlags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.Valid()) {
      if (errno == EEXIST && attempt == 0) continue;
      return errno == EEXIST ? kErrorFileExists : FromErrno(errno);
    }
    names_.Added(entry.parent.Get(), entry.givenName);
    StoredAttributes stored;
    stored.bits = attributes & kAttrStoredBits;
    // A host that cannot keep the extra bits still gets the file.
    if (stored.bits != 0) HostAttributes::Write(fd.Get(), stored);
    *file = FileHandle(this, fd.Release(), std::u16string(path));
    return kSuccess;
  }
  return kErrorSharingViolation;
}

ErrorCode FileSystem::CopyContents(int from, int to, std::u16string_view toPath, std::uint64_t size) const {
  // Chunks bound how far a copy runs past a fault that a test injects at an offset.
  constexpr std::size_t kChunk = 1 << 20;
  enum class Method { Range, SendFile, ReadWrite } method = Method::Range;
  std::unique_ptr<char[]> buffer;
  std::uint64_t offset = 0;
  // The size the source had when opened ends the copy without one more call to find the
  // end; a source that shrank meanwhile ends it earlier.
  while (offset < size) {
    if (ErrorCode error = AskFault(FaultPoint::Write, toPath, offset); error != kSuccess) return error;
    ssize_t n;
    if (method == Method::Range) {
      n = copy_file_range(from, nullptr, to, nullptr, kChunk, 0);
      // Older kernels and different file systems: use the next best way.
      if (n < 0 &&
          (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
        method = Method::SendFile;
        continue;
      }
    } else if (method == Method::SendFile) {
      n = sendfile(to, from, nullptr, kChunk);
      if (n < 0 && (errno == EINVAL || errno == ENOSYS)) {
        method = Method::ReadWrite;
        continue;
      }
    } else {
      if (!buffer) buffer.reset(new char[kChunk]);
      n = read(from, buffer.get(), kChunk);
      for (ssize_t written = 0; n > 0 && written < n;) {
        const ssize_t w = write(to, buffer.get() + written, static_cast<std::size_t>(n - written));
        if (w < 0) {
          if (errno == EINTR) continue;
          n = -1;
          break;
        }
        written += w;
      }
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    if (n == 0) return kSuccess;
    offset += static_cast<std::uint64_t>(n);
  }
  return kSuccess;
}

ErrorCode FileSystem::CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists) {
  if (ErrorCode error = AskFault(FaultPoint::Copy, from, 0); error != kSuccess) return error;
  Resolved source;
  if (ErrorCode error = Resolve(from, &source); error != kSuccess) return error;
  if (source.volumeTop) return kErrorAccessDenied;
  if (!source.exists) return kErrorFileNotFound;
  if (!S_ISREG(source.st.st_mode)) return kErrorAccessDenied;
  Resolved target;
  if (ErrorCode error = Resolve(to, &target); error != kSuccess) return error;
  if (target.exists) {
    if (failIfExists) return kErrorFileExists;
    if (target.volumeTop || !S_ISREG(target.st.st_mode)) return kErrorAccessDenied;
    // Truncating the target would destroy the source.
    if (target.st.st_dev == source.st.st_dev && target.st.st_ino == source.st.st_ino)
      return kErrorSharingViolation;
  }

  Fd in(openat(source.parent.Get(), source.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!in.Valid()) return FromErrno(errno);
  struct stat inStat;
  if (fstat(in.Get(), &inStat) != 0) return FromErrno(errno);
  if (!S_ISREG(inStat.st_mode)) return kErrorAccessDenied;
  StoredAttributes stored;
  if (int error = HostAttributes::Read(in.Get(), &stored); error != 0 && error != ENOTSUP)
    return FromErrno(error);

  Fd out;
  const std::string& outName = target.exists ? target.name : target.givenName;
  if (target.exists) {
    out = Fd(openat(target.parent.Get(), outName.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!out.Valid()) return FromErrno(errno);
    struct stat outStat;
    if (fstat(out.Get(), &outStat) != 0) return FromErrno(errno);
    if (!S_ISREG(outStat.st_mode)) return kErrorAccessDenied;
    if (outStat.st_dev == inStat.st_dev && outStat.st_ino == inStat.st_ino) return kErrorSharingViolation;
    StoredAttributes outStored;
    if (int error = HostAttributes::Read(out.Get(), &outStored); error != 0 && error != ENOTSUP)
      return FromErrno(error);
    if (IsProtectedFile(ComposeAttributes(outStat.st_mode, outStored.bits))) return kErrorAccessDenied;
    if (ftruncate(out.Get(), 0) != 0) return FromErrno(errno);
  } else {
    out = Fd(openat(target.parent.Get(), outName.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.Valid()) return errno == EEXIST ? kErrorFileExists : FromErrno(errno);
    names_.Added(target.parent.Get(), outName);
  }

  ErrorCode result = CopyContents(in.Get(), out.Get(), to, static_cast<std::uint64_t>(inStat.st_size));
  if (result == kSuccess) {
    StoredAttributes copied;
    copied.bits = stored.bits & ~kRomBits;
    if (int error = HostAttributes::Write(out.Get(), copied); error != 0 && error != ENOTSUP)
      result = FromErrno(error);
  }
  if (result == kSuccess) {
    struct stat outStat;
    if (fstat(out.Get(), &outStat) == 0) {
      const mode_t mode = outStat.st_mode & 07777;
      const mode_t wanted = (inStat.st_mode & S_IWUSR) ? (mode | S_IWUSR) : (mode & ~0222);
      if (wanted != mode && fchmod(out.Get(), wanted) != 0) result = FromErrno(errno);
    }
    const timespec times[2] = {{0, UTIME_NOW}, inStat.st_mtim};
    if (result == kSuccess && futimens(out.Get(), times) != 0) result = FromErrno(errno);
  }
  // Delayed allocation can report a full disk only now.
  if (close(out.Release()) != 0 && result == kSuccess) result = FromErrno(errno);
  if (result != kSuccess) unlinkat(target.parent.Get(), outName.c_str(), 0);
  return result;
}

ErrorCode FileSystem::OpenFolder(std::u16string_view path, FolderHandle* folder) const {
  if (ErrorCode error = AskFault(FaultPoint::List, path, 0); error != kSuccess) return error;
  Resolved entry;
  if (ErrorCode error = Resolve(path, &entry); error != kSuccess) return error;
  if (!entry.exists || !S_ISDIR(entry.st.st_mode)) return kErrorPathNotFound;
  Fd fd =
      entry.volumeTop
          ? std::move(entry.parent)
          : Fd(openat(entry.parent.Get(), entry.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) return FromLookupErrno(errno);
  *folder = FolderHandle(fd.Release(), std::u16string(path), entry.HostPath());
  return kSuccess;
}

namespace {

// One name in a folder: no separator, nothing the device could not name.
bool IsOneName(std::u16string_view name) {
  std::vector<std::u16string_view> parts;
  return name.find(u'\\') == std::u16string_view::npos && ParsePath(name, false, &parts) == kSuccess &&
         parts.size() == 1;
}

// Numbers only grow, so two temporary names of one process never meet.
std::atomic<std::uint32_t> nextTemporary{1};

}  // namespace

ErrorCode FileSystem::ReadNames(FolderHandle& folder) const {
  Fd dir(openat(folder.fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) return FromLookupErrno(errno);
  DirectoryReader reader(dir.Get());
  const char* entry;
  unsigned char type;
  std::vector<std::u16string> twins;
  while (reader.Next(&entry, &type)) {
    if (DirectoryReader::IsDotName(entry)) continue;
    const auto [it, first] = folder.names_.insert(FoldCase(FromUtf8(entry)));
    if (!first) twins.push_back(*it);
  }
  if (reader.Error() != 0) return FromErrno(reader.Error());
  // Of case twins only the one a lookup ignoring case finds may be written over.
  for (std::u16string& key : twins) {
    std::string shown;
    if (names_.Find(folder.fd_, key, &shown)) folder.twins_[std::move(key)] = std::move(shown);
  }
  folder.listed_ = true;
  return kSuccess;
}

ErrorCode FileSystem::CopyFileReplacing(const FolderHandle& from, std::u16string_view name, FolderHandle& to,
                                        std::u16string_view newName) {
  if (!from.IsOpen() || !to.IsOpen()) return kErrorInvalidHandle;
  if (!IsOneName(name) || !IsOneName(newName)) return kErrorInvalidName;
  const std::u16string targetPath = to.PathOf(newName);
  if (ErrorCode error = AskFault(FaultPoint::Copy, from.PathOf(name), 0); error != kSuccess) return error;

  // Opened as written first; only a name not found so is looked up ignoring case.
  constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  Fd in(openat(from.fd_, ToUtf8(name).c_str(), kReadFlags));
  if (!in.Valid() && errno == ENOENT) {
    std::string sourceName;
    struct stat st;
    bool exists;
    if (ErrorCode error = LookUp(from.fd_, name, &sourceName, &st, &exists); error != kSuccess) return error;
    if (!exists) return kErrorFileNotFound;
    in = Fd(openat(from.fd_, sourceName.c_str(), kReadFlags));
  }
  if (!in.Valid()) return errno == ELOOP ? kErrorAccessDenied : FromErrno(errno);
  struct stat inStat;
  if (fstat(in.Get(), &inStat) != 0) return FromErrno(errno);
  if (!S_ISREG(inStat.st_mode)) return kErrorAccessDenied;
  StoredAttributes stored;
  if (int error = HostAttributes::Read(in.Get(), &stored); error != 0 && error != ENOTSUP)
    return FromErrno(error);

  // A new file is written under its own name and removed again should the copy fail. An
  // existing one is checked before the copy (so that a doomed copy of a large file is not
  // made first) and replaced through a temporary name and one rename.
  if (!to.listed_ && ++to.writes_ > 1) {
    if (ErrorCode error = ReadNames(to); error != kSuccess) return error;
  }
  const std::u16string key = FoldCase(newName);
  std::string targetName;
  std::string written;
  Fd out;
  for (bool known = !to.listed_ || to.names_.count(key) != 0; !out.Valid();) {
    struct stat st;
    bool exists = false;
    if (known) {
      if (ErrorCode error = LookUp(to.fd_, newName, &targetName, &st, &exists); error != kSuccess)
        return error;
      // A name found as written may be a case twin that the phone does not see: the
      // file replaced is the one it sees.
      std::string shown;
      if (const auto twin = to.twins_.find(key); twin != to.twins_.end()) {
        shown = twin->second;
      } else if (exists && !to.listed_) {
        names_.Find(to.fd_, newName, &shown);
      }
      if (!shown.empty() && shown != targetName) {
        targetName = std::move(shown);
        exists = fstatat(to.fd_, targetName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      }
    }
    if (!exists) {
      targetName = ToUtf8(newName);
      out =
          Fd(openat(to.fd_, targetName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
      // Someone else's file took the name meanwhile: it is looked up and replaced as any other.
      if (!out.Valid() && (errno != EEXIST || known)) return FromErrno(errno);
      known = true;
      written = targetName;
      continue;
    }
    if (ErrorCode error = CheckReplaceable(to.fd_, targetName, to.host_, st, inStat); error != kSuccess)
      return error;
    while (!out.Valid()) {
      written.assign("~fl").append(std::to_string(nextTemporary.fetch_add(1))).append(".tmp");
      out = Fd(openat(to.fd_, written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
      if (!out.Valid() && errno != EEXIST) return FromErrno(errno);
    }
  }
  const bool replaces = written != targetName;

  ErrorCode result = CopyContents(in.Get(), out.Get(), to.PathOf(FromUtf8(written)),
                                  static_cast<std::uint64_t>(inStat.st_size));
  if (result == kSuccess && (stored.bits & ~kRomBits) != 0) {
    StoredAttributes copied;
    copied.bits = stored.bits & ~kRomBits;
    if (int error = HostAttributes::Write(out.Get(), copied); error != 0 && error != ENOTSUP)
      result = FromErrno(error);
  }
  const timespec times[2] = {{0, UTIME_NOW}, inStat.st_mtim};
  if (result == kSuccess && futimens(out.Get(), times) != 0) result = FromErrno(errno);
  // Read-only last, once the data is in; the host renames a read-only file as any other.
  if (result == kSuccess && !(inStat.st_mode & S_IWUSR)) {
    struct stat outStat;
    if (fstat(out.Get(), &outStat) != 0 || fchmod(out.Get(), outStat.st_mode & 07555) != 0)
      result = FromErrno(errno);
  }
  // Delayed allocation can report a full disk only now.
  if (close(out.Release()) != 0 && result == kSuccess) result = FromErrno(errno);
  if (replaces && result == kSuccess) result = AskFault(FaultPoint::Replace, targetPath, 0);
  if (replaces && result == kSuccess && renameat(to.fd_, written.c_str(), to.fd_, targetName.c_str()) != 0)
    result = errno == EISDIR || errno == ENOTEMPTY ? kErrorAccessDenied : FromErrno(errno);
  if (result != kSuccess) {
    unlinkat(to.fd_, written.c_str(), 0);
    return result;
  }
  if (to.listed_) {
    to.names_.insert(key);
  } else {
    // Keeps the folder's cached names valid after the change of its modification time.
    names_.Added(to.fd_, targetName);
  }
  return kSuccess;
}

ErrorCode FileSystem::MoveAcross(int fromDir, const std::string& fromName, const std::string& fromHostDir,
                                 int toDir, const std::string& toName, const std::string& toHostDir,
                                 const std::u16string& toPath) const {
  struct statx sx;
  if (statx(fromDir, fromName.c_str(), AT_SYMLINK_NOFOLLOW, kStatxMask, &sx) != 0) return FromErrno(errno);
  StoredAttributes stored;
  if (int error = HostAttributes::Read(fromDir, fromName.c_str(), fromHostDir, &stored);
      error != 0 && error != ENOTSUP)
    return FromErrno(error);
  // A move keeps the creation time, which the new host file can only hold as a stored one.
  if (!stored.hasCreationTime) {
    stored.hasCreationTime = true;
    stored.creationTime = ToFileTime((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
  }
  const timespec times[2] = {{sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec},
                             {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec}};
  const mode_t mode = sx.stx_mode & 07777;

  if (S_ISREG(sx.stx_mode)) {
    Fd in(openat(fromDir, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.Valid()) return FromErrno(errno);
    Fd out(openat(toDir, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.Valid()) return FromErrno(errno);
    ErrorCode result = CopyContents(in.Get(), out.Get(), toPath, sx.stx_size);
    if (result == kSuccess) {
      if (int error = HostAttributes::Write(out.Get(), stored); error != 0 && error != ENOTSUP)
        result = FromErrno(error);
    }
    if (result == kSuccess && (fchmod(out.Get(), mode) != 0 || futimens(out.Get(), times) != 0))
      result = FromErrno(errno);
    if (close(out.Release()) != 0 && result == kSuccess) result = FromErrno(errno);
    if (result == kSuccess && unlinkat(fromDir, fromName.c_str(), 0) != 0) result = FromErrno(errno);
    // Whatever failed, the source is still whole: drop the half-made copy.
    if (result != kSuccess) unlinkat(toDir, toName.c_str(), 0);
    return result;
  }
  if (!S_ISDIR(sx.stx_mode)) return kErrorAccessDenied;

  if (mkdirat(toDir, toName.c_str(), 0700) != 0) return FromErrno(errno);
  Fd from(openat(fromDir, fromName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  Fd to(openat(toDir, toName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!from.Valid() || !to.Valid()) return FromErrno(errno);
  std::vector<std::string> children;
  {
    DirectoryReader reader(from.Get());
    const char* name;
    unsigned char type;
    while (reader.Next(&name, &type))
      if (!DirectoryReader::IsDotName(name)) children.emplace_back(name);
    if (reader.Error() != 0) return FromErrno(reader.Error());
  }
  const std::string fromHost = JoinHost(fromHostDir, fromName);
  const std::string toHost = JoinHost(toHostDir, toName);
  for (const std::string& child : children) {
    struct stat st;
    if (fstatat(from.Get(), child.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // What is not part of the device stays behind, and so does the folder holding it.
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    const std::u16string childPath = toPath + u"\\" + FromUtf8(child);
    if (ErrorCode error = MoveAcross(from.Get(), child, fromHost, to.Get(), child, toHost, childPath);
        error != kSuccess)
      return error;
  }
  if (int error = HostAttributes::Write(toDir, toName.c_str(), toHostDir, stored);
      error != 0 && error != ENOTSUP)
    return FromErrno(error);
  if (fchmodat(toDir, toName.c_str(), mode, 0) != 0 ||
      utimensat(toDir, toName.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    return FromErrno(errno);
  if (unlinkat(fromDir, fromName.c_str(), AT_REMOVEDIR) != 0) return FromErrno(errno);
  return kSuccess;
}

ErrorCode FileSystem::MoveFile(std::u16string_view from, std::u16string_view to) {
  if (ErrorCode error = AskFault(FaultPoint::Move, from, 0); error != kSuccess) return error;
  Resolved source;
  if (ErrorCode error = Resolve(from, &source); error != kSuccess) return error;
  if (source.volumeTop) return kErrorAccessDenied;
  if (!source.exists) return kErrorFileNotFound;
  const bool folder = S_ISDIR(source.st.st_mode);
  if (!folder && !S_ISREG(source.st.st_mode)) return kErrorAccessDenied;
  std::uint32_t attributes;
  if (ErrorCode error =
          ReadAttributes(source.parent.Get(), source.name, source.parentHost, source.st, &attributes);
      error != kSuccess)
    return error;
  if (folder ? (attributes & kAttrInRom) != 0 : IsProtectedFile(attributes)) return kErrorAccessDenied;

  Resolved target;
  if (ErrorCode error = Resolve(to, &target); error != kSuccess) return error;
  if (target.volumeTop) return kErrorAlreadyExists;
  // The same entry under another case of its name is a rename to that case.
  const bool sameEntry =
      target.exists && target.st.st_dev == source.st.st_dev && target.st.st_ino == source.st.st_ino;
  if (target.exists && (!sameEntry || target.givenName == source.name)) return kErrorAlreadyExists;
  if (folder && target.volume == source.volume && IsInside(target.below, source.below))
    return kErrorAccessDenied;

  int result = renameat2(source.parent.Get(), source.name.c_str(), target.parent.Get(),
                         target.givenName.c_str(), RENAME_NOREPLACE);
  // A host file system without the no-replace flag; the target was found free above.
  if (result != 0 && errno == EINVAL)
    result =
        renameat(source.parent.Get(), source.name.c_str(), target.parent.Get(), target.givenName.c_str());
  if (result != 0) {
    if (errno == EEXIST || errno == ENOTEMPTY) return kErrorAlreadyExists;
    if (errno != EXDEV) return FromErrno(errno);
    if (ErrorCode error = MoveAcross(source.parent.Get(), source.name, source.parentHost, target.parent.Get(),
                                     target.givenName, target.parentHost, std::u16string(to));
        error != kSuccess)
      return error;
  }
  names_.Added(target.parent.Get(), target.givenName);
  return kSuccess;
}

ErrorCode FileSystem::ReplaceFile(std::u16string_view from, std::u16string_view to) {
  if (ErrorCode error = AskFault(FaultPoint::Replace, from, 0); error != kSuccess) return error;
  Resolved source;
  if (ErrorCode error = Resolve(from, &source); error != kSuccess) return error;
  if (source.volumeTop) return kErrorAccessDenied;
  if (!source.exists) return kErrorFileNotFound;
  if (!S_ISREG(source.st.st_mode)) return kErrorAccessDenied;
  std::uint32_t attributes;
  if (ErrorCode error =
          ReadAttributes(source.parent.Get(), source.name, source.parentHost, source.st, &attributes);
      error != kSuccess)
    return error;
  if (attributes & kRomBits) return kErrorAccessDenied;

  Resolved target;
  if (ErrorCode error = Resolve(to, &target); error != kSuccess) return error;
  if (target.volumeTop) return kErrorAccessDenied;
  if (target.exists) {
    if (ErrorCode error =
            CheckReplaceable(target.parent.Get(), target.name, target.parentHost, target.st, source.st);
        error != kSuccess)
      return error;
  }
  // The existing entry keeps the case of its name; a new one gets the name as asked.
  const std::string& name = target.exists ? target.name : target.givenName;
  if (renameat(source.parent.Get(), source.name.c_str(), target.parent.Get(), name.c_str()) != 0)
    return errno == EISDIR || errno == ENOTEMPTY ? kErrorAccessDenied : FromErrno(errno);
  // Keeps the folder's cached names valid after the change of its modification time.
  names_.Added(target.parent.Get(), name);
  return kSuccess;
}

ErrorCode FileSystem::DeleteFile(std::u16string_view path) {
  if (ErrorCode error = AskFault(FaultPoint::Delete, path, 0); error != kSuccess) return error;
  Resolved entry;
  if (ErrorCode error = Resolve(path, &entry); error != kSuccess) return error;
  if (entry.volumeTop) return kErrorAccessDenied;
  if (!entry.exists) return kErrorFileNotFound;
  if (!S_ISREG(entry.st.st_mode)) return kErrorAccessDenied;
  std::uint32_t attributes;
  if (ErrorCode error =
          ReadAttributes(entry.parent.Get(), entry.name, entry.parentHost, entry.st, &attributes);
      error != kSuccess)
    return error;
  if (IsProtectedFile(attributes)) return kErrorAccessDenied;
  if (unlinkat(entry.parent.Get(), entry.name.c_str(), 0) != 0) return FromErrno(errno);
  return kSuccess;
}

ErrorCode FileSystem::CreateDirectory(std::u16string_view path) {
  if (ErrorCode error = AskFault(FaultPoint::Create, path, 0); error != kSuccess) return error;
  Resolved entry;
  if (ErrorCode error = Resolve(path, &entry); error != kSuccess) return error;
  if (entry.exists) return kErrorAlreadyExists;
  if (mkdirat(entry.parent.Get(), entry.givenName.c_str(), 0777) != 0) return FromErrno(errno);
  names_.Added(entry.parent.Get(), entry.givenName);
  return kSuccess;
}

ErrorCode FileSystem::RemoveDirectory(std::u16string_view path) {
  if (ErrorCode error = AskFault(FaultPoint::Delete, path, 0); error != kSuccess) return error;
  Resolved entry;
  if (ErrorCode error = Resolve(path, &entry); error != kSuccess) return error;
  if (entry.volumeTop) return kErrorAccessDenied;
  if (!entry.exists) return kErrorFileNotFound;
  if (!S_ISDIR(entry.st.st_mode)) return kErrorAccessDenied;
  std::uint32_t attributes;
  if (ErrorCode error =
          ReadAttributes(entry.parent.Get(), entry.name, entry.parentHost, entry.st, &attributes);
      error != kSuccess)
    return error;
  if (attributes & (kAttrReadOnly | kAttrInRom)) return kErrorAccessDenied;
  if (unlinkat(entry.parent.Get(), entry.name.c_str(), AT_REMOVEDIR) != 0)
    return errno == EEXIST ? kErrorDirNotEmpty : FromErrno(errno);
  return kSuccess;
}

ErrorCode FileSystem::GetAttributes(std::u16string_view path, std::uint32_t* attributes) const {
  if (ErrorCode error = AskFault(FaultPoint::List, path, 0); error != kSuccess) return error;
  Resolved entry;
  if (ErrorCode error = Resolve(path, &entry); error != kSuccess) return error;
  if (!entry.exists) return kErrorFileNotFound;
  if (entry.volumeTop) {
    *attributes = kAttrDirectory | (entry.volume.empty() ? 0 : kAttrTemporary);
    return kSuccess;
  }
  if (!S_ISREG(entry.st.st_mode) && !S_ISDIR(entry.st.st_mode)) return kErrorFileNotFound;
  return ReadAttributes(entry.parent.Get(), entry.name, entry.parentHost, entry.st, attributes);
}

ErrorCode FileSystem::SetAttributes(std::u16string_view path, std::uint32_t attributes) {
  if (ErrorCode error = AskFault(FaultPoint::Attributes, path, 0); error != kSuccess) return error;
  Resolved entry;
  if (ErrorCode error = Resolve(path, &entry); error != kSuccess) return error;
  if (entry.volumeTop) return kErrorAccessDenied;
  if (!entry.exists) return kErrorFileNotFound;
  const bool folder = S_ISDIR(entry.st.st_mode);
  if (!folder && !S_ISREG(entry.st.st_mode)) return kErrorAccessDenied;
  std::uint32_t current;
  StoredAttributes stored;
  if (ErrorCode error =
          ReadAttributes(entry.parent.Get(), entry.name, entry.parentHost, entry.st, &current, &stored);
      error != kSuccess)
    return error;
  // What lives in ROM keeps its attributes.
  if (current & kAttrInRom) return kErrorAccessDenied;

  // A folder has no write bit that means read-only to the phone (taking it away would
  // lock the host user out), so a folder keeps that bit with the stored ones.
  StoredAttributes next = stored;
  next.bits = attributes & (kAttrStoredBits | (folder ? kAttrReadOnly : 0));
  if (next.bits != stored.bits) {
    const int error = HostAttributes::Write(entry.parent.Get(), entry.name.c_str(), entry.parentHost, next);
    if (error != 0) return error == ENOTSUP ? kErrorNotSupported : FromErrno(error);
  }
  if (!folder) {
    const mode_t mode = entry.st.st_mode & 07777;
    const mode_t wanted = (attributes & kAttrReadOnly) ? (mode & ~0222) : (mode | S_IWUSR);
    if (wanted != mode && fchmodat(entry.parent.Get(), entry.name.c_str(), wanted, 0) != 0)
      return FromErrno(errno);
  }
  return kSuccess;
}

ErrorCode FileSystem::SetTimes(std::u16string_view path, const FileTime* creation, const FileTime* lastAccess,
                               const FileTime* lastWrite) {
  if (ErrorCode error = AskFault(FaultPoint::Attributes, path, 0); error != kSuccess) return error;
  Resolved entry;
  if (ErrorCode error = Resolve(path, &entry); error != kSuccess) return error;
  if (entry.volumeTop) return kErrorAccessDenied;
  if (!entry.exists) return kErrorFileNotFound;
  const bool folder = S_ISDIR(entry.st.st_mode);
  if (!folder && !S_ISREG(entry.st.st_mode)) return kErrorAccessDenied;
  std::uint32_t attributes;
  StoredAttributes stored;
  if (ErrorCode error =
          ReadAttributes(entry.parent.Get(), entry.name, entry.parentHost, entry.st, &attributes, &stored);
      error != kSuccess)
    return error;
  // Changing times takes write access to the file on the phone.
  if (folder ? (attributes & kAttrInRom) != 0 : IsProtectedFile(attributes)) return kErrorAccessDenied;
  // The creation time goes first: it is the part a host may be unable to keep, and then
  // nothing has changed.
  if (creation) {
    stored.hasCreationTime = true;
    stored.creationTime = *creation;
    const int error = HostAttributes::Write(entry.parent.Get(), entry.name.c_str(), entry.parentHost, stored);
    if (error != 0) return error == ENOTSUP ? kErrorNotSupported : FromErrno(error);
  }
  if (lastAccess || lastWrite) {
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    if (lastAccess) times[0] = ToTimespec(*lastAccess);
    if (lastWrite) times[1] = ToTimespec(*lastWrite);
    if (utimensat(entry.parent.Get(), entry.name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
      return FromErrno(errno);
  }
  return kSuccess;
}

namespace {

using FolderId = std::pair<dev_t, ino_t>;

bool IdentityOf(const std::filesystem::path& folder, FolderId* id) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return false;
  *id = {st.st_dev, st.st_ino};
  return true;
}

// True when the host folder `inner` (a canonical path) is `outer` or lies inside it.
// Folders are compared by identity, so no spelling of either hides the overlap.
bool IsWithinFolder(const std::filesystem::path& inner, const FolderId& outer) {
  for (std::filesystem::path at = inner;; at = at.parent_path()) {
    FolderId id;
    if (IdentityOf(at, &id) && id == outer) return true;
    if (at == at.parent_path()) return false;
  }
}

// True when one of two canonical host folders is the other or lies inside it.
bool Overlap(const std::filesystem::path& a, const std::filesystem::path& b) {
  FolderId id;
  return (IdentityOf(b, &id) && IsWithinFolder(a, id)) || (IdentityOf(a, &id) && IsWithinFolder(b, id));
}

}  // namespace

ErrorCode FileSystem::Mount(std::u16string_view name, const std::filesystem::path& hostDir) {
  std::vector<std::u16string_view> parts;
  if (ParsePath(name, false, &parts) != kSuccess || parts.size() != 1 ||
      name.find(u'\\') != std::u16string_view::npos)
    return kErrorInvalidName;
  std::error_code ec;
  const std::filesystem::path host = std::filesystem::canonical(hostDir, ec);
  if (ec || !std::filesystem::is_directory(host, ec)) return kErrorPathNotFound;

  Fd root(open(hostRoot_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!root.Valid()) return FromLookupErrno(errno);
  struct stat st;
  std::string existing;
  if (fstatat(root.Get(), ToUtf8(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ||
      names_.Find(root.Get(), name, &existing))
    return kErrorAlreadyExists;

  std::lock_guard lock(mutex_);
  if (cards_.contains(FoldCase(name))) return kErrorAlreadyExists;
  // A folder seen twice, as a card and as part of the device or of another card, would
  // let a move between the two names delete the only copy of what it moves.
  std::filesystem::path deviceRoot = std::filesystem::canonical(hostRoot_, ec);
  if (ec) deviceRoot = hostRoot_;
  if (Overlap(host, deviceRoot)) return kErrorInvalidParameter;
  for (const auto& [key, card] : cards_)
    if (Overlap(host, card.host)) return kErrorInvalidParameter;
  const auto [it, inserted] = cards_.try_emplace(FoldCase(name), Card{std::u16string(name), host});
  return inserted ? kSuccess : kErrorAlreadyExists;
}

ErrorCode FileSystem::Unmount(std::u16string_view name) {
  std::lock_guard lock(mutex_);
  return cards_.erase(FoldCase(name)) != 0 ? kSuccess : kErrorFileNotFound;
}

std::vector<std::u16string> FileSystem::MountedCards() const {
  std::vector<std::u16string> names;
  std::lock_guard lock(mutex_);
  for (const auto& [key, card] : cards_) names.push_back(card.name);
  return names;
}

FileHandle::FileHandle(FileSystem* owner, int fd, std::u16string path)
    : owner_(owner), fd_(fd), path_(std::move(path)) {}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : owner_(other.owner_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    owner_ = other.owner_;
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

ErrorCode FileHandle::Read(void* buffer, std::uint32_t size, std::uint32_t* done) {
  if (done) *done = 0;
  if (fd_ < 0) return kErrorInvalidHandle;
  const off_t offset = lseek(fd_, 0, SEEK_CUR);
  if (ErrorCode error = owner_->AskFault(FaultPoint::Read, path_, static_cast<std::uint64_t>(offset));
      error != kSuccess)
    return error;
  ssize_t n;
  do {
    n = read(fd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno == EIO ? kErrorReadFault : errno == EBADF ? kErrorAccessDenied : FromErrno(errno);
  if (done) *done = static_cast<std::uint32_t>(n);
  return kSuccess;
}

ErrorCode FileHandle::Write(const void* buffer, std::uint32_t size, std::uint32_t* done) {
  if (done) *done = 0;
  if (fd_ < 0) return kErrorInvalidHandle;
  const off_t offset = lseek(fd_, 0, SEEK_CUR);
  if (ErrorCode error = owner_->AskFault(FaultPoint::Write, path_, static_cast<std::uint64_t>(offset));
      error != kSuccess)
    return error;
  const auto* bytes = static_cast<const char*>(buffer);
  std::uint32_t written = 0;
  while (written < size) {
    const ssize_t n = write(fd_, bytes + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done) *done = written;
      // A handle opened for reading only.
      if (errno == EBADF) return kErrorAccessDenied;
      return errno == EIO ? kErrorWriteFault : FromErrno(errno);
    }
    written += static_cast<std::uint32_t>(n);
  }
  if (done) *done = written;
  return kSuccess;
}

ErrorCode FileHandle::Size(std::uint64_t* size) const {
  if (fd_ < 0) return kErrorInvalidHandle;
  struct stat st;
  if (fstat(fd_, &st) != 0) return FromErrno(errno);
  *size = static_cast<std::uint64_t>(st.st_size);
  return kSuccess;
}

ErrorCode FileHandle::Close() {
  if (fd_ < 0) return kErrorInvalidHandle;
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 || errno == EINTR ? kSuccess : FromErrno(errno);
}

}  // namespace platform
