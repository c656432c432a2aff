// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/frmwplistmgr.h"

#include <algorithm>
#include <filesystem>

#include "app/core/preffilemodule.h"
#include "app/frameface/messagebox.h"
#include "outside/prediction/foresel.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/lists.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/textcontrols.h"

namespace WPModule {

namespace {

using FORESELLibCtl::Predictor;
using zt::forms::CommandButton;

const char* const kCannotOpen =
    "Can't open Word Prediction list. Please see your System Administrator for assistance.";
const char* const kCannotSave =
    "Can't save Word Prediction list. Please see your System Administrator for assistance.";

// Adds a push button of the dialog's one fixed size, 1215 by 495. With a null `in`, as for OK,
// Cancel and Help, the button gets no frame around it and its position counts from the form.
CommandButton& Button(zt::forms::Form& f, const char* name, const char* caption,
                      zt::forms::Control* in, int32_t left, int32_t top) {
  auto& b = f.Add<CommandButton>(name, in);
  b.Move(left, top, 1215, 495);
  b.SetCaption(caption);
  return b;
}

}  // namespace

// Builds the controls and ties their events, but reads no words: the two Predictor copies stay
// empty until OnLoad fills them. Positions set here are the design layout that OnLoad later
// measures for resizing.
frmWPListMgr::frmWPListMgr(WordPrediction& module, PredictionPorts ports)
    : Form("frmWPListMgr"),
      module_(module),
      ports_(ports),
      life_(std::make_unique<Predictor>()),
      day_(std::make_unique<Predictor>()) {
  // Docs() and Frame() dereference their pointers unchecked, so incomplete ports are refused here,
  // before any handler can use them.
  if (!ports_.Complete())
    zt::Raise(zt::errnum::kInvalidCall, "frmWPListMgr: a neighbour is missing from its ports");
  SetBorderStyle(zt::forms::BorderStyle::Sizable);
  SetCaption("Edit Word Prediction Dictionary");
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterOwner);
  zt::forms::Font font;
  font.size = 9.75;
  SetFont(font);

  dictionary_ = &Add<zt::forms::Frame>("BogusFrame");
  dictionary_->Move(120, 120, 3855, 4695);
  dictionary_->SetCaption("Dictionary");
  list_ = &Add<zt::forms::ListBox>("wordsListBox", dictionary_, true);
  list_->Move(120, 360, 2175, 3900);
  list_->SetMultiSelect(2);
  // The handler looks up delete_ when it fires, so it can be set before the button is made a few
  // lines below. Nothing in between may change the selection.
  list_->SelectionChange = [this] { delete_->SetEnabled(list_->SelCount() > 0); };
  // The key takes the same path as the button. It needs no check of the button's state, because
  // DeleteClick returns at once when no row is selected.
  list_->KeyDown = [this](int& key, int) {
    if (key == 46) DeleteClick();
  };
  delete_ = &Button(*this, "DeleteButton", "&Delete", dictionary_, 2400, 360);
  delete_->Click = [this] { DeleteClick(); };
  deleteAll_ = &Button(*this, "DeleteAllButton", "Delete &All", dictionary_, 2400, 960);
  deleteAll_->Click = [this] { DeleteAllClick(); };
  count_ = &Add<zt::forms::Label>("wordCountLabel", dictionary_);
  count_->Move(120, 4320, 2175, 255);

  revert_ = &Add<zt::forms::Frame>("revertFrame");
  revert_->Move(4095, 120, 3375, 2775);
  revert_->SetCaption("Initialize");
  auto& label1 = Add<zt::forms::Label>("Label1", revert_);
  label1.Move(120, 360, 3135, 615);
  label1.SetWordWrap(true);
  label1.SetCaption("Reload Zandrel Tessaly Word Prediction starter list.");
  const char* sizeNames[] = {"&Small", "&Medium", "&Large"};
  for (int i = 0; i < 3; ++i) {
    // The order in sizes_ is fixed: 0 small, 1 medium, 2 large. OnLoad and ReloadClick index it by
    // those numbers. The rows lie 360 apart, at 960, 1320 and 1680, and OnLoad closes gaps by that
    // same step.
    auto& option = Add<zt::forms::OptionButton>("listSize(" + std::to_string(i) + ")", revert_);
    option.Move(240, 960 + 360 * i, 2535, 375);
    option.SetCaption(sizeNames[i]);
    sizes_.push_back(&option);
  }
  sizes_[0]->SetValue(true);
  reload_ = &Button(*this, "FactoryInitButton", "&Reload", revert_, 1920, 2160);
  reload_->Click = [this] { ReloadClick(); };

