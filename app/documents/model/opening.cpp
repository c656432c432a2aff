// Zandrel Tessaly - GPL-3.0-or-later
// Opening files into document windows: the dispatcher, the program's own
// documents on working copies, text files and pictures.

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "app/common/tagproplist.h"
#include "app/core/usersettings.h"
#include "app/modes/featurelocks.h"
#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/usagelog.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/filemodule_p.h"
#include "app/documents/model/pictures.h"
#include "app/toolbars/toolbarsface.h"
#include "outside/docstore/cryptoscheme.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace fileModule {

namespace {

using app::DocModel;

std::string Extension(const std::string& path) {
  const std::string name = FileNameFromPath(path);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : zt::text::LCase(name.substr(dot + 1));
}

bool IsCrashBackup(const std::string& path) {
  const std::string name = zt::text::LCase(FileNameFromPath(path));
  return name.rfind("z~t", 0) == 0 && Extension(path) == "zbk";
}

int32_t ToInt32(const std::string& text, bool& numeric) {
  numeric = false;
  const std::string t = zt::text::Trim(text);
  if (t.empty()) return 0;
  try {
    std::size_t used = 0;
    const long long v = std::stoll(t, &used);
    if (used != t.size()) return 0;
    numeric = true;
    return static_cast<int32_t>(v);
  } catch (const std::exception&) {
    return 0;  // not a number: 0, as the callers expect
  }
}

}  // namespace

std::string GetOpenFilter() {
  // Every picture kind the opener takes is listed, so that none hides
  // under "All Files" only.
  return "Supported Files|*.znd;*.tif;*.tiff;*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.txt;*.rtf;*.doc;"
         "*.docx;*.pdf;*.htm;*.html;*.xml;*.opf|"
         "ZNDL File (*.ZND)|*.znd|Rich Text Format (*.RTF)|*.rtf|Text File (*.TXT)|*.txt|"
         "MS Word Files (*.DOC)|*.doc|MS Word 2007 Files (*.DOCX)|*.docx|"
         "Image Files (*.TIF; *.BMP; *.JPG; *.PNG; *.GIF)|*.tif;*.tiff;*.bmp;*.jpg;*.jpeg;*.png;*.gif|"
         "Adobe Acrobat Files (*.PDF)|*.pdf|Daisy (*.OPF)|*.opf|HTML (*.HTM; *.HTML)|*.htm;*.html|"
         "All Files (*.*)|*.*|";
}

std::string ValidateOpenFileName(app::Documents& docs, std::string name, std::optional<bool>* regular) {
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"' &&
      name.find('.') != std::string::npos)
    name = name.substr(1, name.size() - 2);
  if (name.empty()) {
    name = docs.Answers().FileDialog(0, GetOpenFilter(), 1, {}, {});
    if (name.empty()) return {};
  } else {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
      zt::ShowNotice("The file " + name + " cannot be found.", zt::mb::kOk | zt::mb::kCritical);
      return {};
    }
    if (regular) *regular = S_ISREG(st.st_mode);
  }
  if (!HasFileExtension(FileNameFromPath(name))) {
    zt::ShowNotice("The selected file type is not supported.\r\n" + name,
                   zt::mb::kOk | zt::mb::kExclamation);
    return {};
  }
  return name;
}

std::string GetDocFileName(app::Documents& docs, int16_t tag) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return {};
  if (doc->FormFileIsZNDLFile) return doc->ZNDLFile() ? doc->ZNDLFile()->FileName() : std::string();
  return doc->strFormFile;
}

// Names are the same file when they are equal or name one device and inode.
static bool SameName(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  return a == b || zt::files::SameFile(a, b);
}

bool FilenameIsUsedByDocument(app::Documents& docs, const std::string& name) {
  for (int16_t t = 1; t <= docs.UpperBound(); ++t) {
    DocModel* doc = docs.Doc(t);
    if (!doc) continue;
    if (SameName(GetDocFileName(docs, t), name) || SameName(doc->strFormFile, name)) return true;
    if (doc->ZNDLFile() && SameName(doc->ZNDLFile()->TempFileName(), name)) return true;
  }
  return false;
}

void FindLocalPronFile(app::Documents& docs, int16_t tag, const std::string& path) {
  zt::Guard("FindLocalPronFile", [&] {
    DocModel* doc = docs.Doc(tag);
    const std::size_t slash = path.find_last_of('/');
    if (!doc || slash == std::string::npos) return;
    const std::string candidate = path.substr(0, slash) + "/pronunciations.srp";
    if (zt::files::IsRegularFile(candidate)) doc->LocalPronFile = candidate;
  });
}

