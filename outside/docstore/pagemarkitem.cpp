// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/pagemarkitem.h"

#include "outside/docstore/markcodec.h"
#include "outside/docstore/storecore.h"
#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"

namespace zt::docstore {

// Holds a page's marks in memory and converts them to and from a byte string. A collection passes
// its dirty flag on to each item it adds, so changing an item or the list sets one shared flag,
// and nothing here clears it. EncodeMarks walks the collection by index, and DecodeMarks rebuilds
// it through Add and the setters, so decoding marks sets the flag as well. The flag must not be
// null, as it is written to without a test.
PageMarkItem::PageMarkItem(std::shared_ptr<detail::DirtyFlag> dirty) : dirty_(std::move(dirty)) {}

// dirty_ is left out on purpose: this item must go on reporting to its own page. Assigning an item
// to itself changes nothing and leaves the flag alone.
PageMarkItem& PageMarkItem::operator=(const PageMarkItem& o) {
  if (this == &o) return *this;
  tagType_ = o.tagType_;
  start_ = o.start_;
  length_ = o.length_;
  color_ = o.color_;
  topLeft_ = o.topLeft_;
  heightWidth_ = o.heightWidth_;
  heightWidth2_ = o.heightWidth2_;
  tag_ = o.tag_;
  description_ = o.description_;
  Touch();
  return *this;
}

// Compares values only, so marks of different pages can be equal.
bool PageMarkItem::operator==(const PageMarkItem& o) const {
  return tagType_ == o.tagType_ && start_ == o.start_ && length_ == o.length_ &&
         color_ == o.color_ && topLeft_ == o.topLeft_ && heightWidth_ == o.heightWidth_ &&
         heightWidth2_ == o.heightWidth2_ && tag_ == o.tag_ && description_ == o.description_;
}

void PageMarkItem::Touch() { dirty_->value = true; }

// The comma operator runs the assignment first and Touch after it; the other setters work the same
// way.
void PageMarkItem::SetTagType(int16_t v) { tagType_ = v, Touch(); }
void PageMarkItem::SetStart(int32_t v) { start_ = v, Touch(); }
void PageMarkItem::SetLength(int32_t v) { length_ = v, Touch(); }
void PageMarkItem::SetColor(int32_t v) { color_ = v, Touch(); }
void PageMarkItem::SetTag(std::string v) { tag_ = std::move(v), Touch(); }
void PageMarkItem::SetTopLeft(int32_t v) { topLeft_ = v, Touch(); }
void PageMarkItem::SetHeightWidth(int32_t v) { heightWidth_ = v, Touch(); }
void PageMarkItem::SetHeightWidth2(int32_t v) { heightWidth2_ = v, Touch(); }
void PageMarkItem::SetDescription(std::string v) { description_ = std::move(v), Touch(); }

PageMarkCollection::PageMarkCollection(std::shared_ptr<detail::DirtyFlag> dirty)
    : dirty_(std::move(dirty)) {}

// An item that a caller still holds outlives this, and since it shares the flag, changing it still
// marks the page as changed.
void PageMarkCollection::Clear() {
  items_.clear();
  dirty_->value = true;
}

std::shared_ptr<PageMarkItem> PageMarkCollection::Add() {
  items_.push_back(std::make_shared<PageMarkItem>(dirty_));
  dirty_->value = true;
  return items_.back();
}

std::shared_ptr<PageMarkItem> PageMarkCollection::Item(int32_t index) const {
  // With an empty collection Count() is 0, so every index is refused. Passing the test means that
  // index - 1 is a valid position.
  if (index < 1 || index > Count()) {
    Raise(errnum::kSubscriptOutOfRange, "There is no mark " + std::to_string(index) + ".");
  }
  return items_[static_cast<size_t>(index - 1)];
}

namespace detail {
namespace {

// Shifts out the lowest byte first, so the stored form is the same on any machine: 258 becomes 02
// 01 00 00.
void Put(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// The length comes first, so a text may hold any bytes, including zeros. An empty text takes just
// the four length bytes.
void PutText(std::string& s, const std::string& t) {
  Put(s, static_cast<uint32_t>(t.size()));
  s += t;
}

// Refers to the blob without owning it, so the blob must outlive the reader. at never exceeds
// b.size(), which keeps the subtractions below from wrapping round.
struct Reader {
  const std::string& b;
  size_t at = 0;
  uint32_t Get() {
    if (b.size() - at < 4) Raise(kErrDamaged, "The document is damaged (page marks).");
    uint32_t v = 0;
    // Goes from the highest byte down to undo Put: 02 01 00 00 gives 258 again.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    at += 4;
    return v;
  }
  int32_t Int() { return static_cast<int32_t>(Get()); }
  std::string Text() {
    const uint32_t n = Get();
    // n may be as large as 4294967295, so it is compared with what is left instead of being added
    // to at, where the sum could overflow a 32-bit size_t.
    if (b.size() - at < n) Raise(kErrDamaged, "The document is damaged (page marks).");
    std::string t = b.substr(at, n);
    at += n;
    return t;
  }
};

}  // namespace

// A single mark with tag "ab" and no description takes 4 bytes for the count, 28 for seven
// numbers, 8 for two lengths and 2 for the text, 42 in all. An empty collection still gives the
// four bytes of a zero count.
std::string EncodeMarks(const PageMarkCollection& marks) {
  std::string out;
  Put(out, static_cast<uint32_t>(marks.Count()));
  for (int32_t i = 1; i <= marks.Count(); ++i) {
    const auto m = marks.Item(i);
    // Widened as a signed number first, so -1 is stored as FF FF FF FF and narrows back to -1 in
    // DecodeMarks.
    Put(out, static_cast<uint32_t>(static_cast<int32_t>(m->TagType())));
    for (int32_t v : {m->Start(), m->Length(), m->Color(), m->TopLeft(), m->HeightWidth(),
                      m->HeightWidth2()}) {
      Put(out, static_cast<uint32_t>(v));
    }
    PutText(out, m->Tag());
    PutText(out, m->Description());
  }
  return out;
}

void DecodeMarks(const std::string& blob, PageMarkCollection& marks) {
  // An empty blob means no marks; without this line Get would report it as damage.
  if (blob.empty()) return;
  Reader r{blob};
  // For example, a 40-byte blob allows a count of 40 / 36 = 1, which is exactly one item with
  // empty texts.
  const uint32_t count = r.Get();
  // Each item takes at least 36 bytes, so a damaged count cannot make us
  // reserve more than the blob could hold.
  if (count > blob.size() / 36) Raise(kErrDamaged, "The document is damaged (page marks).");
  for (uint32_t i = 0; i < count; ++i) {
    // Items join the collection as they are read, so if a later one raises, the earlier ones are
    // already in marks.
    auto m = marks.Add();
    m->SetTagType(static_cast<int16_t>(r.Int()));
    // The reads must keep the order in which EncodeMarks writes. Each is a statement of its own
    // because C++ does not fix the order in which the arguments of one call are evaluated.
    m->SetStart(r.Int());
    m->SetLength(r.Int());
    m->SetColor(r.Int());
    m->SetTopLeft(r.Int());
    m->SetHeightWidth(r.Int());
    m->SetHeightWidth2(r.Int());
    m->SetTag(r.Text());
    m->SetDescription(r.Text());
  }
  // Bytes left over mean that the count or a length does not fit the content, so they count as
  // damage too.
  if (r.at != blob.size()) Raise(kErrDamaged, "The document is damaged (page marks).");
}

}  // namespace detail
}  // namespace zt::docstore
