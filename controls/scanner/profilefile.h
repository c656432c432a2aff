// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_PROFILEFILE_H
#define CONTROLS_SCANNER_PROFILEFILE_H

// An initialisation file of the old profile kind: "[Section]" lines and
// "Key=Value" lines, sections and keys compared without regard to case,
// the first of duplicate sections and keys the one that counts, comment
// and other lines kept as they stand when the file is rewritten.
//
// Reads come from a copy parsed once per change of the file (inode, size,
// time).  A change locks the file (flock), reads it afresh, applies the
// edit and replaces it whole (temp beside, fsync, rename), so two programs
// writing at once lose nothing.  A file that cannot be read gives empty
// values; a write that cannot be made is dropped and answers false.
//
// Names that came from outside (scanner names from drivers, keys from the
// host) pass through CleanName first, so no name can end its line early,
// open a new section or hide a key.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace capturon {

class ProfileFile {
 public:
  // mode: permissions of a file created by a write.
  explicit ProfileFile(std::string path, int mode = 0644);
  ~ProfileFile();
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;

  const std::string& Path() const { return path_; }

  // The value of key in section, trimmed; nullopt when the key is absent.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;

  // The edits of one change, applied to the freshly read file.
  class Editor {
   public:
    virtual ~Editor() = default;
    virtual std::optional<std::string> Read(std::string_view section,
                                            std::string_view key) const = 0;
    // Replaces the first key of that name or adds it at the end of the
    // section (a missing section is added at the end of the file).
    virtual void Write(std::string_view section, std::string_view key,
                       std::string_view value) = 0;
    virtual void Delete(std::string_view section, std::string_view key) = 0;
  };
  // One locked read-modify-replace.  False when the file could not be
  // written (nothing changed then).
  bool Edit(const std::function<void(Editor&)>& edit);

  bool Write(std::string_view section, std::string_view key, std::string_view value);
  bool Delete(std::string_view section, std::string_view key);

  // Control characters become blanks, brackets become parentheses, "=" and
  // a leading ";" become "_", and outer blanks are dropped.
  static std::string CleanName(std::string_view name);

  // For the fuzz entry: parses text and writes it out again.
  static std::string Reformat(std::string_view text);

 private:
  struct Impl;
  std::string path_;
  int mode_;
  std::unique_ptr<Impl> d_;
};

// The integer at the start of a value (after blanks): an optional sign and
// decimal digits, 0 when there are none, clamped to 32 bits.
int32_t LeadingInteger(std::string_view value);

}  // namespace capturon

#endif  // CONTROLS_SCANNER_PROFILEFILE_H
