// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/dispatchseam.h"

#include "app/core/speechhook.h"

namespace mainframe {
namespace {
DispatchSeam* gSeam = nullptr;
}

bool DispatchSeam::IsReading() { return Reading::IsReading(); }

// With no seam installed, one shared default object, built on first use, answers.
DispatchSeam& Seam() {
  static DispatchSeam defaults;
  return gSeam ? *gSeam : defaults;
}

void SetDispatchSeam(DispatchSeam* seam) { gSeam = seam; }

ScopedDispatchSeam::ScopedDispatchSeam(DispatchSeam* seam) : previous_(gSeam) { gSeam = seam; }
// Nested scopes must end innermost first, or gSeam is left on the outer seam after its scope.
ScopedDispatchSeam::~ScopedDispatchSeam() { gSeam = previous_; }

}  // namespace mainframe
