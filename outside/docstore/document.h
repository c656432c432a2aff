// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_DOCUMENT_H
#define OUTSIDE_DOCSTORE_DOCUMENT_H

// A document of the program's own format: a tree of sections and pages, a
// tag, bookmarks and, when encrypted, its scheme.
//
// A document opened from a file is bound to that file: Flush commits every
// change into it as one transaction, so a crash, a killed process or a full
// disk leaves the previous version whole.  FileName and TempFileName are
// plain properties that only say where SaveFile writes; they never move the
// binding.  SaveFile writes the whole document as a new file beside the
// target and renames it over the target once complete.  An encrypted
// document is sealed whole, and keeps its password and scheme when saved.
// Releasing the last reference closes the file.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zt::docstore {

class CryptoScheme;
class Page;
class Section;
namespace detail {
struct DirtyFlag;
struct DocCore;
}  // namespace detail

class Bookmark {
 public:
  explicit Bookmark(std::shared_ptr<detail::DirtyFlag> dirty);
  // The page it belongs to, the identical object found in the pages.
  std::shared_ptr<Page> GetPage() const { return page_; }
  void SetPage(std::shared_ptr<Page> page);
  int32_t Position() const { return position_; }
  void SetPosition(int32_t v);
  const std::string& Description() const { return description_; }
  void SetDescription(std::string v);

 private:
  std::shared_ptr<detail::DirtyFlag> dirty_;
  std::shared_ptr<Page> page_;
  int32_t position_ = 0;
  std::string description_;
};

// A bookmark whose page was removed from the document is not saved.
class BookmarkCollection {
 public:
  explicit BookmarkCollection(std::weak_ptr<detail::DocCore> doc) : doc_(std::move(doc)) {}
  int32_t Count() const;
  std::shared_ptr<Bookmark> Item(int32_t index) const;
  std::shared_ptr<Bookmark> Add();
  void Remove(int32_t index);

 private:
  std::weak_ptr<detail::DocCore> doc_;
};

class Document {
 public:
  explicit Document(std::shared_ptr<detail::DocCore> core);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string path) { fileName_ = std::move(path); }
  const std::string& TempFileName() const { return tempFileName_; }
  void SetTempFileName(std::string path) { tempFileName_ = std::move(path); }
  // True while FileName is empty.
  bool IsUntitled() const { return fileName_.empty(); }

  // Writes the whole document to TempFileName, or to FileName when that is
  // empty.  Written to the bound file itself, it is a Flush.
  void SaveFile();
  // How a commit reaches the disk.  kDurable is on the disk when Flush
  // returns.  kUnsynced leaves the writing to the system: it outlives a
  // crash of the program, not of the machine.  Only for a file that holds
  // nothing but what can be read again from elsewhere.
  enum class Commit { kDurable, kUnsynced };
  // Commits the changes into the bound file; nothing to do when unbound.
  void Flush(Commit commit = Commit::kDurable);
  // Whether the next Flush has anything to write besides the tag, and the
  // tag as the bound file holds it: with both a caller can tell a change
  // of some of the tag's entries alone from any other.
  bool ChangedBesideTag() const;
  const std::string& CommittedTag() const;
  // Makes this document a full copy of source (sections, pages, tag,
  // bookmarks); this document's own encryption and names stay.
  void Copy(Document& source);
  // Copy, taking what can be read of a damaged source: a page or a page's
  // stream that cannot be read is left out.  Names what was left out.
  std::vector<std::string> CopyReadable(Document& source);
  // Appends copies of the root pages of source after the last page.
  void Append(Document& source);

  std::string Tag() const;
  void SetTag(const std::string& tag);
  std::shared_ptr<Section> RootSection() const;
  // Raise kErrNotFound when nothing has that full name ("Root;Notes",
  // "Root;Notes;Note 12").
  std::shared_ptr<Section> FindSectionByFullName(const std::string& fullName) const;
  std::shared_ptr<Page> FindPageByFullName(const std::string& fullName) const;
  // The scheme of an encrypted document, or nothing.
  std::shared_ptr<CryptoScheme> EncryptionScheme() const;
  // Kept for the program, which always sets it false; pictures are never
  // compressed.
  bool SystemIsUsingCPC() const;
  void SetSystemIsUsingCPC(bool v);
  bool HasThumbnails() const;
  void SetHasThumbnails(bool v);
  std::shared_ptr<BookmarkCollection> Bookmarks();

  // Whether black is 0 in page (1-based) of a TIFF file; raises
  // kErrTiffUnreadable when that page cannot be read as TIFF.
  bool TIFFBlackIsZero(const std::string& path, int32_t page) const;

  // Internal to the store.
  detail::DocCore& Core() const { return *core_; }

 private:
  std::shared_ptr<detail::DocCore> core_;
  std::string fileName_, tempFileName_;
};

}  // namespace zt::docstore

#endif  // OUTSIDE_DOCSTORE_DOCUMENT_H
