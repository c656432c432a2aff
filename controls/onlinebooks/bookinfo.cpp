// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/bookinfo.h"

#include <cstdio>

#include "controls/onlinebooks/booksite.h"
#include "controls/onlinebooks/textutilities.h"
#include "platform/core/text.h"

namespace bibliant {

const char* FieldPropertyName(int32_t field) {
  // Indexed by BookInfoField, so the order must follow that enum, and the bound 8 below must grow
  // with it.
  static constexpr const char* kNames[] = {"type", "title", "author", "description", "productname",
                                           "patchversion", "upgradableversions", "date", "language"};
  return field >= 0 && field <= 8 ? kNames[field] : nullptr;
}

// The plain pointer is kept beside the weak link as the site's identity. CompareValues compares it
// without following it, so items can still be compared when the site is gone.
CBookInfo::CBookInfo(const std::shared_ptr<CBookSite>& site) : site_(site), siteId_(site.get()) {}

CBookInfo::~CBookInfo() = default;

std::string CBookInfo::Title() const { return zt::text::FromCp1252(title_); }
std::string CBookInfo::Author() const { return zt::text::FromCp1252(author_); }
std::string CBookInfo::Description() const { return zt::text::FromCp1252(description_); }

// The name is turned into 8-bit text for GetProperty and the answer back into UTF-8.
std::string CBookInfo::Property(std::string_view name) const {
  return zt::text::FromCp1252(GetProperty(zt::text::ToCp1252(name)));
}

BookStatus CBookInfo::Fetch() {
  // The locked pointer keeps the site alive for the length of the call. The item itself must be
  // owned by a shared_ptr, or shared_from_this throws.
  BookSitePtr site = site_.lock();
  if (!site) return BookStatus::Code(kE_FAIL);
  return site->Fetch(shared_from_this());
}

void CBookInfo::TerminateFetch() {
  if (BookSitePtr site = site_.lock()) site->SetTerminateFetch();
}

std::shared_ptr<CBookSite> CBookInfo::BookSite() const { return site_.lock(); }

std::string CBookInfo::GetProperty(std::string_view name) const {
  const std::string lower = LowerAnsi(name);
  if (lower == "author") return author_;
  if (lower == "title") return title_;
  if (lower == "description") return description_;
  if (lower == "type") return GetType();
  if (lower == "language") {
    char buf[16];
    // At least two digits: 0x09 gives "09" and 0x0409 gives "409".
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(language_));
    return buf;
  }
  // The name goes on as the caller wrote it, not lowered.
  return GetExtraProperty(name);
}

std::string CBookInfo::GetExtraProperty(std::string_view name) const {
  (void)name;
  return std::string();
}

std::string CBookInfo::GetType() const { return "Book"; }

bool CBookInfo::IsEqual(const CBookInfo& other) const { return CompareValues(other); }

// Case is ignored here but counts in CompareValues, so two items that differ only in case are
// neither less nor equal.
bool CBookInfo::IsLess(const CBookInfo& other) const { return CompareAuthors(*this, other) < 0; }

std::shared_ptr<CAudience> CBookInfo::CreateAudience() const { return MakeAudience(false); }

bool CBookInfo::CompareValues(const CBookInfo& other) const {
  return siteId_ == other.siteId_ && title_ == other.title_ && author_ == other.author_;
}

int CompareTitles(const CBookInfo& a, const CBookInfo& b) {
  return CompareNoCase(a.TitleText(), b.TitleText());
}

int CompareAuthors(const CBookInfo& a, const CBookInfo& b) {
  const int d = CompareNoCase(a.AuthorText(), b.AuthorText());
  return d != 0 ? d : CompareTitles(a, b);
}

}  // namespace bibliant
