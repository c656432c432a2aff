// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_READINGWORKERS_H
#define APP_READING_ENGINE_READINGWORKERS_H

// The reading procedures the main frame calls by name ("Reading.StartReading",
// "Reading.BookmarkEvent" ...).  Each runs on the installed engine.
//
//   number: BookmarkEvent's mark, the mouse button of ReadingMouseDown/Up
//   flag:   ResetReadingString's clearImageSelection
//   result: IsReading 1/0; GetCurrentReadingWord gives its word in text

namespace Reading {

void RegisterReadingWorkers();

}  // namespace Reading

#endif  // APP_READING_ENGINE_READINGWORKERS_H