bool ActivateIfAlreadyOpen(app::Documents& docs, const std::string& path, bool showOnly) {
  for (int16_t t = 1; t <= docs.UpperBound(); ++t) {
    DocModel* doc = docs.Doc(t);
    if (!doc || !SameName(GetDocFileName(docs, t), path)) continue;
    if (showOnly || !doc->IsDirty()) {
      docs.SetActiveDocTag(t);
      return true;
    }
    const int answer = zt::ShowPromptedNotice("The file " + path +
                                                  " is already open and has been changed.  "
                                                  "Would you like to see the open file?",
                                              zt::mb::kYesNo | zt::mb::kQuestion,
                                              "Press Enter to see the open file");
    docs.SetActiveDocTag(t);
    if (answer == zt::mb::kAnswerYes) return true;
    // No: the open copy closes so that the file can be opened afresh; the
    // close asks about its changes first, and a cancelled close keeps it.
    CloseActiveDoc(docs);
    return docs.IsOpenDocTag(t);
  }
  return false;
}

int16_t OpenFile(app::Documents& docs, const std::string& requested, bool asNew,
                 const std::string& captionIn, bool noRecent, bool showOnly) {
  if (!Reading::AllowAnotherDoc(docs)) return 0;
  LexicalModule::DebugLog("OpenFile " + requested);
  const HourglassWhile busy(docs);
  // One look at the name: whether it is there and whether it is a file.
  std::optional<bool> regular;
  const std::string path = ValidateOpenFileName(docs, requested, &regular);
  if (path.empty()) return 0;
  if (!regular) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    regular = S_ISREG(st.st_mode);
  }
  // A FIFO or a device under a document's name would block every reader.
  if (!*regular) {
    FileError(docs, false, path, zt::errnum::kPathFileAccess, path + " is not a file.");
    return 0;
  }
  if (ActivateIfAlreadyOpen(docs, path, showOnly)) {
    docs.AddRecentFile(path);
    return -1;
  }
  // What a save killed beside the document left goes with this open, not
  // only at the next save into its folder: once the document's window is
  // painted (a folder's listings are no part of what the student waits
  // to see), or at once when the open fails.
  const std::size_t slash = path.rfind('/');
  const auto leftovers = [folder = slash == std::string::npos
                                       ? std::string(".")
                                       : path.substr(0, std::max<std::size_t>(slash, 1))] {
    zt::Guard("OpenFile", [&] { DeleteSaveLeftovers(folder); });
  };
  SetStatus(docs, "");
  const int16_t previous = docs.ActiveDocTag();
  int16_t tag = 0;
  bool quiet = false;
  int16_t kind = 0;
  // What the status bar says once the document is open.
  std::string openedStatus;
  const std::string ext = Extension(path);
  // The first page decodes while the window and the working copy are made;
  // the page view takes it when it shows the page.
  if (ext == "tif" || ext == "tiff") app::pictures::DecodeFirstPageAhead(path);
  try {
    tag = docs.GetNewDocumentIndex();
    DocModel& doc = *docs.Doc(tag);
    const std::string lower = zt::text::LCase(path);
    if (::access(path.c_str(), W_OK) != 0 && lower.find("sample documents") == std::string::npos)
      doc.SetFileReadOnly(true);
    std::string caption = captionIn.empty() ? path : captionIn;
    // The user's (or the machine's) default: a document opens for editing,
    // or for reading until Edit > Enable Editing.  An opener that makes an
    // untitled document enables it itself.
    doc.DocEditingEnabled = app::Settings.EnableEditingDefault && !doc.FileReadOnly();
    SetStatus(docs, "Opening file, please wait...");
    bool ok = true;
    if (ext == "znd" || ext == "zbk") {
      kind = kKindOwn;
      ok = OpenZNDLFile(docs, path, tag, IsCrashBackup(path) ? std::string() : caption);
    } else if (ext == "opf" || ext == "xml" ||
               zt::text::LCase(FileNameFromPath(path)) == "ncc.html") {
      // A DAISY book: its reader tells what it could not read.
      kind = kKindOwn;
      ok = docs.later.formats && docs.later.formats->OpenDaisyBook(tag, path, caption);
      quiet = true;
    } else if (ext == "txt" || ext == "rtf" || ext == "htm" || ext == "html") {
      kind = ext == "txt" ? kKindText : ext == "rtf" ? kKindRtf : kKindHtml;
      ok = OpenTextFile(docs, path, tag, caption);
      quiet = !ok;
    } else if (ext == "tif" || ext == "tiff" || ext == "bmp" || ext == "jpg" || ext == "jpeg" ||
               ext == "png" || ext == "gif") {
      kind = kKindPicture;
      if ((ext == "tif" || ext == "tiff") && RefuseTIFFOpen(docs, path)) {
        ok = false;
        quiet = true;
      } else {
        // A page that could not be added was named to the user already.
        ok = OpenTextPictureFile(docs, path, asNew, false, tag);
        quiet = !ok;
      }
    } else if (ext == "pdf" && app::pictures::PdfPageCount(path) > 0) {
      // The OCR library reads the PDF: its pages become the pictures.
      kind = kKindPdf;
      ok = OpenTextPictureFile(docs, path, asNew, false, tag);
      quiet = !ok;
    } else {
      // Other foreign documents, and PDFs the OCR library cannot read, go
      // through the conversion to text.
      kind = kKindConverted;
      const app::ConvertedDocument converted =
          docs.later.conversion
              ? docs.later.conversion->ConvertToRtf(docs, path)
              : app::ConvertedDocument{{}, "There is no converter for the format of the file."};
      quiet = true;
      // The messages name the user's file and say why; a conversion that
      // failed has no converter's id worth telling.
      if (converted.cancelled) {
        ok = false;
      } else if (converted.file.empty() || !Exists(converted.file)) {
        zt::ShowNotice(
            "Unable to convert the file.\r\n" +
                FileAndReason(path, converted.why.empty() ? "The file could not be converted."
                                                          : converted.why),
            zt::mb::kOk | zt::mb::kExclamation);
        ok = false;
      } else if (!OpenTextFile(docs, converted.file, tag, caption)) {
        SafeKill(converted.file);
        zt::ShowNotice("Unable to open the converted file.\r\n" + path,
                       zt::mb::kOk | zt::mb::kExclamation);
        ok = false;
      } else {
        doc.strFormFile = path;
        SafeKill(converted.file);
        openedStatus = converted.from.empty() ? path + " converted."
                                              : "File converted from " + converted.from;
      }
    }
    if (ok) {
      doc.currentFileFormat = kind;
      docs.LogServerEvent(300, path);
      UserLog::logUserEventError(300, doc.Caption(), "");
      if (!asNew && !noRecent) docs.AddRecentFile(path);
      FindLocalPronFile(docs, tag, path);
      SetStatus(docs, openedStatus);
      docs.SetActiveDocTag(tag);
      doc.View().AfterShown(leftovers);
      return kind;
    }
    if (!quiet) FileError(docs, false, path, 0, {});
  } catch (const std::exception& e) {
    zt::CaptureCurrentException();
    const zt::ErrorState err = zt::PendingError();
    zt::ClearPendingError();
    FileError(docs, false, path, err.number, err.description);
  }
  app::pictures::DropPageDecodedAhead();
  // The window taken for the file goes again, without a question: it holds
  // nothing of the user's.
  if (tag > 0) docs.Unload(tag);
  if (docs.IsOpenDocTag(previous)) docs.SetActiveDocTag(previous);
  SetStatus(docs, "");
  leftovers();
  return 0;
}

