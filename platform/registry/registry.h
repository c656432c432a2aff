// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_REGISTRY_REGISTRY_H
#define PLATFORM_REGISTRY_REGISTRY_H

// The registry in place of the Windows one: a machine root and a
// current-user root, each a tree of keys holding typed values (strings,
// expand strings, 32-bit numbers, bytes), with key paths and value names
// matched without regard to case.  Each root is one SQLite database, so
// that several running programs read and write it at once (a second
// instance writes the hand-over keys that the first polls).
//
// RegistryControl offers the members the program calls: MachineRoot,
// CurrentUserRoot, OpenKey, CreateKey, and on a key Value, SetValue,
// intValue and DeleteValue.  Failures are zt::Error exceptions; the control
// shows nothing.
//
// Every value has a type.  SetValue writes a string; Value reads the data
// of any type (a number as its decimal digits) and intValue a number as its
// 32 bits, so the settings readers see what they always saw.  The typed
// members read and write the type as well, and the enumerations list names
// in the order of their case-folded form, which stays the same while the
// key is unchanged.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt::registry {

class Store;

// The numbers are the stored ones, those of the Windows registry.
enum class ValueType : int32_t {
  kString = 1,        // REG_SZ
  kExpandString = 2,  // REG_EXPAND_SZ: kept as written, never expanded
  kBinary = 3,        // REG_BINARY
  kDword = 4,         // REG_DWORD
};

struct TypedValue {
  ValueType type = ValueType::kString;
  // The text, or the bytes; a kDword holds its number in decimal digits.
  std::string data;

  static TypedValue Dword(uint32_t number);
  // The number of a kDword value; nullopt for any other type.
  std::optional<uint32_t> Number() const;
};

// One root: the database behind it.
class Root {
 public:
  Root() = default;
  explicit Root(std::shared_ptr<Store> store) : store_(std::move(store)) {}
  Store* GetStore() const { return store_.get(); }
  const std::shared_ptr<Store>& Shared() const { return store_; }
  bool IsValid() const { return store_ != nullptr; }

 private:
  std::shared_ptr<Store> store_;
};

// A key that was opened or created.  A missing value reads as the empty
// text.
class RegistryKey {
 public:
  RegistryKey(std::shared_ptr<Store> store, std::string path);

  const std::string& Path() const { return path_; }

  // Empty name: the key's unnamed value.
  std::string Value(std::string_view name) const;
  // Stores a string value, replacing an older one.  Fails when the root
  // cannot be written.
  void SetValue(std::string_view name, std::string_view text);
  // The value as a whole number; fails when missing or not a number.
  int32_t intValue(std::string_view name) const;
  void DeleteValue(std::string_view name);
  bool HasValue(std::string_view name) const;
  // Every value of the key (name, data) in the order of their names,
  // read and deleted in one step: a value written meanwhile by another
  // program is either taken or left whole, never lost.
  std::vector<std::pair<std::string, std::string>> TakeValues();

  // The value with its type; nullopt when missing.
  std::optional<TypedValue> Typed(std::string_view name) const;
  // Stores the value with its type, replacing an older one of any type.
  // A kDword whose data is not a 32-bit number fails (error 5).
  void SetTyped(std::string_view name, const TypedValue& value);
  void SetDword(std::string_view name, uint32_t number);
  // The number of a kDword value; nullopt when missing or of another type.
  std::optional<uint32_t> DwordValue(std::string_view name) const;

  // Every value with its type, (name as written, value), in the order of
  // their names: one read for the whole key.
  std::vector<std::pair<std::string, TypedValue>> TypedValues() const;

  // The name of value or direct subkey number index (from 0); nullopt past
  // the last.  Subkey names are the last component, as written.
  std::optional<std::string> ValueName(std::size_t index) const;
  std::optional<std::string> SubKeyName(std::size_t index) const;
  std::size_t SubKeyCount() const;

 private:
  std::shared_ptr<Store> store_;
  std::string path_;
};

class RegistryControl {
 public:
  // Databases at the given paths; an empty path uses the default of its
  // root (machine: roots::MachineDir()/registry.db, user:
  // roots::ConfigDir()/registry.db).
  RegistryControl(std::string machineDb = {}, std::string userDb = {});
  ~RegistryControl();

  // The program's one control, on the default paths.  Reset drops it so
  // that the next call opens the databases anew (tests move the roots).
  static RegistryControl& Instance();
  static void Reset();

  Root MachineRoot() const;
  Root CurrentUserRoot() const;

  // An existing key; fails (error 5) when it does not exist.  Never
  // creates anything.
  RegistryKey OpenKey(const Root& root, std::string_view path) const;
  // The key, created with its parents when absent; fails (error 70) when
  // the root cannot be written.
  RegistryKey CreateKey(const Root& root, std::string_view path) const;
  bool KeyExists(const Root& root, std::string_view path) const;
  // Deletes the key with every key below it and all their values, in one
  // transaction; false when there was no such key.  Fails (error 70) when
  // the root cannot be written, and (error 5) for the root key itself.
  bool DeleteKey(const Root& root, std::string_view path) const;
  // String values under several keys (path, name, text), the keys made
  // when absent, in one transaction: all are stored, or none.  Fails
  // (error 70) when the root cannot be written.
  struct ValueWrite {
    std::string path, name, text;
  };
  void SetValues(const Root& root, const std::vector<ValueWrite>& writes) const;
  // One read of a value without opening its key first (the settings
  // readers, which treat a missing key like a missing value); nullopt when
  // either is missing.
  std::optional<std::string> ReadValue(const Root& root, std::string_view path,
                                       std::string_view name) const;

  // Whether this process may write the root (false for a restricted user
  // on the machine root).
  bool CanWrite(const Root& root) const;

 private:
  std::shared_ptr<Store> machine_;
  std::shared_ptr<Store> user_;
};

// Key paths: components between backslashes; empty components and the
// separators around the path are dropped ("SOFTWARE\\ZNDL\\" is
// "SOFTWARE\\ZNDL").
std::string NormaliseKeyPath(std::string_view path);

}  // namespace zt::registry

#endif  // PLATFORM_REGISTRY_REGISTRY_H
