// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/frmdocprops.h"

#include "app/common/tagproplist.h"
#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/docprops/frmencryption.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/noteoptions.h"
#include "platform/gdi/palette.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/statusline.h"
#include "app/modes/featurelocks.h"
#include "app/modes/printingmodes.h"
#include "outside/docstore/document.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace DocProps {
// Runs the Document Properties dialog for the active document: a tree of three categories switches
// between general options, sticky note settings and text note settings. OnLoad ties the form to
// one document tag, fills every pane from the model, the toolbar set and the note options, then
// shows the category held in this variable, which outlives the form, so the next dialog opens
// where the last one stood. Edits stay in the controls until OK, when SaveChanges writes general
// options, toolbars, feature locks and notes in that order and stops early if the first step is
// refused. The initial values kept at load time decide what counts as changed.
int16_t CurrentPropsCategory = 1;

}  // namespace DocProps

// Builds one pane of note settings, with control names made from k, so "Sticky" gives "fraSticky"
// and "comboStickyFont". Without background the two background colour pointers stay null, and code
// that serves both panes has to test them.
frmDocProps::NotePane::NotePane(frmDocProps& f, const std::string& k, bool background)
    : frame(f.Add<Frame>("fra" + k)),
      lblFont(f.Add<Label>("lbl" + k + "Font", &frame)),
      comboFont(f.Add<ComboBox>("combo" + k + "Font", &frame, ComboStyle::DropDownList)),
      lblFontSize(f.Add<Label>("lbl" + k + "FontSize", &frame)),
      comboFontSize(f.Add<ComboBox>("combo" + k + "FontSize", &frame, ComboStyle::DropDownList)),
      chkFontBold(f.Add<CheckBox>("chk" + k + "FontBold", &frame)),
      chkFontItalic(f.Add<CheckBox>("chk" + k + "FontItalic", &frame)),
      lblForeColor(f.Add<Label>("lbl" + k + "ForeColor", &frame)),
      comboForeColor(f.Add<ComboBox>("combo" + k + "ForeColor", &frame, ComboStyle::DropDownList)),
      lblBackColor(background ? &f.Add<Label>("lbl" + k + "BackColor", &frame) : nullptr),
      comboBackColor(background ? &f.Add<ComboBox>("combo" + k + "BackColor", &frame, ComboStyle::DropDownList)
                                : nullptr),
      fraSample(f.Add<Frame>("fra" + k + "Sample", &frame)),
      txtSample(f.Add<TextBox>("txt" + k + "Sample", &fraSample, true)),
      lblReadingOrder(f.Add<Label>("lbl" + k + "ReadingOrder", &frame)),
      comboReadingOrder(f.Add<ComboBox>("combo" + k + "ReadingOrder", &frame, ComboStyle::DropDownList)) {
  frame.SetBorderStyle(0);
  // Both panes start hidden; ShowTab makes the chosen one visible.
  frame.SetVisible(false);
  lblFont.Move(120, 120, 1560, 255);
  lblFont.SetCaption("&Font Name:");
  comboFont.Move(1740, 90, 3315, 315);
  lblFontSize.Move(120, 480, 1560, 255);
  lblFontSize.SetCaption("&Size:");
  comboFontSize.Move(1740, 450, 915, 315);
  chkFontBold.Move(2820, 480, 1000, 255);
  chkFontBold.SetCaption("&Bold");
  chkFontItalic.Move(3900, 480, 1000, 255);
  chkFontItalic.SetCaption("&Italic");
  lblForeColor.Move(120, 840, 1560, 255);
  lblForeColor.SetCaption("&Text Color:");
  comboForeColor.Move(1740, 810, 2000, 315);
  // Label and list are created under the same condition, so testing one covers both. Without them
  // the row is left empty and the controls below keep their places.
  if (lblBackColor) {
    lblBackColor->Move(120, 1200, 1560, 255);
    lblBackColor->SetCaption("Bac&kground Color:");
    comboBackColor->Move(1740, 1170, 2000, 315);
  }
  fraSample.Move(120, 1530, 4935, 855);
  fraSample.SetCaption("Sample");
  txtSample.Move(120, 240, 4695, 555);
  // The sample only displays the chosen settings; its text is set by UpdateSampleDisplays.
  txtSample.SetLocked(true);
  lblReadingOrder.Move(120, 2490, 1560, 255);
  lblReadingOrder.SetCaption("&Reading Order:");
  comboReadingOrder.Move(1740, 2460, 2500, 315);
}

