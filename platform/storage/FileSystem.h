#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ErrorCode.h"
#include "platform/base/FileTime.h"
#include "platform/storage/FileAttributes.h"
#include "platform/storage/FolderHandle.h"
#include "platform/storage/FolderNameCache.h"

namespace platform {

struct FindData {
  std::u16string name;
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
  FileTime creationTime = 0;
  FileTime lastAccessTime = 0;
  FileTime lastWriteTime = 0;
};

// How much of a listing the caller needs; the defaults give everything in name order.
struct FindOptions {
  // At most this many entries (0: all), the first the folder yields rather than the
  // first by name: enough to learn whether a folder has entries.
  std::size_t limit = 0;
  // Only the folder bit and the size of each entry, in the order the folder yields
  // them: what totals need, without the stored attributes, the times or the sort.
  bool sizesOnly = false;
};

// Receives the entries of a listing one at a time; false ends the listing there.
using FindVisitor = std::function<bool(FindData&& entry)>;

enum class Access : std::uint32_t { Read = 1, Write = 2, ReadWrite = 3 };
enum class Disposition { CreateNew, CreateAlways, OpenExisting, OpenAlways, TruncateExisting };

class FileSystem;

// An open file. Closed by Close() or destruction.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to `size` bytes; *done is 0 at end of file.
  ErrorCode Read(void* buffer, std::uint32_t size, std::uint32_t* done);
  ErrorCode Write(const void* buffer, std::uint32_t size, std::uint32_t* done);
  ErrorCode Size(std::uint64_t* size) const;
  ErrorCode Close();

 private:
  friend class FileSystem;
  FileHandle(FileSystem* owner, int fd, std::u16string path);
  FileSystem* owner_ = nullptr;
  int fd_ = -1;
  std::u16string path_;
};

// What a test may make fail: the host operation named, on a device path. Create covers
// CreateDirectory and every Open that may create or truncate; Delete covers DeleteFile
// and RemoveDirectory; List covers Find, FindEach, Stat and GetAttributes; Attributes
// covers SetAttributes and SetTimes. Copy, Move and Replace name the source; the data that
// CopyFile (or a move across host file systems) writes is asked as Write on the target.
// ListEntry is asked for every entry a listing reads, with the entry's path and its
// number in the listing (from 0) as the offset; an error ends the listing with that error.
enum class FaultPoint { Write, Read, Create, Copy, Move, Delete, List, Attributes, Replace, ListEntry };
// Returns kSuccess to let the operation run, or the error code it fails with. For Write
// and Read, `offset` is the file position the transfer starts at.
using FaultInjector =
    std::function<ErrorCode(FaultPoint point, std::u16string_view path, std::uint64_t offset)>;

