// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_REGISTRY_STORE_H
#define PLATFORM_REGISTRY_STORE_H

// One registry root kept in one SQLite database.  Key paths and value names
// are stored as written and found by their case-folded form.  Every change
// is one statement or one transaction, so two programs writing at once lose
// nothing; a busy database is waited for.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
  std::optional<std::string> Get(std::string_view normPath, std::string_view name);
  void Set(std::string_view normPath, std::string_view name, std::string_view data);
  void Delete(std::string_view normPath, std::string_view name);

 private:
  void Open();
  bool OpenDatabase(bool readOnly);
  void Recover(const std::string& why);
  void Close();
  sqlite3_stmt* Prepare(sqlite3_stmt*& slot, const char* sql);
  [[noreturn]] void Fail(const char* what);
  void RequireWritable();
  void InsertKeyChain(std::string_view normPath);
  uint64_t CheapVersion();


  std::string path_;
  std::mutex mutex_;
  bool opened_ = false;
  bool readOnly_ = true;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* getStmt_ = nullptr;
  sqlite3_stmt* setStmt_ = nullptr;
  sqlite3_stmt* delStmt_ = nullptr;
  sqlite3_stmt* keyStmt_ = nullptr;
  sqlite3_stmt* addKeyStmt_ = nullptr;

  // Reads are served from memory while the database file is unchanged: its
  // change counter (bytes 24-27 of the header, bumped by every commit of
  // any program) and its inode tell, for the price of two system calls
  // instead of a locked SQLite transaction.
  int versionFd_ = -1;
  uint64_t versionIno_ = 0;
  uint64_t cacheVersion_ = 0;
  std::unordered_map<std::string, std::optional<std::string>> cache_;
};

}  // namespace zt::registry

#endif  // PLATFORM_REGISTRY_STORE_H
