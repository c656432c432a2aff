// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_CSWAPLEXCTRL_H
#define CONTROLS_REPLACELIST_CSWAPLEXCTRL_H

// The replacement list control: one list of find-and-replace entries in
// memory, loaded from and saved to its list file (see listfile.h), and the
// search of its entries in a text.  The program keeps one instance per list
// (the voice's and the document's pronunciation lists, the correction list)
// and a scratch one in each list editor.  All members run on one thread.
//
// An entry is a find text, its replacement and a case flag.  A case-
// insensitive entry keeps its find text lower-cased, so the same word may
// be in the list twice, once with each flag.  Texts are UTF-8; positions
// and lengths count characters.  The list file holds Windows-1252 text.
//
// Members that can fail return an HResult (swaplexerrors.h) and leave their
// result in the last parameter; nothing is thrown out of the control.  The
// list is open while FileName is not empty.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "controls/replacelist/replresults.h"
#include "controls/replacelist/swaplexerrors.h"

namespace swaplex {

class CSwaplexCtrl {
 public:
  CSwaplexCtrl();
  ~CSwaplexCtrl();
  CSwaplexCtrl(const CSwaplexCtrl&) = delete;
  CSwaplexCtrl& operator=(const CSwaplexCtrl&) = delete;

  // --- Properties -----------------------------------------------------------
  // Path of the open list; empty when no list is open.  Writing a non-empty
  // name makes the list count as open, and Save writes to that name.
  const std::string& FileName() const;
  void FileName(std::string fileName);
  // Number of entries; 0 with no list open.
  int32_t Count() const;
  // True after a change that is not saved yet.
  bool IsDirty() const;
  // Searched texts carry speech engine tags (backslash-delimited): tags are
  // skipped, and returned replacements have their backslashes doubled.
  bool SAPIString() const;
  void SAPIString(bool on);
  // Add tests whether a find text is another entry's replacement through an
  // index instead of a scan of all entries (for bulk imports).
  bool FastAdd() const;
  void FastAdd(bool on);

  // --- The list ---------------------------------------------------------------
  // Opens a list file; count is its number of entries.  103 when a list is
  // open, 101 when the file cannot be read, 102 when it is not a whole list
  // file (no list is then open).
  HResult OpenReplList(std::string_view fileName, int32_t& count);
  // Opens the list, or starts an empty one under that name when the file
  // does not exist (it is written by the first Save).  With deleteExisting
  // the file is deleted first.
  HResult CreateReplList(std::string_view fileName, bool deleteExisting, int32_t& count);
  // Writes the whole list; count is its number of entries.  104 with no list
  // open, 105 when the file cannot be created, 106 when it cannot be
  // written.  A failed save leaves the old file as it was.
  HResult Save(int32_t& count);
  // Drops the list without saving; result is 0.
  HResult Close(int32_t& result);

  // Adds an entry or gives an existing one (same find text and flag) the
  // new replacement; result is an AddResult.
  HResult Add(std::string_view strToFind, std::string_view replacement, bool caseSensitive,
              int32_t& result);
  // Removes the entry (a case-insensitive one whatever the case of the
  // text); a missing entry is no error.
  HResult Remove(std::string_view strToFind, bool caseSensitive);

  // Enumeration: FirstReplItem restarts it, NextReplItem goes on; nothing
  // when the entries are exhausted.  Removing entries already returned does
  // not disturb the rest.  Entries stand in the order of their keys.
  HResult FirstReplItem(std::optional<ReplItem>& item);
  HResult NextReplItem(std::optional<ReplItem>& item);

  // --- Search (swaplexfind.cpp) -------------------------------------------------
  // The first token of the text that matches an entry, or nothing.  A caller
  // that wants every match replaces the matched characters and searches
  // the text after them again.
  std::optional<ReplMatch> MultiFind(std::string_view strToSearch) const;
  // The first token that matches strToFind with the punctuation it carries,
  // with replacement, or nothing.
  std::optional<ReplMatch> SingleFind(std::string_view strToSearch, std::string_view strToFind,
                                      std::string_view replacement, bool caseSensitive) const;

  // --- String helpers (stringhelpers.h) ------------------------------------------
  std::string StripPunctuation(std::string_view wordToStrip) const;
  std::string MassageString(std::string_view stringToMassage) const;
  int16_t GetStringDistance(std::string_view string1, std::string_view string2) const;
  std::string SeparateMixedCase(std::string_view stringToChange) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The control by the name the program knows it under.
using Swaplex = CSwaplexCtrl;

}  // namespace swaplex

#endif  // CONTROLS_REPLACELIST_CSWAPLEXCTRL_H
