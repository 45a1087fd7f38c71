#include "platform/storage/Registry.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/base/CaseFold.h"

namespace platform {

namespace {

// Names are kept as the UTF-16 code units the caller gave, stored as blobs so that every
// code unit (even an unpaired surrogate) survives unchanged. A blob's bytes are the
// in-memory bytes, so the file is UTF-16LE only on a little-endian host.
static_assert(std::endian::native == std::endian::little,
              "registry names are stored as little-endian UTF-16");

// Marks the file as ours, so that another program's SQLite file is never mistaken for an
// empty registry.
constexpr int kApplicationId = 0x46524547;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;

constexpr std::int64_t kClassesRootId = 1;
constexpr std::int64_t kCurrentUserId = 2;
constexpr std::int64_t kLocalMachineId = 3;

// Key ids are never reused (AUTOINCREMENT), so a handle whose key was deleted cannot come
// to point at a key created later. Value ids only order values: a new row always gets an
// id above every existing one, which is creation order.
constexpr const char* kSchemaSql = R"sql(
CREATE TABLE reg_key (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER,
  name BLOB NOT NULL,
  folded BLOB NOT NULL
);
CREATE UNIQUE INDEX reg_key_by_name ON reg_key(parent, folded);
CREATE INDEX reg_key_in_order ON reg_key(parent);
CREATE TABLE reg_value (
  id INTEGER PRIMARY KEY,
  key INTEGER NOT NULL,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL
);
CREATE UNIQUE INDEX reg_value_by_name ON reg_value(key, folded);
CREATE INDEX reg_value_in_order ON reg_value(key);
)sql";

enum Statement {
  kFindChild,
  kInsertKey,
  kKeyExists,
  kGetValue,
  kPutValue,
  kDeleteValue,
  kEnumKey,
  kEnumValue,
  kDeleteTreeValues,
  kDeleteTreeKeys,
  kBegin,
  kCommit,
  kRollback,
  kSavepoint,
  kRelease,
  kRollbackTo,
  kStatementCount
};

constexpr std::array<const char*, kStatementCount> kStatementSql = {
    "SELECT id FROM reg_key WHERE parent = ?1 AND folded = ?2",
    "INSERT INTO reg_key(parent, name, folded) VALUES (?1, ?2, ?3)",
    "SELECT 1 FROM reg_key WHERE id = ?1",
    "SELECT type, data FROM reg_value WHERE key = ?1 AND folded = ?2",
    // The name keeps the case it was created with; type and data are replaced in place so
    // the value keeps its enumeration position.
    "INSERT INTO reg_value(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM reg_value WHERE key = ?1 AND folded = ?2",
    "SELECT name FROM reg_key WHERE parent = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "SELECT name, type, data FROM reg_value WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
    "SELECT reg_key.id FROM reg_key JOIN tree ON reg_key.parent = tree.id) "
    "DELETE FROM reg_value WHERE key IN tree",
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
    "SELECT reg_key.id FROM reg_key JOIN tree ON reg_key.parent = tree.id) "
    "DELETE FROM reg_key WHERE id IN tree",
    // Writers take the write lock up front so that the busy timeout applies; a deferred
    // transaction that upgrades late can fail at once when another process wrote meanwhile.
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    // A write inside a longer transaction is undone on its own through a savepoint.
    "SAVEPOINT step",
    "RELEASE step",
    "ROLLBACK TO step",
};

ErrorCode FromSqlite(int rc) {
  switch (rc) {
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ: return kErrorReadFault;
    default: break;
  }
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return kSuccess;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kErrorSharingViolation;
    case SQLITE_NOMEM: return kErrorNotEnoughMemory;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return kErrorAccessDenied;
    case SQLITE_FULL: return kErrorDiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return kErrorBadDatabase;
    case SQLITE_IOERR: return kErrorWriteFault;
    case SQLITE_TOOBIG: return kErrorInvalidParameter;
    default: return kErrorGenFailure;
  }
}