// The phone's file system: device paths ("\" separated, no drive; the root is "\" or the
// empty text) over a host folder. Storage cards are other host folders mounted as
// top-level names. The phone's rules hold even for root: read-only and in-ROM files
// cannot be deleted, overwritten, renamed or opened for writing, and no device path
// resolves outside the host folders. Every call returns the phone's error code.
//
// Names compare ignoring case as on the phone: a path component that is not found as
// written is looked up case-insensitively. Host symbolic links are never followed: they
// are not listed, a path through one is not found, and an operation on one is refused.
// Host names the phone could not address (invalid UTF-8, control or reserved characters)
// are not listed either, nor are case twins (host names of one folder that differ only in
// case): Find lists the one a lookup ignoring case finds, the smallest host name. Safe to call from several
// threads at once; a FileHandle must not outlive the FileSystem that opened it.
class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path hostRoot);

  const std::filesystem::path& HostRoot() const { return hostRoot_; }

  // Maps a device path to its host path; kErrorBadPathName / kErrorInvalidName for
  // paths that are not allowed ("..", ".", empty middle component, NUL, "/"), and
  // kErrorNameTooLong for a name longer than the host keeps (255 bytes of UTF-8).
  ErrorCode ToHostPath(std::u16string_view path, std::filesystem::path* host) const;

  // Lists `pattern` ("\Folder\*.*", "\Folder\*a?b*", or one exact path): matching
  // entries of the folder in name order, case-insensitive, never "." or "..", one of each
  // set of case twins. kErrorFileNotFound when nothing matches, kErrorPathNotFound when the
  // folder is missing; an entry that cannot be looked at fails the listing.
  ErrorCode Find(std::u16string_view pattern, std::vector<FindData>* entries) const {
    return Find(pattern, entries, FindOptions{});
  }
  ErrorCode Find(std::u16string_view pattern, std::vector<FindData>* entries,
                 const FindOptions& options) const;
  // The same entries as Find, handed to `visit` one at a time in the order the folder
  // yields them, never sorted nor kept: a caller can stop after any entry, and a huge
  // folder costs no memory. Keeping no names, it hands over every case twin, which only
  // a count may take. kSuccess also when `visit` ended the listing.
  ErrorCode FindEach(std::u16string_view pattern, const FindOptions& options, const FindVisitor& visit) const;
  // One exact path (no wildcard) as one entry.
  ErrorCode Stat(std::u16string_view path, FindData* entry) const;

  // Whether the file or folder `inner` is `folder` itself or lies somewhere below it,
  // compared by identity: no spelling of either (another case, a card that shows a folder
  // twice) hides it. A storage card lies below the root. kErrorFileNotFound or
  // kErrorPathNotFound when either is missing.
  ErrorCode IsWithin(std::u16string_view inner, std::u16string_view folder, bool* within) const;
  // `attributes` apply to a file the call creates. CreateNew fails with kErrorFileExists,
  // OpenExisting and TruncateExisting with kErrorFileNotFound; a folder, or writing or
  // truncating a read-only or in-ROM file, gives kErrorAccessDenied.
  ErrorCode Open(std::u16string_view path, Access access, Disposition disposition, std::uint32_t attributes,
                 FileHandle* file);

  // Copies data, attributes (not the ROM bits: a copy is not in ROM) and the last write
  // time. kErrorFileExists when `failIfExists` and `to` exists; kErrorAccessDenied for a
  // read-only or in-ROM target; kErrorSharingViolation when `to` is `from` itself. A
  // failed copy leaves no target behind.
  ErrorCode CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists);
  // Opens the folder `path` for the calls that take a FolderHandle. kErrorPathNotFound
  // when it is missing or not a folder.
  ErrorCode OpenFolder(std::u16string_view path, FolderHandle* folder) const;
  // Copies the file `name` of `from` into `to` as `newName`, replacing a file of that name
  // there (found ignoring case; it keeps its spelling). A replaced file keeps its old
  // content until it has the new one: the data goes to a temporary name in `to` and takes
  // the target's place in one rename. A new file is written under its name; which names
  // `to` holds is read once, the first time it is written to. A failed
  // copy leaves neither a temporary nor a new file behind. Data, attributes (not the ROM
  // bits) and the last write time are copied; a read-only copy becomes read-only once
  // its data is in. kErrorAccessDenied for a folder and for a read-only or in-ROM target;
  // kErrorSharingViolation when the target is the source. Fault points: Copy on the
  // source, Write on the file written, Replace on the target.
  ErrorCode CopyFileReplacing(const FolderHandle& from, std::u16string_view name, FolderHandle& to,
                              std::u16string_view newName);
  // Moves or renames a file or folder; fails with kErrorAlreadyExists when `to` exists
  // (another case of the same name is a rename), kErrorAccessDenied for a read-only or
  // in-ROM file, an in-ROM folder, a storage card or a folder moved into itself. Between
  // host file systems it copies, then deletes, folder by folder.
  ErrorCode MoveFile(std::u16string_view from, std::u16string_view to);
  // Renames the file `from` to `to` in one step, replacing a file `to` that exists, as the
  // host's rename does: at no moment is there no file named `to`, and a failure leaves
  // both as they were. `from` may be read-only (its attributes come along, as a copy's
  // do) but not in ROM. kErrorAccessDenied when either is a folder or a storage card, or
  // `to` is read-only or in ROM; kErrorSharingViolation when `to` is `from` itself;
  // kErrorNotSameDevice when they are on different host file systems (a storage card and
  // the device, say), where no rename can be done in one step.
  ErrorCode ReplaceFile(std::u16string_view from, std::u16string_view to);
  // kErrorAccessDenied for a folder and a read-only or in-ROM file.
  ErrorCode DeleteFile(std::u16string_view path);
  ErrorCode CreateDirectory(std::u16string_view path);
  // kErrorDirNotEmpty unless empty; kErrorAccessDenied for a read-only or in-ROM folder.
  ErrorCode RemoveDirectory(std::u16string_view path);

  // Read-only is the owner's write bit of a host file; the other bits (and read-only of a
  // folder) are kept by HostAttributes. A file with no bit reads as kAttrNormal. The
  // folder bit is the host's and cannot be set or cleared. Where the host keeps no
  // extended attributes those bits read as clear and setting one gives kErrorNotSupported.
  // An in-ROM file or folder keeps its attributes (kErrorAccessDenied).
  ErrorCode GetAttributes(std::u16string_view path, std::uint32_t* attributes) const;
  ErrorCode SetAttributes(std::u16string_view path, std::uint32_t attributes);
  // Any of the pointers may be null to leave that time as it is. Linux cannot set a
  // creation time, so a given one is stored with the attributes (kErrorNotSupported where
  // that is impossible; then nothing changes).
  ErrorCode SetTimes(std::u16string_view path, const FileTime* creation, const FileTime* lastAccess,
                     const FileTime* lastWrite);

  // Storage cards: `name` is the top-level folder name ("Storage Card"), compared ignoring
  // case; kErrorAlreadyExists when a card or a root entry has it. kErrorInvalidParameter
  // when `hostDir` is, holds or lies inside the device's root or another card's folder
  // (compared by identity, whatever the spelling). A card lists in the root with
  // kAttrDirectory | kAttrTemporary and cannot be removed, renamed or deleted.
  ErrorCode Mount(std::u16string_view name, const std::filesystem::path& hostDir);
  ErrorCode Unmount(std::u16string_view name);
  std::vector<std::u16string> MountedCards() const;

  // Test seam: every file operation asks the injector first. Null removes it.
  void SetFaultInjector(FaultInjector injector);

 private:
  friend class FileHandle;
  struct Resolved;
  struct Card {
    std::u16string name;  // as given to Mount
    std::filesystem::path host;
  };

  ErrorCode AskFault(FaultPoint point, std::u16string_view path, std::uint64_t offset) const;
  ErrorCode Resolve(std::u16string_view path, Resolved* out) const;
  // The entry `name` of the folder `dir`, as written or else ignoring case: its host
  // name in `host` and its status in `st`; `exists` false when there is none.
  ErrorCode LookUp(int dir, std::u16string_view name, std::string* host, struct stat* st, bool* exists) const;
  ErrorCode Describe(const Resolved& entry, FindData* data) const;
  ErrorCode List(std::u16string_view folder, std::u16string_view pattern, const FindOptions& options,
                 const FindVisitor& visit) const;
  // Fills the folder's set of folded names from one reading of it.
  ErrorCode ReadNames(FolderHandle& folder) const;
  // Copies `size` bytes (fewer if the source ends sooner) from `from` to `to`.
  ErrorCode CopyContents(int from, int to, std::u16string_view toPath, std::uint64_t size) const;
  ErrorCode MoveAcross(int fromDir, const std::string& fromName, const std::string& fromHostDir, int toDir,
                       const std::string& toName, const std::string& toHostDir,
                       const std::u16string& toPath) const;
  std::map<std::u16string, Card> Cards() const;

  std::filesystem::path hostRoot_;
  mutable std::mutex mutex_;
  std::map<std::u16string, Card> cards_;  // folded name -> card
  FaultInjector injector_;
  mutable FolderNameCache names_;
};

}  // namespace platform
