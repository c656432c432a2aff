// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/section.h"

#include <algorithm>

#include "outside/docstore/page.h"
#include "outside/docstore/storecore.h"
#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"

namespace zt::docstore {

using detail::DocCore;
using detail::SectionState;

namespace {

// Edits a document's tree of sections and pages by changing the lists in each section's state and
// setting flags on the document core. The collections hold their section weakly and the section
// its document weakly, so a call first locks the section and then reaches the core through it; if
// either is gone, it raises kErrReleased. A section keeps its pages as an ordered list of ids,
// which the core turns into page objects.
DocCore& CoreOf(const Section& s) {
  auto doc = s.State().doc.lock();
  if (!doc) Raise(kErrReleased, "The section's document has been released.");
  return *doc;  // the document object keeps it alive while it is in use
}

// The caller should hold the returned pointer for the whole call, as it keeps the section and its
// state alive while references into them are in use.
std::shared_ptr<Section> Lock(const std::weak_ptr<Section>& w) {
  auto s = w.lock();
  if (!s) Raise(kErrReleased, "The section's document has been released.");
  return s;
}

// limit is the count for an existing item and the count + 1 for an insertion. The test for less
// than 1 comes first, because a negative position cast to size_t would become a huge number.
void CheckPosition(int32_t position, size_t limit, const char* what) {
  if (position < 1 || static_cast<size_t>(position) > limit) {
    Raise(errnum::kSubscriptOutOfRange,
          std::string("There is no ") + what + " " + std::to_string(position) + ".");
  }
}

}  // namespace

Section& PageCollection::Owner() const { return *Lock(section_); }

int32_t PageCollection::Count() const {
  return static_cast<int32_t>(Owner().State().pageIds.size());
}

std::shared_ptr<Page> PageCollection::Item(int32_t position) const {
  auto sec = Lock(section_);
  const auto& ids = sec->State().pageIds;
  CheckPosition(position, ids.size(), "page");
  return CoreOf(*sec).PageFor(ids[static_cast<size_t>(position - 1)], sec);
}

std::shared_ptr<Page> PageCollection::Add() { return Insert(Count() + 1); }

std::shared_ptr<Page> PageCollection::Insert(int32_t position) {
  auto sec = Lock(section_);
  auto& ids = sec->State().pageIds;
  // Checked before NewPage, so a bad position raises before a page is made.
  CheckPosition(position, ids.size() + 1, "page position");
  DocCore& doc = CoreOf(*sec);
  auto page = doc.NewPage(sec);
  ids.insert(ids.begin() + (position - 1), page->State().id);
  doc.structureDirty = true;
  return page;
}

void PageCollection::Remove(int32_t position) {
  auto sec = Lock(section_);
  auto& ids = sec->State().pageIds;
  CheckPosition(position, ids.size(), "page");
  DocCore& doc = CoreOf(*sec);
  const int64_t id = ids[static_cast<size_t>(position - 1)];
  auto page = doc.PageFor(id, sec);
  // Whoever still holds the page can go on reading it.
  doc.LoadAll(page->State());
  ids.erase(ids.begin() + (position - 1));
  doc.pages.erase(id);
  // Only a page marked persisted is put on the deleted list; one that was added and removed again
  // needs no deletion.
  if (page->State().persisted) doc.deleted.push_back(id);
  page->State().section.reset();
  doc.structureDirty = true;
}

void PageCollection::MovePage(int32_t from, int32_t before) {
  auto sec = Lock(section_);
  auto& ids = sec->State().pageIds;
  CheckPosition(from, ids.size(), "page");
  // Only positions below 1 are refused here; the next line cuts larger ones down to Count + 1.
  if (before < 1) CheckPosition(before, ids.size() + 1, "page position");
  size_t target = std::min(static_cast<size_t>(before), ids.size() + 1) - 1;
  const auto f = static_cast<size_t>(from - 1);
  // The page is already there: with from = 2, a before of 2 or 3 changes nothing.
  if (target == f || target == f + 1) return;
  const int64_t id = ids[f];
  ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(f));
  // Erasing the page moved everything behind it down by one. In a b c d e with from = 2 and before
  // = 5, target is 4 and becomes 3, giving a c d b e, with b directly before e.
  if (target > f) --target;
  ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(target), id);
  CoreOf(*sec).structureDirty = true;
}

std::shared_ptr<Section> SectionCollection::Add() {
  auto sec = Lock(section_);
  DocCore& doc = CoreOf(*sec);
  // The new section takes the document's next free id and records this section's id as its parent.
  auto sub = doc.NewSection(doc.nextId++, sec->State().id, "");
  sec->State().children.push_back(sub);
  doc.structureDirty = doc.metaDirty = true;
  return sub;
}

int32_t SectionCollection::Count() const {
  return static_cast<int32_t>(Lock(section_)->State().children.size());
}

std::shared_ptr<Section> SectionCollection::Item(int32_t index) const {
  auto sec = Lock(section_);
  CheckPosition(index, sec->State().children.size(), "section");
  return sec->State().children[static_cast<size_t>(index - 1)];
}

Section::Section(std::unique_ptr<detail::SectionState> state) : state_(std::move(state)) {}
Section::~Section() = default;

std::string Section::Name() const { return state_->name; }

void Section::SetName(const std::string& name) {
  // Runs before the assignment, so a name it refuses leaves the old one in place.
  detail::CheckName(name);
  state_->name = name;
  CoreOf(*this).structureDirty = true;
}

std::shared_ptr<PageCollection> Section::Pages() { return state_->pages; }
std::shared_ptr<SectionCollection> Section::SubSections() { return state_->subs; }

}  // namespace zt::docstore