// Binds parameters to a cached statement and resets it when the scope ends. Blobs are
// bound without copying, so they must outlive this object.
class Query {
 public:
  explicit Query(sqlite3_stmt* statement) : statement_(statement) {}
  ~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Int(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  Query& Blob(int index, const void* data, std::size_t size) {
    // A null pointer would bind SQL NULL; an empty name or value is an empty blob.
    if (size == 0)
      sqlite3_bind_zeroblob(statement_, index, 0);
    else
      sqlite3_bind_blob64(statement_, index, data, size, SQLITE_STATIC);
    return *this;
  }
  Query& Text(int index, std::u16string_view text) {
    return Blob(index, text.data(), text.size() * sizeof(char16_t));
  }
  int Step() { return sqlite3_step(statement_); }

  std::int64_t ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }
  std::size_t ColumnSize(int column) const {
    return static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  }
  const void* ColumnBlob(int column) const { return sqlite3_column_blob(statement_, column); }
  // A name of an odd number of bytes was not written by a registry and is refused.
  ErrorCode ColumnName(int column, std::u16string* name) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const std::size_t bytes = ColumnSize(column);
    if (bytes % sizeof(char16_t) != 0) return kErrorBadDatabase;
    name->assign(bytes / sizeof(char16_t), u'\0');
    if (!name->empty()) std::memcpy(name->data(), data, bytes);
    return kSuccess;
  }

 private:
  sqlite3_stmt* statement_;
};

ErrorCode CheckName(std::u16string_view name, std::size_t maxLength) {
  if (name.size() > maxLength) return kErrorInvalidParameter;
  if (name.find(u'\0') != std::u16string_view::npos) return kErrorInvalidParameter;
  return kSuccess;
}

// Splits "A\B\C" into its names. The empty path names the starting key itself.
ErrorCode SplitPath(std::u16string_view path, std::vector<std::u16string_view>* parts) {
  parts->clear();
  if (path.empty()) return kSuccess;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find(u'\\', start);
    const std::u16string_view part =
        path.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (part.empty()) return kErrorBadPathName;
    if (const ErrorCode error = CheckName(part, kMaxKeyNameLength); error != kSuccess) return error;
    parts->push_back(part);
    if (end == std::u16string_view::npos) return kSuccess;
    start = end + 1;
  }
}

// The unnamed value and "Default" are one value; it is stored, and enumerated, unnamed.
std::u16string_view CanonicalValueName(std::u16string_view name) {
  return EqualsIgnoreCase(name, u"Default") ? std::u16string_view() : name;
}

// One-row, one-column query used while opening; false on any SQLite failure.
bool QueryInt(sqlite3* db, const char* sql, std::int64_t* result, int* rc) {
  sqlite3_stmt* statement = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (*rc != SQLITE_OK) return false;
  *rc = sqlite3_step(statement);
  if (*rc == SQLITE_ROW) {
    *result = sqlite3_column_int64(statement, 0);
    *rc = SQLITE_OK;
  } else if (*rc == SQLITE_DONE) {
    *result = 0;
    *rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return *rc == SQLITE_OK;
}

bool QueryText(sqlite3* db, const char* sql, std::string* result, int* rc) {
  sqlite3_stmt* statement = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (*rc != SQLITE_OK) return false;
  *rc = sqlite3_step(statement);
  result->clear();
  if (*rc == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(statement, 0))
      result->assign(reinterpret_cast<const char*>(text));
    *rc = SQLITE_OK;
  } else if (*rc == SQLITE_DONE) {
    *rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return *rc == SQLITE_OK;
}

// Switching a file to WAL needs a moment of exclusive access, and SQLite does not call
// the busy handler for it while another process is reading or switching the same file.
int EnableWal(sqlite3* db) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (true) {
    const int rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline) return rc;
    sqlite3_sleep(5);
  }
}

struct Header {
  std::int64_t applicationId = 0;
  std::int64_t schemaVersion = 0;
  std::int64_t objects = 0;
};

