// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BOOKERRORS_H
#define CONTROLS_ONLINEBOOKS_BOOKERRORS_H

// The online books control's error numbers and their texts (its string
// table), and the status a refused call answers.  Events carry the number
// and its text; a call that cannot start answers a status whose code is the
// number in the interface facility (0x80040000 plus the number) with the
// text as its description.

#include <cstdint>
#include <string>

namespace bibliant {

enum BookError : int32_t {
  kOk = 0,
  kAlreadyLookingForBooks = 601,
  kCannotCreateThread = 602,
  kUnknownException = 603,
  kCannotCreateFtpSession = 604,
  kCannotChangeFtpDirectory = 605,
  kCannotAccessIndex = 606,
  kCannotReadIndex = 607,
  kCannotParseIndex = 608,
  kTerminatedByUser = 609,
  kAlreadyFetching = 610,
  kFtpFileNotFound = 611,
  kCannotReadInternetFile = 612,
  kCannotOpenFtpFile = 613,
  kCannotCreateLocalFile = 614,
  kUnmatchedQuote = 615,
  kNotOneValue = 616,
  kNotBoolean = 617,
  kMissingOperand = 618,
  kUnrecognizedToken = 619,
  kCannotWriteLocalFile = 620,
  kContainsNeedsOperands = 621,
  kCannotOpenUrl = 622,
  kCannotReadWebPage = 623,
  kProgressHandlerFailed = 624,
  kAlreadySearching = 625,
  kNotImplemented = 626,
  kComparisonNeedsOperands = 627,
  kFieldNotUsable = 628,
  kNeedOneSession = 629,
  kCancelled = 630,
  kWrongLogin = 631,
  kCannotLogIn = 632,
  kCannotRunDecryption = 633,
  kTimeoutExpired = 634,
  kCannotParseUrl = 635,
  kCannotSendPost = 636,
  kCannotFindFile = 637,
  kIllegalFileName = 638,
  kNoDisc = 639,
  kEqualsNeedsOperands = 640,
  kIndexableNotSettable = 641,
  kDownloadLimitReached = 642,
  kSelectStudent = 643,
  // Credentials are sent only over https; a log-in address that is not
  // secure is refused rather than used.
  kInsecureLogin = 644,
  // A patch goes only to the patch installer, which installs nothing whose
  // signature it has not verified; a download that cannot carry a signed
  // manifest is not kept.
  kUnsignedPatch = 645,
};

// Entry 100 of the table.
inline constexpr const char* kProjectName = "Bibliant";

// The table's text of the number; empty when the number is not in it (as
// an event's errorMsg for such a number).
std::string ErrorText(int32_t number);

// Status codes of refused calls.
inline constexpr int32_t kS_OK = 0;
inline constexpr int32_t kE_NOTIMPL = static_cast<int32_t>(0x80004001u);
inline constexpr int32_t kE_FAIL = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t kDISP_E_EXCEPTION = static_cast<int32_t>(0x80020009u);

// 0x80040000 plus the number: severity error, interface facility.
constexpr int32_t ErrorHResult(int32_t number) {
  return static_cast<int32_t>(0x80040000u | static_cast<uint32_t>(number & 0xFFFF));
}

// What a call answers: S_OK, or a failure code with its description.
class BookStatus {
 public:
  BookStatus() = default;
  static BookStatus Success() { return BookStatus(); }
  // The control's error number (description from the table, "Unknown
  // Error" for a number that is not in it).
  static BookStatus Error(int32_t number);
  // A refusal that carries a text and no number.
  static BookStatus Exception(std::string text);
  // A plain status code without a description.
  static BookStatus Code(int32_t hresult);

  bool Ok() const { return hresult_ == kS_OK; }
  int32_t HResult() const { return hresult_; }
  // The error number of an interface-facility code (the low 16 bits), 0
  // for success or another kind of code.
  int32_t Number() const;
  const std::string& Description() const { return description_; }

 private:
  BookStatus(int32_t hresult, std::string description)
      : hresult_(hresult), description_(std::move(description)) {}
  int32_t hresult_ = kS_OK;
  std::string description_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BOOKERRORS_H