bool OpenZNDLFile(app::Documents& docs, const std::string& path, int16_t tag,
                  const std::string& caption) {
  DocModel& doc = DocOrRaise(docs, tag);
  doc.FormFileIsDaisyFile = false;
  const bool inPlace = IsCrashBackup(path);
  std::string working = path;
  std::string ownName;
  std::shared_ptr<zt::docstore::Document> file;
  try {
    if (!inPlace) {
      working = GetBackupFileName(docs);
      ownName = path;
      // The copy needs no sync: until the first change the user's own file
      // holds everything, and every change after is committed durably.  A
      // journal beside the file goes through the store, which rolls it
      // back into the copy (or refuses one that is no file).
      const bool journal = ::access((path + "-journal").c_str(), F_OK) == 0;
      if (journal || !zt::files::CloneFile(path, working, false))
        docs.Store().CopyFile(path, working);
    }
    ::chmod(working.c_str(), 0600);  // a read-only attribute goes from the copy
    docs.openingTag = tag;
    try {
      file = docs.Store().OpenDocument(working, false, "");
    } catch (...) {
      docs.openingTag = 0;
      throw;
    }
    docs.openingTag = 0;
    if (!file) {
      // Cancelled at the password: the copy holds nothing new, so it goes.
      if (!inPlace) SafeKill(working);
      return false;
    }
    if (docs.Store().IsReadOnly(working)) doc.SetFileReadOnly(true);
    doc.FileSaveEncryptionScheme = file->EncryptionScheme();
    doc.FileSaveEncryptionKeyLength =
        doc.FileSaveEncryptionScheme
            ? static_cast<int16_t>(doc.FileSaveEncryptionScheme->KeyLength())
            : int16_t{0};
    doc.FileSaveEncryptionSchemeChanged = false;
    bool numeric = false;
    const std::string lockout = GetPropValueFromTag(file->Tag(), "Lockout");
    if (!lockout.empty() && (static_cast<uint32_t>(ToInt32(lockout, numeric)) & ~3u) != 0) {
      zt::ShowNotice("This ZND file is not compatible with this version of Zandrel Tessaly.",
                     zt::mb::kOk | zt::mb::kInformation);
      file.reset();
      if (!inPlace) SafeKill(working);
      return false;
    }
    file->SetFileName(ownName);
    file->SetTempFileName(working);
    file->SetSystemIsUsingCPC(false);
    doc.SetZNDLFile(file);
    doc.WorkingFile = working;
    doc.CurrentSection = file->RootSection();
    auto pages = doc.CurrentSection->Pages();
    doc.SetCurrentPage(pages->Count() > 0 ? pages->Item(1) : nullptr);
    FindNoteSection(docs, tag);
    try {
      doc.SoundSection = file->FindSectionByFullName(file->RootSection()->Name() + ";Sounds");
    } catch (const zt::Error&) {
      doc.SoundSection.reset();  // a document without voice notes
    }
    doc.CopyProtected = !GetPropValueFromTag(file->Tag(), "CopyProtected").empty();
    doc.NoPrinting = !GetPropValueFromTag(file->Tag(), "NoPrinting").empty();
    doc.nPageOffset = ToInt32(GetPropValueFromTag(file->Tag(), "PageNumberOffset"), numeric);
    doc.SetCaption(caption);
    doc.FormFileIsZNDLFile = true;
    bool shown = false;
    {
      // The page's words come in after its picture: the zoom is decided
      // once, below.
      DocModel::ZoomAfterWords later(doc);
      shown = DisplayZNDLFilePage(docs, tag, true);
    }
    if (!shown && pages->Count() > 1) {
      // A damaged first page: the page change offers the way out.
      doc.SetCurrentPage(nullptr);
      GoToPage(docs, tag, 1, true);
    }
    // A teacher's locks carried by the document hold for the rest of the
    // run; the command state below follows them.
    fileModule::ApplyDocLockFeatures(docs.Modes().TheModeProgramPorts(),
                                     GetPropValueFromTag(file->Tag(), app::kDocLockKey));
    docs.Modes().SetStateForDocument(tag, true);
    if (docs.later.toolbars) docs.later.toolbars->ApplyDocToolbar(tag);
    // A page recognised before is shown with its words: the fit may take
    // their width.
    if (doc.FormFileIsPicture()) docs.PageView().FitOpenedPage(tag);
    if (doc.bDisplayingColor && docs.later.formats) docs.later.formats->UpgradeColour(tag);
    return true;
  } catch (const std::exception&) {
    zt::CaptureCurrentException();
    zt::ErrorState err = zt::PendingError();
    zt::Report(false, "OpenZNDLFile");
    // The store speaks of the working copy; the user knows the file.
    if (!inPlace && !working.empty()) {
      for (std::size_t at = err.description.find(working); at != std::string::npos;
           at = err.description.find(working, at + path.size()))
        err.description.replace(at, working.size(), path);
    }
    doc.SetCurrentPage(nullptr);
    doc.CurrentSection.reset();
    doc.SetZNDLFile(nullptr);
    doc.WorkingFile.clear();
    file.reset();
    // Only the working copy goes; a crash backup opened in place stays, it
    // may be the only copy of the user's pages.
    if (!inPlace) SafeKill(working);
    zt::SetPendingError(err.number, err.description);
    throw zt::Error(err.number, err.description);
  }
}

