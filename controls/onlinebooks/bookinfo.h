// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BOOKINFO_H
#define CONTROLS_ONLINEBOOKS_BOOKINFO_H

// One item a book site offers: a book, a magazine issue, a news item or a
// patch.  Each site derives its own kind with the fields its service gives.
// The fields are set while the site's worker makes the item and never
// change afterwards, so items are read from any thread.  The item keeps a
// weak link to its site (the control holds every site for its own life).
//
// The public members speak UTF-8; inside the control the texts are the
// services' 8-bit Windows-1252 texts.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "controls/onlinebooks/audience.h"
#include "controls/onlinebooks/bookerrors.h"

namespace bibliant {

class CBookSite;

// The numbered fields that search expressions and catalogue queries name.
enum BookInfoField : int32_t {
  FIELD_TYPE = 0,
  FIELD_TITLE = 1,
  FIELD_AUTHOR = 2,
  FIELD_DESCRIPTION = 3,
  FIELD_PRODUCTNAME = 4,
  FIELD_PATCHVERSION = 5,
  FIELD_UPGRADABLEVERSIONS = 6,
  FIELD_DATE = 7,
  FIELD_LANGUAGE = 8,
};
// "type", "title" ... "language"; null for another number.
const char* FieldPropertyName(int32_t field);

class CBookInfo : public std::enable_shared_from_this<CBookInfo> {
 public:
  explicit CBookInfo(const std::shared_ptr<CBookSite>& site);
  virtual ~CBookInfo();
  CBookInfo(const CBookInfo&) = delete;
  CBookInfo& operator=(const CBookInfo&) = delete;

  // --- What the application reads (control's thread; UTF-8) ---
  std::string Title() const;
  std::string Author() const;
  std::string Description() const;
  std::string Property(std::string_view name) const;
  // Asks the book's site to fetch it; the result arrives as FetchDone.
  BookStatus Fetch();
  // Stops whatever fetch the book's site runs.
  void TerminateFetch();
  std::shared_ptr<CBookSite> BookSite() const;
  int16_t Language() const { return static_cast<int16_t>(language_); }
  std::shared_ptr<CAudience> Audience() const { return CreateAudience(); }

  // --- Inside the control (8-bit texts) ---
  const std::string& TitleText() const { return title_; }
  const std::string& AuthorText() const { return author_; }
  const std::string& DescriptionText() const { return description_; }
  uint16_t LanguageId() const { return language_; }
  const CBookSite* SiteId() const { return siteId_; }

  // Author, Title, Description, Type, Language (two lower-case hex digits
  // or more), matched without regard to case; any other name goes to
  // GetExtraProperty.
  std::string GetProperty(std::string_view name) const;
  virtual std::string GetExtraProperty(std::string_view name) const;
  virtual std::string GetType() const;
  // The same item; by default the same site, title and author.
  virtual bool IsEqual(const CBookInfo& other) const;
  // Orders as the ascending sort by author (then title) does.
  bool IsLess(const CBookInfo& other) const;
  virtual std::shared_ptr<CAudience> CreateAudience() const;

 protected:
  // Same site, and title and author equal byte for byte.
  bool CompareValues(const CBookInfo& other) const;

  std::string title_;
  std::string author_;
  std::string description_;
  uint16_t language_ = 0;

 private:
  std::weak_ptr<CBookSite> site_;
  const CBookSite* siteId_;
};

using BookInfoPtr = std::shared_ptr<CBookInfo>;

// Authors compared without regard to case, then titles.
int CompareAuthors(const CBookInfo& a, const CBookInfo& b);
int CompareTitles(const CBookInfo& a, const CBookInfo& b);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BOOKINFO_H
