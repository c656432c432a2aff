// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/ocrerrors.h"

#include "platform/core/errors.h"

namespace zt::ocr {
namespace {

// Turns error numbers into fixed texts by a linear search of a small constant table, and raises
// errors that carry them. RaiseOcr takes its text from ErrorMessage, adds the caller's detail and
// passes the number and text to the platform's Raise. A number without a row gives an empty text
// and not a failure, so a new error constant also needs a row here.
struct Entry {
  int32_t number;
  const char* text;
};

constexpr Entry kMessages[] = {
    {kErrPageBusy, "The OCR page is busy: its tasks are running."},
    {kErrNoStatistics, "The OCR page has no statistics: it has not been recognised."},
    {kErrStreamDamaged, "The OCR page stream is damaged."},
    {kErrStreamVersion, "The OCR page stream was written in a version this program cannot read."},
    {kErrStreamForeign, "The stream does not hold an OCR page of this program."},
    {kErrFileUnreadable, "The picture file cannot be read."},
    {kErrImageTooLarge, "The picture is too large to be recognised."},
    {kErrNoImage, "The OCR page has no image."},
    {kErrNoLanguage, "No recognition language is enabled."},
    {kErrRecognition, "The OCR engine failed."},
    {kErrCancelled, "The OCR tasks were cancelled."},
    {kErrControlGone, "The OCR control has been shut down."},
    {kErrNoSuchPage, "The file has no such page."},
    {kErrWriteFile, "The picture file cannot be written."},
    {kErrForeignWord, "The word does not belong to this OCR page."},
    {kErrTooLongToDraw, "The page takes too long to draw."},
};

}  // namespace

std::string ErrorMessage(int32_t number) {
  for (const Entry& e : kMessages) {
    if (e.number == number) return e.text;
  }
  return std::string();
}

void RaiseOcr(int32_t number, const std::string& detail) {
  std::string text = ErrorMessage(number);
  // The sentence keeps its full stop: kErrWriteFile with detail "a.tif" gives "The picture file
  // cannot be written.: a.tif".
  if (!detail.empty()) text += ": " + detail;
  Raise(number, text);
}

}  // namespace zt::ocr
