// Zandrel Tessaly - GPL-3.0-or-later
// Save and Save As: the own format is written to a fresh file beside the
// target, checked by the store and only then renamed over the target;
// encrypted writes go through a writer object of their own.

#include <filesystem>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/common/tagproplist.h"
#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/usagelog.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/filemodule_p.h"
#include "app/textedit/textboxmodule.h"
#include "app/toolbars/toolbarsface.h"
#include "outside/docstore/cryptoscheme.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/docstore/storeerrors.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace fileModule {

namespace {

using app::DocModel;

bool Like(const std::string& name, const char* ext) {
  const std::string lower = zt::text::LCase(name);
  const std::string e = std::string(".") + ext;
  return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The error of the last failed write, for the message after it.
zt::ErrorState lastWriteError;

void KeepError(const std::exception& e) {
  if (const auto* z = dynamic_cast<const zt::Error*>(&e))
    lastWriteError = {z->Number(), z->Description()};
  else
    lastWriteError = {zt::errnum::kInternalError, e.what()};
}

// The message numbers of the file error for what the system said.
int32_t MessageNumber(const zt::ErrorState& e) {
  const std::string& d = e.description;
  auto says = [&](int err) { return d.find(std::strerror(err)) != std::string::npos; };
  if (says(ENOSPC) || says(EFBIG) || says(EDQUOT) ||
      d.find("database or disk is full") != std::string::npos)
    return 61;
  if (says(EACCES) || says(EPERM) || says(EROFS)) return 70;
  if (d.find("disk I/O error") != std::string::npos || says(EIO)) return 57;
  return e.number;
}

// Renames from over to in one step and makes the rename durable.  The
// target is never deleted first, so a crash leaves the old or the new file.
bool RenameOver(const std::string& from, const std::string& to) {
  int error = 0;
  if (zt::files::RenameOver(from, to, &error)) return true;
  lastWriteError = {zt::errnum::kPathFileAccess,
                    "Cannot rename " + from + " to " + to + ": " + zt::files::ErrorText(error)};
  return false;
}

bool HasWorkingCopy(const DocModel& doc) { return !doc.WorkingFile.empty(); }

// The file a path names, through every symbolic link on the way (a link's
// text is read against its own folder); the path itself when it is none.
std::string ThroughLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0) return path;
    link.resize(static_cast<std::size_t>(n));
    path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
  }
  return path;
}

// The process's file mode mask, read without changing it (umask() would
// change it for every thread for a moment).
mode_t CurrentUmask() {
  if (const auto status = zt::files::ReadFile("/proc/self/status", nullptr, 1 << 16)) {
    const std::size_t at = status->find("\nUmask:");
    if (at != std::string::npos)
      return static_cast<mode_t>(std::strtoul(status->c_str() + at + 8, nullptr, 8));
  }
  return 022;
}

// A saved file takes the place of the target with the target's mode and
// group, so a save never changes who may read the document; a new one gets
// what a new file gets.
void KeepMode(const std::string& file, const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (::chown(file.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0) {
      // Not a member of the target's group: the file keeps the user's.
    }
    ::chmod(file.c_str(), st.st_mode & 0777);
    return;
  }
  ::chmod(file.c_str(), 0666 & ~CurrentUmask());
}

// An existing file (through its links) that is read-only: no one may
// write it (an administrator neither, who may write anything), or this
// user may not.
bool ReadOnlyFile(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 &&
         ((st.st_mode & 0222) == 0 || ::access(name.c_str(), W_OK) != 0);
}

// What could not be read of a damaged document, left out of the save.
void ReportLeftOut(const std::vector<std::string>& lost) {
  std::string list;
  for (const std::string& item : lost) list += (list.empty() ? "" : "; ") + item;
  zt::ShowPromptedNotice(
      "Part of this document is damaged and could not be read.  The file was saved "
      "without it: " +
          list + ".",
      zt::mb::kOk | zt::mb::kExclamation, "");
}

}  // namespace

