// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/sqlitedb.h"

#include <cstring>

#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"

namespace zt::docstore::detail {

// Wraps a SQLite connection and its statements so that resources are released by destructors and
// failed calls are raised as errors of the store. Db opens a file, an empty memory database or one
// loaded from an image, and keeps prepared statements by their SQL text. Stmt binds, steps and
// reads columns. Result codes end up in this function, which sorts them into damage, write failure
// and everything else, with SQLite's own message attached.
void RaiseSqlite(sqlite3* db, int rc, std::string_view what) {
  // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
  // 0xff is 10, SQLITE_IOERR.
  const int primary = rc & 0xff;
  std::string msg = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    Raise(kErrDamaged, "The document is damaged (" + msg + ").");
  }
  if (primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
      primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) {
    Raise(kErrWrite, std::string(what) + ": " + msg);
  }
  Raise(errnum::kAutomationError, std::string(what) + ": " + msg);
}

Stmt::Stmt(sqlite3* db, std::string_view sql) : db_(db) {
  // Only the first statement in sql is compiled, as the tail is not asked for. On failure SQLite
  // leaves stmt_ null, so nothing is lost although the destructor does not run.
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) RaiseSqlite(db, rc, "Document store query");
}

Stmt::~Stmt() { sqlite3_finalize(stmt_); }

// Parameters are numbered from 1, while the columns read by Int, Text and Blob are numbered from
// 0.
Stmt& Stmt::Bind(int i, int64_t v) {
  sqlite3_bind_int64(stmt_, i, v);
  return *this;
}
Stmt& Stmt::Bind(int i, std::string_view v) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes need not outlive this
  // call.
  sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}
Stmt& Stmt::BindBlob(int i, std::string_view v) {
  // An empty blob must stay a blob, not NULL.
  static const char kEmpty = 0;
  // SQLite binds NULL when given a null pointer, which an empty view may hold.
  sqlite3_bind_blob64(stmt_, i, v.empty() ? &kEmpty : v.data(), v.size(), SQLITE_TRANSIENT);
  return *this;
}
Stmt& Stmt::BindNull(int i) {
  sqlite3_bind_null(stmt_, i);
  return *this;
}

bool Stmt::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  RaiseSqlite(db_, rc, "Document store");
}

// Rows are discarded. If a step raises, the reset here is not reached; Prepared makes up for it at
// the next use.
void Stmt::Run() {
  while (Step()) {
  }
  Reset();
}

void Stmt::Reset() {
  // The result is ignored because it only repeats the error of the last step, which Step has
  // already raised. Resetting alone would keep the old bindings.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int64_t Stmt::Int(int col) const { return sqlite3_column_int64(stmt_, col); }

std::string Stmt::Text(int col) const {
  // The text is fetched before its size, because fetching may convert the value and so change its
  // length.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  const int n = sqlite3_column_bytes(stmt_, col);
  return p != nullptr ? std::string(p, static_cast<size_t>(n)) : std::string();
}

std::string Stmt::Blob(int col) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
  const int n = sqlite3_column_bytes(stmt_, col);
  // A zero-length blob also comes back as a null pointer, so it and NULL both give an empty
  // string; IsNull tells them apart.
  return p != nullptr ? std::string(p, static_cast<size_t>(n)) : std::string();
}

bool Stmt::IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

Db Db::OpenFile(const std::string& path, bool create, bool readOnly) {
  sqlite3* db = nullptr;
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create && !readOnly) flags |= SQLITE_OPEN_CREATE;
  // No URI interpretation: the path is taken as it stands.
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite usually hands back a connection even when opening fails. Owning it before the check
  // closes it during the raise, after the message has been read from it.
  Db out(db);
  if (rc != SQLITE_OK) RaiseSqlite(db, rc, "Cannot open \"" + path + "\"");
  sqlite3_extended_result_codes(db, 1);
  // Waits up to 10 seconds for another connection's lock before giving up with a busy error.
  sqlite3_busy_timeout(db, 10000);
  // A rollback journal keeps the document one file between saves, so that
  // the program can copy and rename it freely; FULL sync makes each commit
  // durable before it returns.
  out.Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
  return out;
}

Db Db::Memory() {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db out(db);
  if (rc != SQLITE_OK) RaiseSqlite(db, rc, "Document store");
  sqlite3_extended_result_codes(db, 1);
  return out;
}

Db Db::FromImage(std::string image) {
  Db out = Memory();
  // Must come from SQLite's allocator: the flags below let SQLite enlarge the buffer and make it
  // free the buffer on close, or at once if the call fails.
  auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
  if (buf == nullptr) throw std::bad_alloc();
  std::memcpy(buf, image.data(), image.size());
  const int rc = sqlite3_deserialize(out.db_, "main", buf, static_cast<sqlite3_int64>(image.size()),
                                     static_cast<sqlite3_int64>(image.size()),
                                     SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
  if (rc != SQLITE_OK) RaiseSqlite(out.db_, rc, "Document store");
  return out;
}

// The statements can move along because they point to the SQLite connection itself, not to the Db
// object.
Db::Db(Db&& other) noexcept : db_(other.db_), prepared_(std::move(other.prepared_)) {
  other.db_ = nullptr;
}

Db& Db::operator=(Db&& other) noexcept {
  if (this != &other) {
    // Statements go first: sqlite3_close_v2 would otherwise keep the connection open in the
    // background until the last one is finalized.
    Forget();
    sqlite3_close_v2(db_);
    db_ = other.db_;
    prepared_ = std::move(other.prepared_);
    other.db_ = nullptr;
  }
  return *this;
}

Db::~Db() {
  Forget();
  sqlite3_close_v2(db_);
}

void Db::Forget() { prepared_.clear(); }

void Db::ResetPrepared() {
  for (auto& [sql, stmt] : prepared_) stmt->Reset();
}

// The reference stays good when further statements are added, as the map holds pointers. The same
// text gives the same statement, so asking for it again while stepping through its rows restarts
// it.
Stmt& Db::Prepared(std::string_view sql) {
  auto at = prepared_.find(sql);
  if (at == prepared_.end()) {
    at = prepared_.emplace(std::string(sql), std::make_unique<Stmt>(db_, sql)).first;
  } else {
    at->second->Reset();  // a statement cut short by a failure starts afresh
  }
  return *at->second;
}

void Db::Exec(std::string_view sql) {
  char* err = nullptr;
  // sqlite3_exec needs a terminated string, which a view does not promise.
  const std::string s(sql);
  const int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) RaiseSqlite(db_, rc, "Document store");
}

std::string Db::Image() const {
  sqlite3_int64 size = 0;
  // SQLite allocates this copy, and it must be given back with sqlite3_free.
  unsigned char* data = sqlite3_serialize(db_, "main", &size, 0);
  if (data == nullptr) throw std::bad_alloc();
  std::string out(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
  std::memset(data, 0, static_cast<size_t>(size));
  sqlite3_free(data);
  return out;
}

void Db::CopyFrom(const Db& source) {
  sqlite3_backup* b = sqlite3_backup_init(db_, "main", source.db_, "main");
  if (b == nullptr) RaiseSqlite(db_, sqlite3_errcode(db_), "Document store copy");
  // -1 copies all pages in one step, so success is SQLITE_DONE rather than SQLITE_OK. The backup
  // is finished before the check so that it is released on failure too.
  const int rc = sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) RaiseSqlite(db_, rc, "Document store copy");
}

// SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, hence the
// comparison with 1.
bool Db::ReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

}  // namespace zt::docstore::detail
