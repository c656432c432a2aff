// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_CONTROLERRORS_H
#define CONTROLS_PAGEIMAGE_CONTROLERRORS_H

// The page image control's error texts in one table, and how a member
// turns a failure into its result: a failure with a text of the table sets
// the error information (that text, the control's name as the source) and
// answers DISP_E_EXCEPTION; any other failure is reported through the one
// reporter under the member's name and answers DISP_E_EXCEPTION with its
// description as the error information.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "controls/pageimage/hresult.h"
#include "platform/core/errors.h"

namespace Docuvant {

inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
inline constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);
inline constexpr HRESULT OLE_E_NOCONNECTION = static_cast<HRESULT>(0x80040004u);

enum class CtlError : int32_t {
  kRunTimeOnly = 1,
  kNoReadingVoice,
  kCursorOutOfRange,
  kNotAnOcrPage,
  kSlaveRefusesOcrPage,
  kSlaveRefusesClear,
  kSlaveRefusesStream,
  kMasterRefusesMaster,
  kNotADocumentMaster,
  kNotAnAnnotation,
  kDeletingUnknownAnnotation,
  kDeleteWhileDragging,
  kBadSysCommand,
  kCannotDrag,
  kCannotResize,
  kIndexOutOfRange,
  kBusy,
  kNoAnnotationKinds,
  kImageCopyRefused,
  kCannotOpenFile,
  kCannotWriteFile,
  kPageUnreadable,  // its text is the reader's reason alone
};

// The text of an error ("" for none).
const char* CtlErrorText(CtlError error);

// Thrown inside members; Invoke turns it into the member's result.
class ControlError : public zt::Error {
 public:
  explicit ControlError(CtlError error, std::string detail = std::string());
  CtlError Code() const { return code_; }

 private:
  CtlError code_;
};

[[noreturn]] void Fail(CtlError error, std::string detail = std::string());

// The source named in the error information.
inline constexpr const char* kErrorSource = "ZNDLDocuvant.DocuvantCtrl.1";

// Runs a member's body: S_OK, or the failure's result with the error
// information set.  body may answer its own result.
HRESULT Invoke(std::string_view member, const std::function<void()>& body);
HRESULT InvokeResult(std::string_view member, const std::function<HRESULT()>& body);

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_CONTROLERRORS_H
