// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_COLORLAYERDECODER_H
#define APP_PAGEVIEW_COLORLAYERDECODER_H

namespace pageview {

// Makes the colour processor the page view's colour layer decoder.
void InstallColorLayerDecoder();

}  // namespace pageview

#endif  // APP_PAGEVIEW_COLORLAYERDECODER_H
