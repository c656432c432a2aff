// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/booksharenewbookssite.h"

namespace bibliant {

CBookshareNewBooksSite::CBookshareNewBooksSite(CBibliantCtrl* control, SiteContext context)
    : CBookshareSite(control, std::move(context), "Bookshare.org New Books") {}

int32_t CBookshareNewBooksSite::LookForBooksThread() {
  ReportLookForBooksProgress(0, 0);
  uint32_t count = 0;
  bool answered = false;
  // Without a log-in the pages are read as a visitor.
  const int32_t login = EnsureLogIn(count, ProgressKind::kLookForBooks, answered);
  if (answered && login != 0) return login;
  int32_t result = 0;
  for (int page = 1; page <= 2; ++page) {
    BookInfosPtr staging = CBookInfos::Create();
    std::set<std::string> seenTitles;
    const int32_t r = ReadResultPages(Origin() + "/web/SetResultCount.html?count=50&cat=0&page=" + std::to_string(page),
                                      staging, count, seenTitles, ProgressKind::kLookForBooks, false);
    // A page that fails is reported, whichever page it was.
    if (result == 0) result = r;
    for (const BookInfoPtr& b : staging->Items()) AddBookInfo(b);
  }
  return terminateLookForBooks_ ? kTerminatedByUser : result;
}

}  // namespace bibliant
