// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_OVERRIDES_H
#define CONTROLS_SCANNER_OVERRIDES_H

// Per-scanner overrides: "Capturon.ini" in the machine's shared data
// folder holds values per scanner name or name prefix ("Canon*"), the
// launch types of the scanner buttons, the diagnostic switch and the marks
// of its own seeding.  The built-in table of known scanner quirks and the
// default button launch types are written into it when it is new or when
// the tables changed, never over a value someone has set.
//
// Lookups run on the control's thread and on the scan threads at once;
// writes come from the control's thread.  The scan threads look values up
// for the scanner selected in the control that started them
// (SelectedScanner), which the control's thread replaces under its lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace capturon {

class ProfileFile;

// The file under the shared data folder, or beside the program when that
// folder cannot be made.
std::string OverrideFilePath();
std::shared_ptr<ProfileFile> OverrideFile();

// The value of key for scanner: the section named by the full name, then
// the name cut at its last blank followed by "*", and so on; the first
// section that holds the key wins.  An absent or empty value is not set.
int32_t GetOverrideValue(std::string_view scanner, std::string_view key, int32_t defaultValue);
// Writes the value into the section named exactly by scanner; -1 deletes
// the key.  False when the file could not be written.
bool SetOverrideValue(std::string_view scanner, std::string_view key, int32_t value);

// Section "Buttons": the launch type of a button event, 100 when absent.
int32_t GetButtonLaunchType(std::string_view eventGuid);
// Writes with force, or when the key is absent or holds -1.
void SetButtonLaunchType(std::string_view eventGuid, int32_t launchType, bool force);
void SeedButtonDefaults();

// The hash of both built-in tables; written as "Version" by the seeding.
int32_t QuirkTableVersion();
// True when the marks say the file has not been seeded with these tables.
bool OverridesNeedSeeding();
// Marks the file and adds every row not set yet (values "-1" count as not
// set), then the button defaults; one change of the file.
void SeedScannerQuirks();

// The scanner selected in one control ("" while none is), which the scan
// threads it starts look their overrides up for.  The control and its
// threads share it, so a thread the control had to leave running still
// has it; the control's thread names the scanner, any thread reads it.
class SelectedScanner {
 public:
  void SetName(std::string name);
  std::string Name() const;
  // GetOverrideValue for the scanner selected now.
  int32_t Override(std::string_view key, int32_t defaultValue) const;

 private:
  mutable std::mutex mutex_;
  std::string name_;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_OVERRIDES_H
