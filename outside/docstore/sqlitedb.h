// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_SQLITEDB_H
#define OUTSIDE_DOCSTORE_SQLITEDB_H

// A thin owner of one SQLite connection and its statements.  Every failure
// becomes a zt::Error; corruption is reported as a damaged document.
// Private to the document store.

#include <sqlite3.h>

#include <cstdint>
#include <functional>  // std::less<>, for lookups by string_view
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zt::docstore::detail {

class Stmt {
 public:
  Stmt(sqlite3* db, std::string_view sql);
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(int i, int64_t v);
  Stmt& Bind(int i, std::string_view v);     // as text
  Stmt& BindBlob(int i, std::string_view v);  // as blob
  Stmt& BindNull(int i);
  // True while a row is available.
  bool Step();
  void Run();  // steps to the end
  void Reset();
  int64_t Int(int col) const;
  std::string Text(int col) const;
  std::string Blob(int col) const;
  bool IsNull(int col) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Db {
 public:
  // Opens a file (created when missing if create is true).
  static Db OpenFile(const std::string& path, bool create, bool readOnly = false);
  // A private in-memory database.
  static Db Memory();
  // An in-memory database holding the given image of a database file.
  static Db FromImage(std::string image);

  Db(Db&& other) noexcept;
  Db& operator=(Db&& other) noexcept;
  ~Db();

  sqlite3* Handle() const { return db_; }
  void Exec(std::string_view sql);
  // The statement of sql, prepared once for this connection and kept (a
  // commit runs the same few each time), reset and unbound; valid until
  // the connection goes.
  Stmt& Prepared(std::string_view sql);
  // One statement of sql, run to its end through Prepared.
  void Run(std::string_view sql) { Prepared(sql).Run(); }
  // Every kept statement reset: none holds the transaction open (before
  // a rollback).
  void ResetPrepared();
  // The file image of the database (for sealing).
  std::string Image() const;
  // Copies the whole content of source into this database.
  void CopyFrom(const Db& source);
  bool ReadOnly() const;

 private:
  explicit Db(sqlite3* db) : db_(db) {}
  void Forget();  // the kept statements, before the connection closes
  sqlite3* db_ = nullptr;
  std::map<std::string, std::unique_ptr<Stmt>, std::less<>> prepared_;
};

// Raises the store's error for a failed SQLite call.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, std::string_view what);

}  // namespace zt::docstore::detail

#endif  // OUTSIDE_DOCSTORE_SQLITEDB_H