// One statement, so that the three figures come from one snapshot even while another
// process is creating the schema.
bool ReadHeader(sqlite3* db, Header* header, int* rc) {
  sqlite3_stmt* statement = nullptr;
  *rc = sqlite3_prepare_v2(db,
                           "SELECT (SELECT application_id FROM pragma_application_id), "
                           "(SELECT user_version FROM pragma_user_version), "
                           "(SELECT count(*) FROM sqlite_schema)",
                           -1, &statement, nullptr);
  if (*rc != SQLITE_OK) return false;
  *rc = sqlite3_step(statement);
  if (*rc == SQLITE_ROW) {
    header->applicationId = sqlite3_column_int64(statement, 0);
    header->schemaVersion = sqlite3_column_int64(statement, 1);
    header->objects = sqlite3_column_int64(statement, 2);
    *rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return *rc == SQLITE_OK;
}

}  // namespace

struct Registry::Impl {
  // An open key: its row and how many keys lie from its root down to it (0 for a root).
  struct OpenedKey {
    std::int64_t id = 0;
    std::size_t depth = 0;
  };

  std::filesystem::path file;
  sqlite3* db = nullptr;
  std::array<sqlite3_stmt*, kStatementCount> statements{};
  // Recursive, so that the calls made inside RunAtomically hold it while their
  // transaction keeps every other thread out.
  std::recursive_mutex mutex;
  std::unordered_map<KeyHandle, OpenedKey> handles;
  KeyHandle nextHandle = 1;
  // Open write levels: the transaction, then one savepoint per write inside it.
  int levels = 0;
  // Set when SQLite ended the outer transaction by itself (after a full disk or an I/O
  // error); every later write in it fails with this instead of committing on its own.
  ErrorCode lost = kSuccess;
  // Handles opened inside a transaction, dropped when it is undone: their keys may have
  // gone with it, and the ids of keys rolled back are handed out again.
  std::vector<KeyHandle> openedInTransaction;

  ~Impl() {
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    sqlite3_close_v2(db);
  }

  sqlite3_stmt* Get(Statement statement) { return statements[statement]; }

  ErrorCode Exec(Statement statement) {
    Query query(Get(statement));
    return FromSqlite(query.Step());
  }

  // Starts a write: a transaction of its own, or a savepoint inside one already open.
  ErrorCode Begin() {
    if (levels > 0 && lost != kSuccess) return lost;
    const ErrorCode error = Exec(levels == 0 ? kBegin : kSavepoint);
    if (error == kSuccess) ++levels;
    return error;
  }

  // Ends the write begun last: commits or releases it on success and undoes it on failure.
  // A failed write leaves the transaction open; ending it keeps the connection usable.
  ErrorCode Finish(ErrorCode result) {
    --levels;
    if (levels > 0) return FinishNested(result);
    if (lost != kSuccess) {
      if (result == kSuccess) result = lost;
      lost = kSuccess;
    }
    if (result == kSuccess) {
      result = Exec(kCommit);
      if (result == kSuccess) {
        openedInTransaction.clear();
        return kSuccess;
      }
    }
    Rollback();
    for (const KeyHandle handle : openedInTransaction) handles.erase(handle);
    openedInTransaction.clear();
    return result;
  }

  ErrorCode FinishNested(ErrorCode result) {
    if (lost == kSuccess && sqlite3_get_autocommit(db) != 0)
      lost = result != kSuccess ? result : kErrorGenFailure;
    if (lost != kSuccess) return result != kSuccess ? result : lost;
    if (result != kSuccess) static_cast<void>(Exec(kRollbackTo));
    const ErrorCode released = Exec(kRelease);
    return result != kSuccess ? result : released;
  }

  // The failure that ends the transaction is the one to report. A rollback fails when
  // SQLite has rolled back by itself already (after a full disk or an I/O error), which
  // leaves the state wanted, so its own result says nothing more.
  void Rollback() { static_cast<void>(Exec(kRollback)); }

  ErrorCode KeyOf(KeyHandle handle, OpenedKey* key) const {
    switch (handle) {
      case kClassesRoot: *key = {kClassesRootId, 0}; return kSuccess;
      case kCurrentUser: *key = {kCurrentUserId, 0}; return kSuccess;
      case kLocalMachine: *key = {kLocalMachineId, 0}; return kSuccess;
      default: break;
    }
    const auto found = handles.find(handle);
    if (found == handles.end()) return kErrorInvalidHandle;
    *key = found->second;
    return kSuccess;
  }

