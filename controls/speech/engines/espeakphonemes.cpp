// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakphonemes.h"

#include "controls/speech/engines/espeakfunctions.h"
#include "controls/speech/engines/espeakruntime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {
// Texts longer than a look-up word are not asked for.
constexpr std::size_t kMaxText = 1000;
}  // namespace

std::string EspeakSeparatedIpa(std::string_view text, const std::string& voice) {
  if (text.empty() || text.size() > kMaxText) return {};
  EspeakRuntime& runtime = EspeakRuntime::Get();
  auto espeak = runtime.Lock();
  try {
    runtime.Initialise("");
    runtime.SelectVoice(voice);
  } catch (const zt::Error&) {
    return {};  // no speech data: no pronunciations, which the caller reports
  }
  const std::string input(text);
  const void* at = input.c_str();
  std::string out;
  const int mode = espeakPHONEMES_IPA | ('_' << 8);
  while (at != nullptr) {
    const char* clause = Espeak().textToPhonemes(&at, espeakCHARS_UTF8, mode);
    if (!clause) break;
    const std::string_view piece = zt::text::TrimAny(clause, " \n");
    if (piece.empty()) continue;
    if (!out.empty()) out += ' ';
    out += piece;
  }
  return out;
}

}  // namespace vocalon
