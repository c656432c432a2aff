// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/joining.h"

#include "app/common/tagproplist.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/messagebox.h"
#include "outside/docstore/document.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace fileModule {

namespace {

// Appends one document or text file to another, and saves a page range of the active document as
// its own file. Both joins do their work inside a guard and report through a joined flag, which
// alone decides between the failure text and the recent-files entry. JoinZndFiles shares
// JoinInProgress and JoinRefused on docs with the opening of its two files. SavePartialZndFiles
// points the open document at a working file for one save, trims that copy and renames it over the
// target.
bool CopyProtectedTag(const std::string& tag) {
  return zt::text::Fold(tag).find(zt::text::Fold("CopyProtected=True")) != std::string::npos;
}

void Tell(app::Documents& docs, const std::string& text) {
  std::string prompt;
  docs.Dialogs().ZNDLBox(text, &prompt, 0, 48);
}

// Opens a document for the join; null when it was refused (encrypted).
std::shared_ptr<zt::docstore::Document> OpenForJoin(app::Documents& docs, const std::string& path) {
  std::shared_ptr<zt::docstore::Document> doc;
  try {
    // An exception with JoinRefused set is a refusal, told below; any other goes on to the
    // caller's guard. The flag is tested again after the try because a refused open may also
    // return normally.
    doc = docs.Store().OpenDocument(path);
  } catch (...) {
    if (!docs.JoinRefused) throw;
  }
  if (docs.JoinRefused) {
    Tell(docs, "You cannot join encrypted files.");
    return nullptr;
  }
  return doc;
}

// "/a/b.znd" gives "/a", and a bare "b.znd" gives "." for the current folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

bool JoinZndFiles(app::Documents& docs, const std::string& source, const std::string& target,
                  const JoinNames& names) {
  docs.Frame().SetStatusText("Joining " + names.source + " to " + names.target + "...");
  // Both flags are set before the first open and cleared after the guard, so a refusal in one join
  // does not carry over into the next.
  docs.JoinInProgress = true;
  docs.JoinRefused = false;
  bool joined = false;
  zt::Guard("fileModule::JoinZndFiles()", [&] {
    auto from = OpenForJoin(docs, source);
    if (!from) return;
    // The source is settled before the target is opened, so a refused source never touches the
    // target.
    if (CopyProtectedTag(from->Tag())) {
      Tell(docs, "You cannot join copy protected files.");
      return;
    }
    auto to = OpenForJoin(docs, target);
    if (!to) return;
    if (CopyProtectedTag(to->Tag())) {
      Tell(docs, "You cannot join copy protected files.");
      return;
    }
    to->Append(*from);
    to->Flush();
    // Reached only when Append and Flush have both returned; every early return or error leaves
    // joined false and ends in the failure text.
    joined = true;
  });
  docs.JoinInProgress = false;
  docs.JoinRefused = false;
  if (!joined) {
    docs.Frame().SetStatusText("File join operation failed.");
    return false;
  }
  docs.AddRecentFile(target);
  docs.Frame().SetStatusText(names.source + " has been joined to " + names.target);
  return true;
}

bool JoinTextFiles(app::Documents& docs, const std::string& source, const std::string& target,
                   const JoinNames& names) {
  docs.Frame().SetStatusText("Joining " + names.source + " to " + names.target + "...");
  const bool joined = zt::GuardValue("fileModule::JoinTextFiles()", false, [&] {
    std::optional<std::string> added = zt::files::ReadFile(source);
    std::optional<std::string> base = zt::files::ReadFile(target);
    if (!added || !base) zt::Raise(zt::errnum::kPathFileAccess, "A file to join cannot be read.");
    // An empty source counts as joined without rewriting the target, so no stray form feed is
    // added.
    if (added->empty()) return true;
    // Written whole beside the target, so a full disk leaves it as it was.
    int error = 0;
    // "ab" joined with "cd" becomes "ab\fcd"; an empty target still gets the form feed first.
    const auto r = zt::files::ReplaceFile(target, *base + '\f' + *added, &error);
    if (r != zt::files::ReplaceResult::kOk)
      zt::Raise(zt::errnum::kPathFileAccess, zt::files::ErrorText(error));
    return true;
  });
  if (!joined) {
    docs.Frame().SetStatusText("File join operation failed.");
    return false;
  }
  docs.AddRecentFile(target);
  docs.Frame().SetStatusText(names.source + " has been joined to " + names.target);
  return true;
}

bool SavePartialZndFiles(app::Documents& docs, const std::string& target, int32_t first,
                         int32_t last) {
  app::DocModel* doc = docs.Doc(docs.ActiveDocTag());
  // Only the lower bound and the order are checked; a last beyond the final page just means
  // nothing is cut from the end.
  if (!doc || !doc->ZNDLFile() || first < 1 || last < first) return false;
  auto file = doc->ZNDLFile();
  uint32_t counter = 1;
  // The working file sits in the target's own folder because a rename cannot cross file systems.
  const std::string part = GetUniqueFileNameInDir(docs, FolderOf(target), "Z~TR", "znd", counter);
  const std::string keptTemp = file->TempFileName();
  const std::string keptName = file->FileName();
  bool saved = zt::GuardValue("fileModule::SavePartialZndFiles()", false, [&] {
    FlushUserChanges(docs, doc->Tag());
    SafeKill(part);
    file->SetTempFileName("");
    file->SetFileName(part);
    // With first 5 and an offset of 2 the copy gets 5 + 2 - 1 = 6, so its page 1 shows 7, as page
    // 5 did before.
    SetPropValueInObjTag(*file, "PageNumberOffset", std::to_string(first + doc->nPageOffset - 1));
    try {
      file->SaveFile();
    } catch (...) {
      file->SetTempFileName(keptTemp);
      file->SetFileName(keptName);
      throw;
    }
    file->SetTempFileName(keptTemp);
    file->SetFileName(keptName);
    {
      // The copy carries the seal the document was opened with.
      docs.reopenPassword = &doc->FileOpenPassword;
      // reopenPassword points into the open document, so it is set back to null whether the open
      // returns or throws.
      std::shared_ptr<zt::docstore::Document> copy;
      try {
        copy = docs.Store().OpenDocument(part);
      } catch (...) {
        docs.reopenPassword = nullptr;
        throw;
      }
      docs.reopenPassword = nullptr;
      if (!copy) zt::Raise(zt::errnum::kPathFileAccess, "The saved pages cannot be reopened.");
      // With 10 pages, first 4 and last 6, pages 10 to 7 go, then 3 to 1, leaving 4 to 6. The tail
      // must go first: removing from the front would shift the positions that last refers to.
      auto pages = copy->RootSection()->Pages();
      while (pages->Count() > last) pages->Remove(pages->Count());
      for (int32_t p = first - 1; p >= 1; --p) pages->Remove(p);
      copy->Flush();
    }
    docs.Store().ReleaseFile(part);
    int error = 0;
    // The target is first touched here, so any earlier failure leaves it as it was.
    if (!zt::files::RenameOver(part, target, &error))
      zt::Raise(zt::errnum::kPathFileAccess, zt::files::ErrorText(error));
    return true;
  });
  if (!saved) {
    // Repeats the restore for errors raised after the names were switched but before SaveFile's
    // own try, such as one from setting the page offset.
    file->SetTempFileName(keptTemp);
    file->SetFileName(keptName);
    SafeKill(part);
    return false;
  }
  docs.AddRecentFile(target);
  return true;
}

}  // namespace fileModule
