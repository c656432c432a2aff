// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_TESTS_BOOKFIXTURES_H
#define CONTROLS_ONLINEBOOKS_TESTS_BOOKFIXTURES_H

// Book infos made by hand for the list and expression tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/onlinebooks/bookinfos.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/virtualbooksite.h"

namespace bibliant::testing {

// Supplies hand-made books and small list helpers, so that list and expression tests need no real
// site. A TestBook takes its values from its constructor, extra properties included, and belongs
// to a site such as the empty virtual one from OwnerSite. ListOf gathers books into a list and
// Titles turns a list back into plain strings to compare.
class TestBook : public CBookInfo {
 public:
  TestBook(const BookSitePtr& site, std::string title, std::string author, uint16_t language = 9,
           std::string type = "Book", std::map<std::string, std::string> extra = {},
           std::string address = {})
      : CBookInfo(site), type_(std::move(type)), extra_(std::move(extra)), address_(std::move(address)) {
    title_ = std::move(title);
    author_ = std::move(author);
    language_ = language;
  }
  std::string GetType() const override { return type_; }
  // The asked name is lowered before the lookup but the map's keys are not, so a test must give
  // its keys in lower case.
  std::string GetExtraProperty(std::string_view name) const override {
    const auto it = extra_.find(LowerAnsi(name));
    return it == extra_.end() ? std::string() : it->second;
  }
  // Two books with the same title and author still differ if their addresses differ.
  bool IsEqual(const CBookInfo& other) const override {
    const auto* o = dynamic_cast<const TestBook*>(&other);
    return o && o->address_ == address_ && CompareValues(other);
  }

 private:
  std::string type_;
  std::map<std::string, std::string> extra_;
  std::string address_;
};

inline BookSitePtr OwnerSite() { return std::make_shared<CVirtualBookSite>(std::vector<BookInfoPtr>{}); }

inline BookInfosPtr ListOf(const std::vector<BookInfoPtr>& items) {
  BookInfosPtr list = CBookInfos::Create();
  for (const BookInfoPtr& b : items) list->Add(b);
  return list;
}

// A null list gives an empty vector. TitleText keeps the stored bytes, unlike Title, which gives
// UTF-8.
inline std::vector<std::string> Titles(const BookInfosPtr& list) {
  std::vector<std::string> out;
  if (list) {
    for (const BookInfoPtr& b : list->Items()) out.push_back(b->TitleText());
  }
  return out;
}

}  // namespace bibliant::testing

#endif  // CONTROLS_ONLINEBOOKS_TESTS_BOOKFIXTURES_H
