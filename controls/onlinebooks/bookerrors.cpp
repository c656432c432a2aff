// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/bookerrors.h"

#include <utility>

namespace bibliant {
namespace {

// The texts stand as the service's users have always read them, the
// misspelling of 628 included.
constexpr const char* kTexts[] = {
    "Site is already looking for books.",                                      // 601
    "Unable to create worker thread.",                                         // 602
    "Unknown exception.",                                                      // 603
    "Unable to create FTP session.",                                           // 604
    "Unable to change FTP directory.",                                         // 605
    "Unable to access book index.",                                            // 606
    "Unable to read book index.",                                              // 607
    "Unable to parse book index.",                                             // 608
    "Operation terminated by user.",                                           // 609
    "Book is already being fetched.",                                          // 610
    "FTP file not found.",                                                     // 611
    "Unable to read Internet file.",                                           // 612
    "Unable to open FTP file.",                                                // 613
    "Unable to create local file.",                                            // 614
    "There is a beginning quote with no corresponding end quote.",             // 615
    "The expression did not leave one, and only one, value on the stack.",     // 616
    "The result of the expression was not a boolean.",                         // 617
    "Binary operator doesn't have two operands.",                              // 618
    "Unrecognized token.",                                                     // 619
    "Unable to write local file.",                                             // 620
    "The Contains operator requires a pseudo-variable and a string argument.",  // 621
    "Unable to open URL.",                                                     // 622
    "Unable to read web page.",                                                // 623
    "The application threw an exception while processing the progress event.",  // 624
    "Site is already searching.",                                              // 625
    "Function not implemented.",                                               // 626
    "A comparison operator needs a pseudo-variable and a string argument.",    // 627
    "The specied field can not be used in this method.",                       // 628
    "Need at least one session.",                                              // 629
    "Cancelled.",                                                              // 630
    "User name or password is incorrect.",                                     // 631
    "Unable to log in.",                                                       // 632
    "Unable to run the Bookshare decryption program.",                         // 633
    "Timeout expired.",                                                        // 634
    "Unable to parse url.",                                                    // 635
    "Unable to send post request.",                                            // 636
    "Unable to find file.",                                                    // 637
    "Illegal file name.",                                                      // 638
    "There is no disc in the drive.",                                          // 639
    "The = operator requires a pseudo-variable and a string argument.",        // 640
    "This book site does not allow setting of the Indexable property.",        // 641
    "You have reached your limit for downloading books this month.",           // 642
    "Select a student from the roster.",                                       // 643
    "The log-in was refused: the site's address is not a secure (https) address.",  // 644
    "The patch carries no signed manifest; it was not kept.",                     // 645
};
// The number of the first text, and so the offset between a number and its index. The texts and
// the BookError values must run in step: a text put in or taken out in the middle would give each
// later number its neighbour's text.
constexpr int32_t kFirst = 601;
// Derived from the array's size, so a text appended at the end widens the range by itself. With
// the 45 texts here it is 601 + 45 - 1 = 645.
constexpr int32_t kLast = kFirst + static_cast<int32_t>(sizeof kTexts / sizeof *kTexts) - 1;

}  // namespace

// Gives the project's name for 100, a table text for 601 to 645, and an empty string for the rest,
// such as 0, 600 or 646.
std::string ErrorText(int32_t number) {
  // Tested first because 100 lies below kFirst, where the range check would turn it into an empty
  // string.
  if (number == 100) return kProjectName;
  if (number < kFirst || number > kLast) return std::string();
  // The check above keeps the index inside the array; 628, for example, gives index 27, the 28th
  // text.
  return kTexts[number - kFirst];
}

// The result is a failure whatever number comes in: even Error(0) carries the code 0x80040000, so
// Ok() is false. A success has to be made with Success().
BookStatus BookStatus::Error(int32_t number) {
  std::string text = ErrorText(number);
  // No text in the table is empty, so an empty string means that the number is unknown.
  if (text.empty()) text = "Unknown Error";
  // 601 is 0x259, so its code is 0x80040259. ErrorHResult keeps the low 16 bits of the number and
  // drops the rest.
  return BookStatus(ErrorHResult(number), std::move(text));
}

// This code belongs to another facility than the numbered ones, so Number() answers 0 for it and
// the description alone tells the reason.
BookStatus BookStatus::Exception(std::string text) {
  return BookStatus(kDISP_E_EXCEPTION, std::move(text));
}

BookStatus BookStatus::Code(int32_t hresult) { return BookStatus(hresult, std::string()); }

// Undoes ErrorHResult. The upper 16 bits must be exactly 0x8004: 0x80040259 gives 601, while
// 0x80020009 and 0x80004005 give 0.
int32_t BookStatus::Number() const {
  // Failure codes are negative as int32_t; the mask and the comparison work on the plain bit
  // pattern.
  const uint32_t hr = static_cast<uint32_t>(hresult_);
  return (hr & 0xFFFF0000u) == 0x80040000u ? static_cast<int32_t>(hr & 0xFFFF) : 0;
}

}  // namespace bibliant