namespace {

// One entry of the category tree: key names the node, text is what the tree shows, tag is spoken
// when the category opens, suffix ends the window title and help is the topic the Help button
// opens.
struct Category {
  const char* key;
  const char* text;
  const char* tag;
  const char* suffix;
  const char* help;
};
// The order is fixed by the tab numbers: tab n uses entry n - 1, so tab 2 is the sticky notes. A
// new or moved entry also needs changes in ShowTab, UpdateCaption and the Help handler, which hold
// the range 1 to 3 and the frames by number.
constexpr Category kCategories[] = {
    {"general", "General", "Document Properties: Security Options", "General Options",
     "dboxes/file_menu/db_doc_props_general"},
    {"sticky", "Sticky Notes", "Document Properties: Sticky Note Options", "Sticky Note Options",
     "dboxes/file_menu/db_doc_props_sticky"},
    {"text", "Text Notes", "Document Properties: Text Note Options", "Text Note Options",
     "dboxes/file_menu/db_doc_props_text"},
};
// The position in this table is the colour number stored in the note options, 0 for Black to 15
// for White. Reordering the names would change the meaning of saved colours, since loading and
// saving use the list index directly.
constexpr const char* kColourNames[] = {"Black", "Dark Blue", "Dark Green", "Dark Cyan", "Dark Red",
                                        "Dark Magenta", "Dark Yellow", "Gray", "Dark Gray", "Blue",
                                        "Green", "Cyan", "Red", "Magenta", "Yellow", "White"};
// The orders offered in the lists. "In Place" comes first and is therefore what SelectText falls
// back on.
constexpr const char* kListedOrders[] = {"In Place",           "Before Primary Text",
                                         "After Primary Text", "Before Secondary Text",
                                         "After Secondary Text", "Never Read"};
// The orders TranslateReadingOrder recognises: the offered ones and "Manual", which the lists do
// not offer.
constexpr const char* kKnownOrders[] = {"In Place",           "Before Primary Text",
                                        "After Primary Text", "Before Secondary Text",
                                        "After Secondary Text", "Manual", "Never Read"};

// Compares byte by byte without regard to case, so "arial" equals "Arial". Differing lengths end
// it at once, which also keeps b[i] in range.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter because std::tolower is undefined for negative values other than EOF, which a
  // plain char above 127 can produce.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Reads a leading whole number: "12" gives 12 and "12.5" also gives 12. Empty text, text without a
// number and values too large for an int make std::stoi throw, and the result is then 0.
int ToInt(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (...) {
    return 0;
  }
}

void SelectText(ComboBox& list, const std::string& text) {
  list.SetListIndex(list.ListCount() > 0 ? 0 : -1);
  for (int i = 0; i < list.ListCount(); ++i)
    if (SameText(list.List(i), text)) {
      list.SetListIndex(i);
      return;
    }
}

// The first entry left standing in for a font the list lacks (one this
// machine has not installed): OK then keeps the document's own font.
bool StandsInFor(const ComboBox& list, const std::string& font) {
  if (list.ListIndex() != 0) return false;
  for (int i = 0; i < list.ListCount(); ++i)
    if (SameText(list.List(i), font)) return false;
  return true;
}
constexpr int kQuestion = 32, kExclamation = 48, kYesNo = 4, kOkCancel = 1;
constexpr int16_t kOk = 1, kYes = 6;

// Gives null for a tag of zero or below without asking the document list, so callers have a single
// null test for "no document".
app::DocModel* Model(app::Documents& docs, int16_t tag) {
  return tag > 0 ? docs.Doc(tag) : nullptr;
}

// Read-only files, help files and dictionary windows cannot have their properties changed; the
// general and toolbar boxes are enabled on this basis.
bool Editable(const app::DocModel& m) {
  return !m.FileReadOnly() && !m.FormFileIsHelpFile && !m.IsDictionaryWindow;
}

// A non-empty value under the lock key means the document already carries feature locks. A
// document without a ZNDLFile has none.
bool DocContainsLockFeatures(const app::DocModel& m) {
  return m.ZNDLFile() &&
         !fileModule::GetPropValueFromObjTag(*m.ZNDLFile(), app::kDocLockKey).empty();
}

}  // namespace

