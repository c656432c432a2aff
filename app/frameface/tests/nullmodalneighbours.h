// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_TESTS_NULLMODALNEIGHBOURS_H
#define APP_FRAMEFACE_TESTS_NULLMODALNEIGHBOURS_H

// Null objects of the active document and of reading's stop, from which
// a test derives the fake it needs.

#include <cstdint>

#include "app/frameface/modalneighbours.h"

namespace app::testing {

class NullDocumentFocus : public DocumentFocus {
 public:
  int16_t ActiveDocTag() override { return 0; }
  void FocusDocument(int16_t) override {}
};

class NullReadingStop : public ReadingStop {
 public:
  bool IsReading() override { return false; }
  void StopReading() override {}
};

class NullReadingStart : public ReadingStart {
 public:
  void StartReading() override {}
};

}  // namespace app::testing

#endif  // APP_FRAMEFACE_TESTS_NULLMODALNEIGHBOURS_H
