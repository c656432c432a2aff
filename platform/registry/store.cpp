// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/registry/store.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>  // access, pread

#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace zt::registry {
namespace {

namespace fs = std::filesystem;

// Keeps one registry root in a SQLite file with a table of keys and a table of values, both found
// by case-folded text. The first call that needs the file runs Open, which settles on read-write,
// read-only or no database, and sends a damaged writable file to Recover. Public calls that touch
// the database hold mutex_ throughout, as the connection has no mutex of its own and the prepared
// statements and the read cache are shared. Writes pass RequireWritable, and those of several
// statements run in InTransaction. GetTyped answers from cache_ while CheapVersion shows an
// unchanged file.
constexpr int kBusyTimeoutMs = 10000;

// type: ValueType.  Databases made before values had types lack the
// column until Migrate adds it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys(fold TEXT PRIMARY KEY, path TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS vals(key TEXT NOT NULL, fold TEXT NOT NULL,"
    " name TEXT NOT NULL, data TEXT NOT NULL, type INTEGER NOT NULL DEFAULT 1,"
    " PRIMARY KEY(key, fold)) WITHOUT ROWID;";
// The default 1 is kString, so rows from before the column read as strings. The column is added at
// the end, where kInsertValue expects it.
constexpr const char* kAddTypeColumn =
    "ALTER TABLE vals ADD COLUMN type INTEGER NOT NULL DEFAULT 1";
// Goes by column position: key, fold, name, data, type. A name that differs only in case meets the
// same primary key and replaces the old row, spelling included.
constexpr const char* kInsertValue = "INSERT OR REPLACE INTO vals VALUES(?,?,?,?,?)";

// An empty view may have no data pointer, which SQLite would store as NULL.
void Bind(sqlite3_stmt* st, int i, std::string_view s) {
  sqlite3_bind_text(st, i, s.empty() ? "" : s.data(), static_cast<int>(s.size()),
                    SQLITE_TRANSIENT);
}

// Bytes stay a blob, so that no text conversion ever touches them.
void BindData(sqlite3_stmt* st, int i, const TypedValue& v) {
  if (v.type == ValueType::kString || v.type == ValueType::kExpandString ||
      v.type == ValueType::kDword) {
    Bind(st, i, v.data);
  } else {
    // A type number that ValueType does not know also ends up here and keeps its bytes.
    sqlite3_bind_blob(st, i, v.data.empty() ? "" : v.data.data(),
                      static_cast<int>(v.data.size()), SQLITE_TRANSIENT);
  }
}

// Takes text and blobs alike as the stored bytes, with their length from SQLite, so a zero byte in
// the data does not end it. An empty blob gives a null pointer and becomes the empty string.
std::string ColumnBytes(sqlite3_stmt* st, int i) {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
           : std::string();
}

// Key paths below folded path `fold`: those between fold + "\\" and
// fold + "]" in byte order, "]" being the character after the backslash.
std::string SubtreeLow(const std::string& fold) { return fold + "\\"; }
// For "software" the bounds are "software\" and "software]": "software\zndl" lies between them,
// "software" and "software2" do not.
std::string SubtreeHigh(const std::string& fold) { return fold + "]"; }

// Finalizes on each way out, a raised error included; sqlite3_finalize accepts null, so a failed
// prepare needs no special case.
struct Statement {
  sqlite3_stmt* st = nullptr;
  ~Statement() { sqlite3_finalize(st); }
};

// Readies a cached statement for its next use when the scope ends. Without the reset, a SELECT
// stopped at its first row would stay active and keep its read lock on the file, and new values
// could not be bound.
struct Reset {
  sqlite3_stmt* st;
  ~Reset() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

// SQLite creates its journal beside the database, so writing needs rights on the directory as well
// as on the file.
bool DirWritable(const fs::path& dir) {
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

Store::Store(std::string path) : path_(std::move(path)) {}

Store::~Store() { Close(); }

// Shows whether the file has changed without running a query: bytes 24 to 27 of a SQLite file hold
// its change counter, high byte first, so 0, 0, 1, 2 is 258. The inode goes into the upper half,
// so a different file with an equal counter still gives another number.
uint64_t Store::CheapVersion() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return 0;
  // When another file has taken the path, the old descriptor would go on reading the replaced one,
  // so it is opened anew and the cached values go.
  if (versionFd_ < 0 || versionIno_ != st.st_ino) {
    if (versionFd_ >= 0) ::close(versionFd_);
    versionFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    versionIno_ = st.st_ino;
    cache_.clear();
    if (versionFd_ < 0) return 0;
  }
  unsigned char b[4];
  if (::pread(versionFd_, b, 4, 24) != 4) return 0;
  const uint32_t counter = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) |
                           (uint32_t{b[2]} << 8) | b[3];
  // Never 0, which stands for "cannot tell".
  return (static_cast<uint64_t>(st.st_ino) << 32) ^ counter ^ (uint64_t{1} << 63);
}

// The statements go first, because sqlite3_close refuses a connection that still has some. The
// pointers return to null, so a second call does nothing and Prepare builds the statements again
// for the next connection.
void Store::Close() {
  if (versionFd_ >= 0) ::close(versionFd_);
  versionFd_ = -1;
  cache_.clear();
  cacheVersion_ = 0;
  for (sqlite3_stmt** st : {&getStmt_, &setStmt_, &delStmt_, &keyStmt_, &addKeyStmt_,
                            &valNameStmt_, &subKeysStmt_, &allKeysStmt_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// After a failed schema or check db_ stays open, so that Open can still fetch the error text;
// after a failed open it is null.
bool Store::OpenDatabase(bool readOnly) {
  Close();
  const int flags = readOnly ? SQLITE_OPEN_READONLY
                             : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (sqlite3_open_v2(path_.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // SQLite usually leaves a handle even when opening fails, and that has to be closed too.
    Close();
    return false;
  }
  // Other programs use the same file; their locks are waited for, up to 10 seconds, before a call
  // gives up as busy.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  readOnly_ = readOnly;
  if (!readOnly) {
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // A migration that cannot run now (the file busy too long) is no damage:
    // the old values still read, writes fail, the next open tries again.
    Migrate();
  }
  // A quick look at every page: a damaged file is found now, not halfway
  // through a later read.
  sqlite3_stmt* st = nullptr;
  // A sound file answers with the single row "ok"; anything else, a failed prepare or step
  // included, makes the open fail. The text belongs to the statement, so it is compared before the
  // finalize.
  bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW &&
            std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (ok && readOnly) {
    // A read-only store may predate the tables; reading then finds nothing.
    ok = sqlite3_exec(db_, "SELECT 1 FROM vals LIMIT 0; SELECT 1 FROM keys LIMIT 0",
                      nullptr, nullptr, nullptr) == SQLITE_OK;
    // An old database that cannot be migrated here reads as strings.
    hasType_ = ok && HasTypeColumn();
  }
  return ok;
}

// Field 1 of each table_info row is the column's name. A missing table gives no rows, and so
// false.
bool Store::HasTypeColumn() {
  Statement info;
  if (sqlite3_prepare_v2(db_, "PRAGMA table_info(vals)", -1, &info.st, nullptr) != SQLITE_OK)
    return false;
  while (sqlite3_step(info.st) == SQLITE_ROW) {
    const auto* col = reinterpret_cast<const char*>(sqlite3_column_text(info.st, 1));
    if (col && std::string_view(col) == "type") return true;
  }
  return false;
}

// Gives an old database its type column; false when it has none.  The
// check is repeated inside the write lock, as another program may be
// migrating the same file.
bool Store::Migrate() {
  hasType_ = HasTypeColumn();
  if (hasType_) return true;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = HasTypeColumn() ||
            sqlite3_exec(db_, kAddTypeColumn, nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // Ends the transaction when the ALTER or the COMMIT failed; left open, it would make each later
  // BEGIN on this connection fail.
  if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  hasType_ = ok;
  return ok;
}

// Called with mutex_ held. opened_ is set before anything is tried, so the choice is made once: a
// store that could not be opened keeps db_ null and is not tried again on each read.
void Store::Open() {
  if (opened_) return;
  opened_ = true;
  const fs::path p(path_);
  std::error_code ec;
  const bool exists = fs::exists(p, ec);
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  // For a missing file the directories are made first; ec needs no look, since DirWritable tells
  // how that went.
  bool writable = exists ? ::access(p.c_str(), W_OK) == 0 && DirWritable(dir)
                         : (fs::create_directories(dir, ec), DirWritable(dir));
  if (!exists && !writable) {
    // Nothing stored and nothing may be: every read finds nothing.
    readOnly_ = true;
    return;
  }
  if (OpenDatabase(!writable)) return;
  if (!writable) {
    Report(false, "Registry: cannot read the settings database " + path_ +
                      "; its settings read as unset");
    // With db_ null, reads find nothing and RequireWritable refuses writes.
    Close();
    return;
  }
  // The message is copied into a string here, before Recover closes the connection it comes from.
  Recover(db_ ? sqlite3_errmsg(db_) : "cannot open");
}

// The file is damaged: save what can still be read into a fresh database,
// keep the damaged one beside it for support, and go on with the fresh one.
void Store::Recover(const std::string& why) {
  Close();
  const std::string stamp = std::to_string(
      std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1));
  // The time in seconds keeps damaged copies from different recoveries apart.
  const std::string aside = path_ + ".damaged-" + stamp;
  const std::string fresh = path_ + ".recovering";
  std::error_code ec;
  // A recovery that was cut short may have left this file, and its rows would mix with the ones
  // copied now.
  fs::remove(fresh, ec);

  struct Row {
    std::string key, fold, name, data;
    int type = static_cast<int>(ValueType::kString);
  };
  std::vector<Row> rows;
  std::vector<std::pair<std::string, std::string>> keys;
  sqlite3* old = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // A database from before value types has no type column.
    const bool typed =
        sqlite3_prepare_v2(old, "SELECT key, fold, name, data, type FROM vals", -1, &st,
                           nullptr) == SQLITE_OK;
    // The second query puts the constant 1, kString, where the type column would be, so the loop
    // reads both layouts alike.
    if (typed || sqlite3_prepare_v2(old, "SELECT key, fold, name, data, 1 FROM vals", -1, &st,
                                    nullptr) == SQLITE_OK) {
      // A damaged page ends the loop with an error code; the rows read up to there are kept.
      while (sqlite3_step(st) == SQLITE_ROW) {
        auto col = [&](int i) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
          return std::string(t ? t : "");
        };
        rows.push_back({col(0), col(1), col(2), ColumnBytes(st, 3), sqlite3_column_int(st, 4)});
      }
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(old, "SELECT fold, path FROM keys", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* f = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* q = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (f && q) keys.emplace_back(f, q);
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(old);

  sqlite3* db = nullptr;
  // One transaction for the copy, so the rows do not each cost a write to disk.
  bool ok = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK &&
            sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_stmt* k = nullptr;
    sqlite3_stmt* v = nullptr;
    // Damage can make a row turn up twice: OR IGNORE keeps the first of two equal keys, and
    // kInsertValue lets the later of two equal values win.
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO keys VALUES(?,?)", -1, &k, nullptr);
    sqlite3_prepare_v2(db, kInsertValue, -1, &v, nullptr);
    for (const auto& [f, q] : keys) {
      Bind(k, 1, f);
      Bind(k, 2, q);
      sqlite3_step(k);
      sqlite3_reset(k);
    }
    for (const Row& r : rows) {
      Bind(v, 1, r.key);
      Bind(v, 2, r.fold);
      Bind(v, 3, r.name);
      // The type decides between text and blob again, so binary data goes back as it was stored.
      BindData(v, 4, TypedValue{static_cast<ValueType>(r.type), r.data});
      sqlite3_bind_int(v, 5, r.type);
      sqlite3_step(v);
      sqlite3_reset(v);
    }
    sqlite3_finalize(k);
    sqlite3_finalize(v);
    ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close(db);
  // The order counts: the damaged file leaves the name first, then its journal files go, and only
  // then does the fresh one move in. SQLite would take a journal left at this path as belonging to
  // the new file and play it back into it.
  fs::rename(path_, aside, ec);
  for (const char* side : {"-journal", "-wal", "-shm"}) fs::remove(path_ + side, ec);
  if (ok) fs::rename(fresh, path_, ec);
  Report(false, "Registry: damaged settings database " + path_ + " (" + why + "); kept as " +
                    aside + ", " + std::to_string(rows.size()) + " values recovered");
  // When no fresh file was moved in, this makes an empty database. If that fails too, the store
  // goes on without one: reads find nothing and writes are refused.
  if (!OpenDatabase(false)) {
    Close();
    readOnly_ = true;
  }
}

// Answers from what Open found; a change of file rights after that is not noticed.
bool Store::Writable() {
  std::lock_guard<std::mutex> lock(mutex_);
  Open();
  return db_ && !readOnly_;
}

// The SQL counts only on a slot's first use, so a slot must go with one text while the connection
// lives. The choice by hasType_ in GetTyped keeps to this, as hasType_ changes only during
// opening.
sqlite3_stmt* Store::Prepare(sqlite3_stmt*& slot, const char* sql) {
  if (!slot && sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr) != SQLITE_OK) {
    Fail("prepare");
  }
  return slot;
}

// Ends by raising, and callers count on not going on after it. SQLite's message is read before the
// unwinding resets or finalizes the failed statement.
void Store::Fail(const char* what) {
  const std::string msg = db_ ? sqlite3_errmsg(db_) : "no database";
  Raise(errnum::kPathFileAccess,
        std::string("Registry ") + what + " failed (" + path_ + "): " + msg);
}

// Called with mutex_ held. Raises kPermissionDenied for a root that cannot be written at all, as
// against kPathFileAccess from Fail for a write that went wrong.
void Store::RequireWritable() {
  Open();
  if (!db_ || readOnly_) {
    Raise(errnum::kPermissionDenied, "Permission denied: the registry " + path_ +
                                         " cannot be written");
  }
}

// The root key has no row of its own and exists as soon as there is a database. A step that gives
// neither a row nor the end is an error and must not pass for a missing key.
bool Store::KeyExists(std::string_view normPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  Open();
  if (!db_) return false;
  if (normPath.empty()) return true;
  sqlite3_stmt* st = Prepare(keyStmt_, "SELECT 1 FROM keys WHERE fold=?");
  Reset r{st};
  Bind(st, 1, text::Fold(normPath));
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
  return rc == SQLITE_ROW;
}

// Adds a row for each prefix: "A\B\C" stores "A", "A\B" and "A\B\C", so no key lacks its parents
// when SubKeyNames lists them. OR IGNORE leaves the first spelling of an existing key. The path
// must be normalised and not empty, and the caller provides the transaction.
void Store::InsertKeyChain(std::string_view normPath) {
  sqlite3_stmt* st = Prepare(addKeyStmt_, "INSERT OR IGNORE INTO keys VALUES(?,?)");
  std::size_t pos = 0;
  for (;;) {
    const std::size_t next = normPath.find('\\', pos);
    const std::string_view prefix =
        next == std::string_view::npos ? normPath : normPath.substr(0, next);
    Reset r{st};
    Bind(st, 1, text::Fold(prefix));
    Bind(st, 2, prefix);
    if (sqlite3_step(st) != SQLITE_DONE) Fail("write");
    if (next == std::string_view::npos) break;
    pos = next + 1;
  }
}

// BEGIN IMMEDIATE takes the write lock at once, so waiting for another program happens before body
// has done anything. body reports failure by throwing, and the rollback then undoes all its
// statements. It must not begin a transaction itself, as SQLite does not nest them.
template <class F>
void Store::InTransaction(F&& body) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("write");
  try {
    body();
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Fail("write");
  }
}

void Store::CreateKey(std::string_view normPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  RequireWritable();
  // The root needs no row; only the check for write access applies to it.
  if (normPath.empty()) return;
  InTransaction([&] { InsertKeyChain(normPath); });
}

// Takes no lock of its own: GetTyped does, and one thread cannot lock a std::mutex twice. Set and
// SetTyped leave the locking to SetMany in the same way.
std::optional<std::string> Store::Get(std::string_view normPath, std::string_view name) {
  std::optional<TypedValue> v = GetTyped(normPath, name);
  if (!v) return std::nullopt;
  return std::move(v->data);
}

std::optional<TypedValue> Store::GetTyped(std::string_view normPath, std::string_view name) {
  std::lock_guard<std::mutex> lock(mutex_);
  Open();
  if (!db_) return std::nullopt;
  const std::string foldKey = text::Fold(normPath);
  const std::string foldName = text::Fold(name);
  std::string cacheKey = foldKey;
  // The zero byte keeps the two parts apart; without it key "ab" with name "c" and key "a" with
  // name "bc" would share one entry.
  cacheKey.push_back('\0');
  cacheKey += foldName;
  // Read before the query. If another program writes in between, the newer value is kept under the
  // older version and dropped on the next call; the other way round, an old value could pass for
  // current.
  const uint64_t version = CheapVersion();
  if (version != 0 && version == cacheVersion_) {
    auto hit = cache_.find(cacheKey);
    if (hit != cache_.end()) return hit->second;
  } else {
    // The counter does not say which value changed, so the whole cache goes. This store's own
    // writes move it too, which is why the writing methods leave cache_ alone.
    cache_.clear();
    cacheVersion_ = version;
  }
  sqlite3_stmt* st = Prepare(getStmt_, hasType_
                                           ? "SELECT data, type FROM vals WHERE key=? AND fold=?"
                                           : "SELECT data, 1 FROM vals WHERE key=? AND fold=?");
  Reset r{st};
  Bind(st, 1, foldKey);
  Bind(st, 2, foldName);
  const int rc = sqlite3_step(st);
  std::optional<TypedValue> result;
  if (rc == SQLITE_ROW) {
    result = TypedValue{static_cast<ValueType>(sqlite3_column_int(st, 1)), ColumnBytes(st, 0)};
  } else if (rc != SQLITE_DONE) {
    Fail("read");
  }
  // A missing value is remembered as nullopt, so asking again for an unset value costs no query.
  // With version 0 nothing is kept, as a later change could not be noticed.
  if (version != 0) cache_[std::move(cacheKey)] = result;
  return result;
}

void Store::Set(std::string_view normPath, std::string_view name, std::string_view data) {
  SetTyped(normPath, name, TypedValue{ValueType::kString, std::string(data)});
}

// A single value takes the way of a batch, and so gets the same number check, key creation and
// transaction.
void Store::SetTyped(std::string_view normPath, std::string_view name, const TypedValue& value) {
  SetMany({Write{std::string(normPath), std::string(name), value}});
}

void Store::SetMany(const std::vector<Write>& writes) {
  // The whole batch is checked before the first write, so one bad number, such as "4294967296",
  // stores nothing.
  for (const Write& w : writes) {
    if (w.value.type == ValueType::kDword && !w.value.Number()) {
      Raise(errnum::kInvalidCall, "Invalid registry number: " + w.value.data);
    }
  }
  if (writes.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  RequireWritable();
  InTransaction([&] {
    for (const Write& w : writes) {
      // Values of the root lie under the empty key, which gets no row in keys.
      if (!w.normPath.empty()) InsertKeyChain(w.normPath);
      sqlite3_stmt* st = Prepare(setStmt_, kInsertValue);
      // Resets the statement at the end of each round; SQLite refuses new bindings on one that has
      // been stepped and not reset.
      Reset r{st};
      Bind(st, 1, text::Fold(w.normPath));
      Bind(st, 2, text::Fold(w.name));
      Bind(st, 3, w.name);
      BindData(st, 4, w.value);
      sqlite3_bind_int(st, 5, static_cast<int>(w.value.type));
      if (sqlite3_step(st) != SQLITE_DONE) Fail("write");
    }
  });
}

// Deleting a value that is not there succeeds, as the statement then ends normally with no row
// changed.
void Store::Delete(std::string_view normPath, std::string_view name) {
  std::lock_guard<std::mutex> lock(mutex_);
  RequireWritable();
  sqlite3_stmt* st = Prepare(delStmt_, "DELETE FROM vals WHERE key=? AND fold=?");
  Reset r{st};
  Bind(st, 1, text::Fold(normPath));
  Bind(st, 2, text::Fold(name));
  if (sqlite3_step(st) != SQLITE_DONE) Fail("write");
}

std::vector<std::pair<std::string, std::string>> Store::TakeValues(std::string_view normPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  RequireWritable();
  std::vector<std::pair<std::string, std::string>> taken;
  const std::string foldKey = text::Fold(normPath);
  // The SELECT and the DELETE run under one write lock, so no program can add a value between them
  // that would be deleted unread.
  InTransaction([&] {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, data FROM vals WHERE key=? ORDER BY fold", -1, &st,
                           nullptr) != SQLITE_OK)
      Fail("read");
    Bind(st, 1, foldKey);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) taken.emplace_back(ColumnBytes(st, 0), ColumnBytes(st, 1));
    // Finalized before rc is looked at, because Fail throws and would leave the statement behind.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) Fail("read");
    if (sqlite3_prepare_v2(db_, "DELETE FROM vals WHERE key=?", -1, &st, nullptr) != SQLITE_OK)
      Fail("write");
    Bind(st, 1, foldKey);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) Fail("write");
  });
  // Reached only after the COMMIT: when anything fails, the caller gets an error and the values
  // are still stored.
  return taken;
}

std::vector<std::pair<std::string, TypedValue>> Store::Values(std::string_view normPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  Open();
  std::vector<std::pair<std::string, TypedValue>> values;
  if (!db_) return values;
  sqlite3_stmt* st = nullptr;
  const char* sql = hasType_ ? "SELECT name, data, type FROM vals WHERE key=? ORDER BY fold"
                             : "SELECT name, data, 1 FROM vals WHERE key=? ORDER BY fold";
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) Fail("read");
  Bind(st, 1, text::Fold(normPath));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    values.emplace_back(ColumnBytes(st, 0),
                        TypedValue{static_cast<ValueType>(sqlite3_column_int(st, 2)), ColumnBytes(st, 1)});
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) Fail("read");
  return values;
}

