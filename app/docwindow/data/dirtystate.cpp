// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/dirtystate.h"

#include "app/core/errorlog.h"
#include "app/documents/model/docmodel.h"

namespace app {

// Passes marks on to the model, which holds the dirty state, and sets Undo from the window's
// answers. While marking is suspended, neither happens.
bool DirtyState::IsEditable() const { return ports_.IsEditable(); }

void DirtyState::MarkDirtyBy(bool extra) {
  if (ports_.MarkingSuspended()) return;
  const bool editable = IsEditable();
  LexicalModule::ErrorReporter(editable, "MarkDirty and Editing not enabled.");
  if (extra)
    model_.MarkExtraDirty();
  else
    model_.MarkDirty();
  // Undo is set on each mark, so it's also switched off when the document shows no text or isn't
  // editable.
  const bool undo = model_.IsDisplayingText() && editable;
  ports_.EnableUndo(undo);
}

void DirtyState::MarkDirty() { MarkDirtyBy(false); }
void DirtyState::MarkExtraDirty() { MarkDirtyBy(true); }
void DirtyState::MarkVeryDirty() { MarkDirtyBy(true); }
void DirtyState::MarkClean() { model_.MarkClean(); }
bool DirtyState::IsDirty() const { return model_.IsDirty(); }

}  // namespace app