bool ReopenZNDLFile(app::Documents& docs, const std::string& path, int16_t tag) {
  DocModel& doc = DocOrRaise(docs, tag);
  ReleaseDocFile(docs, tag);
  doc.WorkingFile.clear();
  doc.CurrentSection.reset();
  doc.NoteSection.reset();
  doc.SoundSection.reset();
  return OpenZNDLFile(docs, path, tag, path);
}

bool CopyTextFileToPage(app::Documents& docs, const std::string& path, int16_t tag) {
  try {
    DocModel& doc = DocOrRaise(docs, tag);
    if (Extension(path) == "rtf")
      doc.CurrentPage()->CopyRTFTextToPage(path, false);
    else
      doc.CurrentPage()->CopyASCIITextToPage(path, false);
    return true;
  } catch (const std::exception& e) {
    zt::ShowNotice(
        "There was an error loading the file. The file may be open in another application.\r\n" +
            FileAndReason(path, e.what()),
        zt::mb::kOk | zt::mb::kExclamation);
    return false;
  }
}

void StartTextDocument(app::Documents& docs, DocModel& doc) {
  auto file = docs.Store().CreateDocument();
  file->SetSystemIsUsingCPC(false);
  doc.SetZNDLFile(file);
  doc.CurrentSection = file->RootSection();
  doc.SetCurrentPage(doc.CurrentSection->Pages()->Add());
}

