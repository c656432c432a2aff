// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/conversion.h"

#include "app/documents/model/filemodule.h"
#include "controls/conversion/conversionstatus.h"
#include "controls/conversion/transmutoctrl.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace app {

// Converts a foreign file into a new temp file and judges success by which file then exists. The
// .rtf is preferred, its .txt twin is the fallback, and without either the result carries the
// converter's reason and whether the user cancelled. The names are cleared before the conversion,
// so a file found afterwards comes from this run.
ConvertedDocument ConvertToRtfWith(Documents& docs, transmuto::CTransmutoCtrl& control,
                                   const std::string& path) {
  using fileModule::SafeKill;
  const std::string rtf = fileModule::GetUniqueFileNameInTemp(docs, "ZND", "rtf");
  // Guards the cut below, which needs at least the four characters of ".rtf"; "/t/ZND1.rtf" gives
  // "/t/ZND1.txt".
  if (rtf.size() < 4) return {{}, "There is no room for the converted file."};
  const std::string txt = rtf.substr(0, rtf.size() - 4) + ".txt";
  SafeKill(rtf);
  SafeKill(txt);
  std::string why = "The file could not be converted.";
  bool cancelled = false;
  std::string from;
  zt::Guard("ConvertToRTF", [&] {
    // 0: the converter finds the input format.
    const int32_t id = control.ConvertFileEx(path, rtf, 0, control.RTFOutputIdentifier(), 0);
    cancelled = id == transmuto::kConversionCancelled;
    if (!control.FailureReason().empty()) why = control.FailureReason();
    // Only a positive result names a format; otherwise the description stays empty even if a file
    // was written.
    if (id > 0)
      if (const transmuto::ConversionPtr format = control.GetConversionFromID(id))
        from = format->Description();
  });
  // When both files exist the .rtf wins and the .txt is removed, so no stray file stays behind.
  if (zt::files::IsRegularFile(rtf)) {
    SafeKill(txt);
    return {rtf, {}, false, from};
  }
  if (zt::files::IsRegularFile(txt)) return {txt, {}, false, from};
  return {{}, why, cancelled};
}

}  // namespace app