std::string PathThroughLinks(const std::string& path) { return ThroughLinks(path); }

std::string GetEncryptSchemeName(const zt::docstore::CryptoScheme* s) {
  if (!s) return {};
  return s->Provider() + ", " + s->LongAlgorithmName() + " (" + s->ShortAlgorithmName() + ")";
}

bool SameEncryptionScheme(const zt::docstore::CryptoScheme* a,
                          const zt::docstore::CryptoScheme* b) {
  if (a == b) return a != nullptr;
  if (!a || !b) return false;
  return zt::text::EqualsNoCase(GetEncryptSchemeName(a), GetEncryptSchemeName(b));
}

void AssureFileSaveEncryptScheme(app::Documents& docs, int16_t tag) {
  DocModel& doc = DocOrRaise(docs, tag);
  if (doc.FileSaveEncryptionScheme) return;
  const std::string wanted = docs.Answers().ReadSetting("EncryptionScheme");
  const auto& schemes = docs.Store().EncryptionSchemes();
  auto choice = schemes.Item(1);
  for (int32_t i = 2; i <= schemes.Count(); ++i)
    if (zt::text::EqualsNoCase(GetEncryptSchemeName(schemes.Item(i).get()), wanted)) {
      choice = schemes.Item(i);
      break;
    }
  doc.FileSaveEncryptionScheme = choice;
  int16_t length = 0;
  try {
    length = static_cast<int16_t>(std::stoi(docs.Answers().ReadSetting("EncryptionKeyLength")));
  } catch (const std::exception&) {
    length = 0;  // absent or not a number
  }
  doc.FileSaveEncryptionKeyLength = length;
}

void SaveEncryptSchemePref(app::Documents& docs,
                           const std::shared_ptr<zt::docstore::CryptoScheme>& scheme,
                           int16_t keyLength) {
  docs.Answers().WriteSetting("EncryptionScheme", GetEncryptSchemeName(scheme.get()));
  docs.Answers().WriteSetting("EncryptionKeyLength", std::to_string(keyLength));
}

void SaveViewStateToTag(app::Documents& docs, int16_t tag) {
  DocModel& doc = DocOrRaise(docs, tag);
  auto& file = *doc.ZNDLFile();
  const int32_t current = doc.CurrentPage() ? doc.CurrentPage()->PageNumber() : 0;
  SetPropValueInObjTag(file, "CurrentPage", std::to_string(current));
  SetPropValueInObjTag(file, "PageNumberOffset", std::to_string(doc.nPageOffset));
}

bool ChangedBeyondViewState(app::Documents& docs, int16_t tag) {
  const auto& file = *DocOrRaise(docs, tag).ZNDLFile();
  if (file.ChangedBesideTag()) return true;
  auto withoutPage = [](const std::string& t) { return SetPropValueInTag(t, "CurrentPage", ""); };
  return withoutPage(file.Tag()) != withoutPage(file.CommittedTag());
}

void StampFileVersion(app::Documents& docs, int16_t tag) {
  DocModel& doc = DocOrRaise(docs, tag);
  auto& file = *doc.ZNDLFile();
  zt::Guard("fileModule::StampFileVersion()", [&] {
    SetPropValueInObjTag(file, "ZTessalyVersion", "10.0");
  });
  zt::Guard("fileModule::StampFileVersion()",
            [&] { SetPropValueInObjTag(file, "OS", "Windows"); });
  zt::Guard("fileModule::StampFileVersion()", [&] {
    SetPropValueInObjTag(file, "Lockout", doc.FileSavePassword.empty() ? "0" : "1");
  });
  zt::Guard("fileModule::StampFileVersion()", [&] {
    if (!GetPropValueFromObjTag(file, "ZVarkelVersion").empty())
      SetPropValueInObjTag(file, "ZVarkelVersion", "0");
  });
}

