// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_ONLINEFACE_H
#define APP_ONLINE_FRONT_ONLINEFACE_H

// What the online commands and the main frame ask of the online books
// (the searches, news and updates, File Open's offer of the files last
// downloaded, and the close's question while a download runs) and what
// the commands ask of the online reference (the look-up and its
// history).  Implemented by OnlineBooks and OnlineReference themselves.
// UI thread only.

#include <cstdint>

namespace Online {

class FrameOnline {
 public:
  virtual ~FrameOnline() = default;
  virtual void OnlineSearch() = 0;
  virtual void MagazineSearch() = 0;
  virtual void News() = 0;
  virtual void Updates() = 0;
  // File Open's offer of the files last downloaded; true when they were
  // opened in its place.
  virtual bool OfferDownloadedFiles() = 0;
  // A book download runs; the close asks before it ends them all.
  virtual bool IsFetching() const = 0;
  virtual void CancelAllFetches() = 0;
  // As the program ends: the update downloaded this run, if any, goes to
  // the patch installer; its process, -1 when none started.
  virtual int32_t InstallPendingPatch() = 0;
};

class FrameReference {
 public:
  virtual ~FrameReference() = default;
  virtual void ReferenceLookup() = 0;
  virtual void ReferenceHistory() = 0;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_ONLINEFACE_H
