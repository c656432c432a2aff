// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry point for the catalogue reader: any input is either refused
// with the catalogue's error or gives a layout the command bar builds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/commandbarerrors.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zt::commandbar;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Catalogue layout;
  try {
    layout = ParseCatalogue(input, "fuzz.tsv");
  } catch (const zt::Error& e) {
    if (e.Number() != kErrCatalogue) std::abort();
    return 0;
  }
  for (const CatalogueBar& bar : layout.bars) {
    for (std::size_t entry : bar.entries) {
      if (entry >= layout.tools.size()) std::abort();
    }
  }
  Tavrix built(layout);  // must not raise for a layout the reader gave
  if (built.BarCount() != static_cast<int32_t>(layout.bars.size())) std::abort();
  for (int32_t i = 1; i <= built.Tools().Count(); ++i) {
    if (!built.Tools(built.Tools(i)->ID())) std::abort();
  }
  return 0;
}
