// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_COLORLAYERDECODER_H
#define APP_PAGEVIEW_COLORLAYERDECODER_H

#include <cstdint>
#include <memory>
#include <string>

namespace zt::gdi {
class Bitmap;
}

namespace pageview {

class ColorLayerDecoder;

// The colour processor as the page view's colour layer decoder.
std::unique_ptr<ColorLayerDecoder> MakeColorLayerDecoder();

// A page's colour layer compressed from its colour picture against its
// text picture at a JPEG quality; a picture scanned at 300 dpi or more
// (reprocess) goes through the colour processor first.  False when the
// processor refuses the pictures.
bool CompressColourLayer(const zt::gdi::Bitmap& textPicture, const zt::gdi::Bitmap& colourPicture,
                         bool reprocess, int32_t quality, std::string& stream);

}  // namespace pageview

#endif  // APP_PAGEVIEW_COLORLAYERDECODER_H
