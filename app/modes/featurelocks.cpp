// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/featurelocks.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "app/core/registrysettings.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"

namespace app {

// Holds the lock flags in memory and moves them between the machine settings and the packed text
// that documents carry. One table ties each field number to its settings name and its flag. Packed
// text goes through one unpacking routine, whose switches decide whether locks may be lifted and
// whether the result is written back. Loading reads the machine settings first and then replays
// the documents' locks over them. The lock password is kept as a scrypt hash, and making and
// checking it share one helper.
FeatureLockFlags FeatureLocks;
bool LockFeaturesFromDocument = false;

namespace {

constexpr std::string_view kSeparator = "\xC2\xB0";  // the degree sign

struct FieldName {
  int field;
  std::string_view name;
  bool FeatureLockFlags::*member;
};
// Numbers 6 and 21 have no row, so Field returns null for them. LoadLockSettingsFromMachine finds
// its rows by name from a list of its own, so a new lock needs an entry in both.
constexpr FieldName kFields[] = {
    {1, "ReadingEnabled", &FeatureLockFlags::ReadingEnabled},
    {2, "EditPronEnabled", &FeatureLockFlags::EditPronEnabled},
    {3, "WordPredictionEnabled", &FeatureLockFlags::WordPredictionEnabled},
    {4, "VocabularyListsEnabled", &FeatureLockFlags::VocabularyListsEnabled},
    {5, "OnlineEnabled", &FeatureLockFlags::OnlineEnabled},
    {7, "ZoneEditorEnabled", &FeatureLockFlags::ZoneEditorEnabled},
    {8, "UnderlyingTextEditingEnabled", &FeatureLockFlags::UnderlyingTextEditingEnabled},
    {9, "OpenFromLibraryEnabled", &FeatureLockFlags::OpenFromLibraryEnabled},
    {10, "SaveToLibraryEnabled", &FeatureLockFlags::SaveToLibraryEnabled},
    {11, "ConfigureLibraryEnabled", &FeatureLockFlags::ConfigureLibraryEnabled},
    {12, "DictionaryEnabled", &FeatureLockFlags::DictionaryEnabled},
    {13, "SynonymsEnabled", &FeatureLockFlags::SynonymsEnabled},
    {14, "SpellCheckEnabled", &FeatureLockFlags::SpellCheckEnabled},
    {15, "AutoSpellEnabled", &FeatureLockFlags::AutoSpellEnabled},
    {16, "CustomizableToolbarsEnabled", &FeatureLockFlags::CustomizableToolbarsEnabled},
    {17, "UsageLogAccess", &FeatureLockFlags::UsageLogAccess},
    {18, "FileEncryption", &FeatureLockFlags::FileEncryption},
    {19, "BubbleEditEnabled", &FeatureLockFlags::BubbleEditEnabled},
    {20, "PasswordInUse", &FeatureLockFlags::PasswordInUse},
    {22, "HFEditorEnabled", &FeatureLockFlags::HFEditorEnabled},
};

const FieldName* Field(int field) {
  for (const FieldName& f : kFields) {
    if (f.field == field) return &f;
  }
  return nullptr;
}

// Only new hashes take r and p from here; a check uses the costs written in the stored hash.
constexpr uint64_t kScryptR = 8;
constexpr uint64_t kScryptP = 1;
constexpr size_t kSaltSize = 16;
constexpr size_t kHashSize = 32;

std::string Hex(const uint8_t* data, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

bool Unhex(std::string_view text, uint8_t* out, size_t n) {
  if (text.size() != n * 2) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(text.data() + i * 2, text.data() + i * 2 + 2, v, 16);
    // The end pointer matters as well as the error code: "4g" reads as 4 without an error but
    // stops one character short.
    if (ec != std::errc() || p != text.data() + i * 2 + 2) return false;
    out[i] = static_cast<uint8_t>(v);
  }
  return true;
}

// Making and checking a hash both come through here, so the folding is the same on both sides and
// letter case does not count. A change to the folding would make the stored passwords it affects
// fail.
bool Scrypt(std::string_view password, const uint8_t* salt, int log2N, uint64_t r, uint64_t p,
            uint8_t* out) {
  const std::string folded = zt::text::Fold(password);
  // The memory limit is 1 GiB. Scrypt needs about 128 * N * r bytes, so log2N 15 with r 8 takes 32
  // MiB; costs that need more than the limit make the call fail.
  return EVP_PBE_scrypt(folded.data(), folded.size(), salt, kSaltSize, uint64_t{1} << log2N, r,
                        p, 1024ull * 1024 * 1024, out, kHashSize) == 1;
}

// The views point into text, which must outlive them. Text that ends in a separator yields a last
// empty field, and empty text yields one empty field.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> out;
  while (true) {
    const size_t at = text.find(kSeparator);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + kSeparator.size());
  }
  return out;
}

