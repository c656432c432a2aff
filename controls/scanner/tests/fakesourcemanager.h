// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TESTS_FAKESOURCEMANAGER_H
#define CONTROLS_SCANNER_TESTS_FAKESOURCEMANAGER_H

// A source manager for the tests of the TWAIN session: sources with a
// table of capability answers, an image they deliver in strips or whole,
// and a record of every triplet and every capability the session set.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/scanner/twaintypes.h"

namespace capturon::testing {

// A Fix32 value as the 32 raw bits of an item.
int32_t Fix(int16_t whole, uint16_t frac = 0);

struct FakeCap {
  uint16_t conType = twain::TWON_ONEVALUE;
  uint16_t itemType = twain::TWTY_UINT16;
  // One value: {current}; enumeration and array: the items; range: {min,
  // max, step, default, current}.
  std::vector<int32_t> values;
  uint32_t current = 0;  // enumeration: index of the current item
  bool settable = true;
};

struct FakeSource {
  std::string name;
  std::map<uint16_t, FakeCap> caps;
  int32_t width = 8, length = 6;  // what DAT_IMAGEINFO says (-1: not known)
  int32_t rows = 6;               // rows it really delivers
  int16_t bitsPerPixel = 8;
  uint32_t bytesPerRow = 8;       // of its strips
  uint32_t preferred = 24;        // DAT_SETUPMEMXFER
  uint16_t pendingAfter = 0;      // Count after each MSG_ENDXFER
  bool readyOnEnable = true;      // posts MSG_XFERREADY when enabled
  bool closeOnEnable = false;     // posts MSG_CLOSEDSREQ when enabled
  bool enableFails = false;
  int failStrip = -1;             // this strip answers TWRC_FAILURE
  twain::TW_FRAME layout{};       // DAT_IMAGELAYOUT
};

// The manager's state, shared by the test and every manager the session
// "loads".
struct FakeDsm {
  std::vector<FakeSource> sources;
  int defaultSource = 0;
  std::vector<std::string> triplets;                 // "DAT_x MSG_y" per call
  std::vector<std::pair<uint16_t, int32_t>> sets;    // capability, raw item
  int layoutSets = 0;
  int openSource = -1;       // index of the open source
  twain::CTwainWindow* parent = nullptr;
  int stripsDelivered = 0;   // of the running transfer
  int rowsDelivered = 0;
  int nativeTransfers = 0;

  FakeSource& Source() { return sources.at(static_cast<std::size_t>(openSource)); }
  // How often a capability was set, and its last value.
  int SetCount(uint16_t cap) const;
  int32_t LastSet(uint16_t cap) const;
  bool Called(const std::string& triplet) const;
};

// A factory that hands a session managers over dsm.
twain::SourceManagerFactory FakeSourceManagers(std::shared_ptr<FakeDsm> dsm);
// A factory that has no manager ("the library is missing").
twain::SourceManagerFactory NoSourceManager();

}  // namespace capturon::testing

#endif  // CONTROLS_SCANNER_TESTS_FAKESOURCEMANAGER_H
