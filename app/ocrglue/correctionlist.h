// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_CORRECTIONLIST_H
#define APP_OCRGLUE_CORRECTIONLIST_H

// The OCR correction list of the scanning language: the words the
// recogniser gets wrong and what they become.  The user's list is
// "<Language> Corrections.srp" in the user folder, copied at its first use
// from the factory list of the same name in the common files folder; a
// language without either starts empty.  The list stays open in one list
// control; the correction editor edits it there and saves it (the list
// is the editor's EditedList and names its language).  UI thread only.

#include <string>

#include "app/reading/listeditors/listeditorports.h"
#include "app/spelling/spellingports.h"
#include "controls/replacelist/cswaplexctrl.h"

namespace zt::ocr {
class OcrPage;
}

namespace ocrglue {

class CorrectionList final : public Spelling::CorrectionList,
                             public listeditors::EditedList,
                             public listeditors::CorrectionScan {
 public:
  CorrectionList() = default;
  // Closes the list without saving.
  ~CorrectionList() override;
  CorrectionList(const CorrectionList&) = delete;
  CorrectionList& operator=(const CorrectionList&) = delete;

  // The factory list of a language (English name).
  static std::string GetCorrectionFileName(const std::string& language);
  // The user's list, copied from the factory list when missing.
  static std::string GetCorrectionFile(const std::string& language);

  // Opens the list of the scanning language unless it is open; the open
  // list of another language is saved and closed first.  Failures are
  // reported.
  void InitSrCorrect() override;
  // Saves the open list when it changed, then closes it; a list that
  // cannot be saved stays open (the failure is reported).
  void ExitSrCorrect();
  // Closes the open list without saving.
  void CloseSrCorrect();

  // Corrects the recognised words of a page by the list of the scanning
  // language: each word takes at most the first correction found in it.
  // The number of words changed.
  int32_t AutoCorrect(zt::ocr::OcrPage& page);

  swaplex::CSwaplexCtrl& srCorrect() override { return list_; }

  // ---- listeditors::EditedList: the open list, saved (when changed) or
  // dropped and opened again; the scanning language's factory list.
  swaplex::CSwaplexCtrl& List() override { return list_; }
  void SaveAndReopen() override;
  void DiscardAndReopen() override;
  std::string FactoryFile() override;
  // ---- listeditors::CorrectionScan: the scanning language's name as the
  // user reads it.
  std::string ScanLanguageDisplayName() override;
  bool IsOpen() const { return open_; }
  const std::string& Language() const { return language_; }

 private:
  swaplex::CSwaplexCtrl list_;
  bool open_ = false;
  std::string language_;
};

}  // namespace ocrglue

#endif  // APP_OCRGLUE_CORRECTIONLIST_H