namespace DocProps {

// Returns the table's own spelling, so "in place" becomes "In Place". Unknown text gives an empty
// string, which matches no list entry and leaves SelectText on the first one.
std::string TranslateReadingOrder(const std::string& text) {
  for (const char* known : kKnownOrders)
    if (SameText(text, known)) return known;
  return {};
}
// The same mapping serves both ways because the lists show the very strings that are stored.
std::string UnTranslateReadingOrder(const std::string& text) { return TranslateReadingOrder(text); }
}  // namespace DocProps

frmDocProps::frmDocProps(DocProps::DocPropsPorts& ports, app::PrintingModes& modes,
                         app::StatusLine& status, app::SpeechPorts& speech,
                         Toolbars::DocumentToolbarSet& toolbars)
    : Form("frmDocProps"),
      tvCategories(Add<TreeView>("tvCategories")),
      fraGeneral(Add<Frame>("fraGeneral")),
      chkSaveToolbars(Add<CheckBox>("chkSaveToolbars", &fraGeneral)),
      chkSaveLockFeatures(Add<CheckBox>("chkSaveLockFeatures", &fraGeneral)),
      chkNoCopy(Add<CheckBox>("chkNoCopy", &fraGeneral)),
      chkNoPrint(Add<CheckBox>("chkNoPrint", &fraGeneral)),
      cmdEncryption(Add<CommandButton>("cmdEncryption", &fraGeneral)),
      fraSticky(*this, "Sticky", true),
      fraText(*this, "Text", false),
      fraDirections(Add<Frame>("fraDirections")),
      lblDirections(Add<Label>("lblDirections", &fraDirections)),
      cmdOptionsOK(Add<CommandButton>("cmdOptionsOK")),
      cmdOptionsCancel(Add<CommandButton>("cmdOptionsCancel")),
      cmdOptionsHelp(Add<CommandButton>("cmdOptionsHelp")),
      ports_(ports),
      modes_(modes),
      status_(status),
      speech_(speech),
      toolbars_(toolbars) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Document Properties");
  Resize(7650, 4800);
  tvCategories.Move(120, 120, 2055, 3495);
  fraGeneral.Move(2295, 120, 5175, 3495);
  fraGeneral.SetBorderStyle(0);
  chkSaveToolbars.Move(120, 120, 4815, 315);
  chkSaveToolbars.SetCaption("Save Toolbars in Document");
  chkSaveLockFeatures.Move(120, 540, 4815, 315);
  chkSaveLockFeatures.SetCaption("Save Feature Locks in Document");
  chkNoCopy.Move(120, 960, 4815, 315);
  chkNoCopy.SetCaption("Prevent &Copying Document Content");
  chkNoPrint.Move(120, 1380, 4815, 315);
  chkNoPrint.SetCaption("Prevent &Printing Document");
  cmdEncryption.Move(120, 1920, 1815, 435);
  cmdEncryption.SetCaption("File &Encryption");
  for (NotePane* p : {&fraSticky, &fraText}) p->frame.Move(2295, 120, 5175, 2880);
  fraDirections.Move(2415, 3000, 5055, 615);
  fraDirections.SetBorderStyle(0);
  fraDirections.SetVisible(false);
  lblDirections.Move(0, 0, 5055, 615);
  lblDirections.SetWordWrap(true);
  lblDirections.SetCaption(
      "Settings will be saved in the current document only.  To change your default settings, go to "
      "the \"Tools\" menu, select \"Note\", then \"Default Note Options...\".");
  WireNotePane(fraSticky, "Sticky note");
  WireNotePane(fraText, "Text note");
  cmdOptionsOK.Move(3600, 3840, 1215, 435);
  cmdOptionsOK.SetCaption("&OK");
  cmdOptionsOK.SetDefault(true);
  cmdOptionsCancel.Move(4920, 3840, 1215, 435);
  cmdOptionsCancel.SetCaption("&Cancel");
  cmdOptionsCancel.SetCancel(true);
  cmdOptionsHelp.Move(6240, 3840, 1215, 435);
  cmdOptionsHelp.SetCaption("&Help");

  tvCategories.NodeClick = [this](int index) { ShowTab(static_cast<int16_t>(index)); };
  chkNoCopy.Click = [this] {
    if (initialising_) return;
    OptSpeakButton(chkNoCopy.Value() ? "Copying document content not allowed"
                                     : "Copying document content allowed");
  };
  chkNoPrint.Click = [this] {
    if (initialising_) return;
    OptSpeakButton(chkNoPrint.Value() ? "Printing document not allowed"
                                      : "Printing document allowed");
  };
  chkNoCopy.GotFocus = [this] { OptSpeakButton("Prevent copying document content"); };
  chkNoPrint.GotFocus = [this] { OptSpeakButton("Prevent printing document"); };
  cmdEncryption.GotFocus = [this] { OptSpeakButton("File encryption"); };
  cmdOptionsOK.GotFocus = [this] { OptSpeakButton("OK"); };
  cmdOptionsCancel.GotFocus = [this] { OptSpeakButton("Cancel"); };
  cmdOptionsHelp.GotFocus = [this] { OptSpeakButton("Help"); };
  cmdEncryption.Click = [this] { EncryptionClick(); };
  cmdOptionsOK.Click = [this] { OKClick(); };
  cmdOptionsCancel.Click = [this] { OptionsCancel(); };
  cmdOptionsHelp.Click = [this] {
    speech_.ShutUpAll();
    OptSpeakButton("Showing document properties dialog help");
    const int16_t n = DocProps::CurrentPropsCategory;
    ports_.ShowHelpTopic(kCategories[n >= 1 && n <= 3 ? n - 1 : 0].help);
  };
}

