// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_DIRTYSTATE_H
#define APP_DOCWINDOW_DATA_DIRTYSTATE_H

// Whether a document has unsaved changes, as the document window marks
// it.  The state itself is the document model's (one owner); this adds
// the window's rules: nothing while marking is suspended (windows being
// tiled), a report when a document that may not be edited is marked, and
// Undo enabled exactly for an editable text document.

namespace app {

class DocModel;

class DirtyState {
 public:
  // What the marking asks of its window.
  class Ports {
   public:
    virtual ~Ports() = default;
    // Editing allowed (editing on, not read-only, not help or dictionary).
    virtual bool IsEditable() = 0;
    // Enables or disables Undo.
    virtual void EnableUndo(bool enabled) = 0;
    // While true no mark is made (the window is being tiled).
    virtual bool MarkingSuspended() = 0;
  };

  // Both outlive this object.
  DirtyState(DocModel& model, Ports& ports) : model_(model), ports_(ports) {}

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
  Ports& ports_;
};

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_DIRTYSTATE_H
