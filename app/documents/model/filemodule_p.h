// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_FILEMODULE_P_H
#define APP_DOCUMENTS_MODEL_FILEMODULE_P_H

// What the file procedures share.

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "app/documents/model/docwindows.h"
#include "app/textedit/textboxmodule.h"
#include "platform/core/errors.h"

namespace fileModule {

// The model of a document window of docs; a wrong tag is an invalid call.
inline app::DocModel& DocOrRaise(app::Documents& docs, int16_t tag) {
  app::DocModel* doc = docs.Doc(tag);
  if (!doc) zt::Raise(zt::errnum::kInvalidCall, "No document window " + std::to_string(tag));
  return *doc;
}

inline bool Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// Makes path a new empty document file.
void NewEmptyDocumentFile(app::Documents& docs, const std::string& path);

// Whether the window's document has changes the working copy lacks other
// than the page shown (its view state, which the next save writes).
bool ChangedBeyondViewState(app::Documents& docs, int16_t tag);

// The main frame's status text, unless a longer work keeps its own.
inline void SetStatus(app::Documents& docs, const std::string& text) {
  if (!docs.StatusTextFrozen) docs.Frame().SetStatusText(text);
}

// The busy pointer while a piece of work runs; one already shown (by a
// caller's longer work) stays when this one ends.
class HourglassWhile {
 public:
  explicit HourglassWhile(app::Documents& docs)
      : ports_(docs.TextPages()), own_(!ports_.IsMouseHourglass()) {
    if (own_) ports_.ShowHourglass(true);
  }
  ~HourglassWhile() {
    if (own_) ports_.ShowHourglass(false);
  }
  HourglassWhile(const HourglassWhile&) = delete;
  HourglassWhile& operator=(const HourglassWhile&) = delete;

 private:
  TextBoxModule::TextPages& ports_;
  bool own_;
};

}  // namespace fileModule

#endif  // APP_DOCUMENTS_MODEL_FILEMODULE_P_H