bool OpenTextFile(app::Documents& docs, const std::string& path, int16_t tag,
                  const std::string& caption) {
  return zt::GuardValue("OpenTextFile", false, [&] {
    DocModel& doc = DocOrRaise(docs, tag);
    StartTextDocument(docs, doc);
    doc.SetCaption(caption);
    doc.FormFileIsZNDLFile = false;
    if (!CopyTextFileToPage(docs, path, tag)) return false;
    const std::string ext = Extension(path);
    bool shown = false;
    if (ext == "rtf")
      shown = DisplayRTFText(docs, path, false, tag);
    else if (ext == "htm" || ext == "html")
      shown = DisplayHTMLText(docs, path, tag);
    else
      shown = DisplayASCIIText(docs, path, false, tag);
    if (!shown) return false;
    // A long text still being laid out is counted once its layout is done
    // (its window asks then).
    if (doc.View().TextBox().LaidOut()) doc.TextPages = docs.TextPages().TextBoxPageCount(tag);
    doc.View().TextBox().SetUnDoAction(0);
    return true;
  });
}

// A copy of the table's empty document, made once: writing a document's
// tables anew costs a sync for each of them, a copy none (until the first
// change nothing in it is the user's only copy).
void NewEmptyDocumentFile(app::Documents& docs, const std::string& path) {
  if (docs.emptyDocument.empty() || !Exists(docs.emptyDocument)) {
    const std::string empty = GetUniqueFileNameInTemp(docs, "ZNDEmpty", "tmp");
    auto doc = docs.Store().CreateDocument();
    doc->SetTempFileName(empty);
    doc->SaveFile();
    docs.emptyDocument = empty;
  }
  if (zt::files::CloneFile(docs.emptyDocument, path, false)) return;
  // The name was taken meanwhile, or the copy failed: written anew.
  auto doc = docs.Store().CreateDocument();
  doc->SetTempFileName(path);
  doc->SaveFile();
}

namespace {

// Each page of a PDF, rendered into a picture file of its own that goes
// once the page holds it.
bool AddPdfPages(app::Documents& docs, int16_t tag, const std::string& pdf) {
  const int pages = app::pictures::PdfPageCount(pdf);
  if (pages <= 0) zt::Raise(20016, "File format is not supported.");
  bool ok = true;
  for (int p = 1; p <= pages && ok; ++p) {
    PageRequest r;
    r.tag = tag;
    r.shownName = pdf;
    r.tiffFile = GetUniqueFileNameInTemp(docs, "ZNDtemp", "tif");
    r.page = 1;
    r.deleteWhenDone = true;
    try {
      app::pictures::RenderPdfPage(pdf, p, r.tiffFile);
    } catch (const std::exception&) {
      SafeKill(r.tiffFile);
      throw;
    }
    ok = AddTIFFPageToDoc(docs, r);
  }
  return ok;
}

}  // namespace

namespace {

// Every picture document is backed by a crash-backup file from the start,
// so a crash before the first save leaves its pages behind.  A failure
// goes to the caller, whose message says why the file did not open.
void StartPictureDocument(app::Documents& docs, DocModel& doc) {
  // The spare made ahead, else one made now.
  auto file = TakeSpareWorkingCopy(docs);
  if (!file) {
    const std::string made = GetBackupFileName(docs);
    NewEmptyDocumentFile(docs, made);
    file = docs.Store().OpenDocument(made);
  }
  const std::string backup = file->FileName();
  file->SetTempFileName(file->FileName());
  file->SetFileName("");
  file->SetSystemIsUsingCPC(false);
  doc.SetZNDLFile(file);
  doc.WorkingFile = backup;
  doc.CopyProtected = false;
  doc.CurrentSection = file->RootSection();
}

}  // namespace

int16_t NewImageFile(app::Documents& docs) {
  if (!Reading::AllowAnotherDoc(docs)) return 0;
  int16_t tag = 0;
  try {
    tag = docs.GetNewDocumentIndex();
    DocModel& doc = DocOrRaise(docs, tag);
    StartPictureDocument(docs, doc);
    if (!doc.ZNDLFile()) zt::Raise(zt::errnum::kPathFileAccess, "No new document could be made.");
    doc.DocEditingEnabled = true;
    doc.SetCaption("");
    doc.FormFileIsZNDLFile = true;
    doc.currentFileFormat = kKindOwn;
    StampFileVersion(docs, tag);
    doc.MarkClean();
    docs.SetActiveDocTag(tag);
    return tag;
  } catch (const std::exception&) {
    zt::CaptureCurrentException();
    const zt::ErrorState err = zt::PendingError();
    zt::ClearPendingError();
    FileError(docs, false, GetUntitledFileName(docs, "znd"), err.number, err.description);
  }
  if (tag > 0) docs.Unload(tag);
  return 0;
}

