// Zandrel Tessaly - GPL-3.0-or-later
// Unique names, deleting files, the working file of a window, the start-up
// clean-up, crash backups and the file error message.

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/errorlog.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "controls/common/utilities.h"
#include "controls/pageimage/image/tiffio.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace fileModule {

namespace {

// Whether a name is taken: only a confirmed absence counts as free.
bool NameTaken(const std::string& path) {
  struct stat st{};
  // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
  // taken.
  if (::lstat(path.c_str(), &st) == 0) return true;
  // An error other than ENOENT, such as a folder that may not be searched, counts as taken, so the
  // caller moves on to another number.
  return errno != ENOENT;
}

// stat follows links, so a link to a folder passes. The empty name is refused before the system is
// asked.
bool DirExists(const std::string& folder) {
  struct stat st{};
  return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Regular files of folder whose names match pattern without regard to case.
std::vector<std::string> ListMatching(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> out;
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened gives an empty list, so the deleting callers simply find
  // nothing to do.
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    // The pattern is held against the bare name, not the path, and FNM_CASEFOLD lets "Z~T*.zbk"
    // match "z~t1.ZBK" too.
    if (::fnmatch(pattern.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
    const std::string path = folder + "/" + e->d_name;
    if (zt::files::IsRegularFile(path)) out.push_back(path);
  }
  ::closedir(dir);
  // readdir promises no order, so the sort makes runs repeatable. It compares characters, not
  // numbers: "Z~T10.zbk" comes before "Z~T2.zbk". The folder is closed by then, so callers may
  // delete what they get.
  std::sort(out.begin(), out.end());
  return out;
}

std::string TempNameOrRaise(const app::Documents& docs, const std::string& extension) {
  std::string name = ctlcommon::MakeUniqueTempFileName(docs.tempFolder, extension);
  // An empty name is how the maker reports failure. Raising here spares the callers a check, and
  // keeps an empty path from being used as a file name.
  if (name.empty()) zt::Raise(zt::errnum::kPathFileAccess, "No temporary file can be made");
  return name;
}

}  // namespace

std::string FileNameFromPath(const std::string& path) {
  const std::string trimmed = zt::text::Trim(path);
  // A path that ends in a slash gives an empty name, which FileAndReason has to allow for; a path
  // without a slash is returned whole.
  const std::size_t slash = trimmed.find_last_of('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Any dot counts, also one in a folder's name, so pass a bare name: "/a.b/readme" would give true.
bool HasFileExtension(const std::string& name) { return name.find('.') != std::string::npos; }

// Tries prefix plus number until a name is free, and leaves counter one past the number it
// returns. With counter 4 and "Untitled4.znd" on disk it returns "Untitled5.znd" and leaves 6.
// Nothing is created, so the name is free only at the moment of the check.
std::string GetUniqueFileNameInDir(const app::Documents& docs, const std::string& folder,
                                   const std::string& prefix, const std::string& extension,
                                   uint32_t& counter) {
  std::string dir = folder;
  // A missing folder is reported but is not fatal: the name is then made in the temp folder, so
  // callers must not assume the result lies in the folder they gave.
  if (!DirExists(dir)) {
    zt::Report(false, "GetUniqueFileNameInDir: " + folder + " does not exist");
    dir = docs.tempFolder;
  }
  // Zero stands for a counter not yet used; numbering starts at 1.
  if (counter == 0) counter = 1;
  // The counter is 32-bit: a run never wraps it; a full folder ends the loop.
  for (int tries = 0; tries < 1000000; ++tries) {
    const std::string name = dir + "/" + prefix + std::to_string(counter) + "." + extension;
    // Raised before the test, so neither a taken number nor the one returned is tried again with
    // this counter.
    ++counter;
    if (!NameTaken(name)) return name;
  }
  zt::Raise(zt::errnum::kPathFileAccess, "No free name for " + prefix + " in " + dir);
}

// The temp folder's names are reserved at once (ZND + hex digits), so no
// other program can plant a file under them; the clean-up patterns match.
std::string GetUniqueTempName(const app::Documents& docs, const std::string& extension) {
  return TempNameOrRaise(docs, extension);
}
std::string GetUniqueTmpFileName(const app::Documents& docs) {
  return TempNameOrRaise(docs, "tmp");
}
std::string GetUniqueFileNameInTemp(const app::Documents& docs, const std::string& /*prefix*/,
                                    const std::string& extension) {
  // The prefix is ignored: a name with another beginning would escape the ZND patterns of
  // DeleteTempImageFiles.
  return TempNameOrRaise(docs, extension);
}

// Adds a second test to the one on disk: a name may belong to an open document that has not
// written its file yet. Since counter is passed by reference, each round starts after the refused
// number and the loop moves forward.
std::string GetUniqueUnusedFileName(app::Documents& docs, const std::string& prefix,
                                    const std::string& extension, uint32_t& counter) {
  for (;;) {
    std::string name = GetUniqueFileNameInDir(docs, docs.userFolder, prefix, extension, counter);
    if (!FilenameIsUsedByDocument(docs, name)) return name;
  }
}

std::string GetUntitledFileName(app::Documents& docs, const std::string& extension) {
  // A local counter, so each call searches from 1 and finds the lowest free number, unlike the
  // backup names, whose counter lives in docs.
  uint32_t counter = 1;
  return GetUniqueUnusedFileName(docs, "Untitled", extension, counter);
}

std::string GetBackupFileName(app::Documents& docs) {
  // BackupCounter is kept between calls, so two calls give "Z~T1.zbk" and "Z~T2.zbk" even if the
  // first was never created. CrashBackups finds these files by the digits straight after "Z~T";
  // change both together.
  return GetUniqueUnusedFileName(docs, "Z~T", "zbk", docs.BackupCounter);
}

// Names the file a save is first written to, in the user folder if none is given. The S in
// "Z~TS7.zbk" keeps CrashBackups from taking a half-made save for a document. The number comes
// from the counter the backups use.
std::string GetTempSaveFileName(app::Documents& docs, bool daisy, const std::string& folder) {
  for (;;) {
    std::string name = GetUniqueFileNameInDir(docs, folder.empty() ? docs.userFolder : folder,
                                              "Z~TS", daisy ? "ops" : "zbk", docs.BackupCounter);
    // The part file of an attempt cut off beside it takes the name too.
    if (!FilenameIsUsedByDocument(docs, name) && !NameTaken(name + ".part")) return name;
  }
}

void SafeKill(const std::string& path) {
  // An empty path means there is no file, so callers need not check before they call.
  if (path.empty()) return;
  if (zt::text::LCase(zt::text::Right(path, 4)) == ".opf") zt::Report(false, "Deleting " + path);
  // A missing file is no error. Other failures are reported only with debug messages on, and the
  // caller is not told, so code that needs the file gone must look for itself.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT && app::DebugMessagesOn)
    zt::Report(false, "SafeKill: " + path);
}

void ReleaseDocFile(app::Documents& docs, int16_t tag) {
  app::DocModel* doc = docs.Doc(tag);
  // Nothing is released for an unknown tag, for a DAISY file or for a window without a store file.
  if (!doc || doc->FormFileIsDaisyFile || !doc->ZNDLFile()) return;
  // Copy the name now: the file object that knows it is let go before the name is used.
  const std::string working = doc->ZNDLFile()->TempFileName();
  // The sections and the current page are parts of the store's file. They go first, so that no
  // handle into it is left when the document gives up the file.
  doc->CurrentSection.reset();
  doc->NoteSection.reset();
  doc->SoundSection.reset();
  doc->SetCurrentPage(nullptr);
  doc->SetZNDLFile(nullptr);  // the last reference: the store closes the file
  // Delete only after the file has been let go. A copy that is to be kept is listed in
  // KeptBackups, which DeleteTempFilesAtExit spares.
  if (!doc->KeepWorkingCopy)
    SafeKill(working);
  else
    docs.KeptBackups.push_back(working);
}

void DeleteFilesInDir(const std::string& folder, const std::string& pattern) {
  // Without a star the pattern is a plain file name, deleted in exactly that spelling. With a star
  // it goes through ListMatching, which ignores case and takes regular files only.
  if (pattern.find('*') == std::string::npos) {
    SafeKill(folder + "/" + pattern);
    return;
  }
  for (const std::string& f : ListMatching(folder, pattern)) SafeKill(f);
}

void DeleteTempImageFiles(app::Documents& docs) {
  const std::string& temp = docs.tempFolder;
  // A ZND file with an extension outside these three stays. The spare template is a .tmp file, so
  // this can remove it; MakeSpareWorkingCopy therefore checks that it still exists.
  for (const char* pattern : {"ZND*.tif", "ZND*.tmp", "ZND*.cpc"}) DeleteFilesInDir(temp, pattern);
}

namespace {

// A crash backup is "Z~T" with its number: "Z~TS" names are attempts of
// a save, never a document of their own.
std::vector<std::string> CrashBackups(const std::string& folder, const char* extension) {
  std::vector<std::string> out;
  for (std::string& path : ListMatching(folder, std::string("Z~T[0-9]*.") + extension)) {
    const std::string name = FileNameFromPath(path);
    // The file pattern asks for one digit and then lets anything follow, so "Z~T1x.zbk" gets this
    // far. For "Z~T12.zbk" the dot is at 5, and the 2 characters from 3 on are "12", all digits;
    // "1x" is dropped.
    const std::string digits = name.substr(3, name.find('.') - 3);
    if (digits.find_first_not_of("0123456789") == std::string::npos) out.push_back(std::move(path));
  }
  return out;
}

}  // namespace

void DeleteSaveLeftovers(const std::string& folder) {
  // The attempt files and their part files carry no process: they go
  // only while no save holds the folder, in this program or another.
  zt::files::WhileNoWriterHolds(folder, [&] {
    // Matches more than is deleted: only the four endings below go. The name is put in lower case
    // first, because ListMatching ignores case and ends_with does not.
    for (const std::string& f : ListMatching(folder, "Z~TS*")) {
      const std::string name = zt::text::LCase(FileNameFromPath(f));
      for (const char* end : {".zbk", ".ops", ".zbk.part", ".ops.part"}) {
        if (name.ends_with(end)) {
          SafeKill(f);
          break;
        }
      }
    }
    // A journal outlives its copy when the copy went while a commit was
    // cut off (a backup the user chose not to restore).
    for (const std::string& journal : ListMatching(folder, "Z~T*-journal")) {
      // "-journal" has 8 characters, so "Z~T5.zbk-journal" gives "Z~T5.zbk". As this loop comes
      // second, it also catches journals of the attempt files just deleted.
      const std::string copy = journal.substr(0, journal.size() - 8);
      // Only a confirmed absence of the copy lets the journal go; with any other error it stays.
      if (::access(copy.c_str(), F_OK) != 0 && errno == ENOENT) SafeKill(journal);
    }
  });
  // The hidden new files of half-written copies name their writer.
  zt::files::RemoveDeadWritersFilesIn(folder, "Z~T");
}

namespace {

// The tag of a spare working copy no document has taken.  The document
// that takes it has the empty document's tag, which its first commit (the
// one its first page goes with) writes over this.
constexpr std::string_view kSpareTag = "SpareWorkingCopy=1";

constexpr const char* kRestorePrompt = "Press Enter to restore files.";

// Whether a crash backup is a spare working copy no document took: it
// holds nothing of the user's.  One that cannot be read is no spare.
bool IsUntakenSpare(app::Documents& docs, const std::string& backup) {
  // Without this test the spare now held open would look like one left by an earlier run, and
  // RestoreCrashBackups would delete it.
  if (docs.spareWorkingCopy && zt::files::SameFile(docs.spareWorkingCopy->FileName(), backup))
    return false;  // this run's own
  try {
    const auto file = docs.Store().OpenDocument(backup);
    // All must hold: a backup with even one page counts as the user's, whatever its tag says.
    return file && file->Tag() == kSpareTag && file->RootSection()->Pages()->Count() == 0;
  } catch (const std::exception&) {
    // An unreadable backup is then offered to the user instead of being deleted without a
    // question.
    return false;
  }
}

}  // namespace

void MakeSpareWorkingCopy(app::Documents& docs) {
  // One spare at a time. The user folder is checked here because GetUniqueFileNameInDir would
  // otherwise put the spare in the temp folder.
  if (docs.spareWorkingCopy || !DirExists(docs.userFolder) || !DirExists(docs.tempFolder)) return;
  std::string path;
  try {
    // The empty template is made once and then copied for each spare; it is made again if the temp
    // clean-up has removed it.
    if (docs.spareTemplate.empty() || !zt::files::IsRegularFile(docs.spareTemplate)) {
      const std::string made = GetUniqueTmpFileName(docs);
      auto empty = docs.Store().CreateDocument();
      // Set before the save, so each copy carries the tag by which IsUntakenSpare and
      // TakeSpareWorkingCopy know it.
      empty->SetTag(std::string(kSpareTag));
      empty->SetTempFileName(made);
      empty->SaveFile();
      // Recorded only after SaveFile has succeeded, so a failed save never leaves a broken
      // template to copy from.
      docs.spareTemplate = made;
    }
    const std::string name = GetUniqueUnusedFileName(docs, "Z~T", "zbk", docs.BackupCounter);
    if (!zt::files::CloneFile(docs.spareTemplate, name, false)) return;
    // Set only once the copy exists, so the handler below deletes nothing this call did not make.
    path = name;
    docs.spareWorkingCopy = docs.Store().OpenDocument(path);
  } catch (const std::exception&) {
    // No spare: the next picture document makes its own working copy.
    docs.spareWorkingCopy.reset();
    if (!path.empty()) SafeKill(path);
  }
}

// Hands the spare over to the caller and leaves none in docs. A null result means the caller has
// to make its own working copy.
std::shared_ptr<zt::docstore::Document> TakeSpareWorkingCopy(app::Documents& docs) {
  std::shared_ptr<zt::docstore::Document> file = std::move(docs.spareWorkingCopy);
  docs.spareWorkingCopy.reset();
  if (!file) return nullptr;
  const std::string path = file->FileName();
  const std::size_t slash = path.find_last_of('/');
  // The spare may have gone stale since it was made. With a spare at "/u/Z~T3.zbk" and a user
  // folder that is now "/v", it is dropped; so is one whose file has vanished or whose tag has
  // changed.
  const bool inPlace = slash != std::string::npos && path.substr(0, slash) == docs.userFolder &&
                       zt::files::IsRegularFile(path) && file->Tag() == kSpareTag;
  if (!inPlace) {
    // Let go of the file before deleting it, so the store does not hold a deleted file open.
    file.reset();
    SafeKill(path);
    return nullptr;
  }
  // Until the first commit the tag on disk still marks a spare, so a crash before that leaves a
  // file the next start deletes without asking.
  file->SetTag("");
  return file;
}

void RestoreCrashBackups(app::Documents& docs) {
  // Once the real backups are dealt with, the rest of cut-off saves go.
  struct Leftovers {
    std::string folder;
    // A destructor, so the clean-up runs on each way out, also the early return when there are no
    // text backups.
    ~Leftovers() { zt::Guard("RestoreCrashBackups", [this] { DeleteSaveLeftovers(folder); }); }
  } leftovers{docs.userFolder};
  std::vector<std::string> images;
  for (std::string& backup : CrashBackups(docs.userFolder, "zbk")) {
    // Spares hold no work, so they go before the question; if nothing else is left, the user is
    // not asked about images at all.
    if (IsUntakenSpare(docs, backup)) {
      SafeKill(backup);
    } else {
      images.push_back(std::move(backup));
    }
  }
  if (!images.empty()) {
    const bool yes = zt::ShowPromptedNotice(
                         "One or more image files may not have been saved the last time you "
                         "ran this application.  Would you like to restore them?",
                         zt::mb::kYesNo | zt::mb::kQuestion, kRestorePrompt) == zt::mb::kAnswerYes;
    // Lifts the limit on open windows, which could otherwise stop the restoring part way. It must
    // be set back after the loop.
    docs.OpenLimitOverride = true;
    for (std::size_t i = 0; i < images.size(); ++i) {
      const std::string& backup = images[i];
      if (yes) {
        // Stays 0 if OpenFile gives no result, so that counts as a failure.
        int16_t kind = 0;
        zt::Guard("RestoreCrashBackups", [&] { kind = OpenFile(docs, backup, true); });
        if (kind <= 0) {  // it and the rest stay for the next start
          // KeptBackups protects these from DeleteTempFilesAtExit. With four backups and a failure
          // at i = 2, the third and fourth are added; the first two are already open.
          docs.KeptBackups.insert(docs.KeptBackups.end(), images.begin() + static_cast<std::ptrdiff_t>(i),
                                  images.end());
          break;
        }
      } else {
        ::chmod(backup.c_str(), 0600);
        SafeKill(backup);
      }
    }
    docs.OpenLimitOverride = false;
  }
  const std::vector<std::string> texts = CrashBackups(docs.userFolder, "zbt");
  if (texts.empty()) return;
  const bool yes = zt::ShowPromptedNotice(
                       "One or more text files may not have been saved the last time you ran "
                       "this application.  Would you like to restore them?",
                       zt::mb::kYesNo | zt::mb::kQuestion, kRestorePrompt) == zt::mb::kAnswerYes;
  for (const std::string& backup : texts) {
    if (!yes) {
      SafeKill(backup);
      continue;
    }
    int16_t kind = 0;
    zt::Guard("RestoreCrashBackups", [&] { kind = OpenFile(docs, backup, false, {}, true); });
    // Unlike the images, one failure does not end the loop. The file stays on disk, and the exit
    // clean-up, which looks for .zbk, does not touch a .zbt.
    if (kind <= 0) continue;
    // Relies on OpenFile having made the new window the active one. Its backup is deleted next, so
    // the window must forget that path and become untitled, or a later save would go to the
    // backup's name.
    if (app::DocModel* doc = docs.Doc(docs.ActiveDocTag())) {
      doc->SetCaption("");
      doc->strFormFile.clear();
    }
    ::chmod(backup.c_str(), 0600);
    SafeKill(backup);
  }
}

std::string FileAndReason(const std::string& path, const std::string& why) {
  if (path.empty()) return why;
  if (why.empty()) return path;
  const std::string name = FileNameFromPath(path);
  // A reason that already names the file is not given the path again. The test for an empty name
  // matters, since find would report an empty string as present in any reason.
  if (!name.empty() && why.find(name) != std::string::npos) return why;
  return path + ": " + why;
}

void FileError(app::Documents& docs, bool saving, const std::string& fileName, int32_t number,
               const std::string& description) {
  // Which file could not be loaded: the item the messages speak of.
  bool naming = !saving && !fileName.empty();
  std::string message;
  // The numbered cases have a fixed text and drop the description; only the default case shows it.
  switch (number) {
    case 57: message = "There was an internal disk error."; break;
    case 61: message = "The disk that you are writing to is full."; break;
    case 68: message = "The device that was selected is unavailable."; break;
    case 70: message = "You do not have permission to access the specified file or directory."; break;
    case 71: message = "The disk is not ready."; break;
    default: {
      message = saving ? "There was an error saving the requested item"
                       : "There was an error loading the requested item";
      const std::string detail = naming ? FileAndReason(fileName, description) : description;
      message += detail.empty() ? "." : ":\r\n" + detail;
      if (app::DebugMessagesOn && number != 0)
        message += " (ErrNum = " + std::to_string(number) + ")";
      // The detail has already named the file, so the line after the switch must not add it again.
      naming = false;
    }
  }
  if (naming) message += "\r\n" + fileName;
  LexicalModule::DebugLog("FileError: " + fileName + " " + message);
  zt::ShowNotice(message, zt::mb::kOk | zt::mb::kExclamation);
  docs.Modes().SetStateForDocument(docs.ActiveDocTag(), true);
}

namespace {

std::string CvtListPath(const app::Documents& docs) {
  return docs.settingsFolder + "/CvtToTiff.dat";
}

}  // namespace

void WriteDefaultTIFFCvtList(app::Documents& docs) {
  // Lines that start with a semicolon are skipped by LoadTIFFCvtList. The extensions stand without
  // a dot, because CheckTIFFCvtList compares what follows the dot.
  const std::string text =
      "; This file contains a list of extensions, one per line. When the ZTessaly is asked to "
      "open a file, it will check\n"
      "; to see if the file's extension matches one in this list. If it does, the ZTessaly will "
      "launch the application\n"
      "; associated in the registry with that type of file when a print request is issued, and "
      "will use the ZNDL\n"
      "; Virtual Print driver to convert the contents of the file into a TIFF file.\n"
      "PDF\nGIF\nWIF\nAWD\nJPE\nXIF\n";
  zt::files::ReplaceFile(CvtListPath(docs), text);
}

void LoadTIFFCvtList(app::Documents& docs) {
  app::Documents::TiffTypes& list = docs.tiffCvtList;
  list.entries.clear();
  // Writes the defaults to disk first, so the user has a file to edit.
  if (!zt::files::IsRegularFile(CvtListPath(docs))) WriteDefaultTIFFCvtList(docs);
  if (const auto text = zt::files::ReadFile(CvtListPath(docs), nullptr, 1 << 20)) {
    std::string line;
    // Runs one step past the end, where a line break is supplied, so a last line without one is
    // still stored: for "PDF" the entry is added at i = 3.
    for (std::size_t i = 0; i <= text->size(); ++i) {
      const char c = i < text->size() ? (*text)[i] : '\n';
      if (c != '\n') {
        // Dropping the carriage return lets files with Windows line ends give the same entries.
        if (c != '\r') line += c;
        continue;
      }
      const std::string entry = zt::text::Trim(line);
      if (!entry.empty() && entry[0] != ';') list.entries.push_back(entry);
      line.clear();
    }
  }
  // A list with nothing but comments, or one that could not be read, still leaves PDF.
  if (list.entries.empty()) list.entries = {"PDF"};
  list.loaded = true;
}

// The old entries stay until the next CheckTIFFCvtList, which sees the flag and reads the file
// again.
void ForgetTIFFCvtList(app::Documents& docs) { docs.tiffCvtList.loaded = false; }

bool CheckTIFFCvtList(app::Documents& docs, const std::string& path) {
  const std::string name = FileNameFromPath(path);
  // The folder is cut off first, so a dot in its name does not count. The last dot decides:
  // "report.final.pdf" gives "pdf", and a name ending in a dot has no extension.
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return false;
  if (!docs.tiffCvtList.loaded) LoadTIFFCvtList(docs);
  const std::string ext = name.substr(dot + 1);
  for (const std::string& e : docs.tiffCvtList.entries)
    if (zt::text::EqualsNoCase(e, ext)) return true;
  return false;
}

bool RefuseTIFFOpen(app::Documents& docs, const std::string& path) {
  // The mode is asked first, so pages are counted only when the answer matters. A count of 0 is
  // not refused here either.
  if (!docs.Recognition().TwoPage().TwoPageMode() || ZNDImage::CountTIFFPages(path.c_str()) <= 1) return false;
  zt::ShowNotice("Multi-page TIFF files may not be opened when using two-page mode.",
                 zt::mb::kOk | zt::mb::kInformation);
  return true;
}

}  // namespace fileModule

namespace Reading {

void DeleteTempFilesAtExit(app::Documents& docs) {
  const std::vector<std::string>& kept = docs.KeptBackups;
  for (const std::string& f : fileModule::ListMatching(docs.userFolder, "Z~T*.zbk")) {
    // Compares the files, not the spelling of their paths, so a backup kept under another form of
    // its path is spared too.
    const bool keep = std::any_of(kept.begin(), kept.end(),
                                  [&](const std::string& k) { return zt::files::SameFile(k, f); });
    if (!keep) fileModule::SafeKill(f);
  }
  fileModule::SafeKill(docs.tempFolder + "/result.htm");
  const std::string log = LexicalModule::GetLogFilePath();
  struct stat st{};
  // The log is deleted only once it has grown: 200000 bytes stay, 200001 go.
  if (!log.empty() && ::stat(log.c_str(), &st) == 0 && st.st_size >= 200001)
    fileModule::SafeKill(log);
}

void DeleteTempSoundAndScanFiles(app::Documents& docs) {
  const std::string& temp = docs.tempFolder;
  // The name without a star is deleted in this exact spelling; the others match in any case.
  for (const char* pattern : {"ZNDTEMP.WAV", "ZNDTEMP*.WAV", "NewScan*.tif", "NewScanColor*.raw"})
    fileModule::DeleteFilesInDir(temp, pattern);
}

}  // namespace Reading
