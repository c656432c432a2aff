// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/registry/registry.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/registry/store.h"

namespace zt::registry {
namespace {

// Gives the program its registry: a control with a machine and a user root, and keys that pass
// their path and each call on to the Store of their root. Paths are normalised here, once, on the
// way in; the stores fold case and do the locking and the SQL. Root and RegistryKey share
// ownership of the Store, so they go on working after Reset has dropped the control. The mutex
// guards only the making and dropping of the single instance, not the calls made on it.
std::mutex gInstanceMutex;
std::unique_ptr<RegistryControl> gInstance;

// The control's calls that take a root pass through here, so a default-constructed Root raises an
// error instead of reaching a null store.
Store& StoreOf(const Root& root) {
  if (!root.IsValid()) Raise(errnum::kInvalidCall, "Invalid registry root");
  return *root.GetStore();
}

}  // namespace

TypedValue TypedValue::Dword(uint32_t number) {
  return TypedValue{ValueType::kDword, std::to_string(number)};
}

// UINT32_MAX, 4294967295, has ten digits; the length limit keeps n far below the end of 64 bits,
// so the loop cannot overflow. "4294967296" passes the loop and is refused by the range check,
// "-1" by its sign.
std::optional<uint32_t> TypedValue::Number() const {
  if (type != ValueType::kDword || data.empty() || data.size() > 10) return std::nullopt;
  uint64_t n = 0;
  for (char c : data) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(n);
}

// Reads "\A\\B\" as the components A and B and gives "A\B". A path of nothing but backslashes
// gives the empty string, which is the root key. Upper and lower case stay as written.
std::string NormaliseKeyPath(std::string_view path) {
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '\\') ++i;
    const std::size_t start = i;
    while (i < path.size() && path[i] != '\\') ++i;
    // Trailing backslashes leave start at the end of the path with no component to add.
    if (i > start) {
      if (!out.empty()) out.push_back('\\');
      out.append(path.substr(start, i - start));
    }
  }
  return out;
}

RegistryKey::RegistryKey(std::shared_ptr<Store> store, std::string path)
    : store_(std::move(store)), path_(std::move(path)) {}

// A missing value and a stored empty text look alike here; HasValue or Typed tells them apart.
std::string RegistryKey::Value(std::string_view name) const {
  return store_->Get(path_, name).value_or(std::string());
}

void RegistryKey::SetValue(std::string_view name, std::string_view text) {
  store_->Set(path_, name, text);
}

// A kDword of 4294967295 comes back as -1. Text and other non-numbers go the longer way through
// vb::IsNumeric and vb::CLng, and binary data is refused even when its bytes happen to be digits.
int32_t RegistryKey::intValue(std::string_view name) const {
  auto v = store_->GetTyped(path_, name);
  if (!v) Raise(errnum::kInvalidCall, "The registry value does not exist");
  // A number keeps its 32 bits, as a DWORD read into a Long does.
  if (auto n = v->Number()) return static_cast<int32_t>(*n);
  if (v->type == ValueType::kBinary || !vb::IsNumeric(v->data)) {
    Raise(errnum::kTypeMismatch, "Type mismatch");
  }
  return vb::CLng(v->data);
}

void RegistryKey::DeleteValue(std::string_view name) { store_->Delete(path_, name); }

std::vector<std::pair<std::string, std::string>> RegistryKey::TakeValues() {
  return store_->TakeValues(path_);
}

bool RegistryKey::HasValue(std::string_view name) const {
  return store_->Get(path_, name).has_value();
}

std::optional<TypedValue> RegistryKey::Typed(std::string_view name) const {
  return store_->GetTyped(path_, name);
}

void RegistryKey::SetTyped(std::string_view name, const TypedValue& value) {
  store_->SetTyped(path_, name, value);
}

void RegistryKey::SetDword(std::string_view name, uint32_t number) {
  store_->SetTyped(path_, name, TypedValue::Dword(number));
}