frmDocProps::~frmDocProps() = default;

void frmDocProps::OptSpeakButton(const std::string& text) { speech_.SpeakButtonName(text); }

void frmDocProps::OnLoad() {
  ports_.ShowNoteOptionsNotice();
  docTag_ = ports_.Documents().ActiveDocTag();
  // InitGeneral and InitToolbars dereference the model without a test, so a form without a
  // document must unload before they run.
  if (docTag_ <= 0 || !Model(ports_.Documents(), docTag_)) {
    Unload();
    return;
  }
  zt::Guard("frmDocProps::InitCategories()", [this] {
    tvCategories.SetHideSelection(false);
    // Clearing first keeps the node numbers at 1 to 3, which ShowTab relies on when it selects a
    // node.
    tvCategories.ClearNodes();
    for (const Category& c : kCategories) tvCategories.AddNode(c.key, c.text, c.key);
  });
  InitValues();
  ShowTab(DocProps::CurrentPropsCategory);
}

// Fills the controls with initialising_ set, so the Click handlers stay silent and do not redraw
// the samples for each value. The flag must be cleared afterwards, or the user's own clicks would
// be ignored too.
void frmDocProps::InitValues() {
  SetMousePointer(MousePointer::Hourglass);
  initialising_ = true;
  InitGeneral();
  InitToolbars();
  InitNotes();
  initialising_ = false;
  SetMousePointer(MousePointer::Default);
}