double GetFileVersion(app::Documents& docs, int16_t tag) {
  return zt::GuardValue("fileModule::GetFileVersion()", 0.0, [&] {
    const std::string v =
        GetPropValueFromObjTag(*DocOrRaise(docs, tag).ZNDLFile(), "ZTessalyVersion");
    if (v.empty()) return 0.0;
    try {
      return std::stod(v);
    } catch (const std::exception&) {
      return 0.0;  // a stamp that is no number counts as none
    }
  });
}

void StampPageVersion(app::Documents& docs, int16_t tag, int32_t pageNumber) {
  zt::Guard("fileModule::StampPageVersion()", [&] {
    DocModel& doc = DocOrRaise(docs, tag);
    auto page = doc.CurrentSection->Pages()->Item(pageNumber);
    SetPropValueInObjTag(*page, "ZTessalyVersion", "10.0");
    if (!GetPropValueFromObjTag(*page, "ZVarkelVersion").empty())
      SetPropValueInObjTag(*page, "ZVarkelVersion", "0");
  });
}

bool EncryptSaveFile(app::Documents& docs, int16_t tag) {
  try {
    DocModel& doc = DocOrRaise(docs, tag);
    std::shared_ptr<zt::docstore::Document> d = doc.ZNDLFile();
    std::shared_ptr<zt::docstore::Document> w = d;
    // What could not be read of a damaged document and was left out.
    std::vector<std::string> lost;
    // A writer of its own: the document anew, with the window's password
    // and scheme, made of what can be read of the window's document.
    auto rewrite = [&] {
      AssureFileSaveEncryptScheme(docs, tag);
      doc.FileSaveEncryptionScheme->SetKeyLength(doc.FileSaveEncryptionKeyLength);
      w = docs.Store().NewDocumentForWriting(false, !doc.FileSavePassword.empty(),
                                             doc.FileSavePassword, doc.FileSaveEncryptionScheme);
      w->SetFileName(d->FileName());
      d->Flush();
      lost = w->CopyReadable(*d);
    };
    if (doc.FileSavePassword != doc.FileOpenPassword || doc.FileSaveEncryptionSchemeChanged)
      rewrite();
    const std::string k = w->TempFileName();
    // A document opened through a link is saved through it, to its file.
    const std::string target = ThroughLinks(k.empty() ? w->FileName() : k);
    const std::string folder = FolderOf(target);
    // What killed saves left beside the target goes first; this save's
    // attempt files stand under the folder's hold until it ends, so no
    // other save or start-up takes them.
    DeleteSaveLeftovers(folder);
    const zt::files::FolderHold hold(folder);
    std::string s;
    for (int attempt = 3; attempt >= 1; --attempt) {
      bool sound = false;
      bool checked = false;
      lastWriteError = {};
      try {
        s = GetTempSaveFileName(docs, false, folder);
        w->SetTempFileName(s);
        // The window's own object: its working copy, just flushed, is the
        // whole document already.
        bool written = false;
        if (w == d) {
          w->Flush();
          // Copied under a name no clean-up or restore takes, so a kill
          // mid-copy leaves no partial attempt file.
          const std::string part = s + ".part";
          written = HasWorkingCopy(doc) && zt::files::CloneFile(doc.WorkingFile, part, true);
          if (written && !zt::files::RenameOver(part, s)) {
            ::unlink(part.c_str());
            written = false;
          }
        }
        if (!written) w->SaveFile();
        KeepMode(s, target);
        checked = true;
        sound = docs.Store().CheckStoreFile(s, 1);
      } catch (const std::exception& e) {
        KeepError(e);
      }
      if (sound) {
        w->SetTempFileName(k);
        if (!RenameOver(s, target)) return false;
        if (!lost.empty()) ReportLeftOut(lost);
        return true;
      }
      OCR::WriteLogLine("EncryptSaveFile: OLE Structured Storage error " +
                        std::to_string(lastWriteError.number));
      if (attempt > 1) SafeKill(s);
      // A whole copy that is not sound carries damage of the document
      // itself: the next attempt writes what can be read of it anew.
      if (checked && w == d && attempt > 1) {
        w->SetTempFileName(k);
        try {
          rewrite();
        } catch (const std::exception& e) {
          KeepError(e);
          w = d;
        }
      }
    }
    w->SetTempFileName(k);
    // The last attempt is kept under a name that neither the start-up
    // clean-up nor the crash-backup restore takes.
    // When nothing was written there is no file to name: the file error
    // that follows says what went wrong.
    if (s.empty() || !zt::files::IsRegularFile(s)) return false;
    const zt::ErrorState kept = lastWriteError;
    std::string rescue = s;
    uint32_t counter = 1;
    const std::string stem = FileNameFromPath(target);
    const std::string candidate = GetUniqueFileNameInDir(
        docs, folder, stem.substr(0, stem.find_last_of('.')) + " (not saved) ", "znd", counter);
    if (RenameOver(s, candidate)) rescue = candidate;
    zt::ShowPromptedNotice("OLE Storage Error when saving file. File saved as " + rescue + ".",
                           zt::mb::kOk | zt::mb::kExclamation, "");
    lastWriteError = kept;
    return false;
  } catch (const std::exception& e) {
    KeepError(e);
    zt::Report(false, "EncryptSaveFile");
    return false;
  }
}

