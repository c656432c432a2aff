// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/otherpanes.h"

namespace Options {

namespace {
class PlainPane : public OptionsPane {
 public:
  void Init() override { initialised = true; }
  void Save() override {}
};
}  // namespace

std::unique_ptr<OptionsPane> MakeOtherPane(int16_t, frmOptions&, zt::forms::Frame&) {
  return std::make_unique<PlainPane>();
}
bool TextColoursClash(OptionsPane&) { return false; }
void SetMagnifierPreviewText(frmOptions&, const std::string&) {}

}  // namespace Options