// Sets the permission, encryption and feature lock boxes from the model. It needs a valid docTag_,
// which OnLoad has checked.
void frmDocProps::InitGeneral() {
  zt::Guard("frmDocProps::InitGeneral()", [this] {
    app::DocModel& m = *Model(ports_.Documents(), docTag_);
    const bool editable = Editable(m);
    // The two permissions can be set only in an editable document of the program's own format that
    // already has a name.
    const bool permissionsOpen = editable && m.FormFileIsZNDLFile && !m.bIsUntitled();
    chkNoCopy.SetValue(m.CopyProtected ? 1 : 0);
    // A permission already set is shown ticked and disabled, because it cannot be taken back. The
    // box can thus only go from 0 to 1.
    chkNoCopy.SetEnabled(!m.CopyProtected && permissionsOpen);
    // SaveGeneral compares against this value; a box that was ticked at load gives 1 against 1 and
    // raises no question.
    initialCopy_ = chkNoCopy.Value();
    chkNoPrint.SetValue(m.NoPrinting ? 1 : 0);
    chkNoPrint.SetEnabled(!m.NoPrinting && permissionsOpen);
    initialPrint_ = chkNoPrint.Value();
    // Only the program's own format is written through the store's
    // encryption; a text file would be saved plain under a password.
    cmdEncryption.SetEnabled(editable && m.FormFileIsZNDLFile && app::FeatureLocks.FileEncryption);
    if (DocContainsLockFeatures(m)) {
      chkSaveLockFeatures.SetValue(1);
      // Locks already in the document cannot be removed here. Disabling the box also keeps OKClick
      // and SaveChanges from treating its tick as a new request, as both test Enabled first.
      chkSaveLockFeatures.SetEnabled(false);
    } else {
      chkSaveLockFeatures.SetValue(0);
      chkSaveLockFeatures.SetEnabled(editable);
    }
  });
}

void frmDocProps::InitToolbars() {
  zt::Guard("frmDocProps::InitToolbars()", [this] {
    app::DocModel& m = *Model(ports_.Documents(), docTag_);
    chkSaveToolbars.SetValue(toolbars_.DocContainsToolbarInfo(docTag_) ? 1 : 0);
    // SaveChanges needs the starting state to tell a set being removed (1 to 0), which must be
    // written, from a document that never had one (0 to 0), which is left alone.
    initialToolbars_ = chkSaveToolbars.Value();
    chkSaveToolbars.SetEnabled(app::FeatureLocks.CustomizableToolbarsEnabled &&
                               m.FormFileIsZNDLFile && m.ZNDLFile() && Editable(m));
  });
}

// Shows category n, counted from 1, and ignores other numbers. It keeps tree, title, frames and
// CurrentPropsCategory in step, so a change of category should go through here.
void frmDocProps::ShowTab(int16_t n) {
  if (n < 1 || n > 3) return;
  tvCategories.SelectNode(n);
  UpdateCaption(n);
  DocProps::CurrentPropsCategory = n;
  fraGeneral.SetVisible(n == 1);
  fraSticky.frame.SetVisible(n == 2);
  fraText.frame.SetVisible(n == 3);
  // The directions speak of note defaults, so they accompany both note panes but not the general
  // one.
  fraDirections.SetVisible(n != 1);
  OptSpeakButton(kCategories[n - 1].tag);
}

void frmDocProps::UpdateCaption(int16_t n) {
  // A number outside 1 to 3 leaves the title without a suffix.
  SetCaption(std::string("Document Properties: ") + (n >= 1 && n <= 3 ? kCategories[n - 1].suffix : ""));
}

