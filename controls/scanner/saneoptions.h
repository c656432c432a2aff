// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_SANEOPTIONS_H
#define CONTROLS_SCANNER_SANEOPTIONS_H

// The scan settings both interfaces put into SANE options: the pixel type
// as mode and depth, the scan area in inches, the scanner's bed, the
// feeder and duplex entries of the "source" option, and the valid values
// of an option (its range, or the smallest and largest of its list).

#include <cstdint>
#include <string>
#include <vector>

#include "controls/scanner/sanedevice.h"

namespace capturon::sane {

// The entries of "source" ("" when there is none).
std::string FlatbedSource(const SaneDevice& dev);
std::string FeederSource(const SaneDevice& dev);
std::string DuplexSource(const SaneDevice& dev);
// Which one is selected now.
enum class SourceKind { kFlatbed, kFeeder, kDuplex };
SourceKind CurrentSource(SaneDevice& dev);
bool SelectSource(SaneDevice& dev, SourceKind kind);

// 0 black and white, 1 grey, 2 colour; false when the scanner has no such
// mode.
bool SetPixelType(SaneDevice& dev, int16_t pixelType);
int16_t CurrentPixelType(SaneDevice& dev);
// The pixel types the scanner offers.
std::vector<int16_t> PixelTypes(const SaneDevice& dev);

// The smallest and the largest valid value of a numeric option: its
// range, or the ends of its sorted list.  False without either.
bool ValidValues(const SaneDevice& dev, const std::string& option, double& first, double& last);

// The bed in inches (the largest bottom-right corner); false without a
// scan area.
bool BedSize(const SaneDevice& dev, double& width, double& height);
bool GetScanArea(SaneDevice& dev, double& left, double& top, double& right, double& bottom);
// Sets the area in inches, each edge kept within its option's range.
bool SetScanArea(SaneDevice& dev, double left, double top, double right, double bottom);

// Display names: "vendor model" (the model alone for an anonymous
// vendor), at most maxChars characters, repeats numbered " 2", " 3" ...
std::vector<std::string> DisplayNames(const std::vector<DeviceInfo>& devices,
                                      std::size_t maxChars);

}  // namespace capturon::sane

#endif  // CONTROLS_SCANNER_SANEOPTIONS_H
