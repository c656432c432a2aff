// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_FRMWPLISTMGR_H
#define APP_PREDICTION_FRMWPLISTMGR_H

// The dialog "Edit Word Prediction Dictionary": every word word prediction
// knows (the user's database and the words learned today), to delete some
// or all, to replace the database by a starter list or an imported file,
// and to export it.  It works on copies in engines of its own; the engines
// in use and the user's database change only at OK.  Shown modally.

#include <memory>
#include <string>
#include <vector>

#include "app/prediction/predictionports.h"
#include "app/prediction/wpmodule.h"
#include "platform/forms/form.h"

namespace zt::forms {
class CommandButton;
class Frame;
class Label;
class ListBox;
class OptionButton;
class StatusBar;
}  // namespace zt::forms

namespace WPModule {

class frmWPListMgr : public zt::forms::Form {
 public:
  frmWPListMgr(WordPrediction& module, PredictionPorts ports);
  ~frmWPListMgr() override;

  FORESELLibCtl::Predictor& wpLifeList() { return *life_; }
  FORESELLibCtl::Predictor& wpDayList() { return *day_; }
  bool LifeListChanged() const { return lifeChanged_; }
  bool DayListChanged() const { return dayChanged_; }
  const std::string& DayListPath() const { return dayPath_; }

  zt::forms::ListBox& wordsListBox() { return *list_; }
  zt::forms::Label& wordCountLabel() { return *count_; }
  zt::forms::CommandButton& DeleteButton() { return *delete_; }
  zt::forms::CommandButton& DeleteAllButton() { return *deleteAll_; }
  zt::forms::CommandButton& FactoryInitButton() { return *reload_; }
  zt::forms::CommandButton& ImportButton() { return *import_; }
  zt::forms::CommandButton& ExportButton() { return *export_; }
  zt::forms::CommandButton& OKButton() { return *ok_; }
  zt::forms::CommandButton& CancelButton() { return *cancel_; }
  zt::forms::CommandButton& HelpButton() { return *help_; }
  zt::forms::OptionButton& listSize(int i) { return *sizes_.at(static_cast<std::size_t>(i)); }

  void OnLoad() override;

 private:
  void loadWordsListBox();
  void loadWPListFromFile(const std::string& path, const std::string& question,
                          const std::string& prompt);
  void UpdateCount();
  void DeleteClick();
  void DeleteAllClick();
  void ReloadClick();
  void ImportClick();
  void ExportClick();
  void OKClick();
  void FormResize();
  void Message(const std::string& text);
  PredictionDocuments& Docs();
  PredictionFrame& Frame();
  app::StatusLine& Status();

  WordPrediction& module_;
  PredictionPorts ports_;
  std::unique_ptr<FORESELLibCtl::Predictor> life_, day_;
  std::string userPath_, dayPath_, small_, medium_, large_;
  bool lifeChanged_ = false, dayChanged_ = false;

  zt::forms::Frame* dictionary_ = nullptr;
  zt::forms::Frame* revert_ = nullptr;
  zt::forms::Frame* importFrame_ = nullptr;
  zt::forms::ListBox* list_ = nullptr;
  zt::forms::Label* count_ = nullptr;
  zt::forms::CommandButton *delete_ = nullptr, *deleteAll_ = nullptr, *reload_ = nullptr;
  zt::forms::CommandButton *import_ = nullptr, *export_ = nullptr;
  zt::forms::CommandButton *ok_ = nullptr, *cancel_ = nullptr, *help_ = nullptr;
  std::vector<zt::forms::OptionButton*> sizes_;
  zt::forms::StatusBar* status_ = nullptr;

  // The geometry at load: the base of the layout as the dialog grows.
  struct Geometry {
    int32_t width = 0, height = 0;
    int32_t okLeft = 0, cancelLeft = 0, helpLeft = 0, buttonsTop = 0;
    int32_t deleteLeft = 0, revertLeft = 0, importLeft = 0;
    int32_t dictionaryWidth = 0, dictionaryHeight = 0, listWidth = 0, listHeight = 0, countTop = 0;
  } base_;
  int32_t lastWidth_ = 0, lastHeight_ = 0;
  bool loadedOnce_ = false;
};

}  // namespace WPModule

#endif  // APP_PREDICTION_FRMWPLISTMGR_H
