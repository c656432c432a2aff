// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_PAGEDIALOGS_H
#define APP_DOCUMENTS_FORMATS_PAGEDIALOGS_H

// The small page dialogs: Go To Page, Set Page Number (the document's page
// number offset), Move Existing Page, and the collating of pages scanned
// on both sides through a document feeder.  A page at position i shows as
// i + offset; a page whose number is not above 0 is front matter and shows
// as "(i)".

#include <cstdint>
#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"

namespace app {
class Documents;
}

namespace fileFormats {

struct FormatsPorts;

// The offset that Set Page Number gives: front matter of n pages gives -n,
// else a first page number n gives n - 1.
int32_t OffsetFromDialog(bool frontMatter, int32_t n);
// The range text of Go To Page: low is offset + 1, or "(1)" for a
// document that starts with front matter; high is count + offset, or
// "(count)" when that is not above 0.
std::string PageRangeText(int32_t count, int32_t offset);

class frmGoToPage : public zt::forms::Form {
 public:
  explicit frmGoToPage(FormatsPorts& ports);
  void OnLoad() override;

  zt::forms::Label& lblPage;
  zt::forms::TextBox& txtPage;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void Ok();
  FormatsPorts& ports_;
  int16_t doc_ = 0;
};

class frmSetPageNumber : public zt::forms::Form {
 public:
  explicit frmSetPageNumber(FormatsPorts& ports);
  void OnLoad() override;

  zt::forms::CheckBox& chkFront;
  zt::forms::Label& lblPage;
  zt::forms::TextBox& txtPage;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void FollowCheckBox();
  void Ok();
  FormatsPorts& ports_;
  int16_t doc_ = 0;
};

// Move Existing Page: the typed page is put before the current page.
class frmInsertPage : public zt::forms::Form {
 public:
  explicit frmInsertPage(FormatsPorts& ports);
  void OnLoad() override;

  zt::forms::Label& lblPage;
  zt::forms::TextBox& txtPage;
  zt::forms::Label& lblPage2;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void Ok();
  FormatsPorts& ports_;
};

// A duplex feeder scan delivers all fronts, then all backs in reverse.
// Interleaves the backs with the fronts in the current section of the
// document of docs; pages there before the scan keep their places.  True
// when the counts of fronts and backs differ (the feeder skipped a page).
struct DuplexScan {
  int16_t doc = 0;
  int32_t pagesBefore = 0;  // the section's page count when the scan began
  int32_t pageCount = 0;    // pages this scan added, both passes
  int32_t backStart = 0;    // the position the first back page took
};
bool CollateDuplexPages(app::Documents& docs, const DuplexScan& scan);
// The feeder's two passes into order with the collate dialog, shown
// modally: the scan into doc, which had pagesBefore pages, whose back
// sides began at backStart.  Nothing when the document is gone.
void CollateScannedPages(app::Documents& docs, int16_t doc, int32_t pagesBefore, int32_t backStart);

// "Collating Scanned Pages...": shown modally while the pages are moved,
// with its warning when the feeder skipped a page.
class frmCollatePages : public zt::forms::Form {
 public:
  // docs outlives the dialog.
  frmCollatePages(app::Documents& docs, DuplexScan scan);
  void OnLoad() override;

  zt::forms::Label& lblMessage;
  zt::forms::Label& lblError;
  zt::forms::Timer& tmrUnload;

 private:
  app::Documents& docs_;
  DuplexScan scan_;
};

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_PAGEDIALOGS_H