bool TextBoxSaveFile(app::Documents& docs, int16_t tag, const std::string& name, int16_t format) {
  DocModel& doc = DocOrRaise(docs, tag);
  // RTF (a .doc name too), plain text, HTML by the name, and a .docx
  // through the word-processor converter.
  if (TextBoxModule::SaveTextBoxToFile(doc.View().TextBox(), name, format, false,
                                       docs.wordConverter))
    return true;
  lastWriteError = {zt::errnum::kPathFileAccess, "The text cannot be written to " + name};
  return false;
}

bool SaveAsZNDLFile(app::Documents& docs, const std::string& target, int16_t tag) {
  try {
    DocModel& doc = DocOrRaise(docs, tag);
    FlushUserChanges(docs, tag);
    SaveViewStateToTag(docs, tag);
    if (docs.later.toolbars) docs.later.toolbars->SaveDocToolbar(tag);
    auto file = doc.ZNDLFile();
    if (!file->TempFileName().empty()) {
      file->Flush();
      const std::string before = file->FileName();
      file->SetFileName(target);
      const std::string k = file->TempFileName();
      file->SetTempFileName("");
      const bool ok = EncryptSaveFile(docs, tag);
      file->SetTempFileName(k);
      if (!ok) {
        file->SetFileName(before);
        return false;
      }
      doc.SetCaption(target);
      return true;
    }
    if (zt::text::EqualsNoCase(target, file->FileName())) {
      file->Flush();
      return true;
    }
    const std::string before = file->FileName();
    file->SetFileName(target);
    if (!EncryptSaveFile(docs, tag)) {
      file->SetFileName(before);
      return false;
    }
    return ReopenZNDLFile(docs, target, tag);
  } catch (const std::exception& e) {
    KeepError(e);
    zt::Report(false, "SaveAsZNDLFile");
    return false;
  }
}

