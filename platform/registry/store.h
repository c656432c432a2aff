// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_REGISTRY_STORE_H
#define PLATFORM_REGISTRY_STORE_H

// One registry root kept in one SQLite database.  Key paths and value names
// are stored as written and found by their case-folded form.  Every change
// is one statement or one transaction, so two programs writing at once lose
// nothing; a busy database is waited for.  Each value carries its type
// (ValueType); a database made before values had types is given the type
// column when it is first opened for writing, every old value a string.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/registry/registry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zt::registry {

class Store {
 public:
  explicit Store(std::string path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& Path() const { return path_; }
  bool Writable();

  bool KeyExists(std::string_view normPath);
  // Creates the key and its parents; throws when the store is read-only.
  void CreateKey(std::string_view normPath);
  // The data of a value of any type.
  std::optional<std::string> Get(std::string_view normPath, std::string_view name);
  std::optional<TypedValue> GetTyped(std::string_view normPath, std::string_view name);
  // A string value.
  void Set(std::string_view normPath, std::string_view name, std::string_view data);
  void SetTyped(std::string_view normPath, std::string_view name, const TypedValue& value);
  struct Write {
    std::string normPath, name;
    TypedValue value;
  };
  // Every write in one transaction: all are stored, or none.
  void SetMany(const std::vector<Write>& writes);
  void Delete(std::string_view normPath, std::string_view name);
  // Every value of the key (name as written, data), in the order of their
  // folded names, deleted in the same transaction that reads them.
  std::vector<std::pair<std::string, std::string>> TakeValues(std::string_view normPath);
  // Every value of the key with its type (name as written), in the order
  // of their folded names; nothing for a missing key.  One query, however
  // many values.
  std::vector<std::pair<std::string, TypedValue>> Values(std::string_view normPath);
  // Value names of the key, and names of its direct subkeys (as written),
  // in the order of their folded form.
  std::optional<std::string> ValueNameAt(std::string_view normPath, std::size_t index);
  std::vector<std::string> SubKeyNames(std::string_view normPath);
  // Deletes the key, its subtree and their values; false when missing.
  bool DeleteKey(std::string_view normPath);

 private:
  void Open();
  bool OpenDatabase(bool readOnly);
  void Recover(const std::string& why);
  void Close();
  sqlite3_stmt* Prepare(sqlite3_stmt*& slot, const char* sql);
  [[noreturn]] void Fail(const char* what);
  void RequireWritable();
  void InsertKeyChain(std::string_view normPath);
  bool HasTypeColumn();
  bool Migrate();
  // Runs body in one immediate transaction: committed when it returns,
  // rolled back when it throws.
  template <class F>
  void InTransaction(F&& body);
  uint64_t CheapVersion();

  std::string path_;
  std::mutex mutex_;
  bool opened_ = false;
  bool readOnly_ = true;
  // Whether vals has the type column (a read-only old database has not).
  bool hasType_ = true;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* getStmt_ = nullptr;
  sqlite3_stmt* setStmt_ = nullptr;
  sqlite3_stmt* delStmt_ = nullptr;
  sqlite3_stmt* keyStmt_ = nullptr;
  sqlite3_stmt* addKeyStmt_ = nullptr;
  sqlite3_stmt* valNameStmt_ = nullptr;
  sqlite3_stmt* subKeysStmt_ = nullptr;
  sqlite3_stmt* allKeysStmt_ = nullptr;

  // Reads are served from memory while the database file is unchanged: its
  // change counter (bytes 24-27 of the header, bumped by every commit of
  // any program) and its inode tell, for the price of two system calls
  // instead of a locked SQLite transaction.
  int versionFd_ = -1;
  uint64_t versionIno_ = 0;
  uint64_t cacheVersion_ = 0;
  std::unordered_map<std::string, std::optional<TypedValue>> cache_;
};

}  // namespace zt::registry

#endif  // PLATFORM_REGISTRY_STORE_H
