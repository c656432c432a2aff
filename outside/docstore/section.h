// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_SECTION_H
#define OUTSIDE_DOCSTORE_SECTION_H

// A section of a document and its pages.  The root section holds the
// document's pages; its sub-sections ("Notes", "Sounds") hold note and
// sound pages.  Positions are 1-based.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace zt::docstore {

class Page;
class Section;
namespace detail {
struct SectionState;
}

class PageCollection {
 public:
  explicit PageCollection(std::weak_ptr<Section> section) : section_(std::move(section)) {}

  int32_t Count() const;
  // The same object every time; out of range raises the subscript error.
  std::shared_ptr<Page> Item(int32_t position) const;
  // A new empty page at the end.
  std::shared_ptr<Page> Add();
  // A new empty page that takes position (1 .. Count + 1); the pages from
  // there on move up one.
  std::shared_ptr<Page> Insert(int32_t position);
  void Remove(int32_t position);
  // The page at from ends up directly before the page that was at before;
  // before = Count + 1 (or beyond) puts it last.
  void MovePage(int32_t from, int32_t before);

 private:
  Section& Owner() const;
  std::weak_ptr<Section> section_;
};

class SectionCollection {
 public:
  explicit SectionCollection(std::weak_ptr<Section> section) : section_(std::move(section)) {}
  // A new empty sub-section, saved even while empty.
  std::shared_ptr<Section> Add();
  int32_t Count() const;
  std::shared_ptr<Section> Item(int32_t index) const;

 private:
  std::weak_ptr<Section> section_;
};

class Section : public std::enable_shared_from_this<Section> {
 public:
  explicit Section(std::unique_ptr<detail::SectionState> state);
  ~Section();
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  std::string Name() const;
  // Names must not hold ";", which separates full names.
  void SetName(const std::string& name);
  std::shared_ptr<PageCollection> Pages();
  std::shared_ptr<SectionCollection> SubSections();

  // Internal to the store.
  detail::SectionState& State() const { return *state_; }

 private:
  std::unique_ptr<detail::SectionState> state_;
};

}  // namespace zt::docstore

#endif  // OUTSIDE_DOCSTORE_SECTION_H
