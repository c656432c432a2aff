// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/registryclasses.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/text.h"

namespace vocalon {
namespace {

using zt::registry::RegistryControl;
using zt::registry::Root;
using zt::registry::TypedValue;
using zt::registry::ValueType;

RegistryControl& Control() { return RegistryControl::Instance(); }

// Whether path is base or lies below it (both normalised, folded).
bool InSubtree(const std::string& path, const std::string& base) {
  if (base.empty()) return true;
  return path == base || (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                          path[base.size()] == '\\');
}

}  // namespace

CRegistryKey::CRegistryKey(Root root, zt::registry::RegistryKey key, bool writable)
    : root_(std::move(root)), key_(std::move(key)), writable_(writable) {}

std::unique_ptr<CRegistryKey> CRegistryKey::OpenAt(const Root& root, std::string_view path,
                                                   RegAccess access) {
  try {
    if (!root.IsValid()) return nullptr;
    if (access == RegAccess::kAllAccess && !Control().CanWrite(root)) return nullptr;
    if (!Control().KeyExists(root, path)) return nullptr;
    return std::unique_ptr<CRegistryKey>(
        new CRegistryKey(root, Control().OpenKey(root, path), access == RegAccess::kAllAccess));
  } catch (...) {
    // No key is the answer for a key that cannot be opened.
    return nullptr;
  }
}

std::unique_ptr<CRegistryKey> CRegistryKey::CreateAt(const Root& root, std::string_view path) {
  try {
    if (!root.IsValid() || !Control().CanWrite(root)) return nullptr;
    return std::unique_ptr<CRegistryKey>(
        new CRegistryKey(root, Control().CreateKey(root, path), true));
  } catch (...) {
    // No key is the answer for a key that cannot be made.
    return nullptr;
  }
}

std::string CRegistryKey::SubPath(std::string_view name) const {
  return key_.Path() + "\\" + std::string(name);
}

std::string CRegistryKey::ReadString(std::string_view name, std::string_view def,
                                     bool* found) const {
  if (found) *found = false;
  try {
    std::optional<TypedValue> v = key_.Typed(name);
    if (v && (v->type == ValueType::kString || v->type == ValueType::kExpandString)) {
      if (found) *found = true;
      return std::move(v->data);
    }
  } catch (...) {
    // An unreadable value reads as missing.
  }
  return std::string(def);
}

uint32_t CRegistryKey::ReadDWORD(std::string_view name, uint32_t def, bool* found) const {
  if (found) *found = false;
  try {
    if (std::optional<uint32_t> n = key_.DwordValue(name)) {
      if (found) *found = true;
      return *n;
    }
  } catch (...) {
    // An unreadable value reads as missing.
  }
  return def;
}

bool CRegistryKey::SetValue(std::string_view name, std::string_view text) {
  return SetValue(name, TypedValue{ValueType::kString, std::string(text)});
}

bool CRegistryKey::SetValue(std::string_view name, uint32_t number) {
  return SetValue(name, TypedValue::Dword(number));
}

bool CRegistryKey::SetValue(std::string_view name, const TypedValue& value) {
  if (!writable_) return false;
  try {
    key_.SetTyped(name, value);
    return true;
  } catch (...) {
    // The caller is told by the result.
    return false;
  }
}

std::string CRegistryKey::EnumValueName(int32_t index) const {
  if (index < 0) return {};
  try {
    return key_.ValueName(static_cast<std::size_t>(index)).value_or(std::string());
  } catch (...) {
    // An unreadable name reads as none.
    return {};
  }
}

std::string CRegistryKey::EnumKeyName(int32_t index) const {
  if (index < 0) return {};
  try {
    return key_.SubKeyName(static_cast<std::size_t>(index)).value_or(std::string());
  } catch (...) {
    // An unreadable name reads as none.
    return {};
  }
}

int32_t CRegistryKey::SubKeyCount() const {
  try {
    return static_cast<int32_t>(
        std::min<std::size_t>(key_.SubKeyCount(), std::numeric_limits<int32_t>::max()));
  } catch (...) {
    // An unreadable key counts no subkeys.
    return 0;
  }
}

std::unique_ptr<CRegistryKey> CRegistryKey::OpenSubKey(std::string_view name,
                                                       RegAccess access) const {
  return OpenAt(root_, SubPath(name), access);
}

std::unique_ptr<CRegistryKey> CRegistryKey::CreateSubKey(std::string_view name) const {
  return CreateAt(root_, SubPath(name));
}

bool CRegistryKey::CopyTree(const CRegistryKey& source) {
  if (root_.GetStore() == source.root_.GetStore() &&
      InSubtree(zt::text::Fold(key_.Path()), zt::text::Fold(source.key_.Path()))) {
    return false;
  }
  bool ok = true;
  try {
    // Names by index, including the unnamed value, which EnumValueName
    // could not tell from the end of the list.
    std::vector<std::string> names;
    while (std::optional<std::string> n = source.key_.ValueName(names.size())) {
      names.push_back(std::move(*n));
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      std::optional<TypedValue> v = source.key_.Typed(*it);
      ok = v && SetValue(*it, *v) && ok;
    }
    for (int32_t i = source.SubKeyCount() - 1; i >= 0; --i) {
      const std::string name = source.EnumKeyName(i);
      std::unique_ptr<CRegistryKey> from =
          name.empty() ? nullptr : source.OpenSubKey(name, RegAccess::kAllAccess);
      std::unique_ptr<CRegistryKey> to = from ? CreateSubKey(name) : nullptr;
      ok = to && to->CopyTree(*from) && ok;
    }
  } catch (...) {
    // The caller is told by the result.
    return false;
  }
  return ok;
}

bool CRegistryKey::DeleteTree(std::string_view name) {
  // An empty name would be this key itself.
  if (zt::registry::NormaliseKeyPath(name).empty()) return false;
  std::unique_ptr<CRegistryKey> sub = OpenSubKey(name, RegAccess::kAllAccess);
  if (!sub) return false;
  bool ok = true;
  for (int32_t i = 0, count = sub->SubKeyCount(); i < count; ++i) {
    const std::string child = sub->EnumKeyName(0);
    ok = !child.empty() && sub->DeleteTree(child) && ok;
  }
  try {
    ok = Control().DeleteKey(root_, sub->Path()) && ok;
  } catch (...) {
    // The caller is told by the result.
    ok = false;
  }
  return ok;
}

Root CRegistry::RootOf() const {
  return hive_ == Hive::kMachine ? Control().MachineRoot() : Control().CurrentUserRoot();
}

std::unique_ptr<CRegistryKey> CRegistry::Open(RegAccess access) const {
  try {
    return CRegistryKey::OpenAt(RootOf(), subKey_, access);
  } catch (...) {
    // No key is the answer for a key that cannot be opened.
    return nullptr;
  }
}

std::unique_ptr<CRegistryKey> CRegistry::Create() const {
  try {
    return CRegistryKey::CreateAt(RootOf(), subKey_);
  } catch (...) {
    // No key is the answer for a key that cannot be made.
    return nullptr;
  }
}

}  // namespace vocalon
