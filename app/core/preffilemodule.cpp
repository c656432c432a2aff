// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/preffilemodule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/core/networkprefs.h"
#include "app/core/registrysettings.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"

namespace PrefFileModule {
namespace {

namespace fs = std::filesystem;

// Program-wide: each of the two creation messages is shown once a run.
std::atomic<bool> gPrefMessageShown{false};

}  // namespace

// The values a PendingWrites gathered, by file, in the order they were
// made; the index finds a value by its folded section and key.
struct PendingWrites::Files {
  // Reads, writes and deletes preference values in the user's file or the local one. The public
  // procedures lead to a few shared ones, told apart by the local flag; the server's store, when
  // connected, comes before the user's file. An empty path is resolved by Find, which tries to
  // make a missing file from the master. Writes handed a PendingWrites wait in memory, where reads
  // handed the same object see them, until Commit or the destructor writes them file by file.
  struct File {
    std::vector<zt::prefs::PreferenceFile::Entry> entries;
    std::unordered_map<std::string, std::size_t> index;
  };
  std::map<std::string, File> files;
  // Counts distinct values over the files: a second write of the same section and key replaces the
  // first and does not add to it.
  std::size_t count = 0;
};

// Where the writes handed pending go: null when they go at once.
PendingWrites::Files* Gathering(PendingWrites* pending) {
  // Follows outer_ up to the outermost object, which alone owns the store. Once that one is
  // committed the answer is null, so later writes handed any of the nested objects go straight to
  // the file.
  if (!pending) return nullptr;
  if (pending->outer_) return Gathering(pending->outer_);
  return pending->open_ ? pending->own_.get() : nullptr;
}

namespace {

// Folding makes "Speech" and "SPEECH" one key. The line break between the parts keeps section "ab"
// with key "c" apart from section "a" with key "bc".
std::string PendingKey(std::string_view section, std::string_view key) {
  return zt::text::Fold(section) + '\n' + zt::text::Fold(key);
}

// Null means no value is waiting, while a pointer to an empty text means an empty value is. The
// pointer leads into the entries vector, which a further AddPending can move, so Read copies the
// value at once.
const std::string* FindPending(PendingWrites* pending, const std::string& path,
                               std::string_view section, std::string_view key) {
  PendingWrites::Files* gathered = Gathering(pending);
  if (!gathered) return nullptr;
  auto f = gathered->files.find(path);
  if (f == gathered->files.end()) return nullptr;
  auto i = f->second.index.find(PendingKey(section, key));
  return i == f->second.index.end() ? nullptr : &f->second.entries[i->second].value;
}

void AddPending(PendingWrites::Files& gathered, const std::string& path, std::string_view section,
                std::string_view key, std::string_view value) {
  PendingWrites::Files::File& f = gathered.files[path];
  const std::string k = PendingKey(section, key);
  auto i = f.index.find(k);
  if (i != f.index.end()) {
    f.entries[i->second].value = std::string(value);
    return;
  }
  // The index takes the size before the push, which is the position the new entry gets: 0 for the
  // first. Entries are not removed or reordered while gathering, so positions stay good.
  f.index.emplace(k, f.entries.size());
  f.entries.push_back({std::string(section), std::string(key), std::string(value)});
  ++gathered.count;
}

// The preference file control for one operation on one file: it holds
// nothing but the file its next call works on.
zt::prefs::PreferenceFile PrefFileAt(const std::string& path) {
  zt::prefs::PreferenceFile control;
  control.FileName(path);
  return control;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The file's read-only mark is cleared before a write, as the user's own
// file should always take the program's settings.
void ClearReadOnly(const std::string& path) {
  // A missing file fails stat and is left alone. Only the owner's write bit is added: mode 0444
  // becomes 0644.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) {
    ::chmod(path.c_str(), st.st_mode | S_IWUSR);
  }
}

// Copies source over target, so that a target that exists is never left
// half-written.  The user's copy is the user's to change, whatever the
// master's mode.
void CopyReplacing(const std::string& source, const std::string& target) {
  int err = 0;
  if (!zt::files::CopyFile(source, target, &err)) {
    zt::Raise(zt::errnum::kPathFileAccess, "The file " + source + " cannot be copied to " +
                                               target + ": " + zt::files::ErrorText(err));
  }
  struct stat st {};
  // The mask drops the file type bits that st_mode also carries; then the owner gets read and
  // write, so a copy left at 0440 becomes 0640.
  if (::stat(target.c_str(), &st) == 0) ::chmod(target.c_str(), (st.st_mode & 07777) | 0600);
}

std::string Folder(const std::string& f, const char* name) { return f + "/" + name; }

// Runs one step of an operation under zt::Guard, with the operation's name for the report. Callers
// cut their work into several steps and carry on after each, so what they need later is kept in
// variables outside the step.
template <typename F>
void Reported(const std::string& what, F&& body) {
  zt::Guard(what, std::forward<F>(body));
}

// Network mode: the server's store is there and connected.
bool Connected(app::NetworkPrefStore* server) { return server && server->IsConnected(); }

void Write(std::string_view keyPath, std::string_view valueName, std::string_view value,
           std::string_view file, bool local, PendingWrites* pending,
           app::NetworkPrefStore* server);
std::string Find(bool local, app::NetworkPrefStore* server);

// The core reader shared by the user's and the local file; server is null
// for the local file, which it never shadows.
std::string Read(std::string_view keyPath, std::string_view valueName,
                 const zt::vb::TextValue& defaultValue, std::string_view file, bool local,
                 PendingWrites* pending, app::NetworkPrefStore* server) {
  const std::string section = StripRegFormatting(keyPath);
  const std::string what = std::string(local ? "GetFromNamedLocalPrefFile " : "GetFromNamedPrefFile ") +
                           section + " " + std::string(valueName);
  std::string result;
  std::string path(file);
  bool done = false;
  Reported(what, [&] {
    if (!local && Connected(server)) {
      path = StripFilePath(file);
      const std::string answer = server->Get(valueName, section, defaultValue.Text(), path);
      // An answer of "~" means the server has no value, and the file is asked next. Any other
      // answer is final, the empty one too: it is returned with no look at pending writes or the
      // default.
      if (answer != "~") {
        result = answer;
        done = true;
      }
    }
  });
  if (done) return result;
  Reported(what, [&] {
    if (path.empty()) path = Find(local, server);
  });
  Reported(what, [&] {
    // Pending writes come before the file, so a read handed the same object sees a value that is
    // not on disk yet. They are kept by path, which is why an empty path is resolved first.
    if (const std::string* p = FindPending(pending, path, section, valueName)) {
      result = *p;
      return;
    }
    result = PrefFileAt(path).GetValue(section, valueName, "");
  });
  Reported(what, [&] {
    // An empty value counts as missing: the default is returned and also written, so the next read
    // can find it in place. With an empty default nothing is written.
    if (result.empty() && !defaultValue.Text().empty()) {
      result = defaultValue.Text();
      // The caller's file, not the one found for it: the server keeps the
      // user's own file under "", where the read asked.
      if (local) Write(section, valueName, result, path, true, pending, nullptr);
      else Write(section, valueName, result, file, false, pending, server);
    }
  });
  return result;
}

void Write(std::string_view keyPath, std::string_view valueName, std::string_view value,
           std::string_view file, bool local, PendingWrites* pending,
           app::NetworkPrefStore* server) {
  const std::string section = StripRegFormatting(keyPath);
  const std::string tail = " " + section + " " + std::string(valueName);
  const std::string what = local ? "SaveToNamedLocalPrefFile" + tail : "SaveToNamedPrefFile";
  std::string path(file);
  bool done = false;
  bool networkFailed = false;
  // The server comes before pending writes, so a value it takes is not gathered for the file as
  // well.
  if (!local && Connected(server)) {
    Reported(what, [&] {
      path = StripFilePath(file);
      try {
        // False from Save sends the value on to the file. An exception sets networkFailed instead,
        // and the write ends after the report.
        done = server->Save(valueName, section, value, path);
      } catch (...) {
        networkFailed = true;
        throw;
      }
    });
    if (done || networkFailed) return;
  }
  Reported(what, [&] {
    if (path.empty()) path = Find(local, server);
  });
  PendingWrites::Files* gathered = Gathering(pending);
  if (gathered && !path.empty()) {
    AddPending(*gathered, path, section, valueName, value);
    return;
  }
  Reported(what, [&] {
    if (FileExists(path)) ClearReadOnly(path);
  });
  Reported(what, [&] {
    if (!PrefFileAt(path).SetValue(section, valueName, value)) {
      LexicalModule::ErrorReporter(false, local ? "SaveToNamedLocalPrefFile: SetValue failed" + tail
                                                : std::string("SaveToNamedPrefFile: SetValue failed"));
    }
  });
}

void Delete(std::string_view keyPath, std::string_view valueName, bool local,
            app::NetworkPrefStore* server) {
  const std::string section = StripRegFormatting(keyPath);
  const std::string what = std::string(local ? "DelFromLocalPrefFile " : "DelFromPrefFile ") +
                           section + " " + std::string(valueName);
  Reported(what, [&] {
    const std::string path = Find(local, server);
    if (FileExists(path)) ClearReadOnly(path);
    if (!PrefFileAt(path).DeleteEntry(section, valueName)) {
      zt::Raise(zt::errnum::kPathFileAccess, "The preference file could not be written");
    }
  });
}

bool AddNew(std::string_view userName, bool local, app::NetworkPrefStore* server) {
  const char* name = local ? kLocalPrefFileName : kPrefFileName;
  const std::string what =
      std::string(local ? "AddNewLocalSettingsFile " : "AddNewSettingsFile ") + std::string(userName);
  return zt::GuardValue<bool>(what, false, [&] {
    // In network mode no user's file is made and the answer is success, while the local file is
    // made all the same.
    if (!local && Connected(server)) return true;
    const std::string target = PrefFilePathForUser(userName, local);
    const app::AppPaths& p = app::Paths;
    std::string source;
    if (app::SharedFolderLayout) {
      // A master the administrator put among the users' files comes first.
      source = Folder(p.SettingsFolder, name);
      if (!FileExists(source)) source = Folder(p.MasterSettingsFolder, name);
    } else {
      const std::string migrated =
          p.SettingsFolder + "/" + zt::text::UCase(userName) + name;
      // In this layout the target has the plain name, so a file still carrying the user name in
      // capitals is copied to it and preferred to the master. The old file stays where it is.
      if (FileExists(migrated)) {
        zt::roots::EnsureDir(p.SettingsFolder);
        CopyReplacing(migrated, target);
        return true;
      }
      source = Folder(p.MasterSettingsFolder, name);
    }
    if (!FileExists(source)) {
      if (local) return false;
      if (!gPrefMessageShown.exchange(true)) {
        app::ShowCoreMessage(
            "Unable to create user preference file.  Can't find master preference file ' " +
                source + "'",
            app::kMbOk | app::kMbCritical);
        return false;
      }
    }
    zt::roots::EnsureDir(p.SettingsFolder);
    CopyReplacing(source, target);
    if (FileExists(target)) return true;
    // exchange sets the flag and gives its former value in one step, so two threads failing
    // together show one message.
    if (!local && !gPrefMessageShown.exchange(true)) {
      app::ShowCoreMessage(
          "Unable to create user preference file.  Make sure there is enough free disk space "
          "and try again.",
          app::kMbOk | app::kMbCritical);
    }
    return false;
  });
}

std::string Find(bool local, app::NetworkPrefStore* server) {
  if (app::CurrentUserName.empty()) {
    LexicalModule::ErrorReporter(false, local ? "FindLocalPrefFile: no user name"
                                              : "FindPrefFile: no user name");
  }
  const std::string path = PrefFilePathForUser(app::CurrentUserName, local);
  // The result of AddNew is not looked at: the path is returned even when no file could be made,
  // so callers cannot take the file's existence for granted.
  if (!FileExists(path)) AddNew(app::CurrentUserName, local, server);
  return path;
}

}  // namespace

std::string StripRegFormatting(std::string_view keyPath) {
  // Only the part after the last backslash names the section: "Settings\Speech" gives "Speech",
  // and a text without a backslash is kept whole.
  const std::size_t p = keyPath.rfind('\\');
  return std::string(p == std::string_view::npos ? keyPath : keyPath.substr(p + 1));
}

std::string StripFilePath(std::string_view path) {
  const std::size_t p = path.find_last_of("\\/");
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string PrefFilePathForUser(std::string_view userName, bool local) {
  const char* name = local ? kLocalPrefFileName : kPrefFileName;
  if (app::Paths.TempFolder.empty()) app::InitDefaultPaths();
  // An install run uses one file in the temporary folder whoever the user is. Outside the shared
  // layout, too, the user name plays no part in the path.
  if (app::CommandLine.InstallRun) return Folder(app::Paths.TempFolder, name);
  if (app::SharedFolderLayout) {
    return app::Paths.SettingsFolder + "/" + zt::text::UCase(userName) + name;
  }
  return Folder(app::Paths.SettingsFolder, name);
}

std::string PrefFiles::GetFromNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                                            const zt::vb::TextValue& defaultValue,
                                            std::string_view file, PendingWrites* pending) {
  return Read(keyPath, valueName, defaultValue, file, false, pending, server);
}

std::string PrefFiles::Setting(const std::string& group, const std::string& name,
                               const std::string& fallback) {
  return GetFromPrefFile(varModule::SettingsKey(group), name, zt::vb::TextValue(fallback));
}
void PrefFiles::SaveSetting(const std::string& group, const std::string& name,
                            const std::string& value) {
  SaveToPrefFile(varModule::SettingsKey(group), name, value);
}

std::string PrefFiles::GetFromPrefFile(std::string_view keyPath, std::string_view valueName,
                                       const zt::vb::TextValue& defaultValue,
                                       PendingWrites* pending) {
  return Read(keyPath, valueName, defaultValue, "", false, pending, server);
}

namespace {
template <typename T, typename Convert>
T Typed(const char* proc, std::string_view keyPath, std::string_view valueName,
        const std::string& text, T fallback, Convert convert) {
  try {
    return convert(text);
  } catch (...) {
    // The exception is captured for the report and cleared afterwards, so it does not stay pending
    // once the fallback is returned. The stored text is left as it is.
    zt::CaptureCurrentException();
    LexicalModule::ErrorReporter(false, std::string(proc) + std::string(keyPath) + " " +
                                            std::string(valueName) + " " + text);
    zt::ClearPendingError();
    return fallback;
  }
}
}  // namespace

int16_t PrefFiles::GetIntFromPrefFile(std::string_view keyPath, std::string_view valueName,
                                      int16_t defaultValue, PendingWrites* pending) {
  // The default serves twice: Read stores and returns it when the value is empty, and Typed
  // returns it, without storing it, when CInt does not accept the text.
  const std::string t =
      GetFromPrefFile(keyPath, valueName, static_cast<int>(defaultValue), pending);
  return Typed<int16_t>("GetIntFromPrefFile ", keyPath, valueName, t, defaultValue,
                        [](const std::string& s) { return zt::vb::CInt(s); });
}

int16_t PrefFiles::GetIntFromNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                                           int16_t defaultValue, std::string_view file,
                                           PendingWrites* pending) {
  const std::string t =
      GetFromNamedPrefFile(keyPath, valueName, static_cast<int>(defaultValue), file, pending);
  return Typed<int16_t>("GetIntFromNamedPrefFile ", keyPath, valueName, t, defaultValue,
                        [](const std::string& s) { return zt::vb::CInt(s); });
}

