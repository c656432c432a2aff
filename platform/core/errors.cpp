// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/errors.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>  // std::bad_alloc

namespace zt {
namespace {

// Keeps one pending error per thread and passes failures to a single reporter shared by all
// threads. An exception in flight is first turned into a number and description by
// CaptureCurrentException, then Report runs the reporter, which reads that state through
// PendingError, and only then is the state cleared. Clearing earlier would leave the reporter
// without the error's details.
thread_local ErrorState tPending;

// Built on first use, as the reporter is, so SetReporter also works during static initialization.
std::mutex& ReporterMutex() {
  static std::mutex m;
  return m;
}

Reporter& InstalledReporter() {
  static Reporter r;
  return r;
}

void StderrReport(bool condition, std::string_view text) {
  if (condition) return;
  const ErrorState& e = PendingError();
  if (e.number != 0) {
    // The text is a string_view and need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "Assertion failed: %.*s Error: %d %s\n",
                 static_cast<int>(text.size()), text.data(), e.number,
                 e.description.c_str());
  } else {
    std::fprintf(stderr, "Assertion failed: %.*s\n",
                 static_cast<int>(text.size()), text.data());
  }
}

}  // namespace

const ErrorState& PendingError() { return tPending; }

void SetPendingError(int32_t number, std::string description) {
  tPending.number = number;
  tPending.description = std::move(description);
}

void ClearPendingError() {
  tPending.number = 0;
  tPending.description.clear();
}

void CaptureCurrentException() {
  try {
    // Rethrows so that the handlers can sort by type; with no exception in flight this ends the
    // program. The std::exception handler must stay behind the specific ones, which derive from
    // it.
    throw;
  } catch (const Error& e) {
    SetPendingError(e.Number(), e.what());
  } catch (const std::bad_alloc&) {
    SetPendingError(errnum::kOutOfMemory, "Out of memory");
  } catch (const std::out_of_range& e) {
    SetPendingError(errnum::kSubscriptOutOfRange,
                    std::string("Subscript out of range: ") + e.what());
  } catch (const std::invalid_argument& e) {
    SetPendingError(errnum::kInvalidCall,
                    std::string("Invalid procedure call or argument: ") + e.what());
  } catch (const std::overflow_error& e) {
    SetPendingError(errnum::kOverflow, std::string("Overflow: ") + e.what());
  } catch (const std::filesystem::filesystem_error& e) {
    SetPendingError(errnum::kPathFileAccess, e.what());
  } catch (const std::exception& e) {
    SetPendingError(errnum::kInternalError, e.what());
  } catch (...) {
    SetPendingError(errnum::kInternalError, "Unknown failure");
  }
}

void Raise(int32_t number, const std::string& description) {
  throw Error(number, description);
}

void SetReporter(Reporter reporter) {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  InstalledReporter() = std::move(reporter);
}

void Report(bool condition, std::string_view text) {
  if (condition) return;
  // The reporter is copied under the lock and called outside it, so it may itself call SetReporter
  // or Report without deadlock. Two threads can therefore be inside the reporter at once.
  Reporter r;
  {
    std::lock_guard<std::mutex> lock(ReporterMutex());
    r = InstalledReporter();
  }
  try {
    if (r) {
      r(condition, text);
    } else {
      StderrReport(condition, text);
    }
  } catch (...) {
    // The reporter must never let a failure out of it.
  }
}

void ReportCurrentException(std::string_view procName) noexcept {
  CaptureCurrentException();
  Report(false, procName);
  ClearPendingError();
}

}  // namespace zt
