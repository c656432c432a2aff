// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_ERRORS_H
#define PLATFORM_CORE_ERRORS_H

// The error model of the whole program.
//
// A procedure that fails throws zt::Error (or lets a standard exception
// escape).  Every entry point - a window event, a command procedure, a
// control method, a posted call - runs its body through zt::Guard, which
// catches everything, records the failure as the thread's pending error
// (number and description, as the original runtime's Err object did) and
// hands the procedure's name to the one reporter.  Nothing crosses an event
// or a control boundary.

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zt {

// Error numbers the program relies on (the original runtime's numbering).
namespace errnum {
inline constexpr int32_t kInvalidCall = 5;
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kOutOfMemory = 7;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kInternalError = 51;
inline constexpr int32_t kFileNotFound = 53;
inline constexpr int32_t kPermissionDenied = 70;
inline constexpr int32_t kPathFileAccess = 75;
inline constexpr int32_t kPathNotFound = 76;
inline constexpr int32_t kComponentMissing = 339;
inline constexpr int32_t kAutomationError = 440;
}  // namespace errnum

// A failure with a number and a description.
class Error : public std::runtime_error {
 public:
  Error(int32_t number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  int32_t Number() const { return number_; }
  std::string Description() const { return what(); }

 private:
  int32_t number_;
};

// The pending error of the calling thread: what the failure being handled
// left behind, kept until something clears it.
struct ErrorState {
  int32_t number = 0;
  std::string description;
};

const ErrorState& PendingError();
void SetPendingError(int32_t number, std::string description);
void ClearPendingError();

// Turns the exception in flight (call inside a catch block) into a number
// and description and makes it the pending error.
void CaptureCurrentException();

// Throws zt::Error(number, description).
[[noreturn]] void Raise(int32_t number, const std::string& description);

// The one reporter.  The program installs its own (the program log); until
// then reports go to standard error.  The reporter reads the pending error
// itself.  It must never throw.
using Reporter = std::function<void(bool condition, std::string_view text)>;
void SetReporter(Reporter reporter);
void Report(bool condition, std::string_view text);

// Inside a catch block: reports the exception in flight under procName
// through the one reporter, as Guard does, and clears it.
void ReportCurrentException(std::string_view procName) noexcept;

// Runs body; a failure is captured and reported under procName, and the
// result is the fallback.  Use at every entry point.  The pending error is
// cleared once reported, as leaving a procedure cleared it.
template <typename F>
void Guard(std::string_view procName, F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
    CaptureCurrentException();
    Report(false, procName);
    ClearPendingError();
  }
}

template <typename T, typename F>
T GuardValue(std::string_view procName, T fallback, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    CaptureCurrentException();
    Report(false, procName);
    ClearPendingError();
    return fallback;
  }
}

}  // namespace zt

#endif  // PLATFORM_CORE_ERRORS_H