// Attaches speech and sample updates to a pane's controls. The handlers hold references to
// controls that belong to the form, and their own copies of the phrases, since the local strings
// are gone when an event arrives.
void frmDocProps::WireNotePane(NotePane& p, const std::string& words) {
  auto says = [this](ComboBox& list, const std::string& what) {
    list.GotFocus = [this, what] { OptSpeakButton(what); };
    list.Click = [this, &list, what] {
      if (initialising_) return;
      OptSpeakButton(what + " is " + list.Text());
      // The reading order does not alter how a sample looks. The test goes by the spoken phrase,
      // so the words "reading order" passed below must stay as they are.
      if (what.find("reading order") == std::string::npos) UpdateSampleDisplays();
    };
  };
  says(p.comboFont, words + " font");
  says(p.comboFontSize, words + " font size");
  says(p.comboForeColor, words + " text color");
  // Only a pane built with a background has this list.
  if (p.comboBackColor) says(*p.comboBackColor, words + " background color");
  says(p.comboReadingOrder, words + " reading order");
  auto box = [this](CheckBox& b, const std::string& focus, const std::string& on, const std::string& off) {
    b.GotFocus = [this, focus] { OptSpeakButton(focus); };
    b.Click = [this, &b, on, off] {
      if (initialising_) return;
      OptSpeakButton(b.Value() ? on : off);
      UpdateSampleDisplays();
    };
  };
  box(p.chkFontBold, words + " font bold", words + " font is bold", words + " font is not bold");
  box(p.chkFontItalic, words + " font italic", words + " font is italic", words + " font is not italic");
  p.txtSample.GotFocus = [this, words] { OptSpeakButton(words + " sample display"); };
}

void frmDocProps::InitNotes() {
  app::DocumentNoteOptions* o = ports_.NoteOptions(docTag_);
  const std::vector<std::string> fonts = ports_.WritingFonts();
  const bool sizes = ports_.WritingSizesListed();
  for (NotePane* p : {&fraSticky, &fraText}) {
    zt::Guard("frmDocProps::InitNotes()", [&] {
      for (ComboBox* c : {&p->comboFont, &p->comboFontSize, &p->comboForeColor, &p->comboReadingOrder})
        c->Clear();
      // The writing row's blank entry stands for a selection of mixed
      // fonts; a note has one font, and the first entry is the fallback.
      for (const std::string& f : fonts)
        if (!f.empty()) p->comboFont.AddItem(f);
      if (sizes) {
        for (int s : {5, 6, 7, 8, 9, 10}) p->comboFontSize.AddItem(std::to_string(s));
        for (int s = 12; s <= 72; s += 2) p->comboFontSize.AddItem(std::to_string(s));
      }
      for (const char* c : kColourNames) p->comboForeColor.AddItem(c);
      if (p->comboBackColor) {
        p->comboBackColor->Clear();
        for (const char* c : kColourNames) p->comboBackColor->AddItem(c);
      }
      for (const char* r : kListedOrders) p->comboReadingOrder.AddItem(r);
    });
    p->frame.SetEnabled(o != nullptr);
  }
  if (!o) return;
  auto select = [](NotePane& p, const std::string& font, int16_t size, bool bold, bool italic, int16_t fore,
                   const std::string& order) {
    SelectText(p.comboFont, font);
    SelectText(p.comboFontSize, std::to_string(size));
    p.chkFontBold.SetValue(bold ? 1 : 0);
    p.chkFontItalic.SetValue(italic ? 1 : 0);
    p.comboForeColor.SetListIndex(fore >= 0 && fore < 16 ? fore : 0);
    SelectText(p.comboReadingOrder, DocProps::TranslateReadingOrder(order));
  };
  select(fraSticky, o->GetDocStickyAnnFontName(), o->GetDocStickyAnnFontSize(), o->GetDocStickyAnnFontBold(),
         o->GetDocStickyAnnFontItalic(), o->GetDocStickyAnnForeColor(), o->GetDocStickyAnnReadingOrder());
  const int16_t back = o->GetDocStickyAnnBackColor();
  fraSticky.comboBackColor->SetListIndex(back >= 0 && back < 16 ? back : 0);
  select(fraText, o->GetDocTextAnnFontName(), o->GetDocTextAnnFontSize(), o->GetDocTextAnnFontBold(),
         o->GetDocTextAnnFontItalic(), o->GetDocTextAnnForeColor(), o->GetDocTextAnnReadingOrder());
  UpdateSampleDisplays();
}