// OFFSET steps over index rows, so going through a key by number costs more with each call; Values
// reads it in one query.
std::optional<std::string> Store::ValueNameAt(std::string_view normPath, std::size_t index) {
  std::lock_guard<std::mutex> lock(mutex_);
  Open();
  // SQLite's OFFSET is a signed 64-bit number; a larger index would turn negative in the cast.
  if (!db_ || index > static_cast<std::size_t>(INT64_MAX)) return std::nullopt;
  sqlite3_stmt* st = Prepare(
      valNameStmt_, "SELECT name FROM vals WHERE key=? ORDER BY fold LIMIT 1 OFFSET ?");
  Reset r{st};
  Bind(st, 1, text::Fold(normPath));
  sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(index));
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) return ColumnBytes(st, 0);
  if (rc != SQLITE_DONE) Fail("read");
  return std::nullopt;
}

std::vector<std::string> Store::SubKeyNames(std::string_view normPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  Open();
  std::vector<std::string> names;
  if (!db_) return names;
  const std::string fold = text::Fold(normPath);
  sqlite3_stmt* st;
  std::size_t skip = 0;  // bytes of the parent's folded path and its backslash
  // Each key lies below the root, so no range is needed and there is no prefix to skip.
  if (fold.empty()) {
    st = Prepare(allKeysStmt_, "SELECT fold, path FROM keys ORDER BY fold");
  } else {
    st = Prepare(subKeysStmt_,
                 "SELECT fold, path FROM keys WHERE fold>? AND fold<? ORDER BY fold");
    Bind(st, 1, SubtreeLow(fold));
    Bind(st, 2, SubtreeHigh(fold));
    // For "software" skip is 9: "software\zndl" has no backslash from there on and is a direct
    // child, while "software\zndl\a" has one and is passed over.
    skip = fold.size() + 1;
  }
  Reset r{st};
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::string childFold = ColumnBytes(st, 0);
    // Only direct children: nothing below them.
    if (childFold.size() <= skip || childFold.find('\\', skip) != std::string::npos) continue;
    std::string path = ColumnBytes(st, 1);
    // The folded path serves for matching only; the name handed out is the last component of the
    // path as written.
    const std::size_t slash = path.rfind('\\');
    names.push_back(slash == std::string::npos ? std::move(path) : path.substr(slash + 1));
  }
  if (rc != SQLITE_DONE) Fail("read");
  return names;
}

