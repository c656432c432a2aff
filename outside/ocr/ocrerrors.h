// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_OCR_OCRERRORS_H
#define OUTSIDE_OCR_OCRERRORS_H

// The OCR control's error numbers and their texts, in one table.  Index
// errors use the runtime's subscript number (9), bad arguments its
// invalid-call number (5); the rest are the control's own.

#include <cstdint>
#include <string>

namespace zt::ocr {

// The page's tasks are running; it cannot be removed or started again.
inline constexpr int32_t kErrPageBusy = 124;
inline constexpr int32_t kErrNoStatistics = 30001;
inline constexpr int32_t kErrStreamDamaged = 30002;
inline constexpr int32_t kErrStreamVersion = 30003;
inline constexpr int32_t kErrStreamForeign = 30004;
inline constexpr int32_t kErrFileUnreadable = 30005;
inline constexpr int32_t kErrImageTooLarge = 30006;
inline constexpr int32_t kErrNoImage = 30007;
inline constexpr int32_t kErrNoLanguage = 30008;
inline constexpr int32_t kErrRecognition = 30009;
inline constexpr int32_t kErrCancelled = 30010;
inline constexpr int32_t kErrControlGone = 30011;
inline constexpr int32_t kErrNoSuchPage = 30012;
inline constexpr int32_t kErrWriteFile = 30013;
inline constexpr int32_t kErrForeignWord = 30014;
inline constexpr int32_t kErrTooLongToDraw = 30015;  // a page's drawing given up

// The text of an error number ("" for a number not in the table).
std::string ErrorMessage(int32_t number);

// Throws zt::Error(number, ErrorMessage(number)), with detail after ": "
// when given.
[[noreturn]] void RaiseOcr(int32_t number, const std::string& detail = std::string());

}  // namespace zt::ocr

#endif  // OUTSIDE_OCR_OCRERRORS_H