  importFrame_ = &Add<zt::forms::Frame>("ImportFrame");
  importFrame_->Move(4095, 3000, 3375, 1815);
  importFrame_->SetCaption("Import/Export");
  auto& label2 = Add<zt::forms::Label>("Label2", importFrame_);
  label2.Move(120, 360, 3135, 615);
  label2.SetWordWrap(true);
  label2.SetCaption("Load a dictionary from a file, or save your dictionary to a file.");
  import_ = &Button(*this, "ImportButton", "&Import...", importFrame_, 360, 1200);
  import_->Click = [this] { ImportClick(); };
  export_ = &Button(*this, "ExportButton", "&Export...", importFrame_, 1920, 1200);
  export_->Click = [this] { ExportClick(); };

  ok_ = &Button(*this, "OKButton", "&OK", nullptr, 1275, 4995);
  ok_->Click = [this] { OKClick(); };
  ok_->SetDefault(true);
  cancel_ = &Button(*this, "CancelButton", "&Cancel", nullptr, 3240, 4995);
  cancel_->SetCancel(true);
  cancel_->Click = [this] { Unload(); };
  help_ = &Button(*this, "HelpButton", "&Help", nullptr, 5205, 4995);
  help_->Click = [this] { Frame().ShowHelpTopic("dboxes/tools_menu/db_edit_wp_dict"); };
  status_ = &Add<zt::forms::StatusBar>("StatusBar1");
  status_->AddPanel("status", zt::forms::PanelAutoSize::Spring);
  // Resizes that arrive before OnLoad has measured the layout are ignored by FormResize.
  zt::forms::WatchFrame(
      *this, [this] { FormResize(); }, nullptr);
}

frmWPListMgr::~frmWPListMgr() {
  // The controls outlive this part of the dialog: their events must not
  // reach it while the form takes its window down.
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  list_->SelectionChange = nullptr;
  list_->KeyDown = nullptr;
}

PredictionDocuments& frmWPListMgr::Docs() { return *ports_.documents; }
PredictionFrame& frmWPListMgr::Frame() { return *ports_.frame; }
app::StatusLine& frmWPListMgr::Status() { return *ports_.status; }

void frmWPListMgr::Message(const std::string& text) {
  ports_.boxes->MessageBox(
      {.text = text, .style = zt::mb::kOk | zt::mb::kInformation, .silent = true});
}

void frmWPListMgr::OnLoad() {
  zt::Guard("frmWPListMgr:Form_Load", [&] {
    // The inside holds every control above the status bar, whatever the
    // frame around it takes.
    if (!loadedOnce_) Resize(7590, 4995 + 495 + 120 + 375);
    count_->SetCaption("");
    module_.InitWordPrediction();
    userPath_ = module_.WPUserDatabasePath();
    dayPath_ = Frame().Folders().tempFolder + "/daylisttmp.zwp";
    module_.WPFactoryDatabasePaths(small_, medium_, large_);
    if (!loadedOnce_) {
      const int32_t reloadTop = reload_->Top();
      if (medium_.empty() && large_.empty()) {
        for (auto* option : sizes_) option->SetVisible(false);
        reload_->Move(reload_->Left(), reloadTop - 1080);
      } else if (medium_.empty() || large_.empty()) {
        if (medium_.empty()) {
          sizes_[1]->SetVisible(false);
          sizes_[2]->Move(sizes_[2]->Left(), sizes_[2]->Top() - 360);
        } else {
          sizes_[2]->SetVisible(false);
        }
        reload_->Move(reload_->Left(), reloadTop - 360);
      }
      base_ = {Width(),
               Height(),
               ok_->Left(),
               cancel_->Left(),
               help_->Left(),
               ok_->Top(),
               delete_->Left(),
               revert_->Left(),
               importFrame_->Left(),
               dictionary_->Width(),
               dictionary_->Height(),
               list_->Width(),
               list_->Height(),
               count_->Top()};
      lastWidth_ = base_.width;
      lastHeight_ = base_.height;
      loadedOnce_ = true;
    }
    Status().SetStatusText("Loading Word Prediction list...");
    module_.SaveWordPrediction();
    life_->Clear();
    day_->Clear();
    if (life_->LoadDatabase(userPath_) == 1) {
      if (module_.WordPredictor2().SaveDatabase(dayPath_) == 1) day_->LoadDatabase(dayPath_);
    } else {
      Message(kCannotOpen);
      life_->Clear();
    }
    Status().SetStatusText("");
    loadWordsListBox();
    lifeChanged_ = dayChanged_ = false;
  });
}

