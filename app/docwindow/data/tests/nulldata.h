// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_TESTS_NULLDATA_H
#define APP_DOCWINDOW_DATA_TESTS_NULLDATA_H

// Null objects of the data core's ports: a window that allows editing,
// follows nothing, keeps the notes in the order read and has the fixed
// defaults.  Tests derive from them and override what they watch.

#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/noteoptions.h"
#include "app/docwindow/data/pagemarkcache.h"

namespace app::testing {

class NullNoteOrder : public NoteOrder {
 public:
  void SortNotes() override {}
  void SortNotesTemp() override {}
};

class NullDocDataPorts : public ChildDocData::Ports {
 public:
  bool IsEditable() override { return true; }
  void EnableUndo(bool) override {}
  bool MarkingSuspended() override { return false; }
  void SortNotes() override {}
  void SortNotesTemp() override {}
  NoteOptionValues UserNoteDefaults() override { return {}; }
  void ReadingOrderChanged() override {}
  MarkCacheSettings CacheSettings() override { return {}; }
  void MarksLoaded() override {}
};

class NullNoteOptionsPorts : public DocumentNoteOptions::Ports {
 public:
  zt::docstore::Document* Document() override { return nullptr; }
  NoteOptionValues UserDefaults() override { return {}; }
  void MarkDirty() override {}
  void ReadingOrderChanged() override {}
};

}  // namespace app::testing

#endif  // APP_DOCWINDOW_DATA_TESTS_NULLDATA_H
