// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_LECTORIASITE_H
#define CONTROLS_ONLINEBOOKS_SITES_LECTORIASITE_H

// The literature disc: plain-text books on a CD-ROM, listed in the disc's
// tab-separated "index.txt" (author, title, the book's path); a book is
// one file or a folder of chapter files.  The index is kept in the site
// cache; a fetch copies the file, or joins the chapters in chapter order,
// into one local text file.  The disc is the first mounted CD-ROM
// (iso9660 or udf), or the folder the Location names.

#include <optional>
#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CLectoriaSite : public CBookSite {
 public:
  CLectoriaSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Lectoria"; }
  // The disc's root, ending in "/" (empty without a disc drive).
  std::string Location() const override;
  BookStatus PutLocation(std::string_view location) override;
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

 private:
  std::string Root() const;
  mutable std::mutex rootMutex_;
  std::string root_;
};

class CLectoriaBookInfo : public CBookInfo {
 public:
  CLectoriaBookInfo(const BookSitePtr& site, std::string author, std::string title, std::string path);
  // The book's path on the disc, beginning with a backslash.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Chapter order of two file names: the texts before their first digits
// are equal and the numbers there decide, then the numbers after them.
// Nothing when the two cannot be compared.
std::optional<int> CompareChapters(const std::string& a, const std::string& b);

// The mount point of the first CD-ROM in the mount table, or empty.
std::string FindDiscRoot(const std::string& mountTable = "/proc/self/mountinfo");

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_LECTORIASITE_H
