// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_FEATURELOCKS_H
#define APP_MODES_FEATURELOCKS_H

// The teacher's feature locks: one flag per lockable feature, true while
// the feature is allowed; their machine-wide store (settings group
// "TestTaking", written only by an account that may write the machine
// settings); their packed text form, fields "1"/"0" joined by the degree
// sign; and the lock password, kept only as a salted scrypt hash.

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class ModeProgramPorts;

struct FeatureLockFlags {
  bool ReadingEnabled = true;                 // field 1
  bool EditPronEnabled = true;                // 2
  bool WordPredictionEnabled = true;          // 3
  bool VocabularyListsEnabled = true;         // 4
  bool OnlineEnabled = true;                  // 5 (6 is unused)
  bool ZoneEditorEnabled = true;              // 7
  bool UnderlyingTextEditingEnabled = true;   // 8
  bool OpenFromLibraryEnabled = true;         // 9
  bool SaveToLibraryEnabled = true;           // 10
  bool ConfigureLibraryEnabled = true;        // 11
  bool DictionaryEnabled = true;              // 12
  bool SynonymsEnabled = true;                // 13
  bool SpellCheckEnabled = true;              // 14
  bool AutoSpellEnabled = true;               // 15
  bool CustomizableToolbarsEnabled = true;    // 16
  bool UsageLogAccess = true;                 // 17
  bool FileEncryption = true;                 // 18
  bool BubbleEditEnabled = true;              // 19
  bool PasswordInUse = false;                 // 20 (21: the password)
  bool HFEditorEnabled = true;                // 22
  // "scrypt$<log2 N>$<r>$<p>$<salt hex>$<hash hex>", empty when no
  // password is set.
  std::string LockPasswordHash;
};

// The program-wide locks.
extern FeatureLockFlags FeatureLocks;
// Set once a document's locks were applied in this run; never cleared.
extern bool LockFeaturesFromDocument;

// Back to the state of a program that has just started: default flags, no
// password, no document's locks loaded (a new run; tests).  The locks the
// documents brought are their host's (ModeProgramPorts::DocumentLocks).
void ResetLockState();

// The settings group of the locks.
inline constexpr std::string_view kTestTakingGroup = "TestTaking";
// The document tag key of a document's packed locks.
inline constexpr std::string_view kDocLockKey = "WinV10DocLF";

// The member of a field of the packed form (1-22); null for 6, 21 and
// numbers outside.
bool* LockFlagOfField(FeatureLockFlags& flags, int field);
// The settings value name of a field, empty where LockFlagOfField is null.
std::string_view LockNameOfField(int field);

// log2 of scrypt's N in the program's new hashes.
inline constexpr int kLockHashCost = 15;
// The salted hash of a password (folded to one letter case first), made
// with scrypt at N = 2^log2N, r = 8, p = 1.
std::string HashLockPassword(std::string_view password, int log2N);
// True when password matches hash, at the costs the hash names; an empty
// hash matches only the empty entry, a hash that does not read matches
// nothing.
bool LockPasswordMatches(std::string_view hash, std::string_view password);

}  // namespace app

namespace StateModule {

// The packed form of the current flags: 21 fields, field 21 empty.
std::string PackLockFeatures();

}  // namespace StateModule

namespace varModule {

class PendingMachineWrites;

// Reads every lock (and the password hash when a password is in use) from
// the machine settings; the locks of documents opened in this run (the
// host's DocumentLocks) stay in force over them.  host takes the
// follow-ups in the program's windows.  What it writes back (defaults, a
// clear password turned into its hash) gathers in pending when handed it.
void LoadLockSettingsFromMachine(app::ModeProgramPorts& host, PendingMachineWrites* pending = nullptr);
// Hashes (at host's LockHashCost) and stores a new lock password (memory
// and machine settings, or pending); false when the write failed
// (reported).
bool StoreLockPassword(app::ModeProgramPorts& host, std::string_view password,
                       PendingMachineWrites* pending = nullptr);
// True when the typed text matches the lock password.
bool VerifyLockPassword(std::string_view password);
// Writes one lock to the machine settings; false when it failed (reported).
bool SaveLockSetting(std::string_view name, bool value);

}  // namespace varModule

namespace fileModule {

// Applies the locks a document carries (its "WinV10DocLF" value): a
// document only adds locks; its password field is ignored.  Empty: no
// locks, nothing happens.  Tells the user when locks were applied; host
// keeps them among its DocumentLocks and takes the follow-ups in the
// program's windows.
void ApplyDocLockFeatures(app::ModeProgramPorts& host, std::string_view docLockValue);
bool DocLockFeaturesLoaded();

}  // namespace fileModule

#endif  // APP_MODES_FEATURELOCKS_H
