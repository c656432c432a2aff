// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_JOINING_H
#define APP_DOCUMENTS_FORMATS_JOINING_H

// Whole documents: appending one document to another in its file, and
// saving a range of pages of the active document as a document of its
// own.  The outcome of a join is told in the status bar.

#include <cstdint>
#include <string>

namespace app {
class Documents;
}

namespace fileModule {

// The file names (without folder) the join's status texts name.
struct JoinNames {
  std::string source;
  std::string target;
};

// The files are read through the store of docs, and its ports show the
// status and keep the recent files.
//
// Appends the pages of the source document to the target document's
// file.  Encrypted and copy-protected documents are refused; neither file
// changes then.  True when joined.
bool JoinZndFiles(app::Documents& docs, const std::string& source, const std::string& target,
                  const JoinNames& names);
// Appends a text file to another one after a form feed (nothing for an
// empty source).  True when joined.
bool JoinTextFiles(app::Documents& docs, const std::string& source, const std::string& target,
                   const JoinNames& names);

// Saves pages first .. last (positions from 1) of the active document of
// docs as target, which keeps the displayed numbers of those pages.  The
// file is written beside target and renamed over it once complete.
bool SavePartialZndFiles(app::Documents& docs, const std::string& target, int32_t first,
                         int32_t last);

}  // namespace fileModule

#endif  // APP_DOCUMENTS_FORMATS_JOINING_H