bool PrefFiles::GetBoolFromPrefFile(std::string_view keyPath, std::string_view valueName,
                                    bool defaultValue, PendingWrites* pending) {
  const std::string t = GetFromPrefFile(keyPath, valueName, defaultValue, pending);
  return Typed<bool>("GetBoolFromPrefFile ", keyPath, valueName, t, defaultValue,
                     [](const std::string& s) { return zt::vb::CBool(s); });
}

void PrefFiles::SaveToNamedPrefFile(std::string_view keyPath, std::string_view valueName,
                                    std::string_view value, std::string_view file,
                                    PendingWrites* pending) {
  Write(keyPath, valueName, value, file, false, pending, server);
}

void PrefFiles::SaveToPrefFile(std::string_view keyPath, std::string_view valueName,
                               std::string_view value, PendingWrites* pending) {
  Write(keyPath, valueName, value, "", false, pending, server);
}

void PrefFiles::SaveQuotedToPrefFile(std::string_view keyPath, std::string_view valueName,
                                     std::string_view value, PendingWrites* pending) {
  Write(keyPath, valueName, "\"" + std::string(value) + "\"", "", false, pending, server);
}

void PrefFiles::DelFromPrefFile(std::string_view keyPath, std::string_view valueName) {
  Delete(keyPath, valueName, false, server);
}

