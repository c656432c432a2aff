// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/storecore.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>  // carry-less multiplies for the sums
#endif

#include "outside/docstore/document.h"
#include "outside/docstore/fileio.h"
#include "outside/docstore/markcodec.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagemarkitem.h"
#include "outside/docstore/section.h"
#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"

namespace zt::docstore::detail {
namespace {

constexpr const char* kRootName = "Root";

// Packs a section's page order into the page_ids blob, eight bytes an id, lowest byte first on any
// machine: id 258 becomes 02 01 and six zero bytes. DecodeIds is the inverse, so the two must
// change together.
std::string EncodeIds(const std::vector<int64_t>& ids) {
  std::string out;
  out.reserve(ids.size() * 8);
  for (int64_t id : ids) {
    const auto u = static_cast<uint64_t>(id);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
  }
  return out;
}

std::vector<int64_t> DecodeIds(const std::string& blob) {
  // An empty blob passes and gives a section without pages; 12 bytes would end in half an id and
  // raise.
  if (blob.size() % 8 != 0) Raise(kErrDamaged, "The document is damaged (page list).");
  std::vector<int64_t> ids(blob.size() / 8);
  for (size_t n = 0; n < ids.size(); ++n) {
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(blob[n * 8 + i]);
    ids[n] = static_cast<int64_t>(u);
  }
  return ids;
}

[[noreturn]] void Damaged(const char* what) {
  Raise(kErrDamaged, std::string("The document is damaged (") + what + ").");
}

}  // namespace

namespace {

#if defined(__x86_64__)
// Lets these functions use the instructions while the rest is built for a plain x86-64. None of
// them may run before CanFold has said yes.
#define ZT_FOLDING __attribute__((target("pclmul,sse4.1")))

ZT_FOLDING inline __m128i Load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x times x^n (by's halves) folded onto next.
ZT_FOLDING inline __m128i Fold(__m128i x, __m128i by, __m128i next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(x, by, 0x00), _mm_clmulepi64_si128(x, by, 0x11)), next);
}

// zlib's CRC-32 of data (of at least 64 bytes, a multiple of 16) folded
// 512, then 128 bits at a time with carry-less multiplies, as the stored
// sums are: a page's picture is summed at each commit, ten times faster
// so.  crc is the sum so far, as zlib keeps it (inverted).
ZT_FOLDING uint32_t FoldedCrc(uint32_t crc, const uint8_t* data, std::size_t size) {
  // The powers of x modulo the bit-reflected polynomial the folds and the
  // final reduction multiply by (x^(512+/-32), x^(128+/-32), x^64, and the
  // polynomial with its Barrett constant).
  const __m128i by512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i by128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i by64 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  // The sum so far goes into the first four bytes, which has the effect of the earlier data
  // standing before them. The four loads take 64 bytes without a test, hence the minimum size.
  __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = Load(data + 16), x2 = Load(data + 32), x3 = Load(data + 48);
  std::size_t at = 64;
  // Four lanes run side by side. Of 160 bytes, one pass takes bytes 64 to 127; then the lanes are
  // merged and the 16-byte loop takes the last two blocks.
  for (; at + 64 <= size; at += 64) {
    x0 = Fold(x0, by512, Load(data + at));
    x1 = Fold(x1, by512, Load(data + at + 16));
    x2 = Fold(x2, by512, Load(data + at + 32));
    x3 = Fold(x3, by512, Load(data + at + 48));
  }
  // The lanes are merged in data order: x0 is the earliest and is folded forward three times, x3
  // not at all. Another order would give another sum.
  __m128i x = Fold(Fold(Fold(x0, by128, x1), by128, x2), by128, x3);
  for (; at + 16 <= size; at += 16) x = Fold(x, by128, Load(data + at));
  // 128 bits to 64, then Barrett's reduction to 32.
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
  x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, by128, 0x10));
  x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low32), by64, 0x00));
  __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10), low32);
  t = _mm_clmulepi64_si128(t, barrett, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// The processor is asked once and the answer kept. Where it lacks the instructions, FoldedCrc
// would die of an illegal instruction, so ContentSum leaves the whole sum to zlib.
bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}
#endif

}  // namespace