int16_t SaveFile(app::Documents& docs, int16_t tag) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return kNotSaved;
  if (docs.Recognition().ImageQueueBusy()) {
    zt::Report(false, "Wait for OCR to finish before saving file.");
    return kNotSaved;
  }
  auto viaSaveAs = [&] {
    std::string name;
    if (SaveFileAs(docs, tag, name) == kNotSaved) return kNotSaved;
    if (DocModel* d = docs.Doc(tag)) d->MarkClean();
    SetStatus(docs, "");
    return kSaved;
  };
  if (doc->bIsUntitled()) return viaSaveAs();
  const std::string name = doc->GetMyFileName();
  if (zt::text::InStr(name, "Sample Documents", true) > 0) return viaSaveAs();
  if (!Like(name, "znd")) {
    if (doc->CopyProtected) {
      zt::ShowPromptedNotice("This file is copy protected. It can be saved only in ZND format.",
                             zt::mb::kOk | zt::mb::kExclamation, "");
      return kNotSaved;
    }
    if (!doc->FileSavePassword.empty()) {
      zt::ShowPromptedNotice(
          "This document is password protected. The file can be saved only in ZND "
          "format.",
          zt::mb::kOk | zt::mb::kExclamation, "");
      return kNotSaved;
    }
    if (Like(name, "tif") || Like(name, "tiff") || Like(name, "pdf")) return viaSaveAs();
    if (Like(name, "txt") ? WarnTextLosesFormatting(docs, tag) || WarnTextLosesNotes(docs, tag) ||
                                WarnTextLosesHighlights(docs, tag)
        : Like(name, "rtf") ? WarnWordOrRtfLosesNotes(docs, tag, false)
        : Like(name, "doc") || Like(name, "docx") ? WarnWordOrRtfLosesNotes(docs, tag, true)
                                                  : false)
      return kNotSaved;
  }
  // A read-only file is never replaced behind the user's back.
  if (ReadOnlyFile(name)) {
    zt::ShowPromptedNotice("Cannot replace a read-only file.", zt::mb::kOk | zt::mb::kExclamation,
                           "");
    return kNotSaved;
  }
  SetStatus(docs, "Saving file " + name + ", please wait...");
  lastWriteError = {};
  bool ok = false;
  try {
    FlushUserChanges(docs, tag);
    if (doc->FormFileIsZNDLFile) {
      StampFileVersion(docs, tag);
      if (docs.later.toolbars) docs.later.toolbars->SaveDocToolbar(tag);
      auto file = doc->ZNDLFile();
      file->Flush();
      const std::string k = file->TempFileName();
      file->SetTempFileName("");
      ok = EncryptSaveFile(docs, tag);
      file->SetTempFileName(k);
    } else if (doc->FormFileIsPicture()) {
      const int16_t r = docs.later.formats ? docs.later.formats->SaveCurrentPageAsPicture(tag, ThroughLinks(name))
                                           : kNotSaved;
      if (r == kDeclined) {
        SetStatus(docs, "");
        return kNotSaved;
      }
      ok = r == kSaved;
    } else {
      ok = TextBoxSaveFile(docs, tag, ThroughLinks(name),
                           doc->FormFileIsASCIIText() ? ATX45Lib::kDataPlain : ATX45Lib::kDataRtf);
    }
  } catch (const std::exception& e) {
    KeepError(e);
    ok = false;
  }
  SetStatus(docs, "");
  if (!ok) {
    FileError(docs, true, name, MessageNumber(lastWriteError), lastWriteError.description);
    return kNotSaved;
  }
  doc->MarkClean();
  docs.LogServerEvent(302, name);
  UserLog::logUserEventError(302, doc->Caption(), "");
  return kSaved;
}