namespace {
// The file handed to the file recognition queue, which adds its pages one
// at a time, each recognised before the next; false without a queue.
bool QueueOpenedFile(app::Documents& docs, int16_t tag, const std::string& path,
                     bool deleteWhenDone) {
  return docs.Recognition().QueueOpenedFile(tag, path, deleteWhenDone);
}
}  // namespace

bool OpenTextPictureFile(app::Documents& docs, const std::string& pathIn, bool asUntitled,
                         bool deleteWhenDone, int16_t tag) {
  DocModel& doc = DocOrRaise(docs, tag);
  std::string path = pathIn;
  docs.Recognition().WarnScanLanguageMismatch();
  app::DocTwoPage& twoPage = docs.Recognition().TwoPage();
  if (twoPage.TwoPageMode()) twoPage.SetTwoPageSplitDone(false);
  LexicalModule::DebugLog("OpenTextPictureFile " + path);
  StartPictureDocument(docs, doc);
  if (!doc.ZNDLFile()) return false;
  if (asUntitled) {
    doc.DocEditingEnabled = true;
    doc.SetCaption("");
  } else {
    doc.SetCaption(pathIn);
    doc.strFormFile = pathIn;
    doc.SourceFile = pathIn;
  }
  doc.FormFileIsZNDLFile = true;
  std::string converted;
  const std::string ext = Extension(path);
  if (ext == "pdf") {
    // Through the recognition queue the pages come one at a time, each
    // recognised before the next, and the window answers meanwhile.
    const bool ok = QueueOpenedFile(docs, tag, path, deleteWhenDone) || AddPdfPages(docs, tag, path);
    if (!asUntitled) doc.strFormFile = pathIn;
    StampFileVersion(docs, tag);
    doc.MarkClean();
    return ok;
  }
  if (ext != "tif" && ext != "tiff") {
    converted = GetUniqueFileNameInTemp(docs, "ZNDtemp", "tif");
    try {
      app::pictures::ConvertToTiff(path, converted);
    } catch (const std::exception&) {
      SafeKill(converted);
      throw;
    }
    path = converted;
  }
  // A file of no page is refused here, with its reason, rather than left
  // to the queue, which would find nothing to add.
  // Named, not bound: a lambda below takes them, which clang 14 refuses
  // for structured bindings.
  const auto counted = app::pictures::CountPagesOf(path);
  const auto pages = counted.pages;
  const bool cutShort = counted.cutShort;
  if (pages <= 0) {
    SafeKill(converted);
    if (deleteWhenDone) SafeKill(pathIn);
    zt::Raise(20016, "File format is not supported.");
  }
  // A file that breaks off opens with the pages before the break; the
  // user learns that the rest are missing, or takes it for the whole.
  const auto tellCutShort = [&] {
    if (!cutShort) return;
    FileError(docs, false, pathIn, 0,
              "The file is cut short: no page after page " + std::to_string(pages) +
                  " can be read.");
  };
  if (converted.empty() && QueueOpenedFile(docs, tag, path, deleteWhenDone)) {
    if (!asUntitled) doc.strFormFile = pathIn;
    StampFileVersion(docs, tag);
    doc.MarkClean();
    tellCutShort();
    return true;
  }
  // Without the recognition queue every page is added at once.
  bool ok = true;
  // One commit for the whole open, after its last page.  The working copy
  // is new and holds only these pages: while their file stays on the disk
  // the commit need not be synced.
  for (int p = 1; p <= pages && ok; ++p) {
    PageRequest r;
    r.tag = tag;
    r.tiffFile = path;
    r.shownName = pathIn;
    r.page = static_cast<int16_t>(p);
    r.deleteWhenDone = (deleteWhenDone || !converted.empty()) && p == pages;
    r.commit = p < pages        ? PageRequest::Commit::kWithNextPage
               : deleteWhenDone ? PageRequest::Commit::kDurable
                                : PageRequest::Commit::kCopyOfSource;
    ok = AddTIFFPageToDoc(docs, r);
  }
  if (!converted.empty()) SafeKill(converted);
  if (!asUntitled) doc.strFormFile = pathIn;
  StampFileVersion(docs, tag);
  doc.MarkClean();  // nothing of the user's is changed yet
  if (ok) tellCutShort();
  return ok;
}