// The sum saved beside a stream, compared again by LoadStream and Sound. Both paths give zlib's
// CRC-32, so a file written on one machine reads on another. Empty data sums to 0, and a result of
// at most 4294967295 cannot turn negative as int64_t.
int64_t ContentSum(std::string_view data) {
  const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
  std::size_t size = data.size();
  uLong crc = 0;
#if defined(__x86_64__)
  if (size >= 64 && CanFold()) {
    // Rounds down to a multiple of 16: of 100 bytes, 96 are folded and the last 4 go to crc32_z,
    // which carries on from that sum.
    const std::size_t folded = size & ~std::size_t{15};
    // FoldedCrc takes and returns the inverted sum, crc32_z the plain one, hence the two
    // complements: a start of 0 goes in as 0xffffffff.
    crc = ~FoldedCrc(~static_cast<uint32_t>(crc), bytes, folded);
    bytes += folded;
    size -= folded;
  }
#endif
  return static_cast<int64_t>(crc32_z(crc, bytes, size));
}

void CheckName(const std::string& name) {
  if (name.find(';') != std::string::npos) {
    Raise(errnum::kInvalidCall, "A name must not contain \";\".");
  }
}

// Needs a database without these tables, as CREATE TABLE fails on one that exists. The primary key
// of streams lets WriteChanges replace a single stream of a page, and value in meta has no type
// because it holds text and integers. Sound counts these five tables by name, so a renamed one
// must be changed there too.
void CreateSchema(Db& db) {
  db.Exec(
      "PRAGMA application_id=" + std::to_string(static_cast<int32_t>(kApplicationId)) +
      "; PRAGMA user_version=" + std::to_string(kFormatVersion) +
      ";"
      "CREATE TABLE meta(key TEXT PRIMARY KEY, value);"
      "CREATE TABLE sections(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, pos INTEGER NOT NULL,"
      " name TEXT NOT NULL, page_ids BLOB NOT NULL);"
      "CREATE TABLE pages(id INTEGER PRIMARY KEY, name TEXT NOT NULL, tag TEXT NOT NULL,"
      " x INTEGER NOT NULL, y INTEGER NOT NULL, zoom INTEGER NOT NULL, flags INTEGER NOT NULL,"
      " present INTEGER NOT NULL, ascii TEXT NOT NULL, marks BLOB NOT NULL);"
      "CREATE TABLE streams(page_id INTEGER NOT NULL, kind INTEGER NOT NULL, data BLOB NOT NULL,"
      " sum INTEGER NOT NULL, PRIMARY KEY(page_id, kind));"
      "CREATE TABLE bookmarks(pos INTEGER PRIMARY KEY, page_id INTEGER NOT NULL,"
      " position INTEGER NOT NULL, description TEXT NOT NULL);");
}

// The core must be owned by a shared_ptr before NewSection runs, which hands out weak_from_this.
// With no database behind it, bookmarksLoaded is set at once, or LoadBookmarks would read through
// a null db.
std::shared_ptr<DocCore> DocCore::CreateEmpty() {
  auto core = std::make_shared<DocCore>();
  core->root = core->NewSection(core->nextId++, 0, kRootName);
  core->bookmarksLoaded = true;
  core->bookmarkCollection = std::make_shared<BookmarkCollection>(core);
  return core;
}

