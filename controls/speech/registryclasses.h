// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_REGISTRYCLASSES_H
#define CONTROLS_SPEECH_REGISTRYCLASSES_H

// The speech control's registry access: a root and a key path (CRegistry)
// opened into a key (CRegistryKey), for reading or with full access.
// Nothing here throws: a key that does not open is null, a value that is
// missing or of another type reads as the default, a write that fails
// returns false.  Usable from any thread that makes the objects.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace vocalon {

enum class RegAccess {
  kRead,       // reads only; opens on a root that cannot be written
  kAllAccess,  // reads and writes; needs a root that can be written
};

class CRegistryKey {
 public:
  // A string value (REG_SZ, or REG_EXPAND_SZ taken as written); def when
  // missing or of another type.  found (when given) tells which.
  std::string ReadString(std::string_view name, std::string_view def = {},
                         bool* found = nullptr) const;
  // A REG_DWORD value; def when missing or of another type.
  uint32_t ReadDWORD(std::string_view name, uint32_t def = 0, bool* found = nullptr) const;

  // REG_SZ, REG_DWORD, or a value of any type.  False on a key opened for
  // reading and when the write fails.
  bool SetValue(std::string_view name, std::string_view text);
  bool SetValue(std::string_view name, uint32_t number);
  bool SetValue(std::string_view name, const zt::registry::TypedValue& value);

  // The name of value or subkey number index (from 0), or "" when there is
  // none.  Names come in the order of their case-folded form.
  std::string EnumValueName(int32_t index) const;
  std::string EnumKeyName(int32_t index) const;
  int32_t SubKeyCount() const;

  // Copies every value of source (with its type), from the last to the
  // first, then every subkey of source, from the last to the first, into
  // the same subkey below this key.  True only when every open, create and
  // write succeeded; source's subkeys are opened with full access, so a
  // source that cannot be written gives its values only.  A copy into
  // source itself or below it would never end and is refused (false,
  // nothing written).
  bool CopyTree(const CRegistryKey& source);
  // Deletes subkey name: first, depth first, every subkey below it, then
  // the subkey itself.  True only when every deletion succeeded.
  bool DeleteTree(std::string_view name);

  // A subkey: opened (null when missing, or, for full access, when the
  // root cannot be written), or created with full access.
  std::unique_ptr<CRegistryKey> OpenSubKey(std::string_view name, RegAccess access) const;
  std::unique_ptr<CRegistryKey> CreateSubKey(std::string_view name) const;

  const std::string& Path() const { return key_.Path(); }
  bool Writable() const { return writable_; }

 private:
  friend class CRegistry;
  CRegistryKey(zt::registry::Root root, zt::registry::RegistryKey key, bool writable);
  static std::unique_ptr<CRegistryKey> OpenAt(const zt::registry::Root& root, std::string_view path,
                                              RegAccess access);
  static std::unique_ptr<CRegistryKey> CreateAt(const zt::registry::Root& root,
                                                std::string_view path);
  std::string SubPath(std::string_view name) const;

  zt::registry::Root root_;
  zt::registry::RegistryKey key_;
  bool writable_;
};

class CRegistry {
 public:
  enum class Hive { kMachine, kCurrentUser };

  CRegistry(Hive hive, std::string subKey) : hive_(hive), subKey_(std::move(subKey)) {}
  virtual ~CRegistry() = default;

  // The key, when it exists (and, for full access, the root can be
  // written); null otherwise.
  std::unique_ptr<CRegistryKey> Open(RegAccess access) const;
  // The key with full access, created with its parents when absent; null
  // when the root cannot be written.
  std::unique_ptr<CRegistryKey> Create() const;

  Hive GetHive() const { return hive_; }
  const std::string& SubKey() const { return subKey_; }

 private:
  // Taken at each open, so that a moved root (tests) is followed.
  zt::registry::Root RootOf() const;

  Hive hive_;
  std::string subKey_;
};

class CMachineRegistry : public CRegistry {
 public:
  explicit CMachineRegistry(std::string subKey) : CRegistry(Hive::kMachine, std::move(subKey)) {}
};

class CUserRegistry : public CRegistry {
 public:
  explicit CUserRegistry(std::string subKey) : CRegistry(Hive::kCurrentUser, std::move(subKey)) {}
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_REGISTRYCLASSES_H
