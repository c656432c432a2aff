// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/document.h"

#include <tiffio.h>

#include <cstdarg>
#include <unistd.h>
#include <vector>

#include "outside/docstore/cryptoscheme.h"
#include "outside/docstore/fileio.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/docstore/storecore.h"
#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace zt::docstore {

using detail::DocCore;

namespace {

// Cuts at each semicolon, so "Root;Notes;Note 12" gives three parts. An empty name gives one empty
// part and "Root;" gives "Root" and "", so the result is never empty and callers may use its first
// and last element.
std::vector<std::string> SplitFullName(const std::string& fullName) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t semi = fullName.find(';', start);
    // At the last part semi is npos; the huge count that results is cut off by substr at the end
    // of the string.
    parts.push_back(fullName.substr(start, semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return parts;
}

[[noreturn]] void NotFound(const std::string& fullName) {
  Raise(kErrNotFound, "Nothing in the document is named \"" + fullName + "\".");
}

// The section named by parts[0 .. count), or nothing.
std::shared_ptr<Section> Walk(const std::shared_ptr<Section>& root,
                              const std::vector<std::string>& parts, size_t count) {
  // The first part has to be the root's own name: paths start at the root, not at its children.
  if (count == 0 || parts[0] != root->Name()) return nullptr;
  std::shared_ptr<Section> at = root;
  for (size_t i = 1; i < count; ++i) {
    std::shared_ptr<Section> next;
    // Of children with the same name, the first in order is taken; there is no going back to try a
    // later one.
    for (const auto& child : at->State().children) {
      if (child->State().name == parts[i]) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

}  // namespace

// The flag is shared with the document, so a setter called on a bookmark held elsewhere still
// marks the document's bookmarks as changed. The setters mark it even when the value stays the
// same.
Bookmark::Bookmark(std::shared_ptr<detail::DirtyFlag> dirty) : dirty_(std::move(dirty)) {}

void Bookmark::SetPage(std::shared_ptr<Page> page) {
  page_ = std::move(page);
  dirty_->value = true;
}
void Bookmark::SetPosition(int32_t v) {
  position_ = v;
  dirty_->value = true;
}
void Bookmark::SetDescription(std::string v) {
  description_ = std::move(v);
  dirty_->value = true;
}

namespace {
// Bookmarks are loaded on first need, so each collection method comes through here before it
// touches the list. The collection holds the document weakly: a caller may keep it past the
// document's end and then gets kErrReleased. The reference returned doesn't keep the document
// alive.
DocCore& LoadedBookmarks(const std::weak_ptr<DocCore>& w) {
  auto doc = w.lock();
  if (!doc) Raise(kErrReleased, "The document has been released.");
  doc->LoadBookmarks();
  return *doc;
}
}  // namespace

int32_t BookmarkCollection::Count() const {
  return static_cast<int32_t>(LoadedBookmarks(doc_).bookmarks.size());
}

std::shared_ptr<Bookmark> BookmarkCollection::Item(int32_t index) const {
  DocCore& doc = LoadedBookmarks(doc_);
  // The index is 1-based: with three bookmarks 1 to 3 pass, while 0 and 4 raise. Testing for less
  // than 1 first keeps a negative number out of the cast to size_t.
  if (index < 1 || static_cast<size_t>(index) > doc.bookmarks.size()) {
    Raise(errnum::kSubscriptOutOfRange, "There is no bookmark " + std::to_string(index) + ".");
  }
  return doc.bookmarks[static_cast<size_t>(index - 1)];
}

std::shared_ptr<Bookmark> BookmarkCollection::Add() {
  DocCore& doc = LoadedBookmarks(doc_);
  doc.bookmarks.push_back(std::make_shared<Bookmark>(doc.bookmarksDirty));
  doc.bookmarksDirty->value = true;
  return doc.bookmarks.back();
}

void BookmarkCollection::Remove(int32_t index) {
  DocCore& doc = LoadedBookmarks(doc_);
  if (index < 1 || static_cast<size_t>(index) > doc.bookmarks.size()) {
    Raise(errnum::kSubscriptOutOfRange, "There is no bookmark " + std::to_string(index) + ".");
  }
  // Only the list's reference goes; a bookmark still held by a caller stays a valid object, and
  // later ones move down by one index.
  doc.bookmarks.erase(doc.bookmarks.begin() + (index - 1));
  doc.bookmarksDirty->value = true;
}

Document::Document(std::shared_ptr<DocCore> core) : core_(std::move(core)) {}
Document::~Document() = default;

void Document::Flush(Commit commit) {
  DocCore& c = *core_;
  if (!c.db) return;  // bound to no file: nothing to commit into
  // Raised even when there is nothing to write.
  if (c.db->ReadOnly()) Raise(kErrWrite, "The document \"" + c.boundPath + "\" is read-only.");
  // Taken before MarkClean, since the sealing step below still needs to know whether this call
  // wrote anything.
  const bool changed = c.HasChanges();
  if (!changed && !c.sealPending) return;  // an empty transaction writes nothing
  if (commit == Commit::kUnsynced && !c.seal) {
    // SQLite doesn't allow this setting to change inside a transaction, so it is switched around
    // WriteChanges and put back on both the normal and the failing path. Otherwise later durable
    // commits would go unsynced too.
    c.db->Run("PRAGMA synchronous=OFF");
    try {
      c.WriteChanges(*c.db, false);
    } catch (...) {
      c.db->Run("PRAGMA synchronous=FULL");
      throw;
    }
    c.db->Run("PRAGMA synchronous=FULL");
  } else {
    c.WriteChanges(*c.db, false);
  }
  // Reached only once the changes are written; if WriteChanges throws, they still count as changes
  // for the next Flush.
  c.MarkClean();
  // The sealed file is written whole: only when it lags the database.
  if (!c.seal || (!changed && !c.sealPending)) return;
  // Set before the write, so that if it throws, the next Flush seals again although the database
  // has no changes left.
  c.sealPending = true;
  detail::WriteFileAtomically(c.boundPath, detail::Seal(c.db->Image(), *c.seal));
  c.sealPending = false;
}

void Document::SaveFile() {
  const std::string target = tempFileName_.empty() ? fileName_ : tempFileName_;
  if (target.empty()) Raise(errnum::kInvalidCall, "The document has no file name to save to.");
  DocCore& c = *core_;
  // The bound file is open as the database, so it is committed into and not replaced by a renamed
  // copy.
  if (c.db && detail::SameFile(target, c.boundPath)) {
    Flush();
    return;
  }
  // Fills out with the whole document: the bound file's content plus what
  // changed since, or everything when there is no bound file.
  auto fill = [&c](detail::Db& out) {
    if (c.db) {
      out.CopyFrom(*c.db);
      // The changes go only into the copy. Nothing is marked clean, so they stay pending for the
      // bound file.
      c.WriteChanges(out, false);
    } else {
      detail::CreateSchema(out);
      c.WriteChanges(out, true);
    }
  };
  if (c.seal) {
    detail::Db mem = detail::Db::Memory();
    fill(mem);
    detail::WriteFileAtomically(target, detail::Seal(mem.Image(), *c.seal));
    return;
  }
  files::NewFile file = detail::CreateBeside(target);
  // The database opens the file by its path, so the descriptor isn't needed.
  file.CloseFd();
  try {
    detail::Db out = detail::Db::OpenFile(file.TempPath(), true);
    // The new file is synced whole before it takes the target's name, and
    // nothing reads it before: its own commits (one for each table of a
    // new schema) need no sync of their own.
    out.Exec("PRAGMA synchronous=OFF");
    fill(out);
  } catch (...) {
    ::unlink((file.TempPath() + "-journal").c_str());
    throw;
  }
  // By now the database object has gone out of scope and closed the file, so the finished file can
  // take the target's name.
  detail::Commit(file);
}

void Document::Copy(Document& source) {
  // Two Document objects can share one core, so the cores are compared as well; copying a core
  // onto itself is skipped.
  if (&source == this || source.core_ == core_) return;
  core_->CopyContent(*source.core_);
}

std::vector<std::string> Document::CopyReadable(Document& source) {
  std::vector<std::string> lost;
  if (&source == this || source.core_ == core_) return lost;
  core_->CopyContent(*source.core_, &lost);
  return lost;
}

void Document::Append(Document& source) { core_->AppendPages(*source.core_); }

std::string Document::Tag() const { return core_->tag; }
void Document::SetTag(const std::string& tag) { core_->tag = tag; }

bool Document::ChangedBesideTag() const { return core_->ChangedBesideTag(); }
const std::string& Document::CommittedTag() const { return core_->committedTag; }

std::shared_ptr<Section> Document::RootSection() const { return core_->root; }

std::shared_ptr<Section> Document::FindSectionByFullName(const std::string& fullName) const {
  const auto parts = SplitFullName(fullName);
  auto sec = Walk(core_->root, parts, parts.size());
  if (!sec) NotFound(fullName);
  return sec;
}

std::shared_ptr<Page> Document::FindPageByFullName(const std::string& fullName) const {
  const auto parts = SplitFullName(fullName);
  // A page needs a section before it: "Root;Notes;Note 12" walks two parts and looks for the third
  // among that section's pages. A single part finds nothing.
  auto sec = parts.size() >= 2 ? Walk(core_->root, parts, parts.size() - 1) : nullptr;
  if (!sec) NotFound(fullName);
  for (int64_t id : sec->State().pageIds) {
    auto page = core_->PageFor(id, sec);
    if (page->Name() == parts.back()) return page;
  }
  NotFound(fullName);
}

// Matches by key derivation alone. The scheme is a new object on each call, so a key length set on
// it doesn't reach the document.
std::shared_ptr<CryptoScheme> Document::EncryptionScheme() const {
  if (!core_->seal) return nullptr;
  const SchemeCollection all;
  for (int32_t i = 1; i <= all.Count(); ++i) {
    auto s = all.Item(i);
    if (s->Kdf() == static_cast<int>(core_->seal->kdf)) return s;
  }
  return nullptr;
}

bool Document::SystemIsUsingCPC() const { return core_->systemIsUsingCpc; }
void Document::SetSystemIsUsingCPC(bool v) { core_->systemIsUsingCpc = v; }
bool Document::HasThumbnails() const { return core_->hasThumbnails; }
void Document::SetHasThumbnails(bool v) {
  core_->hasThumbnails = v;
  core_->metaDirty = true;
}

std::shared_ptr<BookmarkCollection> Document::Bookmarks() { return core_->bookmarkCollection; }

namespace {
// libtiff's messages for this handle only: the error number is the report
// here.  Never the process-wide handlers, which pages decoding on other
// threads use at the same time.
int QuietTiff(TIFF*, void*, const char*, const char*, va_list) { return 1; }
}  // namespace

bool Document::TIFFBlackIsZero(const std::string& path, int32_t page) const {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, &QuietTiff, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, &QuietTiff, nullptr);
  // Read, not mapped: one directory is all it needs.
  TIFF* tif = files::IsRegularFile(path) ? TIFFOpenExt(path.c_str(), "rm", options) : nullptr;
  TIFFOpenOptionsFree(options);
  uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  // The tests run in order: page 0 or less fails before the subtraction, and page 1 becomes
  // libtiff's directory 0.
  const bool ok = tif != nullptr && page >= 1 &&
                  TIFFSetDirectory(tif, static_cast<tdir_t>(page - 1)) == 1 &&
                  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) == 1;
  // Closed before the error is raised, so a failed read leaves no handle open.
  if (tif != nullptr) TIFFClose(tif);
  if (!ok) Raise(kErrTiffUnreadable, "File format is not supported.");
  // Any other photometric value, such as RGB, gives false and no error.
  return photometric == PHOTOMETRIC_MINISBLACK;
}

}  // namespace zt::docstore