// Reads only the version, the meta rows and the section tree with its page ids. Page rows, streams
// and bookmarks wait for LoadProps, LoadStream and LoadBookmarks, so damage in them shows up later
// than this call.
std::shared_ptr<DocCore> DocCore::Load(std::unique_ptr<Db> db, const std::string& path) {
  auto core = std::make_shared<DocCore>();
  core->bookmarkCollection = std::make_shared<BookmarkCollection>(core);
  {
    Stmt v(db->Handle(), "PRAGMA user_version");
    // SQLite answers 0 when user_version was never set, so 0 counts as damage, while a number
    // above kFormatVersion gets an error of its own.
    if (!v.Step() || v.Int(0) < 1) Damaged("format");
    if (v.Int(0) > kFormatVersion) {
      Raise(kErrNotStoreFile, "\"" + path + "\" was written by a newer version of the program.");
    }
  }
  {
    Stmt m(db->Handle(), "SELECT key, value FROM meta");
    while (m.Step()) {
      const std::string key = m.Text(0);
      if (key == "tag") core->tag = core->committedTag = m.Text(1);
      else if (key == "thumbnails") core->hasThumbnails = m.Int(1) != 0;
      else if (key == "next_id") core->nextId = m.Int(1);
    }
  }
  std::vector<std::shared_ptr<Section>> all;
  std::unordered_map<int64_t, Section*> byId;
  int64_t maxId = 0;
  {
    Stmt s(db->Handle(), "SELECT id, parent, name, page_ids FROM sections ORDER BY pos, id");
    while (s.Step()) {
      auto sec = core->NewSection(s.Int(0), s.Int(1), s.Text(2));
      sec->State().pageIds = DecodeIds(s.Blob(3));
      for (int64_t id : sec->State().pageIds) maxId = std::max(maxId, id);
      maxId = std::max(maxId, sec->State().id);
      byId[sec->State().id] = sec.get();
      all.push_back(std::move(sec));
    }
  }
  // A second pass, because a section's row may come before its parent's; by now byId knows them
  // all. One section with parent 0 is the root, and a parent that is unknown or the section itself
  // is damage.
  for (auto& sec : all) {
    const int64_t parent = sec->State().parent;
    if (parent == 0) {
      if (core->root) Damaged("two root sections");
      core->root = sec;
      continue;
    }
    auto it = byId.find(parent);
    if (it == byId.end() || it->second == sec.get()) Damaged("sections");
    it->second->State().children.push_back(sec);
  }
  if (!core->root) Damaged("no root section");
  // Keeps new ids clear of those in use even when next_id is missing or too low: with sections and
  // pages up to 9, the next is 10. A higher next_id wins, so the id of a deleted last page is not
  // given out again.
  core->nextId = std::max(core->nextId, maxId + 1);
  core->db = std::move(db);
  core->boundPath = path;
  return core;
}

std::shared_ptr<Section> DocCore::NewSection(int64_t id, int64_t parent, std::string name) {
  auto st = std::make_unique<SectionState>();
  st->doc = weak_from_this();
  st->id = id;
  st->parent = parent;
  st->name = std::move(name);
  auto sec = std::make_shared<Section>(std::move(st));
  sec->State().pages = std::make_shared<PageCollection>(sec);
  sec->State().subs = std::make_shared<SectionCollection>(sec);
  return sec;
}

// Keeps one Page object for an id while it is in pages, so callers share its state; for a known id
// the section argument is not looked at. Nothing is read here, so a missing row raises only in
// LoadProps.
std::shared_ptr<Page> DocCore::PageFor(int64_t id, const std::shared_ptr<Section>& section) {
  auto it = pages.find(id);
  if (it != pages.end()) return it->second;
  auto st = std::make_unique<PageState>();
  st->doc = weak_from_this();
  st->section = section;
  st->id = id;
  st->persisted = true;
  auto page = std::make_shared<Page>(std::move(st));
  pages.emplace(id, page);
  return page;
}

// Draws an id but leaves it to the caller to enter it in the section's pageIds. loaded is set
// because there is no row to read, and the streams are empty rather than null, so LoadStream
// answers them without a database. metaDirty gets the advanced nextId saved.
std::shared_ptr<Page> DocCore::NewPage(const std::shared_ptr<Section>& section) {
  auto st = std::make_unique<PageState>();
  st->doc = weak_from_this();
  st->section = section;
  st->id = nextId++;
  st->loaded = true;
  st->propsDirty = true;
  st->marks = std::make_shared<PageMarkCollection>(st->marksDirty);
  for (auto& b : st->streams) b = std::make_shared<const zt::files::Bytes>();
  metaDirty = true;
  auto page = std::make_shared<Page>(std::move(st));
  pages.emplace(page->State().id, page);
  return page;
}

// Visits a parent before its children, with a stack instead of recursion. Children are pushed last
// first so that the first is popped first: a root with A (holding A1) and B gives root, A, A1, B.
// WriteChanges numbers pos in this order, and Load relies on it to restore the order of sections.
void DocCore::ForEachSection(const std::function<void(Section&)>& fn) const {
  std::vector<Section*> todo{root.get()};
  while (!todo.empty()) {
    Section* s = todo.back();
    todo.pop_back();
    fn(*s);
    for (auto it = s->State().children.rbegin(); it != s->State().children.rend(); ++it) {
      todo.push_back(it->get());
    }
  }
}

