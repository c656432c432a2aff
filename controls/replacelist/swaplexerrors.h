// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_SWAPLEXERRORS_H
#define CONTROLS_REPLACELIST_SWAPLEXERRORS_H

// Result codes of the replacement list control.  A member that can fail
// returns an HRESULT-style code: 0 for success, or a failure code that
// carries the control's own error number (101 to 106) in its low word, as
// a control error does, with the description from the control's string
// table.  Refusals of Add are not failures: they come back as Add's own
// result (0, -1, -2, -3).

#include <cstdint>
#include <string>

namespace swaplex {

using HResult = int32_t;

inline constexpr HResult kOk = 0;
inline constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000Eu);
inline constexpr HResult kUnexpected = static_cast<HResult>(0x8000FFFFu);

// The control's error numbers.
enum ErrorCode : int32_t {
  kCannotOpenForInput = 101,
  kCannotLoad = 102,
  kAlreadyOpen = 103,
  kNotOpen = 104,
  kCannotOpenForOutput = 105,
  kCannotSave = 106,
};

// The failure code of a control error number.
constexpr HResult ControlError(int32_t code) {
  return static_cast<HResult>(0x800A0000u | (static_cast<uint32_t>(code) & 0xFFFFu));
}
constexpr bool Failed(HResult hr) { return hr < 0; }

// The error number a caller sees (101 for ControlError(101), 7 for out of
// memory, 51 for anything else; 0 for success).
int32_t ErrorNumber(HResult hr);
// The description of a result ("" for success).
std::string ErrorText(HResult hr);
// Throws zt::Error(ErrorNumber(hr), ErrorText(hr)) when hr is a failure,
// for callers that report failures through the program's error model.
void RaiseIfFailed(HResult hr);

// Results of Add.
enum AddResult : int32_t {
  kAdded = 0,
  kSameAsReplacement = -1,   // the word equals its replacement
  kReplacementIsFound = -2,  // the list would replace the replacement
  kFindIsReplacement = -3,   // the word is another entry's replacement
};
// The message that the dialogs show for a refusal of Add ("" for others).
std::string AddResultText(int32_t addResult);

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_SWAPLEXERRORS_H