// The root is refused before the lock and the access check, so it gives the same error on a
// read-only store.
bool Store::DeleteKey(std::string_view normPath) {
  if (normPath.empty()) Raise(errnum::kInvalidCall, "The registry root cannot be deleted");
  std::lock_guard<std::mutex> lock(mutex_);
  RequireWritable();
  const std::string fold = text::Fold(normPath);
  bool deleted = false;
  InTransaction([&] {
    // The numbered parameters let both statements take the same three values. The range holds only
    // the keys below, so the key itself is matched by ?1.
    for (const char* sql : {"DELETE FROM vals WHERE key=?1 OR (key>?2 AND key<?3)",
                            "DELETE FROM keys WHERE fold=?1 OR (fold>?2 AND fold<?3)"}) {
      Statement del;
      if (sqlite3_prepare_v2(db_, sql, -1, &del.st, nullptr) != SQLITE_OK) Fail("write");
      Bind(del.st, 1, fold);
      Bind(del.st, 2, SubtreeLow(fold));
      Bind(del.st, 3, SubtreeHigh(fold));
      if (sqlite3_step(del.st) != SQLITE_DONE) Fail("write");
      // Counts the rows of the statement just run; a key without values still counts through its
      // row in keys.
      deleted |= sqlite3_changes(db_) > 0;
    }
  });
  return deleted;
}

}  // namespace zt::registry