std::string Key() { return varModule::SettingsKey(kTestTakingGroup); }

// Applies the packed fields to FeatureLocks in number order. keepLocks stops a 1 from opening a
// feature that is locked now; fromDocument also shields the password and its use; persist writes
// each resulting flag to the machine settings.
void Unpack(ModeProgramPorts& host, std::string_view text, bool persist, bool keepLocks,
            bool fromDocument, varModule::PendingMachineWrites* pending = nullptr) {
  FeatureLockFlags& locks = FeatureLocks;
  int bits = 0;
  const std::vector<std::string_view> fields = SplitFields(text);
  for (size_t i = 0; i < fields.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const std::string_view value = fields[i];
    // An empty field ends the reading, and the flags after it keep their values. Text from
    // PackLockFeatures stops here at field 21.
    if (value.empty()) break;
    if (n == 6 || n > 22) continue;
    if (n == 21) {
      // A document's password is not taken: the teacher's stays in force.
      if (fromDocument) continue;
      zt::secrets::Register(value);
      zt::Guard("StateModule::UnpackLockFeatures()", [&] {
        // Hashed into a local first, so a failure leaves the hash in force untouched.
        const std::string hash = HashLockPassword(value, host.LockHashCost());
        locks.LockPasswordHash = hash;
        if (persist) varModule::SaveRegistrySetting(Key(), "PasswordHash", hash, pending);
      });
      zt::secrets::Forget(value);
      continue;
    }
    const FieldName* f = Field(n);
    if (!f) continue;
    int number = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The value must be used up: "1x" reads as 1 with no error, and without the second test it
    // would allow the feature.
    if (ec != std::errc() || p != value.data() + value.size()) {
      zt::SetPendingError(zt::errnum::kTypeMismatch, "Type mismatch: \"" + std::string(value) + "\"");
      zt::Report(false, "StateModule::UnpackLockFeatures()");
      zt::ClearPendingError();
      number = 0;  // a field that does not read locks its feature
    }
    bool& flag = locks.*(f->member);
    // 0 locks, 1 allows, and another number leaves the flag as it is. A document's 0 for field 12
    // turns DictionaryEnabled from true to false; its 1 leaves a false flag false.
    if (number == 0) {
      // A document never turns the teacher's password protection off.
      if (!(fromDocument && n == 20)) flag = false;
    } else if (number == 1) {
      // Field 22 is held back only for a document: another caller's 1 opens it even with
      // keepLocks. Field 20 is held too, so with keepLocks a 1 cannot switch password use on.
      const bool kept = keepLocks && (n != 22 || fromDocument);
      if (!kept) flag = true;
    }
    // Taken from the flag after the rules above, not from the field, so a lock kept against a 1
    // still counts. Reading and synonyms locked give 1 | 2 = 3.
    if (n == 1 && !flag) bits |= 1;
    if ((n == 12 || n == 13) && !flag) bits |= 2;
    if (n == 14 && !flag) bits |= 4;
    // Stores the resulting flag, so a kept lock is written as False although its field said 1.
    if (persist) varModule::SaveRegistrySetting(Key(), f->name, flag ? "True" : "False", pending);
    if (n == 16) host.Frame().EnableToolbarToggles(locks.CustomizableToolbarsEnabled);
  }
  if (!persist && bits > 0) host.PostHelpCompanionLocks(bits);
}

}  // namespace

void ResetLockState() {
  FeatureLocks = {};
  LockFeaturesFromDocument = false;
}

bool* LockFlagOfField(FeatureLockFlags& flags, int field) {
  const FieldName* f = Field(field);
  return f ? &(flags.*(f->member)) : nullptr;
}

std::string_view LockNameOfField(int field) {
  const FieldName* f = Field(field);
  return f ? f->name : std::string_view();
}

