// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_STORECORE_H
#define OUTSIDE_DOCSTORE_STORECORE_H

// The in-memory state of a document and how it meets its database.  Private
// to the document store.
//
// Database layout (application id kApplicationId, user_version the format):
//   meta(key, value)                 tag, thumbnails, next page id
//   sections(id, parent, pos, name, page_ids)  page_ids: int64 LE array
//   pages(id, name, tag, x, y, zoom, flags, present, ascii, marks)
//   streams(page_id, kind, data, sum)     sum: CRC-32 of data
//   bookmarks(pos, page_id, position, description)
// Pages and streams are read on first use; Flush writes only what changed.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "outside/docstore/sealedfile.h"
#include "platform/core/files.h"
#include "outside/docstore/sqlitedb.h"

namespace zt::docstore {
class Bookmark;
class BookmarkCollection;
class Page;
class PageMarkCollection;
class PageStream;
class PageCollection;
class Section;
class SectionCollection;
}  // namespace zt::docstore

namespace zt::docstore::detail {

// Shared by a collection, its items and the owner that saves them.
struct DirtyFlag {
  bool value = false;
};

enum StreamKind : int {
  kPicture = 0,
  kRtf,
  kAscii,
  kOcr,
  kOcr2,
  kColor,
  kThumbnail,
  kSound,
  kStreamKinds
};

enum PageFlag : uint32_t {
  kFlagOcr = 1,
  kFlagOcr2 = 2,
  kFlagModifiedOcr = 4,
  kFlagThumbnail = 8,
  kFlagColorInfo = 16,
  kFlagColorJpeg = 32,
};

using Blob = std::shared_ptr<const zt::files::Bytes>;
struct DocCore;

struct PageState {
  std::weak_ptr<DocCore> doc;
  std::weak_ptr<Section> section;  // empty once removed
  int64_t id = 0;
  bool loaded = false;     // the row has been read (or the page is new)
  bool persisted = false;  // the bound database holds a row for it
  bool propsDirty = false;
  std::string name, tag, ascii;
  int32_t x = 0, y = 0;
  int16_t zoom = 0;
  uint32_t flags = 0;
  uint32_t present = 0;  // bit per stream kind
  uint32_t streamDirty = 0;
  std::array<Blob, kStreamKinds> streams{};  // null: not read yet
  std::shared_ptr<DirtyFlag> marksDirty = std::make_shared<DirtyFlag>();
  std::shared_ptr<PageMarkCollection> marks;
  std::array<std::shared_ptr<PageStream>, kStreamKinds> streamObjects{};
};

struct SectionState {
  std::weak_ptr<DocCore> doc;
  int64_t id = 0;
  int64_t parent = 0;
  std::string name;
  std::vector<int64_t> pageIds;
  std::vector<std::shared_ptr<Section>> children;
  std::shared_ptr<PageCollection> pages;
  std::shared_ptr<SectionCollection> subs;
};

struct DocCore : std::enable_shared_from_this<DocCore> {
  std::unique_ptr<Db> db;  // the bound database (in memory when sealed)
  std::string boundPath;
  std::optional<SealKey> seal;  // set: written sealed
  bool sealPending = false;     // the sealed file lags the memory database

  std::string tag;
  std::string committedTag;  // the tag as the bound database holds it
  bool hasThumbnails = false;
  bool systemIsUsingCpc = false;
  int64_t nextId = 1;
  bool metaDirty = false;  // the meta values beside the tag
  bool structureDirty = false;

  std::shared_ptr<Section> root;
  std::unordered_map<int64_t, std::shared_ptr<Page>> pages;  // pages read so far
  // The pages whose content was last read from the database, latest last:
  // only these keep it in memory (the pages in view and their neighbours);
  // the others read it again when asked.
  std::deque<int64_t> contentHeld;
  std::vector<int64_t> deleted;                             // rows to drop

  bool bookmarksLoaded = false;
  std::vector<std::shared_ptr<Bookmark>> bookmarks;
  std::shared_ptr<DirtyFlag> bookmarksDirty = std::make_shared<DirtyFlag>();
  std::shared_ptr<BookmarkCollection> bookmarkCollection;

  // An empty document with its root section.
  static std::shared_ptr<DocCore> CreateEmpty();
  // Reads the sections and meta of db, which becomes the bound database.
  static std::shared_ptr<DocCore> Load(std::unique_ptr<Db> db, const std::string& path);

  std::shared_ptr<Section> NewSection(int64_t id, int64_t parent, std::string name);
  std::shared_ptr<Page> PageFor(int64_t id, const std::shared_ptr<Section>& section);
  std::shared_ptr<Page> NewPage(const std::shared_ptr<Section>& section);
  void ForEachSection(const std::function<void(Section&)>& fn) const;

  void LoadProps(PageState& p);
  Blob LoadStream(PageState& p, int kind);
  // Marks p's content as read last, letting go of the content of the page
  // read longest ago where the database holds all of it.
  void HoldContent(const PageState& p);
  void LoadBookmarks();
  // Reads everything of the page, so it stays readable after removal.
  void LoadAll(PageState& p);

  // Writes the changes (all = everything, into a fresh database) in one
  // transaction.  Flags are cleared only by MarkClean.
  void WriteChanges(Db& target, bool all);
  void MarkClean();
  // Whether WriteChanges has anything to write; the same beside the tag.
  bool HasChanges() const;
  bool ChangedBesideTag() const;
  // Replaces this document's content by a copy of source's.  With lost,
  // what cannot be read is left out and named there (a page, a page's
  // stream, the bookmarks) instead of ending the copy.
  void CopyContent(DocCore& source, std::vector<std::string>* lost = nullptr);
  // Appends copies of source's root pages.
  void AppendPages(DocCore& source);
};

void CreateSchema(Db& db);
// The check sum kept with page content, so that a changed byte inside it
// is found when it is read.
int64_t ContentSum(std::string_view data);
// Raises when name holds the full-name separator.
void CheckName(const std::string& name);
// Loads on demand, raising kErrReleased when the document is gone.
PageState& Loaded(const Page& page);

}  // namespace zt::docstore::detail

#endif  // OUTSIDE_DOCSTORE_STORECORE_H
