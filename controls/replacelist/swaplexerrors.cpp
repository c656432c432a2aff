// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/swaplexerrors.h"

#include "platform/core/errors.h"

namespace swaplex {
namespace {
// Translates the control's result codes into the program's error numbers and messages. ErrorNumber
// reduces a failure code to a number, ErrorText picks the message by that number, and
// RaiseIfFailed throws both together. Refusals of Add have their own texts and do not pass through
// that path.
constexpr uint32_t kFacilityControl = 0x800A0000u;
}  // namespace

int32_t ErrorNumber(HResult hr) {
  if (!Failed(hr)) return 0;
  const auto u = static_cast<uint32_t>(hr);
  // The low word is the control's own number: 0x800A0065 gives 0x65, which is 101.
  if ((u & 0xFFFF0000u) == kFacilityControl) return static_cast<int32_t>(u & 0xFFFFu);
  if (hr == kOutOfMemory) return zt::errnum::kOutOfMemory;
  return zt::errnum::kInternalError;
}

std::string ErrorText(HResult hr) {
  if (!Failed(hr)) return {};
  switch (ErrorNumber(hr)) {
    case kCannotOpenForInput:
      return "The specified file could not be opened for input.";
    case kCannotLoad:
      return "The specified file could not be loaded.";
    case kAlreadyOpen:
      return "A file is already open.";
    case kNotOpen:
      return "No file is open.";
    case kCannotOpenForOutput:
      return "The file could not be opened for output.";
    case kCannotSave:
      return "The search/replace set could not be saved.";
    case zt::errnum::kOutOfMemory:
      return "Out of memory";
    // Also reached by a control number without a text here, such as ControlError(200), which keeps
    // its number 200.
    default:
      return "Unexpected failure";
  }
}

void RaiseIfFailed(HResult hr) {
  if (Failed(hr)) zt::Raise(ErrorNumber(hr), ErrorText(hr));
}

std::string AddResultText(int32_t addResult) {
  switch (addResult) {
    case kSameAsReplacement:
      return "The word and its replacement are identical.";
    case kReplacementIsFound:
      return "The replacement matches an existing correction.";
    case kFindIsReplacement:
      return "The word to be replaced matches an existing correction's replacement.";
    default:
      return {};
  }
}

}  // namespace swaplex