std::string PrefFiles::FindPrefFile() { return Find(false, server); }

bool PrefFiles::AddNewSettingsFile(std::string_view userName) {
  return AddNew(userName, false, server);
}

std::string GetFromNamedLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                                      const zt::vb::TextValue& defaultValue,
                                      std::string_view file, PendingWrites* pending) {
  return Read(keyPath, valueName, defaultValue, file, true, pending, nullptr);
}

std::string GetFromLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                                 const zt::vb::TextValue& defaultValue, PendingWrites* pending) {
  return Read(keyPath, valueName, defaultValue, "", true, pending, nullptr);
}

void SaveToNamedLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                              std::string_view value, std::string_view file,
                              PendingWrites* pending) {
  Write(keyPath, valueName, value, file, true, pending, nullptr);
}

void SaveToLocalPrefFile(std::string_view keyPath, std::string_view valueName,
                         std::string_view value, PendingWrites* pending) {
  Write(keyPath, valueName, value, "", true, pending, nullptr);
}

void DelFromLocalPrefFile(std::string_view keyPath, std::string_view valueName) {
  Delete(keyPath, valueName, true, nullptr);
}

std::string FindLocalPrefFile() { return Find(true, nullptr); }

bool AddNewLocalSettingsFile(std::string_view userName) { return AddNew(userName, true, nullptr); }