// Redraws both samples from what the controls hold now, not from the stored options, so the user
// sees choices that are not yet saved.
void frmDocProps::UpdateSampleDisplays() {
  zt::Guard("frmDocProps::UpdateSampleDisplays()", [&] {
    auto show = [](NotePane& p, const char* text, int back) {
      zt::forms::Font f;
      // An empty font name or a size that reads as 0 keeps the default of the Font object.
      f.name = p.comboFont.Text().empty() ? f.name : p.comboFont.Text();
      const int size = ToInt(p.comboFontSize.Text());
      if (size > 0) f.size = size;
      f.bold = p.chkFontBold.Value() == 1;
      f.italic = p.chkFontItalic.Value() == 1;
      p.txtSample.SetFont(f);
      // An index of -1, nothing selected, is raised to 0 so that a valid colour number is always
      // passed.
      p.txtSample.SetForeColor(zt::gdi::ColourOfNumber(std::max(0, p.comboForeColor.ListIndex())));
      p.txtSample.SetBackColor(zt::gdi::ColourOfNumber(back));
      p.txtSample.SetText(text);
    };
    show(fraSticky, "Sticky Note", std::max(0, fraSticky.comboBackColor->ListIndex()));
    show(fraText, "Text Note", 15);  // text notes are transparent: on white
  });
}

void frmDocProps::SaveNotes() {
  app::DocumentNoteOptions* o = ports_.NoteOptions(docTag_);
  if (!o) return;
  zt::Guard("frmDocProps::SaveNotes()", [&] {
    NotePane& s = fraSticky;
    o->StickyForeColorChanged(static_cast<int16_t>(std::max(0, s.comboForeColor.ListIndex())), false);
    o->StickyBackColorChanged(static_cast<int16_t>(std::max(0, s.comboBackColor->ListIndex())), false);
    if (!s.comboFont.Text().empty() && !StandsInFor(s.comboFont, o->GetDocStickyAnnFontName()))
      o->StickyFontChanged(s.comboFont.Text(), false);
    if (!s.comboFontSize.Text().empty())
      o->StickyFontSizeChanged(static_cast<int16_t>(ToInt(s.comboFontSize.Text())), false);
    o->StickyFontBoldChanged(s.chkFontBold.Value() == 1, false);
    o->StickyFontItalicChanged(s.chkFontItalic.Value() == 1, false);
    o->StickyReadingOrderChanged(DocProps::UnTranslateReadingOrder(s.comboReadingOrder.Text()), false);
    NotePane& t = fraText;
    o->TextForeColorChanged(static_cast<int16_t>(std::max(0, t.comboForeColor.ListIndex())), false);
    if (!t.comboFont.Text().empty() && !StandsInFor(t.comboFont, o->GetDocTextAnnFontName()))
      o->TextFontChanged(t.comboFont.Text(), false);
    if (!t.comboFontSize.Text().empty())
      o->TextFontSizeChanged(static_cast<int16_t>(ToInt(t.comboFontSize.Text())), false);
    o->TextFontBoldChanged(t.chkFontBold.Value() == 1, false);
    o->TextFontItalicChanged(t.chkFontItalic.Value() == 1, false);
    o->TextReadingOrderChanged(DocProps::UnTranslateReadingOrder(t.comboReadingOrder.Text()), false);
  });
  ports_.UpdateStickyOrTextNoteFontAndColor(docTag_);
}

void frmDocProps::OKClick() {
  if (chkSaveLockFeatures.Enabled() && chkSaveLockFeatures.Value() == 1) {
    std::string prompt = "Press return to continue";
    if (ports_.Dialogs().ZNDLBox(
            "You have selected to save Feature Locks in this document.  If you continue, the "
            "current \"Lock Features\" settings on this machine will be saved in this "
            "document.  This cannot be undone.  Are you sure you wish to continue?",
            &prompt, kYesNo, kQuestion, 0, this) != kYes)
      return;
  }
  status_.SetStatusText("");
  OptSpeakButton("Unloading document properties dialog");
  if (!SaveChanges()) return;
  Unload();
}