std::string GetZNDLSaveFileName(app::Documents& docs, int16_t tag,
                                const std::string& initialFolderIn, bool ownOnly) {
  DocModel& doc = DocOrRaise(docs, tag);
  std::string initialFolder = initialFolderIn.empty() ? docs.userFolder : initialFolderIn;
  bool additions = !doc.FileSavePassword.empty();
  zt::Guard("GetZNDLSaveFileName", [&] {
    if (!additions)
      additions = docs.Answers().DocumentHas(tag, app::DocContent::kVisibleNotes) ||
                  docs.Answers().DocumentHas(tag, app::DocContent::kVoiceNotes) ||
                  docs.Answers().DocumentHas(tag, app::DocContent::kBookmarks);
  });
  std::string filter;
  int index = 1;
  if (ownOnly) {
    filter = "ZNDL File Format (*.ZND)|*.znd|";
  } else if (doc.FormFileIsPicture()) {
    filter = "ZNDL File Format (*.ZND)|*.znd|TIF Image File (*.TIF)|*.tif|Rich Text Format "
             "(*.RTF)|*.rtf|MS Word (*.DOC)|*.doc|MS Word 2007 (*.DOCX)|*.docx|Text File "
             "(*.TXT)|*.txt|HTML (*.HTM; *.HTML)|*.htm|";
    // A picture opened from its own file is held in the own format only
    // while it is worked on: until it is saved as one, the word-processor
    // format that keeps its text is offered first.
    const bool ownFile = doc.FormFileIsZNDLFile &&
                         (doc.SourceFile.empty() ||
                          (doc.ZNDLFile() && !doc.ZNDLFile()->FileName().empty()));
    index = ownFile || additions ? 1 : 4;
  } else if (doc.FormFileIsZNDLFile) {
    filter = doc.FormFileIsDaisyFile
                 ? "Daisy File Format (*.OPF)|*.opf|"
                 : "ZNDL File Format (*.ZND)|*.znd|Rich Text Format (*.RTF)|*.rtf|MS Word "
                   "(*.DOC)|*.doc|MS Word 2007 (*.DOCX)|*.docx|Text File (*.TXT)|*.txt|HTML "
                   "(*.HTM; *.HTML)|*.htm|";
  } else if (additions) {
    filter = "ZNDL File Format (*.ZND)|*.znd|Text File (*.TXT)|*.txt|MS Word (*.DOC)|*.doc|MS "
             "Word 2007 (*.DOCX)|*.docx|Rich Text Format (*.RTF)|*.rtf|";
  } else {
    filter = "Rich Text Format (*.RTF)|*.rtf|Text File (*.TXT)|*.txt|MS Word (*.DOC)|*.doc|MS "
             "Word 2007 (*.DOCX)|*.docx|";
    index = Like(doc.strFormFile, "txt") ? 2
            : Like(doc.strFormFile, "doc") || Like(doc.strFormFile, "docx") ? 3
                                                                             : 1;
  }
  std::string proposed;
  if (!doc.FormFileIsZNDLFile)
    proposed = doc.strFormFile;
  else if (doc.ZNDLFile() && !doc.ZNDLFile()->FileName().empty() && !doc.bIsUntitled())
    proposed = doc.ZNDLFile()->FileName();
  else if (!doc.SourceFile.empty() && !doc.HasUntitledCaption() && !doc.FormFileIsDaisyFile) {
    // A picture or PDF opened into a document of its own: its own name and
    // folder, in the own format.
    // One that came into the program's hidden temporary folder (a
    // printout) is offered the user's own folder.
    const std::filesystem::path from(doc.SourceFile);
    const bool hidden = !docs.tempFolder.empty() && from.has_parent_path() &&
                        std::filesystem::path(docs.tempFolder).lexically_normal() ==
                            from.parent_path().lexically_normal();
    const std::filesystem::path name =
        std::filesystem::path(from.filename()).replace_extension(".znd");
    if (hidden) {
      proposed = (std::filesystem::path(initialFolder) / name).string();
    } else {
      proposed = std::filesystem::path(from).replace_extension(".znd").string();
      if (initialFolderIn.empty() && from.has_parent_path())
        initialFolder = from.parent_path().string();
    }
  } else
    proposed = GetUntitledFileName(docs, doc.FormFileIsDaisyFile ? "opf" : "znd");
  const std::string chosen = docs.Answers().FileDialog(1, filter, index, proposed, initialFolder);
  if (!chosen.empty() && !HasFileExtension(FileNameFromPath(chosen))) {
    zt::ShowNotice("Invalid file type.", zt::mb::kOk | zt::mb::kExclamation);
    return {};
  }
  return chosen;
}