// Rebuilds the list box from both copies. Each predictor is walked twice, for its words and its
// pair words, so one word can turn up several times before the duplicates are dropped.
void frmWPListMgr::loadWordsListBox() {
  zt::Guard("frmWPListMgr:loadWordsListBox", [&] {
    // Merged in memory and handed to the list at once: a hundred thousand
    // sorted insertions into the list itself would take minutes.
    std::vector<std::pair<std::string, std::string>> words;  // key, word
    // An empty string ends the walk. The folded key is kept beside the word, so sorting and
    // comparing use the key while the list shows the word as it was spelled.
    auto take = [&](Predictor& p, bool pairWords) {
      for (std::string w = pairWords ? p.FirstPairWord() : p.FirstWord(); !w.empty();
           w = pairWords ? p.NextPairWord() : p.NextWord())
        words.emplace_back(zt::text::Fold(w), w);
    };
    // The life list must be taken before the day list: the sort is stable, so among equal keys the
    // word taken first stays first and is the one shown.
    take(*life_, false);
    take(*life_, true);
    take(*day_, false);
    take(*day_, true);
    // The first spelling of a word wins: the life list's before the day
    // list's ("the" before "The").
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> items;
    items.reserve(words.size());
    // Equal keys are neighbours after the sort, so comparing with the previous entry is enough.
    // Life "the" and "tea" with day "The" give the keys tea, the, the, and the list shows "tea"
    // and "the".
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i > 0 && words[i].first == words[i - 1].first) continue;
      items.push_back(words[i].second);
    }
    list_->SetItems(items);
    UpdateCount();
  });
}

// Brings the count and the Delete button into line with the list; called whenever its rows have
// been replaced or removed. An empty list reads "0 words."
void frmWPListMgr::UpdateCount() {
  const int n = list_->ListCount();
  count_->SetCaption(n == 1 ? "1 word." : std::to_string(n) + " words.");
  delete_->SetEnabled(list_->SelCount() > 0);
}

// Removes the selected words from the two copies and from the list. The databases in use stay as
// they are until OK.
void frmWPListMgr::DeleteClick() {
  zt::Guard("frmWPListMgr:DeleteButton_Click", [&] {
    if (list_->SelCount() == 0) return;
    int topmost = -1;
    // Runs from the bottom up, because removing a row shifts those below it and the indices still
    // to visit must stay valid. It also leaves topmost at the lowest selected index.
    for (int i = list_->ListCount() - 1; i >= 0; --i) {
      if (!list_->Selected(i)) continue;
      const std::string word = list_->List(i);
      // A row does not tell which list its word came from, so both are asked. A nonzero result
      // marks that list as changed, and OKClick writes just the marked ones.
      if (life_->DeleteWord(word) != 0) lifeChanged_ = true;
      if (day_->DeleteWord(word) != 0) dayChanged_ = true;
      list_->RemoveItem(i);
      topmost = i;
    }
    const int count = list_->ListCount();
    if (count > 0) {
      // Selects the row that moved into the topmost gap, so deleting can go on from the same
      // place. With rows 3 and 5 of ten removed, row 3 is now the former row 4. If the last of
      // five rows goes, count is 4 and row 3 is selected.
      const int select = topmost < count ? topmost : count - 1;
      list_->SetListIndex(select);
      list_->SetSelected(select, true);
    }
    UpdateCount();
  });
}

// Empties the copies and marks both as changed, so OK stores two empty lists while Cancel leaves
// the stored ones alone.
void frmWPListMgr::DeleteAllClick() {
  life_->Clear();
  day_->Clear();
  lifeChanged_ = dayChanged_ = true;
  list_->Clear();
  UpdateCount();
}

void frmWPListMgr::loadWPListFromFile(const std::string& path, const std::string& question,
                                      const std::string& prompt) {
  zt::Guard("frmWPListMgr:loadWPListFromFile", [&] {
    if (ports_.boxes->MessageBox(
            {.text = question, .style = zt::mb::kYesNo | zt::mb::kQuestion, .prompt = prompt}) !=
        zt::mb::kAnswerYes)
      return;
    SetMousePointer(zt::forms::MousePointer::Hourglass);
    Status().SetStatusText("Loading Word Prediction list...");
    // Loaded beside the copies first: a file that cannot be read leaves
    // the lists as they were, so OK cannot store an empty database.
    auto loaded = std::make_unique<Predictor>();
    const bool ok = loaded->LoadDatabase(path) == 1;
    Status().SetStatusText("");
    SetMousePointer(zt::forms::MousePointer::Default);
    if (!ok) {
      Message(kCannotOpen);
      return;
    }
    life_ = std::move(loaded);
    day_->Clear();
    lifeChanged_ = dayChanged_ = true;
    loadWordsListBox();
  });
}

