// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_COLORLAYERDECODER_H
#define APP_PAGEVIEW_COLORLAYERDECODER_H

#include <memory>

namespace pageview {

class ColorLayerDecoder;

// The colour processor as the page view's colour layer decoder.
std::unique_ptr<ColorLayerDecoder> MakeColorLayerDecoder();

}  // namespace pageview

#endif  // APP_PAGEVIEW_COLORLAYERDECODER_H
