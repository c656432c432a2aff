// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_TNAUKSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_TNAUKSITE_H

// A talking-newspaper service that publishes newspapers and magazines as
// zipped text files on its bulletin board ("/bbs/"), grouped as Daily,
// Weekly, Monthly and Quarterly: each group has an index of publication
// codes and a listing page of issue files.  Members log in before a
// search; a download unpacks the text.

#include <map>
#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CTNAUKSite : public CBookSite {
 public:
  CTNAUKSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Talking Newspaper UK"; }
  std::string Location() const override;
  int32_t Membership() const override { return 1; }
  bool IsIndexable() const override { return false; }
  int32_t LookForBooksThread() override { return 0; }
  int32_t SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

  // The publications of a group's index file by their codes.
  static std::map<std::string, std::string> ReadIndex(const std::string& text, bool quarterly);

 private:
  std::string Board() const;
  int32_t SearchGroup(const std::string& group, const std::string& term, const BookInfosPtr& results,
                      uint32_t& count, const std::string& user, const std::string& password);
  std::map<std::string, std::string> monthNames_;
};

class CTNAUKBookInfo : public CBookInfo {
 public:
  CTNAUKBookInfo(const BookSitePtr& site, std::string title, std::string fileAddress, std::string date);
  std::string GetType() const override { return "Magazine"; }
  std::string GetExtraProperty(std::string_view name) const override;
  bool IsEqual(const CBookInfo& other) const override;
  const std::string& FileAddress() const { return fileAddress_; }

 private:
  std::string fileAddress_;
  std::string date_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_TNAUKSITE_H
