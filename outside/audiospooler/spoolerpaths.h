// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_AUDIOSPOOLER_SPOOLERPATHS_H
#define OUTSIDE_AUDIOSPOOLER_SPOOLERPATHS_H

// Where the audio spooler keeps its queue, and how it is started: three
// string values of the machine settings (written by the administrator
// only) under "SOFTWARE\ZNDL\AudioSpooler\Paths":
//
//   PendingFilePath    job files, PendingJobs.zms, CurrentJob.zms
//   CompletedFilePath  the rendered audio files, CompletedJobs.zms
//   SpoolerPath        the spooler's command line: words separated by
//                      blanks, double quotes around a word with blanks
//
// A value the machine settings do not hold has its default: each account
// keeps its own queue, in its data folder, and gets its audio files among
// its documents; the spooler is the program installed beside the main
// program.  (One queue for the whole machine would need a folder every
// account may replace files in: in a shared folder with the sticky bit
// an account cannot replace the lists another account wrote.)  A value
// stored empty stays empty, which leaves the machine without a queue.
//
// The command line is run as an argument list, never by a shell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace audiospooler {

inline constexpr const char* kSpoolerSettingsKey = "SOFTWARE\\ZNDL\\AudioSpooler\\Paths";
inline constexpr const char* kPendingFolderValue = "PendingFilePath";
inline constexpr const char* kCompletedFolderValue = "CompletedFilePath";
inline constexpr const char* kSpoolerCommandValue = "SpoolerPath";
// Held by the running spooler (platform/ipc/instancelock.h), in the
// pending folder.
inline constexpr const char* kSpoolerLockFile = "AudioSpooler.lock";

// A folder value as it is used: with a trailing "/", and made (with its
// parents) when missing.  An empty value gives "/", which counts as
// missing and is never made.
std::string SpoolerFolder(const std::string& value);
// A value of one character or less stands for no value.
bool IsMissingSetting(const std::string& value);

// The spooler's program file name, installed beside the main program.
inline constexpr const char* kSpoolerProgramName = "zandrel-tessaly-spooler";
// The default of one of the three values ("" for another name).
std::string DefaultSetting(std::string_view name);
// The value as the machine settings hold it, else its default.
std::string SpoolerSetting(std::string_view name);

// The words of a command line: blanks separate them, double quotes keep
// blanks in a word, and \" inside quotes is a quote.  nullopt for a quote
// that is not closed or a line without words.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line);

}  // namespace audiospooler

#endif  // OUTSIDE_AUDIOSPOOLER_SPOOLERPATHS_H
