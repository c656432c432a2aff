// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_ONLINEFACE_H
#define APP_ONLINE_FRONT_ONLINEFACE_H

// What the online commands and the main frame ask of the online books and
// reference: the searches, news and updates, the reference look-up and its
// history, File Open's offer of the files last downloaded, and the close's
// question while a download runs.  UI thread only.

namespace Online {

class FrameOnline {
 public:
  virtual ~FrameOnline() = default;
  virtual void OnlineSearch() = 0;
  virtual void MagazineSearch() = 0;
  virtual void News() = 0;
  virtual void Updates() = 0;
  virtual void ReferenceLookup() = 0;
  virtual void ReferenceHistory() = 0;
  // File Open's offer of the files last downloaded; true when they were
  // opened in its place.
  virtual bool OfferDownloadedFiles() = 0;
  // A book download runs; the close asks before it ends them all.
  virtual bool IsFetching() = 0;
  virtual void CancelAllFetches() = 0;
  // As the program ends: the update downloaded this run, if any, goes to
  // the patch installer.
  virtual void InstallPendingPatch() = 0;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_ONLINEFACE_H
