// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_RASTERISER_H
#define ROUTER_RASTERISER_H

// Rendering a print job (PDF or PostScript) into page images with
// Ghostscript's library, through its display device: each page arrives in
// memory, top row first, as soon as it is rendered.  Ghostscript runs with
// -dSAFER, so a job cannot read or write files beyond its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace router {

struct RenderedPage {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 1;  // 1: a set bit is black; 24: blue, green, red
  const uint8_t* rows = nullptr;
  std::size_t stride = 0;
};

class Rasteriser {
 public:
  // Returns false to stop rendering.
  using PageSink = std::function<bool(const RenderedPage&)>;

  // Renders every page of path at dpi dots per inch, bilevel or in colour.
  // False, with the reason, when the job could not be rendered to its end.
  static bool Render(const std::string& path, int dpi, bool colour, const PageSink& sink,
                     std::string* error);
};

}  // namespace router

#endif  // ROUTER_RASTERISER_H