int16_t SaveFileAs(app::Documents& docs, int16_t tag, std::string& fileName, bool quiet,
                   const std::string& initialFolder) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return kNotSaved;
  if (docs.Recognition().ImageQueueBusy()) {
    zt::Report(false, "Wait for OCR to finish before saving file.");
    return kNotSaved;
  }
  if (fileName.empty()) fileName = GetZNDLSaveFileName(docs, tag, initialFolder);
  if (fileName.empty()) return kNotSaved;
  if (!quiet) {
    const std::string& n = fileName;
    if (Like(n, "txt") ? WarnTextLosesFormatting(docs, tag) ||
                             WarnTextLosesImageChanges(docs, tag) ||
                             WarnTextLosesNotes(docs, tag) || WarnTextLosesHighlights(docs, tag)
        : Like(n, "rtf") ? WarnWordOrRtfLosesNotes(docs, tag, false)
        : Like(n, "doc") || Like(n, "docx") ? WarnWordOrRtfLosesNotes(docs, tag, true)
                                            : false)
      return kNotSaved;
  }
  if (ReadOnlyFile(fileName)) {
    if (!quiet)
      zt::ShowPromptedNotice("Cannot replace a read-only file.", zt::mb::kOk | zt::mb::kExclamation,
                             "");
    return kNotSaved;
  }
  SetStatus(docs, "Saving file " + fileName + ", please wait...");
  const std::string oldCaption = doc->Caption();
  lastWriteError = {};
  bool ok = false;
  try {
    if (Like(fileName, "znd")) {
      if (!doc->ZNDLFile()) zt::Raise(zt::errnum::kInvalidCall, "The window holds no document.");
      StampFileVersion(docs, tag);
      ok = SaveAsZNDLFile(docs, fileName, tag);
    } else {
      if (!doc->FileSavePassword.empty() || doc->CopyProtected) {
        zt::ShowPromptedNotice(
            !doc->FileSavePassword.empty()
                ? "This document is password protected. It can be saved only in ZND "
                  "format."
                : "This file is copy protected. It can be saved only in ZND format.",
            zt::mb::kOk | zt::mb::kExclamation, "");
        SetStatus(docs, "");
        return kNotSaved;
      }
      int16_t r = kNotSaved;
      if (Like(fileName, "tif") || Like(fileName, "tiff")) {
        if (docs.later.formats)
          r = docs.later.formats->SaveCurrentPageAsPicture(tag, ThroughLinks(fileName));
      } else {
        // A text window becomes a window of the file it is saved as, as a
        // page document does.
        if (doc->IsDisplayingText()) FlushUserChanges(docs, tag);
        if (docs.later.formats) r = docs.later.formats->SaveAsTextFile(tag, fileName);
      }
      // The user said No: nothing went wrong.
      if (r == kDeclined) {
        SetStatus(docs, "");
        return kNotSaved;
      }
      ok = r == kSaved;
    }
  } catch (const std::exception& e) {
    KeepError(e);
    ok = false;
  }
  SetStatus(docs, "");
  doc = docs.Doc(tag);
  if (!ok || !doc) {
    zt::Report(false, "SaveFileAs");
    FileError(docs, true, fileName, MessageNumber(lastWriteError), lastWriteError.description);
    return kNotSaved;
  }
  doc->SetFileReadOnly(false);
  doc->DocEditingEnabled = true;
  // The caption drops its "(Editing Disabled)" with the state.
  doc->Notify(app::docchange::kCaption);
  docs.AddRecentFile(fileName);
  UserLog::logUserEventError(325, oldCaption + " -> " + fileName, "");
  docs.LogServerEvent(325, oldCaption + " -> " + fileName);
  doc->MarkClean();
  if (docs.Editors().EditingUnderlyingText(tag)) doc->MarkDirty();
  docs.Modes().SetStateForDocument(tag, false);
  return kSaved;
}

}  // namespace fileModule
