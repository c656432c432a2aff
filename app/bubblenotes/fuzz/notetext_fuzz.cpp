// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the bubble notes' text, which comes with any document a
// student opens: any text decodes or is taken as help text, and a note
// decoded from valid text encodes to a text that decodes to the same note.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/bubblenotes/teachernotetext.h"
#include "platform/core/text.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

using TeacherNotes::TeacherNote;
using TeacherNotes::TeacherNoteText;

bool Same(const TeacherNote& a, const TeacherNote& b) {
  return a.appearanceFlag == b.appearanceFlag && a.bubbleFontSize == b.bubbleFontSize &&
         a.openFlag == b.openFlag && a.readFlag == b.readFlag && a.questFlag == b.questFlag &&
         a.numOpts == b.numOpts && a.keyword == b.keyword && a.helpText == b.helpText &&
         a.answerStr == b.answerStr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TeacherNoteText codec;
  TeacherNote note;
  const bool decoded = codec.decodeNote(input, note);
  int16_t openOption = 0;
  TeacherNoteText::OpenFilterMatches(codec.openFlags(input), openOption);
  int32_t at = 0;
  TeacherNotes::removeAmpersands(input, at);
  if (!decoded || !zt::text::IsValidUtf8(input)) return 0;
  codec.decodeNote(input, note);
  std::string options[TeacherNotes::kMaxOptions + 1], right[TeacherNotes::kMaxOptions + 1];
  for (int i = 0; i <= TeacherNotes::kMaxOptions; ++i) {
    options[i] = codec.getOptionCaption(i);
    right[i] = codec.getMatchRHSCaption(i);
  }
  const std::string text = codec.encodeNote(note);
  TeacherNoteText again;
  TeacherNote back;
  Check(again.decodeNote(text, back));
  Check(Same(note, back));
  for (int i = 0; i < note.numOpts && i <= TeacherNotes::kMaxOptions; ++i) {
    Check(again.getOptionCaption(i) == options[i]);
    if (note.questFlag == TeacherNotes::kMatch) Check(again.getMatchRHSCaption(i) == right[i]);
  }
  return 0;
}
