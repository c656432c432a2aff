// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_PREFS_PREFERENCEFILE_H
#define OUTSIDE_PREFS_PREFERENCEFILE_H

// The preference file control: sections of keys with text values in one
// file per user.  As the program uses it, FileName is set before every
// call, and each call performs one operation; no file is held open.
//
// Sections and keys are matched without regard to case; values read back
// exactly as written, whatever characters they hold.  A change is written
// to a temporary file in the same folder, flushed and renamed over the old
// file, under a lock that another program writing the same file waits for,
// so that neither a crash nor a second writer loses a value.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt::prefs {

class PreferenceFile {
 public:
  PreferenceFile();
  ~PreferenceFile();

  // The file the next call works on (write-only property).
  void FileName(std::string path);
  const std::string& CurrentFile() const { return file_; }

  // True when stored.  Fails (false) when the file cannot be written, a
  // file marked read-only included.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Many values in one replacement of the file: all of them are stored, or
  // (a name that is not UTF-8, a file that cannot be written) none.
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };
  bool SetValues(const std::vector<Entry>& entries);
  // The stored text, or fallback when the key (or the file) is missing.
  std::string GetValue(std::string_view section, std::string_view key,
                       std::string_view fallback = {});
  // Removes the key; true when the file no longer holds it.
  bool DeleteEntry(std::string_view section, std::string_view key);

  // Drops the cache of parsed files (tests that rewrite files by hand
  // within the file system's time resolution).
  static void ForgetCache();

 private:
  std::string file_;
};

}  // namespace zt::prefs

#endif  // OUTSIDE_PREFS_PREFERENCEFILE_H