// A fresh random salt goes in each time, so hashing one password twice gives two different texts.
// Compare through LockPasswordMatches, not as strings.
std::string HashLockPassword(std::string_view password, int log2N) {
  std::array<uint8_t, kSaltSize> salt{};
  std::array<uint8_t, kHashSize> hash{};
  if (RAND_bytes(salt.data(), salt.size()) != 1 ||
      !Scrypt(password, salt.data(), log2N, kScryptR, kScryptP, hash.data())) {
    zt::Raise(zt::errnum::kInternalError, "The password could not be hashed");
  }
  return "scrypt$" + std::to_string(log2N) + "$" + std::to_string(kScryptR) + "$" +
         std::to_string(kScryptP) + "$" + Hex(salt.data(), salt.size()) + "$" +
         Hex(hash.data(), hash.size());
}

bool LockPasswordMatches(std::string_view hash, std::string_view password) {
  if (hash.empty()) return password.empty();
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t next = hash.find('$', at);
    parts.push_back(hash.substr(at, next == std::string_view::npos ? next : next - at));
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  // The stored word none is one part, not six, and fails here whatever was typed.
  if (parts.size() != 6 || parts[0] != "scrypt") return false;
  int log2N = 0;
  uint64_t r = 0;
  uint64_t p = 0;
  auto num = [](std::string_view s, auto& v) {
    auto [e, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && e == s.data() + s.size();
  };
  // Costs outside what this program writes would let a damaged setting
  // stall the program; such a hash does not read.
  if (!num(parts[1], log2N) || !num(parts[2], r) || !num(parts[3], p) || log2N < 1 ||
      log2N > 20 || r < 1 || r > 32 || p < 1 || p > 4) {
    return false;
  }
  std::array<uint8_t, kSaltSize> salt{};
  std::array<uint8_t, kHashSize> stored{};
  std::array<uint8_t, kHashSize> typed{};
  if (!Unhex(parts[4], salt.data(), salt.size()) || !Unhex(parts[5], stored.data(), stored.size())) {
    return false;
  }
  // Hashes the entry with the salt and costs from the stored text, so a hash made at another cost
  // can still match.
  if (!Scrypt(password, salt.data(), log2N, r, p, typed.data())) return false;
  return CRYPTO_memcmp(typed.data(), stored.data(), kHashSize) == 0;
}

void Modes::UnpackLockFeatures(std::string_view text, bool persist, bool keepLocks,
                               varModule::PendingMachineWrites* pending) {
  // Passed as not from a document, so field 21 is taken as a new password and a 0 in field 20
  // switches protection off.
  Unpack(TheModeProgramPorts(), text, persist, keepLocks, false, pending);
}

}  // namespace app

namespace StateModule {

std::string PackLockFeatures() {
  std::string out;
  for (int n = 1; n <= 20; ++n) {
    bool* flag = app::LockFlagOfField(app::FeatureLocks, n);
    // Field 6 has no flag and is written as 1 to hold its place, which keeps the later numbers
    // right. Default flags give nineteen 1s and then a 0 for PasswordInUse.
    out += (!flag || *flag) ? "1" : "0";
    out += app::kSeparator;
  }
  return out;  // field 21 (the password) is left empty; 22 is never written
}

}  // namespace StateModule

