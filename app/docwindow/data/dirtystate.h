// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_DIRTYSTATE_H
#define APP_DOCWINDOW_DATA_DIRTYSTATE_H

// Whether a document has unsaved changes, as the document window marks
// it.  The state itself is the document model's (one owner); this adds
// the window's rules: nothing while marking is suspended (windows being
// tiled), a report when a document that may not be edited is marked, and
// Undo enabled exactly for an editable text document.

#include <functional>

namespace app {

class DocModel;

class DirtyState {
 public:
  struct Ports {
    // Editing allowed (editing on, not read-only, not help or dictionary);
    // empty: read from the model.
    std::function<bool()> isEditable;
    // Enables or disables Undo; empty: no command follows.
    std::function<void(bool enabled)> enableUndo;
    // While true no mark is made (windows being tiled); empty: never.
    std::function<bool()> markingSuspended;
  };

  explicit DirtyState(DocModel& model) : model_(model) {}
  void SetPorts(Ports services) { services_ = std::move(services); }

  // The three have the same effect; the callers say what kind of change
  // they made.
  void MarkDirty();
  void MarkExtraDirty();
  void MarkVeryDirty();
  void MarkClean();
  bool IsDirty() const;
  bool IsEditable() const;

 private:
  void MarkDirtyBy(bool extra);
  DocModel& model_;
  Ports services_;
};

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_DIRTYSTATE_H
