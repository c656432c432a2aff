// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/controlerrors.h"

#include <exception>
#include <new>

namespace Docuvant {

// Holds the control's error texts and turns whatever goes wrong inside a member into an HRESULT. A
// member runs its body through Invoke or InvokeResult; code in that body calls Fail, which throws
// a ControlError whose message is built from the text table. InvokeResult catches it, stores the
// message as error information and answers DISP_E_EXCEPTION. Exceptions of other kinds are also
// reported under the member's name before the error information is set. An exception therefore
// ends at InvokeResult and reaches the caller as a result code.
const char* CtlErrorText(CtlError error) {
  switch (error) {
    case CtlError::kRunTimeOnly: return "Property may be accessed at run-time only.";
    case CtlError::kNoReadingVoice: return "Reading voice not set.";
    case CtlError::kCursorOutOfRange: return "Cursor position is out of range.";
    case CtlError::kNotAnOcrPage: return "Object passed to LoadOCRPage is not an OCR Page";
    case CtlError::kSlaveRefusesOcrPage:
      return "This Docuvant Control is a slave; it can not accept an OCR page.";
    case CtlError::kSlaveRefusesClear:
      return "This Docuvant Control is a slave; it can not clear its contents.";
    case CtlError::kSlaveRefusesStream:
      return "This Docuvant Control is a slave; it can not load a stream.";
    case CtlError::kMasterRefusesMaster:
      return "This Docuvant Control is a master; it can not accept a different master";
    case CtlError::kNotADocumentMaster: return "Argument is not an IDocumentMaster";
    case CtlError::kNotAnAnnotation: return "Argument is not an annotation";
    case CtlError::kDeletingUnknownAnnotation: return "Deleting unknown annotation.";
    case CtlError::kDeleteWhileDragging: return "Attempt to delete annotation while dragging";
    case CtlError::kBadSysCommand: return "sysCommand must be SC_MOVE or SC_SIZE";
    case CtlError::kCannotDrag: return "This annotation can not be dragged.";
    case CtlError::kCannotResize: return "This annotation can not be resized.";
    case CtlError::kIndexOutOfRange: return "Index out of range; use a 1-based index";
    case CtlError::kBusy:
      return "The page is still being written or rendered; try again when it has finished.";
    case CtlError::kNoAnnotationKinds: return "Annotations are not available.";
    case CtlError::kImageCopyRefused:
      return "The OCR page's image could not be copied: its size or depth changed.";
    case CtlError::kCannotOpenFile: return "The image file cannot be opened.";
    case CtlError::kCannotWriteFile: return "The image file cannot be written.";
    // Empty on purpose: the constructor below then uses the detail alone as the message.
    case CtlError::kPageUnreadable: return "";
  }
  return "";
}

// Joins table text and detail with a space: kCannotOpenFile with detail "a.tif" gives "The image
// file cannot be opened. a.tif". Without a detail the table text stands alone.
ControlError::ControlError(CtlError error, std::string detail)
    : zt::Error(zt::errnum::kAutomationError,
                detail.empty()               ? std::string(CtlErrorText(error))
                : !*CtlErrorText(error)      ? detail
                                             : std::string(CtlErrorText(error)) + " " + detail),
      code_(error) {}

void Fail(CtlError error, std::string detail) { throw ControlError(error, std::move(detail)); }

// The order of the handlers matters: ControlError comes before std::exception so that an expected
// refusal is answered without a report.
HRESULT InvokeResult(std::string_view member, const std::function<HRESULT()>& body) {
  try {
    return body();
  } catch (const ControlError& e) {
    // An answer the caller acts on: error information, no report.
    SetErrorInfo({e.what(), kErrorSource});
    return DISP_E_EXCEPTION;
  } catch (const std::bad_alloc&) {
    zt::ReportCurrentException(member);
    SetErrorInfo({"Out of memory", kErrorSource});
    return static_cast<HRESULT>(0x8007000Eu);  // E_OUTOFMEMORY
  } catch (const std::exception& e) {
    // Copied first, so the text set below does not depend on the exception object after reporting.
    const std::string text = e.what();
    zt::ReportCurrentException(member);
    SetErrorInfo({text, kErrorSource});
    return DISP_E_EXCEPTION;
  } catch (...) {
    zt::ReportCurrentException(member);
    SetErrorInfo({"Unexpected failure", kErrorSource});
    return E_FAIL;
  }
}

// For bodies without a result of their own: coming back normally counts as S_OK.
HRESULT Invoke(std::string_view member, const std::function<void()>& body) {
  return InvokeResult(member, [&] {
    body();
    return S_OK;
  });
}

}  // namespace Docuvant