namespace varModule {

namespace {
constexpr const char* kLoadName = "varModule::LoadLockSettingsFromMachine()";
// A stored hash that matches nothing.
constexpr const char* kNoPassword = "none";

// ok is only ever lowered, so the caller sets it to true first. It tells a stored False from a
// value that does not read, since both return false.
bool ReadFlag(std::string_view name, bool fallback, bool& ok, PendingMachineWrites* pending) {
  const std::string text = GetRegistrySetting(app::Key(), name, fallback, false, pending);
  if (zt::text::EqualsNoCase(text, "True")) return true;
  if (zt::text::EqualsNoCase(text, "False")) return false;
  zt::SetPendingError(zt::errnum::kTypeMismatch, "Type mismatch: \"" + text + "\" for " + std::string(name));
  zt::Report(false, kLoadName);
  zt::ClearPendingError();
  ok = false;
  return false;
}
}  // namespace

void LoadLockSettingsFromMachine(app::ModeProgramPorts& host, PendingMachineWrites* pending) {
  app::FeatureLockFlags& locks = app::FeatureLocks;
  bool ok = true;
  locks.PasswordInUse = ReadFlag("PasswordInUse", false, ok, pending);
  if (!ok) locks.PasswordInUse = true;  // unreadable: changes still need the password
  // Emptied before the hash is read, so a password from an earlier load does not linger when
  // protection is off.
  locks.LockPasswordHash.clear();
  if (locks.PasswordInUse) {
    zt::Guard(kLoadName, [&] {
      locks.LockPasswordHash = GetRegistrySetting(app::Key(), "PasswordHash", "", true, pending);
      if (locks.LockPasswordHash.empty()) {
        const std::string clear = GetRegistrySetting(app::Key(), "Password", "", true, pending);
        if (!clear.empty()) {
          zt::secrets::Register(clear);
          StoreLockPassword(host, clear, pending);
          SaveRegistrySetting(app::Key(), "Password", "", pending);
          zt::secrets::Forget(clear);
        }
      }
      // Protection on with no password stored is a damaged setting: no
      // entry may pass for the password (an empty one has a hash too).
      if (locks.LockPasswordHash.empty()) locks.LockPasswordHash = kNoPassword;
    });
  }
  // The order of the names does not matter. PasswordInUse is left out because it was read above,
  // where a damaged value has to come out true instead of false. The documents' locks are replayed
  // after this loop, which would otherwise overwrite them.
  for (std::string_view name :
       {"DictionaryEnabled", "SynonymsEnabled", "SpellCheckEnabled", "AutoSpellEnabled",
        "WordPredictionEnabled", "ZoneEditorEnabled", "HFEditorEnabled",
        "UnderlyingTextEditingEnabled", "CustomizableToolbarsEnabled", "UsageLogAccess",
        "FileEncryption", "ReadingEnabled", "OnlineEnabled", "EditPronEnabled",
        "VocabularyListsEnabled", "BubbleEditEnabled", "OpenFromLibraryEnabled",
        "SaveToLibraryEnabled", "ConfigureLibraryEnabled"}) {
    for (const app::FieldName& f : app::kFields) {
      if (f.name != name) continue;
      bool fieldOk = true;
      const bool value = ReadFlag(name, true, fieldOk, pending);
      // A lock whose value does not read stays locked.
      locks.*(f.member) = fieldOk && value;
    }
  }
  // The locks of documents opened in this run stay in force (a change of
  // user reads the machine's again).
  for (const std::string& s : host.DocumentLocks())
    app::Unpack(host, s, false, true, true);
}

bool StoreLockPassword(app::ModeProgramPorts& host, std::string_view password,
                       PendingMachineWrites* pending) {
  return zt::GuardValue("StoreLockPassword", false, [&] {
    const std::string hash = app::HashLockPassword(password, host.LockHashCost());
    app::FeatureLocks.LockPasswordHash = hash;
    if (!SaveRegistrySettingQuiet(app::Key(), "PasswordHash", hash, pending)) {
      zt::Raise(zt::errnum::kPermissionDenied, "The lock password could not be stored");
    }
    return true;
  });
}

bool VerifyLockPassword(std::string_view password) {
  return app::LockPasswordMatches(app::FeatureLocks.LockPasswordHash, password);
}

// Leaves FeatureLocks alone; the caller changes the flag in memory itself.
bool SaveLockSetting(std::string_view name, bool value) {
  if (SaveRegistrySettingQuiet(app::Key(), name, value ? "True" : "False")) return true;
  zt::SetPendingError(zt::errnum::kPermissionDenied,
                      "The setting " + std::string(name) + " could not be written");
  zt::Report(false, "SaveLockSetting");
  zt::ClearPendingError();
  return false;
}

}  // namespace varModule

namespace fileModule {

void ApplyDocLockFeatures(app::ModeProgramPorts& host, std::string_view docLockValue) {
  if (docLockValue.empty()) return;
  zt::Guard("Toolbars::ApplyDocLockFeatures()", [&] {
    // Kept so that LoadLockSettingsFromMachine can apply it again after reading the machine's
    // flags. A repeated value changes no flag, as its locks are already set.
    host.DocumentLocks().emplace_back(docLockValue);
    // persist is false: the document's locks stay in memory and are not written to the machine
    // settings.
    app::Unpack(host, docLockValue, false, true, true);
    app::LockFeaturesFromDocument = true;
    zt::ShowNotice("This document contains embedded Lock Features settings that have been applied.",
                   zt::mb::kInformation);
  });
}

bool DocLockFeaturesLoaded() { return app::LockFeaturesFromDocument; }

}  // namespace fileModule