void ResetPrefFileMessages() { gPrefMessageShown = false; }

// An object with an outer one gets no store of its own and hands everything on, so the outer one
// must live longer.
PendingWrites::PendingWrites(PendingWrites* outer) : outer_(outer) {
  if (!outer_) own_ = std::make_unique<Files>();
}

// Leaving the scope writes what is waiting; a caller that must know whether it worked calls Commit
// itself first.
PendingWrites::~PendingWrites() { Commit(); }

std::size_t PendingWrites::Pending() const {
  if (outer_) return outer_->Pending();
  // open_ is tested before own_ is used, as Commit leaves own_ empty.
  return open_ ? own_->count : 0;
}

bool PendingWrites::Commit() {
  // A nested object leaves the writing to the outer one. A second call has nothing left to write
  // and also answers true, whatever the first one gave.
  if (outer_ || !open_) return true;
  // Closed before anything is written, so a write made from here on goes to the file at once and
  // not into the store being emptied.
  open_ = false;
  const std::unique_ptr<Files> taken = std::move(own_);
  bool all = true;
  for (auto& entry : taken->files) {
    const auto& path = entry.first;
    auto& file = entry.second;
    // ok stays false when the step throws before SetValues answers, so both kinds of failure end
    // in the same report.
    bool ok = false;
    zt::Guard("SaveToNamedPrefFile", [&] {
      if (FileExists(path)) ClearReadOnly(path);
      // The file's gathered values go in one call, in the order they were first made.
      ok = PrefFileAt(path).SetValues(file.entries);
    });
    if (!ok) {
      all = false;
      LexicalModule::ErrorReporter(
          false, "SaveToNamedPrefFile: " + std::to_string(file.entries.size()) +
                     " settings could not be written to " + path +
                     "; they hold for this run only");
    }
  }
  return all;
}

}  // namespace PrefFileModule
