// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_REPLACEMENTLISTEXPORT_H
#define CONTROLS_REPLACELIST_REPLACEMENTLISTEXPORT_H

// The text export of a pronunciation or correction list, which moves lists
// between users and machines and lets them be prepared in a text editor.
// Windows-1252 text; every line ends with CR LF:
//
//   ZNDL PRON V1; Language: English; Speech Engine: eSpeak NG
//   dr Doctor N
//   NASA nasa Y
//
// The header names the kind of list; each further line is the find text,
// the replacement (which may hold blanks) and "Y" for a case-sensitive
// entry or "N".  A line ends at a CR, which an LF may follow.  Blanks are
// space, tab, LF, vertical tab and CR.  A find text cannot hold blanks,
// and blanks at either end of a replacement do not survive a round trip.
//
// The list editors call these with their own list control; failures of the
// file throw zt::Error (53 file not found, 76 path not found, 61 disk
// full, 75 access error, or the control's error), to be reported by the
// caller's entry point.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/replacelist/replresults.h"

namespace swaplex {

class CSwaplexCtrl;

// Header lines (without the line end).
std::string PronunciationExportHeader(std::string_view languageName, std::string_view engineName);
std::string CorrectionExportHeader(std::string_view languageName);

// The fields of a line: the first run of non-blanks, the last one, and the
// text between them without its outer blanks.  hasLast is false when the
// line has fewer than two fields.
struct ExportLineFields {
  std::string_view first;
  std::string_view middle;
  std::string_view last;
  bool hasLast = false;
};
ExportLineFields SplitExportLine(std::string_view line);

// The export file of the entries (in Windows-1252), sorted by find text
// without regard to case, a case-sensitive entry before a case-insensitive
// one of the same word.
std::string FormatReplacementListExport(std::string_view header, std::vector<ReplItem> items);

// Reading an export: header lines before the first entry are passed over,
// malformed lines skipped.  linesTaken counts the entry lines read;
// entriesAdded those the list accepted (Add refuses a word equal to its
// replacement, and words and replacements that would chain).
struct ImportResult {
  int32_t linesTaken = 0;
  int32_t entriesAdded = 0;
};
ImportResult AddReplacementListExport(CSwaplexCtrl& list, std::string_view bytes);

// Writes every entry of the open list to path (replacing the file whole);
// returns the number of entries written.
int32_t ExportReplacementList(CSwaplexCtrl& list, std::string_view header, const std::string& path);
// Adds the entries of the export file at path to the open list, with
// FastAdd on for the duration.  Entries added before a failure stay.
ImportResult ImportReplacementList(CSwaplexCtrl& list, const std::string& path);

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_REPLACEMENTLISTEXPORT_H