  ErrorCode KeyOf(KeyHandle handle, std::int64_t* id) const {
    OpenedKey key;
    const ErrorCode error = KeyOf(handle, &key);
    *id = key.id;
    return error;
  }

  KeyHandle NewHandle(const OpenedKey& key) {
    // Handle numbers are never reused, so a stale handle stays invalid; the predefined
    // root numbers are skipped.
    if (nextHandle >= kClassesRoot && nextHandle <= kClassesRoot + 0xFF) nextHandle = kClassesRoot + 0x100;
    const KeyHandle handle = nextHandle++;
    handles.emplace(handle, key);
    if (levels > 0) openedInTransaction.push_back(handle);
    return handle;
  }

  // kSuccess when the key exists, kErrorKeyDeleted when it is gone.
  ErrorCode KeyExists(std::int64_t id) {
    Query query(Get(kKeyExists));
    query.Int(1, id);
    const int rc = query.Step();
    if (rc == SQLITE_ROW) return kSuccess;
    if (rc == SQLITE_DONE) return kErrorKeyDeleted;
    return FromSqlite(rc);
  }

  ErrorCode FindChild(std::int64_t parent, std::u16string_view name, std::int64_t* child) {
    const std::u16string folded = FoldCase(name);
    Query query(Get(kFindChild));
    query.Int(1, parent).Text(2, folded);
    const int rc = query.Step();
    if (rc == SQLITE_ROW) {
      *child = query.ColumnInt(0);
      return kSuccess;
    }
    if (rc == SQLITE_DONE) return kErrorFileNotFound;
    return FromSqlite(rc);
  }

  ErrorCode InsertKey(std::int64_t parent, std::u16string_view name, std::int64_t* child) {
    const std::u16string folded = FoldCase(name);
    Query query(Get(kInsertKey));
    query.Int(1, parent).Text(2, name).Text(3, folded);
    const int rc = query.Step();
    if (rc != SQLITE_DONE) return FromSqlite(rc);
    *child = sqlite3_last_insert_rowid(db);
    return kSuccess;
  }

  // Walks `parts` down from `start`. Missing keys are created when `create` is set (the
  // caller holds a write transaction then); otherwise they fail with kErrorFileNotFound,
  // or kErrorKeyDeleted when `start` itself is gone.
  ErrorCode Walk(const OpenedKey& start, const std::vector<std::u16string_view>& parts, bool create,
                 OpenedKey* result) {
    std::int64_t current = start.id;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      std::int64_t child = 0;
      ErrorCode error = FindChild(current, parts[i], &child);
      if (error == kErrorFileNotFound) {
        if (current == start.id) {
          if (const ErrorCode gone = KeyExists(start.id); gone != kSuccess) return gone;
        }
        if (!create) return kErrorFileNotFound;
        // Only new keys are bounded: a file may hold deeper ones from before the bound,
        // and they stay readable.
        if (start.depth + i + 1 > kMaxKeyDepth) return kErrorInvalidParameter;
        error = InsertKey(current, parts[i], &child);
      }
      if (error != kSuccess) return error;
      current = child;
    }
    if (parts.empty()) {
      if (const ErrorCode gone = KeyExists(start.id); gone != kSuccess) return gone;
    }
    *result = {current, start.depth + parts.size()};
    return kSuccess;
  }

  ErrorCode PrepareStatements() {
    for (int i = 0; i < kStatementCount; ++i) {
      const int rc =
          sqlite3_prepare_v3(db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr);
      if (rc != SQLITE_OK) return FromSqlite(rc);
    }
    return kSuccess;
  }
};