bool frmDocProps::SaveChanges() {
  speech_.ShutUpAll();
  SetMousePointer(MousePointer::Hourglass);
  struct Restore {
    frmDocProps& f;
    ~Restore() { f.SetMousePointer(MousePointer::Default); }
  } restore{*this};
  if (!SaveGeneral()) return false;
  app::DocModel* m = Model(ports_.Documents(), docTag_);
  if (!m) return false;
  // A document that had no toolbar set and is given none is left as it
  // is: storing "no set" again would only count it as changed.
  if (chkSaveToolbars.Value() == 1 || initialToolbars_ == 1)
    zt::Guard("frmDocProps::SaveToolbars()",
              [&] { toolbars_.SaveTBToDoc(docTag_, chkSaveToolbars.Value() == 1); });
  if (chkSaveLockFeatures.Enabled() && chkSaveLockFeatures.Value() == 1 && m->ZNDLFile()) {
    zt::Guard("frmDocProps::SaveLockFeatures()", [&] {
      fileModule::SetPropValueInObjTag(*m->ZNDLFile(), app::kDocLockKey, StateModule::PackLockFeatures());
      m->MarkDirty();
    });
  }
  SaveNotes();
  return true;
}

bool frmDocProps::SaveGeneral() {
  app::DocModel* m = Model(ports_.Documents(), docTag_);
  if (!m || !m->ZNDLFile()) {
    zt::Report(false, "FileProps no ZND File");
    return false;
  }
  const bool copyChanged = chkNoCopy.Value() != initialCopy_;
  const bool printChanged = chkNoPrint.Value() != initialPrint_;
  if (!copyChanged && !printChanged) return true;
  m->bPreventDirty = true;
  std::string text;
  if (copyChanged && printChanged)
    text = "Once a file is marked with either \"Prevent Printing\" or \"Prevent Copying\" you "
           "cannot remove the setting. ";
  else if (copyChanged)
    text = "Once a file is marked with \"Prevent Copying\" you cannot remove the setting. ";
  else
    text = "Once a file is marked with \"Prevent Printing\" you cannot remove the setting. ";
  text += "You may want to save a copy of this file first. Are you sure you want to make this change?";
  std::string prompt;
  if (ports_.Dialogs().ZNDLBox(text, &prompt, kOkCancel, kExclamation, 0, this) != kOk)
    return false;
  bool wrote = false;
  if (chkNoCopy.Value() == 1 && !m->CopyProtected) {
    m->CopyProtected = true;
    fileModule::SetPropValueInObjTag(*m->ZNDLFile(), "CopyProtected", "True");
    wrote = true;
  }
  if (chkNoPrint.Value() == 1 && !m->NoPrinting) {
    m->NoPrinting = true;
    fileModule::SetPropValueInObjTag(*m->ZNDLFile(), "NoPrinting", "True");
    wrote = true;
  }
  if (wrote) {
    m->MarkDirty();
    modes_.RefreshState();
  }
  return true;
}

// Opens the encryption dialog. A file that already has a save password needs it confirmed first;
// if that fails, the dialog is not shown and the focus moves to OK.
void frmDocProps::EncryptionClick() {
  OptSpeakButton("Showing file encryption dialog");
  app::DocModel* m = Model(ports_.Documents(), docTag_);
  if (!m) return;
  if (!m->FileSavePassword.empty() &&
      !DocProps::ConfirmPassword(ports_.Dialogs(), m->FileSavePassword, this)) {
    cmdOptionsOK.SetFocus();
    return;
  }
  frmEncryption dialog(ports_);
  {
    // The inner block ends the guard's life as soon as the dialog closes, before the focus is set
    // on this form again.
    app::ModalDialogGuard modal;
    dialog.Show(true, this);
  }
  cmdOptionsOK.SetFocus();
}

void frmDocProps::OptionsCancel() {
  speech_.ShutUpAll();
  status_.SetStatusText("");
  OptSpeakButton("Cancelling document properties dialog");
  Unload();
}