std::optional<uint32_t> RegistryKey::DwordValue(std::string_view name) const {
  auto v = store_->GetTyped(path_, name);
  return v ? v->Number() : std::nullopt;
}

std::vector<std::pair<std::string, TypedValue>> RegistryKey::TypedValues() const {
  return store_->Values(path_);
}

std::optional<std::string> RegistryKey::ValueName(std::size_t index) const {
  return store_->ValueNameAt(path_, index);
}

// Each call reads all the subkey names again and picks one, so index numbers hold only while no
// other program adds or deletes keys in between.
std::optional<std::string> RegistryKey::SubKeyName(std::size_t index) const {
  std::vector<std::string> names = store_->SubKeyNames(path_);
  if (index >= names.size()) return std::nullopt;
  return std::move(names[index]);
}

std::size_t RegistryKey::SubKeyCount() const { return store_->SubKeyNames(path_).size(); }

// Opens no file yet: a Store only keeps its path until the first call that needs the database.
RegistryControl::RegistryControl(std::string machineDb, std::string userDb) {
  if (machineDb.empty()) machineDb = roots::MachineDir() + "/registry.db";
  if (userDb.empty()) userDb = roots::ConfigDir() + "/registry.db";
  machine_ = std::make_shared<Store>(std::move(machineDb));
  user_ = std::make_shared<Store>(std::move(userDb));
}

RegistryControl::~RegistryControl() = default;

// The lock makes threads that come first together share one control. The reference is good until
// Reset, so callers should not keep it across one.
RegistryControl& RegistryControl::Instance() {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  if (!gInstance) gInstance = std::make_unique<RegistryControl>();
  return *gInstance;
}

void RegistryControl::Reset() {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  gInstance.reset();
}

Root RegistryControl::MachineRoot() const { return Root(machine_); }
Root RegistryControl::CurrentUserRoot() const { return Root(user_); }

// The existence check uses the normalised path, while the error quotes the path as the caller gave
// it. norm is moved into the key last, after its final use.
RegistryKey RegistryControl::OpenKey(const Root& root, std::string_view path) const {
  Store& store = StoreOf(root);
  std::string norm = NormaliseKeyPath(path);
  if (!store.KeyExists(norm)) {
    Raise(errnum::kInvalidCall, "The registry key " + std::string(path) + " cannot be opened");
  }
  return RegistryKey(root.Shared(), std::move(norm));
}

// Needs a writable root even when the key is already there, since the store checks that before it
// looks at the path.
RegistryKey RegistryControl::CreateKey(const Root& root, std::string_view path) const {
  Store& store = StoreOf(root);
  std::string norm = NormaliseKeyPath(path);
  store.CreateKey(norm);
  return RegistryKey(root.Shared(), std::move(norm));
}

// An empty list returns without asking for write access, but an invalid root still raises.
void RegistryControl::SetValues(const Root& root, const std::vector<ValueWrite>& writes) const {
  std::vector<Store::Write> normalised;
  normalised.reserve(writes.size());
  for (const ValueWrite& w : writes)
    normalised.push_back({NormaliseKeyPath(w.path), w.name, TypedValue{ValueType::kString, w.text}});
  StoreOf(root).SetMany(normalised);
}

bool RegistryControl::KeyExists(const Root& root, std::string_view path) const {
  return StoreOf(root).KeyExists(NormaliseKeyPath(path));
}

bool RegistryControl::DeleteKey(const Root& root, std::string_view path) const {
  return StoreOf(root).DeleteKey(NormaliseKeyPath(path));
}

std::optional<std::string> RegistryControl::ReadValue(const Root& root, std::string_view path,
                                                      std::string_view name) const {
  return StoreOf(root).Get(NormaliseKeyPath(path), name);
}

bool RegistryControl::CanWrite(const Root& root) const { return StoreOf(root).Writable(); }

}  // namespace zt::registry
