// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_CHILDDOCDATA_H
#define APP_DOCWINDOW_DATA_CHILDDOCDATA_H

// The headless data of one document window: the window's own document
// fields (those the document model does not already hold), the annotation
// tables and object lists, the note options, the dirty state and the page
// mark cache over the model's current page.  The form (frmChildDoc) owns
// one and forwards its public operations here; the highlight, note, print
// and extraction subsystems reach the tables through Tables().
//
// It observes its document model: before the model stores the window's
// edits into the page (page change, save, close) the note options go into
// the document tag and the tables into the page's marks; after a page was
// shown its marks are read into the tables.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/dirtystate.h"
#include "app/docwindow/data/noteoptions.h"
#include "app/docwindow/data/pagemarkcache.h"
#include "app/documents/model/docmodel.h"

namespace zt::docstore {
class Page;
}

namespace app {

// The window's fields of an open document that the model does not hold;
// the initialisers are those of an empty, untitled document.
struct DocumentFields {
  std::string FullFileName;
  float NoteRatio = 0.25f;  // the note pane's share of the inner height
  bool BeingTiled = false;
  bool IsExtractedTextDocument = false;
  bool bThumbView = false;
  int32_t HighestSoundID = 0;
  int16_t OpenFootnoteIndex = -1;
  bool ShowNoteAnns = true;
  bool ShowSoundAnns = true;
  bool ShowHighlightingAnns = true;
  bool ShowCircleAnns = true;
  bool ShowBookmarkAnns = true;
  int16_t SaveState = 0;
  int32_t SaveTop = 0, SaveLeft = 0, SaveHeight = 0, SaveWidth = 0;
  int16_t IsMasterDocument = 0;
  int16_t MasterDocument = 0;  // the master's DocTag
  int32_t soundID = -1;
  bool FormFileIsIEControl = false;
  std::string strBackupFile;
  bool autoSpellEnabled = false;
  bool autoSpellSpellCheckQueued = false;
  bool bZoneEdited = false;
  int16_t DocZoomPercent = 100;
  int16_t DocLastZoomPercent = 100;
  int16_t NoteZoomPercent = 100;
  double DocZoomFactor = 1.0;
  bool bFitToTextWidth = false;
  bool bFitToTextHeight = false;
  int16_t NumOcrPage = 0;
  int16_t nMozillaSocket = -1;
  std::string LocalPronFile;
  AnnotationRef objRubberBand;
  AnnotationRef objSelectedNote;
  AnnotationRef objPropsAnn;
  int16_t selectedSoundAnchor = -1;  // while a voice-note anchor is dragged
  bool firstActivation = true;
  bool unloading = false;
};

class ChildDocData final : public DocEvents {
 public:
  // What the data core asks of its window: the marking's rules (editable,
  // Undo, suspended while tiled), the highlighter model's note sorting,
  // and the rest below.
  class Ports : public DirtyState::Ports, public NoteOrder {
   public:
    // The user's default note options.
    virtual NoteOptionValues UserNoteDefaults() = 0;
    // A reading order of the notes changed.
    virtual void ReadingOrderChanged() = 0;
    // The settings the mark cache reads (OldStickyNotesAutoWidth, the
    // highlighter's colour).
    virtual MarkCacheSettings CacheSettings() = 0;
    // The page's marks were read into the tables.
    virtual void MarksLoaded() = 0;
  };

  // Subscribes to model; the model and the ports must outlive this object.
  ChildDocData(DocModel& model, Ports& ports);
  ~ChildDocData() override;
  ChildDocData(const ChildDocData&) = delete;
  ChildDocData& operator=(const ChildDocData&) = delete;

  DocModel& Model() { return model_; }
  AnnotationTables& Tables() { return tables_; }
  const AnnotationTables& Tables() const { return tables_; }
  DocumentNoteOptions& NoteOptions() { return noteOptions_; }
  DirtyState& Dirty() { return dirty_; }
  DocumentFields Fields;

  // Resets the window's fields, the model's document fields, the tables
  // and lists, the dirty state and the note options (the user's defaults)
  // to those of an empty, untitled document.  Runs before the model fills
  // the window.
  void DefaultDocumentData();
  bool IsUnloading() const { return Fields.unloading; }
  // The text kind of a text document by its file name: plain text for a
  // titled "*.txt" (any case), else rich text.  The form applies it.
  DisplayKind TextType() const;
  // The saved window placement, for a sub-document tiled beside it.
  void SavePosition(int16_t windowState, int32_t top, int32_t left, int32_t height, int32_t width);

  // The page mark cache on the model's current page.
  bool CacheHSN(bool forced);
  bool UncacheHSN(bool forced);
  void UncachePageHSN(const std::shared_ptr<zt::docstore::Page>& page);
  MarkCacheSettings CacheSettings() const;

  // DocEvents.
  void DocumentChanged(DocModel& doc, uint32_t what) override;
  void StoreMarks(DocModel& doc) override;
  void LoadMarks(DocModel& doc) override;

 private:
  // The note options' window: the model's document, this core's marking.
  class NoteOptionsPorts final : public DocumentNoteOptions::Ports {
   public:
    explicit NoteOptionsPorts(ChildDocData& data) : data_(data) {}
    zt::docstore::Document* Document() override;
    NoteOptionValues UserDefaults() override { return data_.ports_.UserNoteDefaults(); }
    void MarkDirty() override { data_.dirty_.MarkDirty(); }
    void ReadingOrderChanged() override { data_.ports_.ReadingOrderChanged(); }

   private:
    ChildDocData& data_;
  };

  DocModel& model_;
  Ports& ports_;
  AnnotationTables tables_;
  NoteOptionsPorts noteOptionsPorts_{*this};
  DocumentNoteOptions noteOptions_{noteOptionsPorts_};
  DirtyState dirty_;
};

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_CHILDDOCDATA_H
