// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/saneoptions.h"

#include <algorithm>
#include <map>

#include "platform/core/text.h"

namespace capturon::sane {
namespace {

// Translates between plain scan settings and the text and number options of a SaneDevice. The
// source, mode and depth functions look through an option's constraint list for an entry whose
// wording or value fits and hand that exact entry back to the device, while the area functions
// convert between inches and the option's own unit. No state is kept here, so a call reads the
// device as it stands. SelectSource and SetPixelType compare with the current value first and
// leave the device alone when it already matches.
constexpr double kMmPerInch = 25.4;

bool Has(const std::string& text, const char* word) {
  return zt::text::InStr(text, word, true) != 0;
}

// Returns the scanner's own spelling, since that is the text SetText gets later. The wanted words
// are the outer loop, so their order decides: a scanner listing both Binary and Lineart gives
// Lineart, wherever it stands in its list.
std::string FindText(const SaneDevice& dev, const std::string& option,
                     const std::vector<const char*>& exact) {
  const Option* o = dev.Find(option);
  if (o == nullptr || o->constraint.kind != Constraint::kTexts) return std::string();
  for (const char* want : exact)
    for (const std::string& t : o->constraint.texts)
      if (zt::text::EqualsNoCase(t, want)) return t;
  return std::string();
}

// The scan-area options in inches (mm or pixels at the current
// resolution).
double ToInches(SaneDevice& dev, const Option& o, double v) {
  // A pixel option depends on the resolution set now: 2550 pixels are 8.5 inches at 300 dpi and
  // 4.25 at 600. Without a usable resolution 300 is assumed, which also keeps a zero out of the
  // division. A unit other than pixels counts as millimetres: 215.9 / 25.4 = 8.5.
  if (o.unit == Option::kPixel) {
    double dpi = 0;
    return dev.GetNumber("resolution", dpi) && dpi > 0 ? v / dpi : v / 300.0;
  }
  return v / kMmPerInch;
}

double FromInches(SaneDevice& dev, const Option& o, double inches) {
  if (o.unit == Option::kPixel) {
    double dpi = 0;
    return inches * (dev.GetNumber("resolution", dpi) && dpi > 0 ? dpi : 300.0);
  }
  return inches * kMmPerInch;
}

// An option without a range or a filled list gives 0, which BedSize then reports as no bed.
double Largest(const Option& o) {
  if (o.constraint.kind == Constraint::kRange) return o.constraint.max;
  if (o.constraint.kind == Constraint::kNumbers && !o.constraint.numbers.empty())
    return *std::max_element(o.constraint.numbers.begin(), o.constraint.numbers.end());
  return 0;
}

// With a range ending at 215.9 mm, a wish for 8.6 inches (218.44 mm) becomes 215.9. Values of a
// list option pass through unchanged.
double Clamp(const Option& o, double v) {
  if (o.constraint.kind == Constraint::kRange)
    return std::clamp(v, o.constraint.min, o.constraint.max);
  return v;
}

}  // namespace

std::string FlatbedSource(const SaneDevice& dev) {
  const Option* o = dev.Find("source");
  if (o == nullptr || o->constraint.kind != Constraint::kTexts) return std::string();
  for (const std::string& t : o->constraint.texts)
    if (Has(t, "flatbed")) return t;
  // No entry names a flatbed, so the first one that does not sound like a feeder serves: "adf" and
  // "normal" give "normal".
  for (const std::string& t : o->constraint.texts)
    if (!Has(t, "adf") && !Has(t, "feeder") && !Has(t, "duplex")) return t;
  return std::string();
}

std::string FeederSource(const SaneDevice& dev) {
  const Option* o = dev.Find("source");
  if (o == nullptr || o->constraint.kind != Constraint::kTexts) return std::string();
  // A duplex entry such as "adf duplex" also contains a feeder word. Skipping it keeps this result
  // different from DuplexSource, which CurrentSource relies on to tell the two apart.
  for (const std::string& t : o->constraint.texts)
    if ((Has(t, "adf") || Has(t, "feeder")) && !Has(t, "duplex")) return t;
  return std::string();
}

std::string DuplexSource(const SaneDevice& dev) {
  const Option* o = dev.Find("source");
  if (o == nullptr || o->constraint.kind != Constraint::kTexts) return std::string();
  for (const std::string& t : o->constraint.texts)
    if (Has(t, "duplex")) return t;
  return std::string();
}

// A scanner without a "source" option, or with an entry that matches neither feeder function,
// counts as a flatbed.
SourceKind CurrentSource(SaneDevice& dev) {
  std::string now;
  if (!dev.GetText("source", now)) return SourceKind::kFlatbed;
  if (!now.empty() && now == DuplexSource(dev)) return SourceKind::kDuplex;
  if (!now.empty() && now == FeederSource(dev)) return SourceKind::kFeeder;
  return SourceKind::kFlatbed;
}

bool SelectSource(SaneDevice& dev, SourceKind kind) {
  const std::string entry = kind == SourceKind::kDuplex  ? DuplexSource(dev)
                            : kind == SourceKind::kFeeder ? FeederSource(dev)
                                                          : FlatbedSource(dev);
  // Without a "source" option there is nothing to switch, so asking for the flatbed succeeds and
  // asking for a feeder fails.
  if (entry.empty()) return kind == SourceKind::kFlatbed && dev.Find("source") == nullptr;
  std::string now;
  if (dev.GetText("source", now) && now == entry) return true;
  return dev.SetText("source", entry) == Status::kGood;
}

static std::string LineartMode(const SaneDevice& dev) {
  return FindText(dev, "mode", {"Lineart", "Binary", "Black & White", "BW", "Monochrome"});
}
static std::string GreyMode(const SaneDevice& dev) {
  return FindText(dev, "mode", {"Gray", "Grey", "Grayscale", "Greyscale"});
}
static std::string ColourMode(const SaneDevice& dev) {
  return FindText(dev, "mode", {"Color", "Colour", "RGB"});
}
static bool HasDepth(const SaneDevice& dev, double depth) {
  const Option* o = dev.Find("depth");
  if (o == nullptr) return false;
  if (o->constraint.kind == Constraint::kNumbers)
    return std::find(o->constraint.numbers.begin(), o->constraint.numbers.end(), depth) !=
           o->constraint.numbers.end();
  return o->constraint.kind == Constraint::kRange && depth >= o->constraint.min &&
         depth <= o->constraint.max;
}

std::vector<int16_t> PixelTypes(const SaneDevice& dev) {
  std::vector<int16_t> out;
  const bool grey = !GreyMode(dev).empty() || dev.Find("mode") == nullptr;
  // Black and white is offered through a mode of its own or through grey at depth 1: modes Gray
  // and Color with depths 1 and 8 give 0, 1, 2.
  if (!LineartMode(dev).empty() || (grey && HasDepth(dev, 1))) out.push_back(0);
  if (grey) out.push_back(1);
  if (!ColourMode(dev).empty()) out.push_back(2);
  return out;
}

// Picks mode and depth first and fails before touching the device when the scanner has no match.
// The mode is set before the depth is looked up, because a SANE scanner may change its other
// options along with the mode.
bool SetPixelType(SaneDevice& dev, int16_t pixelType) {
  std::string mode;
  double depth = 8;
  if (pixelType == 0) {
    mode = LineartMode(dev);
    if (mode.empty()) {
      mode = GreyMode(dev);
      depth = 1;
      if (!HasDepth(dev, 1)) return false;
    }
  } else if (pixelType == 1) {
    mode = GreyMode(dev);
  } else if (pixelType == 2) {
    mode = ColourMode(dev);
  } else {
    return false;
  }
  // An empty mode is acceptable when the scanner has no "mode" option at all; then the depth alone
  // makes the difference.
  if (mode.empty() && dev.Find("mode") != nullptr) return false;
  std::string now;
  if (!mode.empty() && !(dev.GetText("mode", now) && now == mode) &&
      dev.SetText("mode", mode) != Status::kGood) {
    return false;
  }
  // A lineart mode has its own depth; the others get 8 bits where the
  // scanner lets us choose.
  if (dev.Find("depth") != nullptr && (pixelType != 0 || depth == 1)) {
    double current = 0;
    if (!(dev.GetNumber("depth", current) && current == depth) &&
        dev.SetNumber("depth", depth) != Status::kGood) {
      return false;
    }
  }
  return true;
}

int16_t CurrentPixelType(SaneDevice& dev) {
  std::string mode;
  double depth = 8;
  dev.GetNumber("depth", depth);
  // Without a mode text the depth decides: 1 is black and white, anything else grey.
  if (!dev.GetText("mode", mode)) return depth == 1 ? 0 : 1;
  if (mode == LineartMode(dev)) return 0;
  if (mode == ColourMode(dev)) return 2;
  return depth == 1 ? 0 : 1;
}

bool ValidValues(const SaneDevice& dev, const std::string& option, double& first, double& last) {
  const Option* o = dev.Find(option);
  if (o == nullptr) return false;
  if (o->constraint.kind == Constraint::kRange) {
    first = o->constraint.min;
    last = o->constraint.max;
    return true;
  }
  if (o->constraint.kind == Constraint::kNumbers && !o->constraint.numbers.empty()) {
    // Sorts a copy, as the device's list may be in another order: 600, 75, 300 gives 75 and 600.
    auto sorted = o->constraint.numbers;
    std::sort(sorted.begin(), sorted.end());
    first = sorted.front();
    last = sorted.back();
    return true;
  }
  return false;
}

bool BedSize(const SaneDevice& dev, double& width, double& height) {
  const Option* x = dev.Find("br-x");
  const Option* y = dev.Find("br-y");
  if (x == nullptr || y == nullptr) return false;
  // Reading the resolution for a pixel option needs a non-const device, though no option is set
  // here.
  auto& mutableDev = const_cast<SaneDevice&>(dev);
  width = ToInches(mutableDev, *x, Largest(*x));
  height = ToInches(mutableDev, *y, Largest(*y));
  return width > 0 && height > 0;
}

// The edges are written one by one, so after false the earlier ones may already hold new values.
bool GetScanArea(SaneDevice& dev, double& left, double& top, double& right, double& bottom) {
  const char* names[4] = {"tl-x", "tl-y", "br-x", "br-y"};
  double* out[4] = {&left, &top, &right, &bottom};
  for (int i = 0; i < 4; ++i) {
    const Option* o = dev.Find(names[i]);
    double v = 0;
    if (o == nullptr || !dev.GetNumber(names[i], v)) return false;
    *out[i] = ToInches(dev, *o, v);
  }
  return true;
}

bool SetScanArea(SaneDevice& dev, double left, double top, double right, double bottom) {
  const char* names[4] = {"tl-x", "tl-y", "br-x", "br-y"};
  const double want[4] = {left, top, right, bottom};
  for (const char* n : names)
    if (dev.Find(n) == nullptr) return false;
  // The corners first to the far ends, so no step makes the area empty.
  bool ok = true;
  // Moving from 5..8 inches to 1..3 shows the need: a right edge of 3 set while the left is still
  // 5 would turn the area inside out. A failure here is not counted, since the left and top edges
  // are set again below.
  for (int i : {0, 1}) {
    const Option* o = dev.Find(names[i]);
    if (o->constraint.kind == Constraint::kRange) dev.SetNumber(names[i], o->constraint.min);
  }
  // Right and bottom go first, while left and top are still out of the way. The options are looked
  // up again because an earlier change may have altered them.
  for (int i : {2, 3, 0, 1}) {
    const Option* o = dev.Find(names[i]);
    if (o == nullptr) return false;
    const Status s = dev.SetNumber(names[i], Clamp(*o, FromInches(dev, *o, want[i])));
    ok = ok && s == Status::kGood;
  }
  return ok;
}

std::vector<std::string> DisplayNames(const std::vector<DeviceInfo>& devices,
                                      std::size_t maxChars) {
  std::vector<std::string> names;
  std::map<std::string, int> seen;
  for (const DeviceInfo& d : devices) {
    const bool anonymous = d.vendor.empty() || zt::text::EqualsNoCase(d.vendor, "Noname") ||
                           zt::text::EqualsNoCase(d.vendor, "Unknown");
    std::string base = anonymous ? d.model : d.vendor + " " + d.model;
    if (base.size() > maxChars && !d.model.empty()) base = d.model;
    if (zt::text::Trim(base).empty()) base = d.name;
    base = base.substr(0, maxChars);
    std::string name = base;
    // Runs at most once, for the second and later device with the same base: n is 1 for the first,
    // which keeps its plain name.
    for (int n = ++seen[base]; n > 1; n = 0) {
      const std::string suffix = " " + std::to_string(n);
      // The base gives way to the number, so the limit holds: with 33 characters allowed, a full
      // name keeps 31 and gets " 2".
      name = base.substr(0, maxChars - std::min(maxChars, suffix.size())) + suffix;
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace capturon::sane