namespace {

// Commits the working copy of document tag once its window has been painted
// with the page added, unless the document has gone meanwhile; one that
// cannot be written is told as the add's failure would be, and the page
// stays in the document (its file is still on the disk).
void CommitOnceShown(app::Documents& docs, int16_t tag, const std::string& shown) {
  DocModel* doc = docs.Doc(tag);
  doc->View().AfterShown([table = docs.Later(), tag, file = doc->ZNDLFile(), shown] {
    const std::shared_ptr<app::Documents> live = table.lock();
    DocModel* now = live ? live->Doc(tag) : nullptr;
    if (!now || now->ZNDLFile() != file) return;
    try {
      file->Flush(zt::docstore::Document::Commit::kUnsynced);
    } catch (const std::exception&) {
      zt::CaptureCurrentException();
      const zt::ErrorState err = zt::PendingError();
      zt::ClearPendingError();
      FileError(*live, false, shown, err.number, err.description);
    }
  });
}

// Why page (from 1) of a picture file could not be added, as the user
// reads it.
std::string PageProblem(int32_t page, const std::string& why) {
  if (why.empty()) return {};
  return "Page " + std::to_string(page) + " cannot be read. " + why;
}

}  // namespace

bool AddTIFFPageToDoc(app::Documents& docs, const PageRequest& r) {
  LexicalModule::DebugLog("AddTIFFPageToDoc: " + r.tiffFile + " " + std::to_string(r.page) + " " +
                          r.colourFile + " " + std::to_string(r.replacePosition) + " " +
                          std::to_string(r.insertPosition));
  const std::string ext = Extension(r.tiffFile);
  if (ext != "tif" && ext != "tiff") zt::Report(false, "AddTIFFPageToDoc: not TIF extension");
  const std::string& shown = r.shownName.empty() ? r.tiffFile : r.shownName;
  DocModel* doc = docs.Doc(r.tag);
  if (!doc || !doc->CurrentSection) return false;
  // The page added, the page made current and the picture shown are one
  // notice, on which the window shows the page.
  DocModel::NoticeBatch oneNotice(*doc);
  // A page added hands its colour file to the background processing,
  // which deletes it once the colour layer is made: deleting it here would
  // lose the page's colours.
  auto killFiles = [&](bool added) {
    if (!r.deleteWhenDone) return;
    SafeKill(r.tiffFile);
    if (!added) SafeKill(r.colourFile);
  };
  // A page that cannot be read leaves no empty page behind, and the page
  // it was to replace stays.
  const std::shared_ptr<zt::docstore::Page> previous = doc->CurrentPage();
  int32_t addedAt = 0;
  std::string why;
  auto withdraw = [&] {
    if (addedAt <= 0) return;
    zt::Guard("AddTIFFPageToDoc", [&] {
      doc->CurrentSection->Pages()->Remove(addedAt);
      addedAt = 0;
      if (doc->CurrentPage() == previous) return;
      doc->SetCurrentPage(previous);
      doc->Notify(app::docchange::kPages);
      if (previous) DisplayZNDLFilePage(docs, r.tag, false);
    });
  };
  try {
    doc->MarkExtraDirty();
    auto pages = doc->CurrentSection->Pages();
    bool ok = false;
    const bool showNew = docs.settings.displayNewScans && !r.keepPageInView;
    if (r.replacePosition >= 0 || !doc->CurrentPage() || showNew) {
      if (!doc->CurrentPage()) {
        doc->SetCurrentPage(pages->Add());
        addedAt = pages->Count();
        StampPageVersion(docs, r.tag, doc->CurrentPage()->PageNumber());
      } else if (r.insertPosition >= 0 || r.replacePosition >= 0) {
        addedAt = r.insertPosition >= 0 ? r.insertPosition : r.replacePosition;
        doc->SetCurrentPage(pages->Insert(addedAt));
      } else {
        doc->SetCurrentPage(pages->Add());
        addedAt = pages->Count();
      }
      doc->Notify(app::docchange::kPages);
      ok = DisplayTextPicture(docs, r.tag, r.tiffFile, r.colourFile, r.page, true, &why);
      // The page replaced goes once the new one holds its picture.
      if (ok && r.replacePosition >= 0 && r.insertPosition < 0 && previous) {
        pages->Remove(addedAt + 1);
        doc->Notify(app::docchange::kPages);
      }
    } else {
      auto page = r.insertPosition >= 0 ? pages->Insert(r.insertPosition) : pages->Add();
      addedAt = r.insertPosition >= 0 ? r.insertPosition : pages->Count();
      doc->Notify(app::docchange::kPages);
      const std::string single = GetUniqueFileNameInTemp(docs, "ZNDtemp", "tif");
      // A colour page without a colour file of its own keeps its colours:
      // the queue makes the colour layer from the picture written here.
      std::string colour = r.colourFile;
      if (colour.empty() && app::pictures::BitsPerPixel(r.tiffFile, r.page) == 24) {
        colour = GetUniqueFileNameInTemp(docs, "ZNDNewTiffColor", "tif");
      }
      try {
        app::pictures::WriteBilevelPage(r.tiffFile, r.page, single, r.colourFile.empty() ? colour : "");
        page->CopyTextPictureToPage(single, true);
      } catch (...) {
        SafeKill(single);
        if (colour != r.colourFile) SafeKill(colour);
        throw;
      }
      SafeKill(single);
      docs.Recognition().ReadAddedPage(r.tag, page, colour);
      ok = true;
    }
    if (ok) {
      if (doc->CurrentPage()) StampPageVersion(docs, r.tag, doc->CurrentPage()->PageNumber());
      docs.LogServerEvent(304, r.tiffFile);
      // The working copy holds every added page at once; one of pages whose
      // file stays on the disk, once the page is seen: the student waits
      // for the page, not for its copy.
      if (r.commit == PageRequest::Commit::kDurable)
        doc->ZNDLFile()->Flush();
      else if (r.commit == PageRequest::Commit::kCopyOfSource)
        CommitOnceShown(docs, r.tag, shown);
      killFiles(true);
      return true;
    }
    withdraw();
    FileError(docs, false, shown, 0, PageProblem(r.page, why));
  } catch (const std::exception&) {
    zt::CaptureCurrentException();
    const zt::ErrorState err = zt::PendingError();
    zt::ClearPendingError();
    withdraw();
    FileError(docs, false, shown, err.number, PageProblem(r.page, err.description));
  }
  killFiles(false);
  return false;
}