namespace {

std::string Describe(const std::filesystem::path& file, const std::string& problem) {
  return "The registry file " + file.string() + " " + problem;
}

// SQLite reports a file of one byte as empty (a workaround of its own for another file
// system), so only a file that has no bytes, or that begins as an SQLite database, may
// become a new registry.
bool EmptyOrDatabase(const std::filesystem::path& file) {
  constexpr std::string_view kMagic("SQLite format 3", 16);
  std::ifstream in(file, std::ios::binary);
  std::string start(kMagic.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  return in.gcount() == 0 || start == kMagic;
}

// Creates the tables and the three roots in an empty file. Another process may be doing
// the same at this moment; the write lock decides, and the loser finds the work done.
int CreateSchema(sqlite3* db) {
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::int64_t objects = 0;
  if (!QueryInt(db, "SELECT count(*) FROM sqlite_schema", &objects, &rc) || objects != 0) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  rc = sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr);
  const std::array<std::pair<std::int64_t, std::u16string_view>, 3> roots = {{
      {kClassesRootId, u"HKEY_CLASSES_ROOT"},
      {kCurrentUserId, u"HKEY_CURRENT_USER"},
      {kLocalMachineId, u"HKEY_LOCAL_MACHINE"},
  }};
  sqlite3_stmt* insert = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "INSERT INTO reg_key(id, parent, name, folded) VALUES (?1, NULL, ?2, ?3)", -1,
                            &insert, nullptr);
  for (const auto& [id, name] : roots) {
    if (rc != SQLITE_OK) break;
    const std::u16string folded = FoldCase(name);
    sqlite3_bind_int64(insert, 1, id);
    sqlite3_bind_blob64(insert, 2, name.data(), name.size() * 2, SQLITE_STATIC);
    sqlite3_bind_blob64(insert, 3, folded.data(), folded.size() * 2, SQLITE_STATIC);
    rc = sqlite3_step(insert);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (rc == SQLITE_OK) {
    const std::string pragmas = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
    rc = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace

std::unique_ptr<Registry> Registry::Open(const std::filesystem::path& file, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  error->clear();

  auto impl = std::make_unique<Impl>();
  impl->file = file;

  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
  // SQLite would follow a link, and create a missing target wherever it points.
  if (std::filesystem::is_symlink(status)) {
    *error = Describe(file, "is a symbolic link: the registry is never opened through a link");
    return nullptr;
  }
  // SQLite itself refuses a link put in place meanwhile (NOFOLLOW), but it refuses links
  // anywhere in the path; the folder may be reached through links, so its path is
  // resolved first.
  std::filesystem::path opened = file;
  if (const std::filesystem::path folder =
          std::filesystem::canonical(file.has_parent_path() ? file.parent_path() : ".", ec);
      !ec)
    opened = folder / file.filename();
  // An existing file is opened without the create flag, so a file that vanishes meanwhile
  // is reported rather than replaced by an empty registry.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW;
  if (!std::filesystem::exists(status)) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(opened.c_str(), &impl->db, flags, nullptr);
  if (rc != SQLITE_OK) {
    *error = Describe(
        file, std::string("cannot be opened: ") + (impl->db ? sqlite3_errmsg(impl->db) : sqlite3_errstr(rc)));
    return nullptr;
  }
  sqlite3_busy_timeout(impl->db, kBusyTimeoutMs);

  const auto damaged = [&](int code) {
    *error = Describe(file, std::string("is damaged: ") + sqlite3_errstr(code));
    if (std::string_view(sqlite3_errmsg(impl->db)) != sqlite3_errstr(code))
      *error += std::string(" (") + sqlite3_errmsg(impl->db) + ")";
    return nullptr;
  };
  const auto failed = [&](int code) {
    const int primary = code & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return damaged(code);
    *error = Describe(file, std::string("cannot be read: ") + sqlite3_errmsg(impl->db));
    return nullptr;
  };

  // Everything up to the schema checks only reads, so a file that turns out not to be a
  // sound registry is left exactly as it was.
  Header header;
  if (!ReadHeader(impl->db, &header, &rc)) return failed(rc);
  // SQLite sees a zero-length file as an empty database: it holds nothing to lose.
  if (header.objects == 0 && header.applicationId == 0 && header.schemaVersion == 0) {
    if (!EmptyOrDatabase(opened)) {
      *error = Describe(file, std::string("is damaged: ") + sqlite3_errstr(SQLITE_NOTADB));
      return nullptr;
    }
    // WAL lets another process read while this one writes; it must be set outside a
    // transaction and is remembered in the file.
    if ((rc = EnableWal(impl->db)) != SQLITE_OK) return failed(rc);
    if ((rc = CreateSchema(impl->db)) != SQLITE_OK) return failed(rc);
    if (!ReadHeader(impl->db, &header, &rc)) return failed(rc);
  }
  if (header.applicationId != kApplicationId) {
    *error = Describe(file, "is not a registry: it is an SQLite database of another program");
    return nullptr;
  }
  if (header.schemaVersion > kSchemaVersion) {
    *error = Describe(file, "was written by a newer version (schema " + std::to_string(header.schemaVersion) +
                                "; this version reads up to " + std::to_string(kSchemaVersion) + ")");
    return nullptr;
  }
  if (header.schemaVersion != kSchemaVersion) {
    *error = Describe(file, "has an unknown schema version " + std::to_string(header.schemaVersion));
    return nullptr;
  }
  // A garbled page may sit anywhere; a registry is small, so it is checked whole.
  std::string check;
  if (!QueryText(impl->db, "PRAGMA quick_check(1)", &check, &rc)) return failed(rc);
  if (check != "ok") {
    // The report starts with the database it concerns; only the first problem is kept.
    const std::string_view kPrefix = "*** in database main ***\n";
    if (check.compare(0, kPrefix.size(), kPrefix) == 0) check.erase(0, kPrefix.size());
    *error = Describe(file, std::string("is damaged: ") + sqlite3_errstr(SQLITE_CORRUPT) + " (" +
                                check.substr(0, check.find('\n')) + ")");
    return nullptr;
  }
  std::int64_t roots = 0;
  if (!QueryInt(impl->db, "SELECT count(*) FROM reg_key WHERE id IN (1, 2, 3) AND parent IS NULL", &roots,
                &rc))
    return failed(rc);
  if (roots != 3) {
    *error = Describe(file, "is damaged: a root key is missing");
    return nullptr;
  }

  // Durability: every write is its own transaction, committed before the call returns. In
  // WAL mode with synchronous=NORMAL a commit has been written to the WAL file (though not
  // yet synced) when COMMIT returns, so it is in the operating system's cache and survives
  // the process being killed at any later point; only a crash of the whole machine could
  // lose the last commits, which an emulated phone need not survive. FULL would add an
  // fsync to every write for that case alone.
  // A registry made here is in WAL mode already; one copied from elsewhere is switched.
  // A read-only file stays as it is and can still be read.
  rc = EnableWal(impl->db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(impl->db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_READONLY) return failed(rc);
  if (const ErrorCode prepared = impl->PrepareStatements(); prepared != kSuccess) {
    *error = Describe(file, std::string("cannot be used: ") + sqlite3_errmsg(impl->db));
    return nullptr;
  }
  return std::unique_ptr<Registry>(new Registry(std::move(impl)));
}

Registry::Registry(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Registry::~Registry() = default;

const std::filesystem::path& Registry::File() const { return impl_->file; }

ErrorCode Registry::CreateKey(KeyHandle parent, std::u16string_view subkey, KeyHandle* result) {
  if (result == nullptr) return kErrorInvalidParameter;
  *result = kNoKey;
  std::vector<std::u16string_view> parts;
  if (const ErrorCode error = SplitPath(subkey, &parts); error != kSuccess) return error;

  std::lock_guard lock(impl_->mutex);
  Impl::OpenedKey start;
  if (const ErrorCode error = impl_->KeyOf(parent, &start); error != kSuccess) return error;
  Impl::OpenedKey key;
  // Most calls open a key that exists; only a missing one needs the write lock.
  ErrorCode error = impl_->Walk(start, parts, false, &key);
  if (error == kErrorFileNotFound) {
    if ((error = impl_->Begin()) != kSuccess) return error;
    error = impl_->Finish(impl_->Walk(start, parts, true, &key));
  }
  if (error != kSuccess) return error;
  *result = impl_->NewHandle(key);
  return kSuccess;
}

ErrorCode Registry::OpenKey(KeyHandle parent, std::u16string_view subkey, KeyHandle* result) {
  if (result == nullptr) return kErrorInvalidParameter;
  *result = kNoKey;
  std::vector<std::u16string_view> parts;
  if (const ErrorCode error = SplitPath(subkey, &parts); error != kSuccess) return error;

  std::lock_guard lock(impl_->mutex);
  Impl::OpenedKey start;
  if (const ErrorCode error = impl_->KeyOf(parent, &start); error != kSuccess) return error;
  Impl::OpenedKey key;
  if (const ErrorCode error = impl_->Walk(start, parts, false, &key); error != kSuccess) return error;
  *result = impl_->NewHandle(key);
  return kSuccess;
}

ErrorCode Registry::CloseKey(KeyHandle key) {
  if (key == kClassesRoot || key == kCurrentUser || key == kLocalMachine) return kSuccess;
  std::lock_guard lock(impl_->mutex);
  return impl_->handles.erase(key) == 1 ? kSuccess : kErrorInvalidHandle;
}

ErrorCode Registry::QueryValue(KeyHandle key, std::u16string_view name, ValueType* type, void* data,
                               std::uint32_t* size) {
  if (data != nullptr && size == nullptr) return kErrorInvalidParameter;
  if (const ErrorCode error = CheckName(name, kMaxValueNameLength); error != kSuccess) return error;
  const std::u16string folded = FoldCase(CanonicalValueName(name));

  std::lock_guard lock(impl_->mutex);
  std::int64_t id = 0;
  if (const ErrorCode error = impl_->KeyOf(key, &id); error != kSuccess) return error;
  Query query(impl_->Get(kGetValue));
  query.Int(1, id).Text(2, folded);
  const int rc = query.Step();
  if (rc == SQLITE_DONE) {
    const ErrorCode gone = impl_->KeyExists(id);
    return gone != kSuccess ? gone : kErrorFileNotFound;
  }
  if (rc != SQLITE_ROW) return FromSqlite(rc);

  const std::size_t stored = query.ColumnSize(1);
  if (type != nullptr) *type = static_cast<ValueType>(query.ColumnInt(0));
  if (data == nullptr) {
    if (size != nullptr) *size = static_cast<std::uint32_t>(stored);
    return kSuccess;
  }
  if (*size < stored) {
    *size = static_cast<std::uint32_t>(stored);
    return kErrorMoreData;
  }
  if (stored != 0) std::memcpy(data, query.ColumnBlob(1), stored);
  *size = static_cast<std::uint32_t>(stored);
  return kSuccess;
}

ErrorCode Registry::SetValue(KeyHandle key, std::u16string_view name, ValueType type, const void* data,
                             std::uint32_t size) {
  if (data == nullptr && size != 0) return kErrorInvalidParameter;
  if (type == ValueType::Dword && size != 4) return kErrorInvalidParameter;
  if (const ErrorCode error = CheckName(name, kMaxValueNameLength); error != kSuccess) return error;
  const std::u16string_view canonical = CanonicalValueName(name);
  const std::u16string folded = FoldCase(canonical);

  std::lock_guard lock(impl_->mutex);
  std::int64_t id = 0;
  if (const ErrorCode error = impl_->KeyOf(key, &id); error != kSuccess) return error;
  if (const ErrorCode error = impl_->Begin(); error != kSuccess) return error;
  ErrorCode error = impl_->KeyExists(id);
  if (error == kSuccess) {
    Query query(impl_->Get(kPutValue));
    query.Int(1, id)
        .Text(2, canonical)
        .Text(3, folded)
        .Int(4, static_cast<std::int64_t>(type))
        .Blob(5, data, size);
    error = FromSqlite(query.Step());
  }
  return impl_->Finish(error);
}

ErrorCode Registry::DeleteValue(KeyHandle key, std::u16string_view name) {
  if (const ErrorCode error = CheckName(name, kMaxValueNameLength); error != kSuccess) return error;
  const std::u16string folded = FoldCase(CanonicalValueName(name));

  std::lock_guard lock(impl_->mutex);
  std::int64_t id = 0;
  if (const ErrorCode error = impl_->KeyOf(key, &id); error != kSuccess) return error;
  if (const ErrorCode error = impl_->Begin(); error != kSuccess) return error;
  ErrorCode error = impl_->KeyExists(id);
  if (error == kSuccess) {
    Query query(impl_->Get(kDeleteValue));
    query.Int(1, id).Text(2, folded);
    error = FromSqlite(query.Step());
    if (error == kSuccess && sqlite3_changes(impl_->db) == 0) error = kErrorFileNotFound;
  }
  return impl_->Finish(error);
}

ErrorCode Registry::EnumKey(KeyHandle key, std::uint32_t index, std::u16string* name,
                            std::uint32_t capacity) {
  if (name == nullptr) return kErrorInvalidParameter;
  std::lock_guard lock(impl_->mutex);
  std::int64_t id = 0;
  if (const ErrorCode error = impl_->KeyOf(key, &id); error != kSuccess) return error;
  Query query(impl_->Get(kEnumKey));
  query.Int(1, id).Int(2, index);
  const int rc = query.Step();
  if (rc == SQLITE_DONE) {
    const ErrorCode gone = impl_->KeyExists(id);
    return gone != kSuccess ? gone : kErrorNoMoreItems;
  }
  if (rc != SQLITE_ROW) return FromSqlite(rc);
  std::u16string found;
  if (const ErrorCode error = query.ColumnName(0, &found); error != kSuccess) return error;
  // Whatever walks the tree by names would read an empty name as the key itself, and one
  // with a backslash as a path to another key.
  if (found.empty() || found.find(u'\\') != std::u16string::npos) return kErrorBadDatabase;
  if (found.size() > capacity) return kErrorMoreData;
  *name = std::move(found);
  return kSuccess;
}

ErrorCode Registry::EnumValue(KeyHandle key, std::uint32_t index, std::u16string* name, ValueType* type,
                              std::vector<std::uint8_t>* data, std::uint32_t capacity) {
  if (name == nullptr) return kErrorInvalidParameter;
  std::lock_guard lock(impl_->mutex);
  std::int64_t id = 0;
  if (const ErrorCode error = impl_->KeyOf(key, &id); error != kSuccess) return error;
  Query query(impl_->Get(kEnumValue));
  query.Int(1, id).Int(2, index);
  const int rc = query.Step();
  if (rc == SQLITE_DONE) {
    const ErrorCode gone = impl_->KeyExists(id);
    return gone != kSuccess ? gone : kErrorNoMoreItems;
  }
  if (rc != SQLITE_ROW) return FromSqlite(rc);
  std::u16string found;
  if (const ErrorCode error = query.ColumnName(0, &found); error != kSuccess) return error;
  if (found.size() > capacity) return kErrorMoreData;
  *name = std::move(found);
  if (type != nullptr) *type = static_cast<ValueType>(query.ColumnInt(1));
  if (data != nullptr) {
    const auto* bytes = static_cast<const std::uint8_t*>(query.ColumnBlob(2));
    data->assign(bytes, bytes + query.ColumnSize(2));
  }
  return kSuccess;
}

ErrorCode Registry::DeleteKey(KeyHandle key, std::u16string_view subkey) {
  std::vector<std::u16string_view> parts;
  if (const ErrorCode error = SplitPath(subkey, &parts); error != kSuccess) return error;

  std::lock_guard lock(impl_->mutex);
  Impl::OpenedKey start;
  if (const ErrorCode error = impl_->KeyOf(key, &start); error != kSuccess) return error;
  if (parts.empty() && start.id <= kLocalMachineId) return kErrorAccessDenied;
  if (const ErrorCode error = impl_->Begin(); error != kSuccess) return error;
  Impl::OpenedKey target;
  ErrorCode error = impl_->Walk(start, parts, false, &target);
  if (error == kSuccess) {
    Query values(impl_->Get(kDeleteTreeValues));
    values.Int(1, target.id);
    error = FromSqlite(values.Step());
  }
  if (error == kSuccess) {
    Query keys(impl_->Get(kDeleteTreeKeys));
    keys.Int(1, target.id);
    error = FromSqlite(keys.Step());
  }
  return impl_->Finish(error);
}

ErrorCode Registry::RunAtomically(const std::function<ErrorCode()>& work) {
  std::lock_guard lock(impl_->mutex);
  if (const ErrorCode error = impl_->Begin(); error != kSuccess) return error;
  return impl_->Finish(work());
}

}  // namespace platform