void DocCore::LoadProps(PageState& p) {
  if (p.loaded) return;
  if (!db) Raise(kErrReleased, "The page's document has no file to read it from.");
  Stmt s(db->Handle(),
         "SELECT name, tag, x, y, zoom, flags, present, ascii, marks FROM pages WHERE id=?");
  s.Bind(1, p.id);
  if (!s.Step()) Damaged("a page is missing");
  p.name = s.Text(0);
  p.tag = s.Text(1);
  p.x = static_cast<int32_t>(s.Int(2));
  p.y = static_cast<int32_t>(s.Int(3));
  p.zoom = static_cast<int16_t>(s.Int(4));
  p.flags = static_cast<uint32_t>(s.Int(5));
  // Bits beyond the known kinds are dropped, so present cannot name a stream that has no slot.
  p.present = static_cast<uint32_t>(s.Int(6)) & ((1u << kStreamKinds) - 1);
  p.ascii = s.Text(7);
  p.marks = std::make_shared<PageMarkCollection>(p.marksDirty);
  DecodeMarks(s.Blob(8), *p.marks);
  // Filling the collection may have raised the flag it shares, and a page merely read must not
  // count as changed. loaded comes last, so an error while decoding leaves the page to be read
  // again.
  p.marksDirty->value = false;
  p.loaded = true;
}

// A null slot means not read yet, an empty one no content. The returned Blob shares ownership, so
// it stays usable after HoldContent drops the page's own reference. kind must lie in 0 to
// kStreamKinds - 1.
Blob DocCore::LoadStream(PageState& p, int kind) {
  LoadProps(p);
  if (p.streams[kind]) return p.streams[kind];
  if ((p.present & (1u << kind)) == 0) {
    p.streams[kind] = std::make_shared<const zt::files::Bytes>();
    return p.streams[kind];
  }
  if (!db) Raise(kErrReleased, "The page's document has no file to read it from.");
  Stmt s(db->Handle(), "SELECT data, sum FROM streams WHERE page_id=? AND kind=?");
  s.Bind(1, p.id).Bind(2, kind);
  if (!s.Step()) Damaged("a page stream is missing");
  std::string data = s.Blob(0);
  if (ContentSum(data) != s.Int(1)) Damaged("page content");
  p.streams[kind] = std::make_shared<const zt::files::Bytes>(std::move(data));
  Blob read = p.streams[kind];
  HoldContent(p);
  return read;
}

void DocCore::HoldContent(const PageState& p) {
  // A page view shows two pages side by side at most, and its neighbours
  // are read ahead.
  constexpr std::size_t kPagesHeld = 8;
  // A page already listed moves to the back instead of standing twice. With pages 1 to 8 held,
  // reading from 1 again makes 2 the next to go when a ninth comes. The page just read is the
  // newest, so its own read cannot drop it.
  std::erase(contentHeld, p.id);
  contentHeld.push_back(p.id);
  while (contentHeld.size() > kPagesHeld) {
    const int64_t id = contentHeld.front();
    contentHeld.pop_front();
    auto it = pages.find(id);
    if (it == pages.end()) continue;
    PageState& old = it->second->State();
    // Content that is not in the file yet, or whose page has left the document, might not be
    // readable again.
    if (!old.persisted || old.section.expired()) continue;
    // Unsaved content stays; it exists nowhere else.
    for (int k = 0; k < kStreamKinds; ++k)
      if ((old.streamDirty & (1u << k)) == 0 && (old.present & (1u << k)) != 0)
        old.streams[k].reset();
  }
}

void DocCore::LoadAll(PageState& p) {
  LoadProps(p);
  for (int k = 0; k < kStreamKinds; ++k) LoadStream(p, k);
}

// Needs db unless the bookmarks are loaded already. The list is built aside, so a failed read
// leaves bookmarks as it was. A bookmark whose page is in no section is kept without a page, and
// WriteChanges then leaves it out.
void DocCore::LoadBookmarks() {
  if (bookmarksLoaded) return;
  std::unordered_map<int64_t, std::shared_ptr<Section>> owner;
  ForEachSection([&](Section& s) {
    for (int64_t id : s.State().pageIds) owner[id] = s.shared_from_this();
  });
  std::vector<std::shared_ptr<Bookmark>> list;
  Stmt s(db->Handle(), "SELECT page_id, position, description FROM bookmarks ORDER BY pos");
  while (s.Step()) {
    auto b = std::make_shared<Bookmark>(bookmarksDirty);
    auto it = owner.find(s.Int(0));
    if (it != owner.end()) b->SetPage(PageFor(it->first, it->second));
    b->SetPosition(static_cast<int32_t>(s.Int(1)));
    b->SetDescription(s.Text(2));
    list.push_back(std::move(b));
  }
  bookmarks = std::move(list);
  bookmarksDirty->value = false;
  bookmarksLoaded = true;
}

