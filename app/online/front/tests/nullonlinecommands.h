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
  void ReferenceLookup() override {}
  void ReferenceHistory() override {}
  bool OfferDownloadedFiles() override { return false; }
  bool IsFetching() override { return false; }
  void CancelAllFetches() override {}
  void InstallPendingPatch() override {}
};

class NullOnlineCommandPorts : public OnlineCommandPorts {
 public:
  int16_t ActiveDocTag() override { return 0; }
  void PrepareForCommand() override {}
};

}  // namespace Online::testing

#endif  // APP_ONLINE_FRONT_TESTS_NULLONLINECOMMANDS_H