std::vector<PageAddedAhead> AddTIFFPagesAhead(app::Documents& docs, int16_t tag,
                                              const std::string& tiffFile, int32_t first,
                                              int32_t last) {
  std::vector<PageAddedAhead> added;
  DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->CurrentSection || first < 1) return added;
  auto pages = doc->CurrentSection->Pages();
  for (int32_t p = first; p <= last; ++p) {
    std::string single, colour, picture;
    std::shared_ptr<zt::docstore::Page> page;
    try {
      // A page kept as one Group 4 strip goes in as its bytes, no file
      // written and no pixel decoded; any other is written as always.
      if (!app::pictures::CopyBilevelPage(tiffFile, p, picture)) {
        single = GetUniqueFileNameInTemp(docs, "ZNDtemp", "tif");
        if (app::pictures::BitsPerPixel(tiffFile, p) == 24)
          colour = GetUniqueFileNameInTemp(docs, "ZNDNewTiffColor", "tif");
        app::pictures::WriteBilevelPage(tiffFile, p, single, colour);
      }
      page = pages->Add();
      if (single.empty())
        page->SetTextPicture(std::move(picture));
      else
        page->CopyTextPictureToPage(single, true);
    } catch (const std::exception&) {
      if (page) zt::Guard("AddTIFFPagesAhead", [&] { pages->Remove(page->PageNumber()); });
      if (!single.empty()) SafeKill(single);
      if (!colour.empty()) SafeKill(colour);
      break;
    }
    if (!single.empty()) SafeKill(single);
    StampPageVersion(docs, tag, page->PageNumber());
    added.push_back({std::move(page), std::move(colour)});
  }
  if (added.empty()) return added;
  doc->MarkExtraDirty();
  doc->Notify(app::docchange::kPages);
  // Copies of a file still on the disk, as an opened file's pages are: the
  // student waits for the page asked for, not for their copy.
  CommitOnceShown(docs, tag, tiffFile);
  return added;
}

bool DocContainsLockFeatures(app::Documents& docs, int16_t tag) {
  bool found = false;
  zt::Guard("Toolbars::DocContainsLockFeatures()", [&] {
    DocModel* doc = docs.Doc(tag);
    found = doc && doc->ZNDLFile() && !GetPropValueFromTag(doc->ZNDLFile()->Tag(), app::kDocLockKey).empty();
  });
  return found;
}

void SaveLockFeaturesToDoc(app::Documents& docs, int16_t tag) {
  zt::Guard("Toolbars::SaveLockFeaturesToDoc()", [&] {
    DocModel* doc = docs.Doc(tag);
    if (!doc || !doc->ZNDLFile()) return;
    SetPropValueInObjTag(*doc->ZNDLFile(), app::kDocLockKey, StateModule::PackLockFeatures());
    doc->MarkDirty();
  });
}

}  // namespace fileModule