// A size counts only if its option is chosen and its path is not empty; everything else falls back
// to the small list.
void frmWPListMgr::ReloadClick() {
  const std::string& path = sizes_[1]->Value() && !medium_.empty()  ? medium_
                            : sizes_[2]->Value() && !large_.empty() ? large_
                                                                    : small_;
  loadWPListFromFile(
      path,
      "Reloading will cause any words that you have added to word prediction to be lost. "
      "Are you sure you want to reload?",
      "Press Enter to reload");
}

void frmWPListMgr::ImportClick() {
  zt::Guard("frmWPListMgr:ImportButton_Click", [&] {
    const std::string path = ports_.files->FileDialog(0, "Word Prediction File (*.zwp)|*.zwp", 1,
                                                      "", Frame().Folders().userFolder);
    if (path.empty()) return;
    loadWPListFromFile(
        path,
        "Importing will cause any words that you have added to word prediction to be lost. "
        "Are you sure you want to import?",
        "Press Enter to import");
  });
}

void frmWPListMgr::ExportClick() {
  zt::Guard("frmWPListMgr:ExportButton_Click", [&] {
    const std::string path = ports_.files->FileDialog(1, "Word Prediction File (.zwp)|*.zwp", 1,
                                                      "Foresel", Frame().Folders().userFolder);
    if (path.empty()) return;
    if (life_->SaveDatabase(path) != 1) Message(kCannotSave);
  });
}

void frmWPListMgr::OKClick() {
  zt::Guard("frmWPListMgr:OKButton_Click", [&] {
    if (lifeChanged_ || dayChanged_) {
      ports_.pointer->SetMousePointer(app::kHourglassPointer);
      Status().SetStatusText("Saving Word Prediction list...");
      if (lifeChanged_) {
        if (life_->SaveDatabase(userPath_) == 1)
          module_.WPReloadWordPrediction();
        else
          Message(kCannotSave);
      }
      if (dayChanged_ && day_->SaveDatabase(dayPath_) == 1) {
        module_.WordPredictor2().Clear();
        module_.WordPredictor2().LoadDatabase(dayPath_);
        if (ports_.settings->Setting("StudySkills", "WPPhoneticSpelling", "False") == "True")
          module_.WPLoadPhoneticMap();
      }
      if (module_.WordPredictionOn()) {
        module_.WPClearWordContext();
        const int16_t doc = Docs().ActiveDocTag();
        if (doc > 0 && Docs().IsDisplayingPicture(doc))
          module_.WPNoteCaretMoved(nullptr);
        else
          module_.WPCaretMoved();
      }
      Status().SetStatusText("");
      ports_.pointer->RestoreMousePointer();
    }
  });
  Unload();
}

// Positions are worked out from the measured base and not from the last size, so rounding does not
// build up over many resizes. Below the base size the controls keep their last places; the status
// bar follows at any size.
void frmWPListMgr::FormResize() {
  if (!loadedOnce_) return;
  const int32_t w = Width(), h = Height();
  if (w != lastWidth_) {
    if (w >= base_.width) {
      // The bottom buttons spread in proportion, while the frames and the list take the whole
      // gain. If the base width were 7600 and w 9500, OK would go from 1275 to 1593 and Delete
      // from 2400 to 4300. Multiplying before dividing matters, as w / base_.width alone would be
      // cut to 1.
      const int32_t d = w - base_.width;
      ok_->Move(base_.okLeft * w / base_.width, ok_->Top());
      cancel_->Move(base_.cancelLeft * w / base_.width, cancel_->Top());
      help_->Move(base_.helpLeft * w / base_.width, help_->Top());
      delete_->Move(base_.deleteLeft + d, delete_->Top());
      deleteAll_->Move(base_.deleteLeft + d, deleteAll_->Top());
      revert_->Move(base_.revertLeft + d, revert_->Top());
      importFrame_->Move(base_.importLeft + d, importFrame_->Top());
      dictionary_->Move(dictionary_->Left(), dictionary_->Top(), base_.dictionaryWidth + d,
                        dictionary_->Height());
      list_->Move(list_->Left(), list_->Top(), base_.listWidth + d, list_->Height());
    }
    lastWidth_ = w;
  }
  if (h != lastHeight_) {
    if (h >= base_.height) {
      // Widths are read from the controls here, so the height step keeps what the width step above
      // has just set.
      const int32_t d = h - base_.height;
      for (CommandButton* b : {ok_, cancel_, help_}) b->Move(b->Left(), base_.buttonsTop + d);
      count_->Move(count_->Left(), base_.countTop + d);
      dictionary_->Move(dictionary_->Left(), dictionary_->Top(), dictionary_->Width(),
                        base_.dictionaryHeight + d);
      list_->Move(list_->Left(), list_->Top(), list_->Width(), base_.listHeight + d);
    }
    lastHeight_ = h;
  }
  status_->Move(0, std::max(0, h - 375), w, 375);
}

}  // namespace WPModule
