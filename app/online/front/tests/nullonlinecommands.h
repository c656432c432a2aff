// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_TESTS_NULLONLINECOMMANDS_H
#define APP_ONLINE_FRONT_TESTS_NULLONLINECOMMANDS_H

// The online books' face and the online commands' ports with nothing
// behind them: no window opened, no download, no document.  Fakes derive
// from them.

#include <cstdint>

#include "app/online/front/onlinecommands.h"
#include "app/online/front/onlineface.h"

namespace Online::testing {

class NullFrameOnline : public FrameOnline {
 public:
  void OnlineSearch() override {}
  void MagazineSearch() override {}
  void News() override {}
  void Updates() override {}
  bool OfferDownloadedFiles() override { return false; }
  bool IsFetching() const override { return false; }
  void CancelAllFetches() override {}
  int32_t InstallPendingPatch() override { return -1; }
};

class NullFrameReference : public FrameReference {
 public:
  void ReferenceLookup() override {}
  void ReferenceHistory() override {}
};

class NullOnlineCommandFrame : public OnlineCommandFrame {
 public:
  void PrepareForCommand() override {}
};

class NullOnlineCommandDocuments : public OnlineCommandDocuments {
 public:
  int16_t ActiveDocTag() override { return 0; }
};

}  // namespace Online::testing

#endif  // APP_ONLINE_FRONT_TESTS_NULLONLINECOMMANDS_H