// Writes the changes, or with all what this core holds whatever its flags say, in one transaction.
// The flags stay set until MarkClean, so a failed write can be tried again. Content not in memory
// is read from this core's own db, not from target.
void DocCore::WriteChanges(Db& target, bool all) {
  sqlite3* h = target.Handle();
  target.Run("BEGIN IMMEDIATE");
  try {
    if (all || metaDirty || tag != committedTag) {
      Stmt& m = target.Prepared("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
      m.Bind(1, std::string_view("tag")).Bind(2, std::string_view(tag)).Run();
      m.Bind(1, std::string_view("thumbnails")).Bind(2, int64_t{hasThumbnails}).Run();
      m.Bind(1, std::string_view("next_id")).Bind(2, nextId).Run();
    }
    if (all || structureDirty) {
      target.Run("DELETE FROM sections");
      Stmt& s = target.Prepared("INSERT INTO sections(id, parent, pos, name, page_ids) VALUES(?, ?, ?, ?, ?)");
      int64_t pos = 0;
      ForEachSection([&](Section& sec) {
        const SectionState& st = sec.State();
        s.Bind(1, st.id).Bind(2, st.parent).Bind(3, pos++).Bind(4, std::string_view(st.name));
        s.BindBlob(5, EncodeIds(st.pageIds)).Run();
      });
    }
    if (!all && !deleted.empty()) {
      Stmt& dp = target.Prepared("DELETE FROM pages WHERE id=?");
      Stmt& ds = target.Prepared("DELETE FROM streams WHERE page_id=?");
      for (int64_t id : deleted) {
        dp.Bind(1, id).Run();
        ds.Bind(1, id).Run();
      }
    }
    Stmt& row = target.Prepared(
        "INSERT OR REPLACE INTO pages(id, name, tag, x, y, zoom, flags, present, ascii, marks)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt& put = target.Prepared("INSERT OR REPLACE INTO streams(page_id, kind, data, sum) VALUES(?, ?, ?, ?)");
    Stmt& drop = target.Prepared("DELETE FROM streams WHERE page_id=? AND kind=?");
    // Holds the pages that PageFor or NewPage has made; rows of pages nobody asked for are left as
    // they are in target.
    for (auto& [id, page] : pages) {
      PageState& p = page->State();
      if (p.section.expired()) continue;
      if (all || p.propsDirty || p.marksDirty->value || !p.persisted) {
        LoadProps(p);
        row.Bind(1, p.id).Bind(2, std::string_view(p.name)).Bind(3, std::string_view(p.tag));
        row.Bind(4, int64_t{p.x}).Bind(5, int64_t{p.y}).Bind(6, int64_t{p.zoom});
        row.Bind(7, int64_t{p.flags}).Bind(8, int64_t{p.present}).Bind(9, std::string_view(p.ascii));
        row.BindBlob(10, EncodeMarks(*p.marks)).Run();
      }
      for (int k = 0; k < kStreamKinds; ++k) {
        const bool has = (p.present & (1u << k)) != 0;
        const bool dirty = (p.streamDirty & (1u << k)) != 0;
        // With all, the streams that exist are written; otherwise the dirty ones, where a dirty
        // bit without its present bit means the stream is gone and its row must go too.
        if (!(all ? has : dirty)) continue;
        if (has) {
          const Blob b = LoadStream(p, k);
          put.Bind(1, p.id).Bind(2, int64_t{k}).BindBlob(3, b->View()).Bind(4, ContentSum(b->View())).Run();
        } else {
          drop.Bind(1, p.id).Bind(2, int64_t{k}).Run();
        }
      }
    }
    // Bookmarks not loaded yet are left alone, as deleting them here would lose them. pos counts
    // those written: of three bookmarks, the second on a removed page, the others get 0 and 1.
    if (bookmarksLoaded && (all || bookmarksDirty->value)) {
      target.Run("DELETE FROM bookmarks");
      Stmt& b = target.Prepared("INSERT INTO bookmarks(pos, page_id, position, description) VALUES(?, ?, ?, ?)");
      int64_t pos = 0;
      for (const auto& bm : bookmarks) {
        const auto page = bm->GetPage();
        // A bookmark of a removed or foreign page is not saved.
        if (!page || page->State().section.expired()) continue;
        auto it = pages.find(page->State().id);
        // Ids are unique within one document only, so a page of another document may bear the same
        // number; comparing the objects tells them apart.
        if (it == pages.end() || it->second != page) continue;
        b.Bind(1, pos++).Bind(2, page->State().id).Bind(3, int64_t{bm->Position()});
        b.Bind(4, std::string_view(bm->Description())).Run();
      }
    }
    target.Run("COMMIT");
  } catch (...) {
    target.ResetPrepared();  // a statement cut short would keep the transaction
    // The result is ignored so that the error thrown on is the one that stopped the write.
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

bool DocCore::HasChanges() const { return tag != committedTag || ChangedBesideTag(); }

bool DocCore::ChangedBesideTag() const {
  if (metaDirty || structureDirty || !deleted.empty() || bookmarksDirty->value) return true;
  for (const auto& [id, page] : pages) {
    const PageState& p = page->State();
    if (p.section.expired()) continue;
    if (p.propsDirty || p.marksDirty->value || !p.persisted || p.streamDirty != 0) return true;
  }
  return false;
}

// Call it only once the changes are committed and db is the database that holds them: the flags
// are cleared and streams freed here, and LoadStream looks for them there.
void DocCore::MarkClean() {
  for (auto& [id, page] : pages) {
    PageState& p = page->State();
    p.propsDirty = false;
    p.marksDirty->value = false;
    p.streamDirty = 0;
    p.persisted = true;
    // What the file now holds is read again when asked, as for a page
    // read from it: only the pages read or written last keep it (a book
    // added page by page would otherwise keep every picture twice).
    if (p.section.expired() || std::find(contentHeld.begin(), contentHeld.end(), id) != contentHeld.end())
      continue;
    for (int k = 0; k < kStreamKinds; ++k)
      if ((p.present & (1u << k)) != 0) p.streams[k].reset();
  }
  deleted.clear();
  committedTag = tag;
  metaDirty = structureDirty = false;
  bookmarksDirty->value = false;
}

namespace {

// Indexed by stream kind, the number saved in the streams table, so the order is fixed.
constexpr const char* kStreamNames[kStreamKinds] = {
    "picture", "rich text", "plain text", "recognised text", "edited recognised text",
    "colour layer", "thumbnail", "sound"};

// Reads what can be read of a page and answers the streams that cannot
// be, each named in lost; a page whose own record cannot be read raises.
uint32_t LoadReadable(DocCore& src, PageState& s, const std::string& page,
                      std::vector<std::string>& lost) {
  // Stands outside the try on purpose: without its record nothing of the page can be copied, and
  // CopyContent then lists the whole page as lost.
  src.LoadProps(s);
  uint32_t unreadable = 0;
  for (int k = 0; k < kStreamKinds; ++k) {
    try {
      src.LoadStream(s, k);
    } catch (const Error&) {
      unreadable |= 1u << k;
      lost.push_back(page + ": its " + kStreamNames[k]);
    }
  }
  return unreadable;
}

// Reads the source page before NewPage, so one that cannot be read leaves nothing behind in dst.
// The new id goes to the end of the section's pageIds; setting structureDirty is left to the
// caller.
std::shared_ptr<Page> CopyPageInto(DocCore& dst, DocCore& src, const std::shared_ptr<Page>& from,
                                   const std::shared_ptr<Section>& section,
                                   std::vector<std::string>* lost = nullptr,
                                   const std::string& name = {}) {
  PageState& s = from->State();
  uint32_t unreadable = 0;
  if (lost)
    unreadable = LoadReadable(src, s, name, *lost);
  else
    src.LoadAll(s);
  auto to = dst.NewPage(section);
  PageState& d = to->State();
  d.name = s.name;
  d.tag = s.tag;
  d.ascii = s.ascii;
  d.x = s.x;
  d.y = s.y;
  d.zoom = s.zoom;
  d.flags = s.flags;
  d.present = s.present & ~unreadable;
  d.streams = s.streams;  // shared, never changed in place
  for (int k = 0; k < kStreamKinds; ++k)
    if (unreadable & (1u << k)) d.streams[k] = std::make_shared<const zt::files::Bytes>();
  d.streamDirty = d.present;
  for (int32_t i = 1; i <= s.marks->Count(); ++i) *d.marks->Add() = *s.marks->Item(i);
  section->State().pageIds.push_back(d.id);
  return to;
}

}  // namespace

// Replaces this core's content with a copy of source under new ids. source must be another core,
// as this one is emptied first. Without lost the first unreadable item raises; with it the rest is
// copied and the missing parts are named.
void DocCore::CopyContent(DocCore& source, std::vector<std::string>* lost) {
  ForEachSection([&](Section& sec) {
    if (db) deleted.insert(deleted.end(), sec.State().pageIds.begin(), sec.State().pageIds.end());
  });
  // Pages still held by callers lose their section, which is how WriteChanges, HoldContent and
  // MarkClean know a page that has left the document.
  for (auto& [id, page] : pages) page->State().section.reset();
  pages.clear();
  root->State().children.clear();
  root->State().pageIds.clear();
  root->State().name = source.root->State().name;

  std::unordered_map<const Page*, std::shared_ptr<Page>> copied;
  std::function<void(Section&, const std::shared_ptr<Section>&)> copySection =
      [&](Section& from, const std::shared_ptr<Section>& to) {
        auto fromShared = from.shared_from_this();
        int32_t number = 0;
        for (int64_t id : std::vector<int64_t>(from.State().pageIds)) {
          ++number;
          auto page = source.PageFor(id, fromShared);
          if (!lost) {
            copied[page.get()] = CopyPageInto(*this, source, page, to);
            continue;
          }
          // Gives "page 3" in the root and "Notes page 2" in a section named Notes; pages that
          // fail are counted too.
          const std::string name =
              (&from == source.root.get() ? std::string() : from.State().name + " ") + "page " +
              std::to_string(number);
          try {
            copied[page.get()] = CopyPageInto(*this, source, page, to, lost, name);
          } catch (const Error&) {
            lost->push_back(name);
          }
        }
        for (auto& child : from.State().children) {
          auto sub = NewSection(nextId++, to->State().id, child->State().name);
          to->State().children.push_back(sub);
          copySection(*child, sub);
        }
      };
  copySection(*source.root, root);

  tag = source.tag;
  hasThumbnails = source.hasThumbnails;
  bookmarks.clear();
  try {
    if (source.db) source.LoadBookmarks();
  } catch (const Error&) {
    if (!lost) throw;
    lost->push_back("the bookmarks");
  }
  for (const auto& bm : source.bookmarks) {
    // A bookmark without a page, or whose page could not be copied, finds nothing here and is
    // dropped.
    auto it = copied.find(bm->GetPage().get());
    if (it == copied.end()) continue;
    auto b = std::make_shared<Bookmark>(bookmarksDirty);
    b->SetPage(it->second);
    b->SetPosition(bm->Position());
    b->SetDescription(bm->Description());
    bookmarks.push_back(std::move(b));
  }
  // Keeps LoadBookmarks from later replacing the copied list with the one in this core's own
  // database.
  bookmarksLoaded = true;
  bookmarksDirty->value = true;
  metaDirty = structureDirty = true;
}

// Takes the root's pages only; sub-sections, bookmarks and tag stay behind. The ids are copied
// first because the list grows during the loop when source is this core.
void DocCore::AppendPages(DocCore& source) {
  auto from = source.root;
  for (int64_t id : std::vector<int64_t>(from->State().pageIds)) {
    CopyPageInto(*this, source, source.PageFor(id, from), root);
  }
  structureDirty = true;
}

// A loaded page answers even after its document is gone; one not yet loaded needs it, and the lock
// keeps the core alive while the row is read.
PageState& Loaded(const Page& page) {
  PageState& p = page.State();
  if (!p.loaded) {
    auto doc = p.doc.lock();
    if (!doc) Raise(kErrReleased, "The page's document has been released.");
    doc->LoadProps(p);
  }
  return p;
}

}  // namespace zt::docstore::detail
