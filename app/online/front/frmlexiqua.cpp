// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/frmlexiqua.h"

#include "app/core/help.h"
#include "app/core/lexicalmodule.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/modalneighbours.h"
#include "app/modes/statemodule.h"
#include "app/online/front/onlinegroup.h"
#include "app/online/front/reference.h"
#include "controls/onlinereference/article.h"
#include "controls/onlinereference/hyperlink.h"
#include "controls/onlinereference/hyperlinks.h"
#include "controls/onlinereference/lexiquactrl.h"
#include "controls/onlinereference/referencesite.h"
#include "controls/onlinereference/referencesites.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace Online {
namespace {

// Looks a topic up on a chosen reference site and writes the article into a text document, with
// its links and language tags. A search goes out from cmdSearch_Click and is answered in
// SearchDone, which shows the article or, when the site offers several entries, turns the window
// into a pick list. A picked entry, or a link given to LoadArticleLink, is fetched and answered in
// GotArticle. Both answers end in ShowDocument, and the flags searching_, loadingArticle_,
// cancelled_ and fromEntryList_ carry the state between request and answer. The login window hands
// its values back through references, and the history window repeats earlier lookups of the active
// document.
constexpr int kLexInformation = 64;
// Height without the pick list: lblSelect starts at 2130 and lstSelect at 2430, so at 2070 both
// lie below the visible part. At kWithList the list, which ends at 2430 + 1620 = 4050, fits in.
constexpr int32_t kIdle = 2070;
constexpr int32_t kWithList = 4170;
constexpr int32_t kLanguageTag = 0x50000000;
constexpr int32_t kCantOpenUrl = 102;

void Info(app::Dialogs& dialogs, const std::string& text, Form* owner) {
  dialogs.ZNDLBox(text, nullptr, 0, kLexInformation, 0, owner);
}

// Adds the hint about the connection for kCantOpenUrl alone; any other error keeps the site's own
// message unchanged.
std::string Plainly(int32_t err, const std::string& message) {
  if (err != kCantOpenUrl) return message;
  return message + " The site could not be reached. This computer may not be connected to the internet.";
}

// Language ids for one site, matched by name. A whole other than 0 covers the complete text, and
// the other three are then not read; with whole 0 each run of text gets the id for bold, italic or
// plain.
struct LanguageRow {
  const char* site;
  int whole, bold, italic, plain;
};
// Primary language ids: 9 English, 10 Spanish, 12 French.
constexpr LanguageRow kSiteLanguages[] = {
    {"Wikipedia (Fran\xC3\xA7" "ais)", 12, 0, 0, 0},
    {"Wikipedia (Espa\xC3\xB1ol)", 10, 0, 0, 0},
    {"Word Reference (Spanish to English)", 0, 10, 10, 9},
    {"Word Reference (Ingl\xC3\xA9s al Espa\xC3\xB1ol)", 0, 9, 10, 10},
};

}  // namespace

frmLexiqua::frmLexiqua(OnlineReference& module, app::Modes& modes)
    : Form("frmLexiqua"),
      lblSite(Add<Label>("lblSite")),
      comboSite(Add<ComboBox>("comboSite", nullptr, ComboStyle::DropDownList)),
      lblTopic(Add<Label>("lblTopic")),
      txtTopic(Add<TextBox>("txtTopic")),
      cmdSearch(Add<CommandButton>("cmdSearch")),
      cmdSelect(Add<CommandButton>("cmdSelect")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      lblSelect(Add<Label>("lblSelect")),
      lstSelect(Add<ListBox>("lstSelect")),
      m_(module),
      modes_(modes) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Lexiqua Lookup");
  Resize(6600, kIdle);
  lblSite.Move(120, 180, 1320, 300);
  lblSite.SetCaption("Search Si&te:");
  comboSite.Move(1440, 120, 3480, 330);
  lblTopic.Move(120, 660, 1320, 300);
  lblTopic.SetCaption("Search &For:");
  txtTopic.Move(1440, 600, 3480, 330);
  cmdSearch.Move(5100, 120, 1320, 400);
  cmdSearch.SetCaption("&Search");
  cmdSearch.SetDefault(true);
  // Select lies exactly on top of Search, so just one of the two may be visible. OnActivate shows
  // Search, and SearchDone changes over to Select once there is a list.
  cmdSelect.Move(5100, 120, 1320, 400);
  cmdSelect.SetCaption("Se&lect");
  cmdSelect.SetVisible(false);
  cmdCancel.Move(5100, 600, 1320, 400);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(5100, 1080, 1320, 400);
  cmdHelp.SetCaption("&Help");
  lblSelect.Move(120, 2130, 6300, 300);
  lblSelect.SetCaption("Please select an entry from the list below and click the \"Se&lect\" button.");
  lstSelect.Move(120, 2430, 6300, 1620);

  cmdSearch.Click = [this] { cmdSearch_Click(); };
  cmdSelect.Click = [this] { cmdSelect_Click(); };
  // A double click on an entry takes the same path as the Select button, with the same checks.
  lstSelect.DblClick = [this] { cmdSelect_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/online_menu/db_online_ref_lookup"); };
}

// n counts from 1, as the history and the link table store it. Gives null when the control has no
// site list, so callers test the result.
std::shared_ptr<lexiqua::CReferenceSite> frmLexiqua::Site(int32_t n) {
  auto sites = m_.Control().ReferenceSites();
  return sites ? sites->At(n) : nullptr;
}

// The combo box counts from 0 and the sites from 1, hence the + 1.
std::shared_ptr<lexiqua::CReferenceSite> frmLexiqua::ChosenSite() { return Site(comboSite.ListIndex() + 1); }

// Fills the site list and arms firstActivation_, so that the next OnActivate resets the window.
void frmLexiqua::OnLoad() {
  zt::Guard("frmLexiqua::Form_Load()", [this] {
    fromEntryList_ = false;
    firstActivation_ = true;
    comboSite.Clear();
    auto sites = m_.Control().ReferenceSites();
    const int32_t n = sites ? sites->Count() : 0;
    for (int32_t i = 1; i <= n; ++i) {
      // A changed label affects the display alone: " ($)" in a site's name is shown as "
      // (Subscription Service)", while FixSiteLanguage compares the unchanged Name().
      if (auto site = sites->At(i))
        comboSite.AddItem(LexicalModule::ReplaceFirst(site->Name(), " ($)", " (Subscription Service)"));
    }
    // The remembered index can be too large for the present list. With 4 sites an index of 3 is
    // taken, but 4 falls back to the first site.
    if (m_.LastRefSiteIndex() < comboSite.ListCount()) comboSite.SetListIndex(m_.LastRefSiteIndex());
    else if (comboSite.ListCount() > 0) comboSite.SetListIndex(0);
  });
}

// Sets the window to its idle form once per load. Later activations, such as the return from a
// message box, must leave a running search, the typed topic and the pick list alone.
void frmLexiqua::OnActivate() {
  if (!firstActivation_) return;
  zt::Guard("frmLexiqua::Form_Activate()", [this] {
    SetSearching(false);
    SetCaption("Lexiqua Lookup");
    Resize(Width(), kIdle);
    cmdSelect.SetVisible(false);
    cmdSearch.SetVisible(true);
    cmdSearch.SetDefault(true);
    loadingArticle_ = false;
    cancelled_ = false;
    // The topic is prefilled from the word selected in the active document, without the
    // punctuation around it. With no document the topic box keeps its text.
    const int16_t doc = m_.Documents().ActiveDocTag();
    if (doc > 0) {
      std::string word = m_.Documents().SelectedWord(doc);
      word = LexicalModule::StripTrailingNonAlphanumerics(LexicalModule::StripLeadingNonAlphanumerics(word));
      txtTopic.SetText(word);
    }
    txtTopic.SetFocus();
  });
  // Cleared outside the guarded block, so an early end of the block does not decide whether the
  // reset comes again.
  firstActivation_ = false;
}

// Keeps the index counted from 0 for the next OnLoad. No selection (-1) is stored as 0, because
// OnLoad checks the upper bound only and would take -1 as a valid index.
void frmLexiqua::OnUnload() {
  m_.SetLastRefSiteIndex(comboSite.ListIndex() < 0 ? 0 : comboSite.ListIndex());
}

void frmLexiqua::SetAllMousePointers(bool busy) {
  const MousePointer p = busy ? MousePointer::Hourglass : MousePointer::Default;
  SetMousePointer(p);
  for (Control* c : Controls()) c->SetMousePointer(p);
}

// Works on every control, Cancel included. A caller that keeps the window open for the user during
// a request therefore has to enable cmdCancel again right after passing false.
void frmLexiqua::EnableAllControls(bool flag) {
  for (Control* c : Controls()) c->SetEnabled(flag);
}

// Besides changing the look, this sets searching_, by which cmdCancel_Click tells a running search
// from an idle window.
void frmLexiqua::SetSearching(bool flag) {
  searching_ = flag;
  if (flag) {
    SetCaption("Lexiqua Lookup - Searching, please wait...");
    SetAllMousePointers(true);
    EnableAllControls(false);
    cmdCancel.SetEnabled(true);
  } else {
    SetCaption("Lexiqua Lookup");
    SetAllMousePointers(false);
    EnableAllControls(true);
  }
}

// Takes back the hourglass and status text that LoadArticleLink sets on the program's side. The
// window's own pointer and controls are handled by SetSearching.
void frmLexiqua::EndBusy() {
  m_.Documents().SetHourglass(false);
  m_.Documents().SetStatusText("");
}

void frmLexiqua::cmdSearch_Click() {
  zt::Guard("frmLexiqua::cmdSearch_Click()", [this] {
    fromEntryList_ = false;
    // Trimmed first, so a topic made of spaces counts as empty and gets the message instead of
    // being sent.
    const std::string topic = zt::text::Trim(txtTopic.Text());
    if (topic.empty()) {
      Info(m_.Documents().Dialogs(), "You must enter a search topic to proceed.", this);
      txtTopic.SetFocus();
      return;
    }
    auto site = ChosenSite();
    if (!site) return;
    // The busy state comes before the request, so Cancel is usable and sees searching_ from the
    // start.
    SetSearching(true);
    // Must be cleared for each search: if it stayed true from an earlier refused login,
    // cmdCancel_Click would no longer pass the cancel on to the site.
    loginCancelled_ = false;
    site->SearchForEntry(topic);
  });
}

// Handles four answers: a cancelled search hides the window, an error or missing article leaves it
// open for another try, a list of entries switches it to choosing, and an article is shown and
// entered in the history.
void frmLexiqua::SearchDone(const std::shared_ptr<lexiqua::CReferenceSite>& site,
                            const std::shared_ptr<lexiqua::CArticle>& article, int32_t err,
                            const std::string& errMsg) {
  zt::Guard("frmLexiqua::Lexiqua_SearchDone()", [&] {
    // The answer to a cancelled search is dropped, whatever it holds. The window closes here and
    // not in cmdCancel_Click, which only asks the site to stop.
    if (cancelled_) {
      SetAllMousePointers(false);
      Hide();
      return;
    }
    EndBusy();
    SetSearching(false);
    // The controls are already enabled again at this point, so the user can change the topic or
    // site after the message. An answer without article and without text gets "No article found."
    if (err != 0 || !article) {
      Info(m_.Documents().Dialogs(), Plainly(err, errMsg.empty() ? "No article found." : errMsg),
           this);
      return;
    }
    // No content but at least one reference link means that the site answered with a choice of
    // entries rather than an article.
    if (article->Content().empty() && article->ReferenceLinks() && article->ReferenceLinks()->Count() > 0) {
      const auto& links = article->ReferenceLinks();
      entryLinks_.clear();
      lstSelect.Clear();
      // Links count from 1, list lines from 0. entryLinks_ and lstSelect must stay in step, since
      // cmdSelect_Click uses the line number as index into entryLinks_; a null link therefore
      // still adds an empty string to both.
      for (int32_t n = 1; n <= links->Count(); ++n) {
        std::shared_ptr<lexiqua::CHyperlink> link;
        links->Item(n, link);
        entryLinks_.push_back(link ? link->url() : std::string());
        lstSelect.AddItem(link ? link->Description() : std::string());
      }
      // The site box stays disabled while the list is shown. cmdSelect_Click asks ChosenSite()
      // again, and the urls in the list belong to the site that was searched.
      EnableAllControls(false);
      cmdCancel.SetEnabled(true);
      lblSelect.SetEnabled(true);
      lstSelect.SetEnabled(true);
      cmdSearch.SetVisible(false);
      cmdSelect.Move(cmdSearch.Left(), cmdSearch.Top());
      cmdSelect.SetVisible(true);
      cmdSelect.SetEnabled(true);
      cmdSelect.SetDefault(true);
      lstSelect.SetListIndex(0);
      lstSelect.SetFocus();
      Resize(Width(), kWithList);
      if (!Visible()) {
        // A search sent from the history answered with a list: the window
        // shows it, so the user can choose.
        firstActivation_ = false;
        app::ModalDialogGuard modal;
        // firstActivation_ has to be false by now. Otherwise OnActivate would run its reset on
        // this Show, shrink the window to kIdle and put Search back in place of Select.
        Show(true);
      }
      return;
    }
    // ShowDocument comes before the history entry because it sets the article document's tag, by
    // which the history table is then found. The entry gets an empty link, which marks it as a
    // search: frmLexiquaHistory::cmdOK_Click searches for the description again when the link is
    // empty.
    ShowDocument(article, site);
    if (docwindow::OnlineRefLinks* links = m_.Documents().Links(m_.OnlineRefArticleDocTag()))
      links->AddToOnlineRefHistory(comboSite.ListIndex() + 1, "", zt::text::Trim(txtTopic.Text()));
    Hide();
  });
}

// Fetches the chosen entry; the answer comes to GotArticle. Without a chosen line, or with a line
// outside entryLinks_, nothing happens.
void frmLexiqua::cmdSelect_Click() {
  zt::Guard("frmLexiqua::cmdSelect_Click()", [this] {
    const int line = lstSelect.ListIndex();
    if (line < 0 || line >= static_cast<int>(entryLinks_.size())) return;
    auto site = ChosenSite();
    if (!site) return;
    EnableAllControls(false);
    cmdCancel.SetEnabled(true);
    // loadingArticle_ lets cmdCancel_Click treat the wait as a running request, since searching_
    // is already false. fromEntryList_ tells GotArticle that the history entry is its task.
    loadingArticle_ = true;
    fromEntryList_ = true;
    site->GetArticle(entryLinks_[static_cast<std::size_t>(line)]);
  });
}

// Answers both cmdSelect_Click and LoadArticleLink. The two differ in fromEntryList_: only for a
// picked entry is the history written here, because frmLexiquaHistory::cmdOK_Click adds its own
// entry.
void frmLexiqua::GotArticle(const std::shared_ptr<lexiqua::CReferenceSite>& site,
                            const std::shared_ptr<lexiqua::CArticle>& article, int32_t err,
                            const std::string& errMsg) {
  zt::Guard("frmLexiqua::Lexiqua_GotArticle()", [&] {
    if (cancelled_) {
      SetAllMousePointers(false);
      Hide();
      return;
    }
    if (err != 0 || !article) {
      // Back to a state in which another entry can be chosen. With loadingArticle_ still true, the
      // next Cancel would wait for an answer instead of hiding the window.
      loadingArticle_ = false;
      EnableAllControls(true);
      EndBusy();
      Info(m_.Documents().Dialogs(), Plainly(err, errMsg.empty() ? "No article found." : errMsg),
           this);
      return;
    }
    ShowDocument(article, site);
    if (fromEntryList_) {
      // In a block of its own, so the early return for a missing line leaves just this block, and
      // the flags below are still reset and the window hidden.
      zt::Guard("frmLexiqua::Lexiqua_GotArticle()", [&] {
        const int line = lstSelect.ListIndex();
        if (line < 0 || line >= static_cast<int>(entryLinks_.size())) return;
        if (docwindow::OnlineRefLinks* links = m_.Documents().Links(m_.OnlineRefArticleDocTag()))
          links->AddToOnlineRefHistory(comboSite.ListIndex() + 1, entryLinks_[static_cast<std::size_t>(line)],
                                       lstSelect.List(line));
      });
      fromEntryList_ = false;
    }
    loadingArticle_ = false;
    Hide();
  });
}

// Writes the article into the document used last if it is still open, else into a new one. Callers
// read OnlineRefArticleDocTag() afterwards, so it is set here to the document really used.
void frmLexiqua::ShowDocument(const std::shared_ptr<lexiqua::CArticle>& article,
                              const std::shared_ptr<lexiqua::CReferenceSite>& site) {
  ReferenceDocuments& docs = m_.Documents();
  const std::shared_ptr<lexiqua::CArticle> rtf = article->ConvertToRTF();
  if (!rtf) return;
  int16_t target = m_.OnlineRefArticleDocTag();
  // A tag of a closed document becomes -1, which the next line treats like no document at all.
  // Reuse is what keeps a series of lookups in one window.
  if (target > 0 && !docs.IsOpen(target)) target = -1;
  if (target <= 0) target = docs.NewTextDocument();
  if (target <= 0) return;
  ATX45Lib::TextDocument* box = docs.TextBox(target);
  if (!box) return;
  const std::string text = FixSystemFont(rtf->Content());
  // The document's own protection is kept, lifted for the program's writing and put back at the
  // end.
  const int16_t protect = box->WriteProtect();
  box->SetWriteProtect(ATX45Lib::kProgramWrites);
  box->ClearAll();
  box->SetSelFText(text);
  box->SetSelect(false);
  box->SetSelStart(0);
  // The whole text gets tag 0 first. FixSiteLanguage runs later and sets its language tags over
  // this clean start, so the order matters.
  box->SetSelLength(box->TextLength());
  box->SetNTag(0);
  box->SetSelect(false);
  box->SetSelStart(0);
  box->SetScrollVert(0);
  box->SetWriteProtect(protect);
  docs.MarkReferenceWindow(target, "Lexiqua");
  AddDocumentLinks(target, rtf);
  FixSiteLanguage(target, site);
  // Hidden before the document takes the focus, since a window shown modally would hold the input.
  Hide();
  docs.Focus(target);
  m_.SetOnlineRefArticleDocTag(target);
  // With an article document there is now something whose history can be opened.
  modes_.EnableTool(app::CommandId::mnuLexiquaHistory, true);
  EndBusy();
}

// Replaces the document's link table with the links of the new article. The old ones must go
// first: the window is reused, and their positions belong to the former text.
void frmLexiqua::AddDocumentLinks(int16_t doc, const std::shared_ptr<lexiqua::CArticle>& article) {
  docwindow::OnlineRefLinks* table = m_.Documents().Links(doc);
  if (!table) return;
  table->ClearOnlineRefLinks();
  // The site number counts from 1 and is taken from the combo box, so the box must show the
  // article's site. LoadArticleLink sets it for that reason.
  table->SetOnlineRefSiteNum(comboSite.ListIndex() + 1);
  auto add = [&](const std::shared_ptr<lexiqua::CHyperlinks>& links, bool external, bool withDestination) {
    if (!links) return;
    for (int32_t n = 1; n <= links->Count(); ++n) {
      std::shared_ptr<lexiqua::CHyperlink> l;
      links->Item(n, l);
      if (!l) continue;
      // The destination position is read for article links alone, which lead to a place in the
      // same text; the other two groups store 0. Of the three groups, internet links are the ones
      // marked external.
      table->AddOnlineRefLink(l->url(), l->Description(), l->Position(), l->Length(),
                              withDestination ? l->DestinationPosition() : 0, external);
    }
  };
  add(article->ArticleLinks(), false, true);
  add(article->InternetLinks(), true, false);
  add(article->ReferenceLinks(), false, false);
}

// Tags the text with the language of its site, using the first row whose name matches, upper or
// lower case alike. A site without a row keeps tag 0 from ShowDocument.
void frmLexiqua::FixSiteLanguage(int16_t doc, const std::shared_ptr<lexiqua::CReferenceSite>& site) {
  if (!site) return;
  const std::string name = site->Name();
  for (const LanguageRow& row : kSiteLanguages) {
    if (!zt::text::EqualsNoCase(name, row.site)) continue;
    if (row.whole != 0) {
      ATX45Lib::TextDocument* box = m_.Documents().TextBox(doc);
      if (!box) return;
      const int16_t protect = box->WriteProtect();
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      box->SetSelStart(0);
      box->SetSelLength(box->TextLength());
      // The tag is the base plus the language id: for French, 0x50000000 + 12 = 0x5000000C.
      box->SetNTag(kLanguageTag + row.whole);
      box->SetSelect(false);
      box->SetWriteProtect(protect);
      m_.Documents().SetContainsComplexText(doc);
    } else {
      // Mind the order: the parameters are bold, plain, italic, while the table's columns are
      // bold, italic, plain.
      FixBoldLanguage(doc, row.bold, row.plain, row.italic);
    }
    return;
  }
}

// Runs of the same bold and italic state get the language of their kind:
// italic first, then bold, else plain.
void frmLexiqua::FixBoldLanguage(int16_t doc, int bold, int plain, int italic) {
  ATX45Lib::TextDocument* box = m_.Documents().TextBox(doc);
  if (!box) return;
  const int16_t protect = box->WriteProtect();
  box->SetWriteProtect(ATX45Lib::kProgramWrites);
  const int32_t n = box->TextLength();
  // Reads the state by selecting the character at p, so each call moves the selection. That is why
  // a run is selected anew before it is tagged.
  auto stateAt = [box](int32_t p) {
    box->SetSelStart(p);
    box->SetSelLength(1);
    return std::pair<bool, bool>(box->FontBold() != 0, box->FontItalic() != 0);
  };
  int32_t start = 0;
  std::pair<bool, bool> run = n > 0 ? stateAt(0) : std::pair<bool, bool>();
  for (int32_t p = 1; p <= n; ++p) {
    // Past the last character a state is made up whose bold differs from the current run, which
    // closes the final run. Example with 5 characters, the first 2 bold, and the row 10, 10, 9: at
    // p = 2 characters 0 to 1 get 10, and at p = 5 characters 2 to 4 get 9. An empty text never
    // enters the loop.
    const std::pair<bool, bool> here = p < n ? stateAt(p) : std::pair<bool, bool>(!run.first, run.second);
    if (here == run) continue;
    // Italic is asked first, so text that is both bold and italic gets the italic language.
    const int language = run.second ? italic : run.first ? bold : plain;
    box->SetSelStart(start);
    box->SetSelLength(p - start);
    box->SetNTag(kLanguageTag + language);
    box->SetSelect(false);
    start = p;
    run = here;
  }
  box->SetSelStart(0);
  box->SetSelect(false);
  box->SetWriteProtect(protect);
}

// Fetches an article directly by its link with the window hidden; progress shows as hourglass and
// status text, which EndBusy removes once the answer is in.
void frmLexiqua::LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link, const std::string& desc) {
  zt::Guard("frmLexiqua::LoadArticleLink()", [&] {
    m_.Documents().SetHourglass(true);
    const std::string d = zt::text::Trim(desc);
    m_.Documents().SetStatusText("Loading entry for \"" + d + "\"...");
    // The window must be loaded before the lines below: OnLoad fills the site list, and without it
    // the range check on siteNum would find no entries.
    if (!Loaded()) Load();
    Hide();
    EnableAllControls(false);
    m_.SetOnlineRefArticleDocTag(doc);
    txtTopic.SetText(d);
    if (siteNum >= 1 && siteNum <= comboSite.ListCount()) comboSite.SetListIndex(siteNum - 1);
    fromEntryList_ = false;
    // A cancel from an earlier request would otherwise make GotArticle drop this article.
    cancelled_ = false;
    if (auto site = Site(siteNum)) site->GetArticle(link);
    m_.Reading().ResetReadingString(true);
  });
}

void frmLexiqua::Progress(int32_t downloaded) {
  SetCaption("Lexiqua Lookup - " + std::to_string(downloaded) + " bytes downloaded...");
}

void frmLexiqua::RequestLogin(const std::shared_ptr<lexiqua::CReferenceSite>& site, std::string& userName,
                              std::string& password, bool& cancel) {
  m_.RequestLogin(site ? site->Name() : std::string(), userName, password, cancel);
  // Remembered for cmdCancel_Click, which then does not send the site a second cancel.
  if (cancel) loginCancelled_ = true;
}

// Hides the idle window at once. During a request it only marks the cancel and shows the
// hourglass; the window stays until SearchDone or GotArticle sees cancelled_ and hides it.
void frmLexiqua::cmdCancel_Click() {
  zt::Guard("frmLexiqua::cmdCancel_Click()", [this] {
    if (!searching_ && !loadingArticle_) {
      Hide();
      return;
    }
    SetAllMousePointers(true);
    cancelled_ = true;
    if (!loginCancelled_)
      if (auto site = ChosenSite()) site->Cancel();
  });
}

// ---- the site log-in prompt -------------------------------------------------------
frmLexiquaLogin::frmLexiquaLogin(const std::string& siteName, std::string& userName,
                                 std::string& password, bool& cancel, app::Dialogs& dialogs)
    : Form("frmLexiquaLogin"),
      lblUserName(Add<Label>("lblUserName")),
      txtUserName(Add<TextBox>("txtUserName")),
      lblPassword(Add<Label>("lblPassword")),
      txtPassword(Add<TextBox>("txtPassword")),
      lblAccount(Add<Label>("lblAccount")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      user_(userName),
      password_(password),
      cancel_(cancel),
      dialogs_(dialogs) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  // The caption is the plain site name because the messages of the OK button put Caption() into
  // their text.
  SetCaption(siteName);
  Resize(5400, 3000);
  lblAccount.Move(120, 120, 5160, 900);
  lblAccount.SetWordWrap(true);
  lblAccount.SetCaption("You must have previously created an account with " + siteName +
                        " in order to download this material.  If you do not already have an account with " +
                        siteName + " you will be unable to download the requested material.");
  lblUserName.Move(120, 1140, 1400, 300);
  lblUserName.SetCaption("&Username:");
  txtUserName.Move(1560, 1100, 3720, 330);
  lblPassword.Move(120, 1620, 1400, 300);
  lblPassword.SetCaption("&Password:");
  txtPassword.Move(1560, 1580, 3720, 330);
  txtPassword.SetPasswordEcho(true);
  cmdOK.Move(2160, 2280, 1440, 420);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(3840, 2280, 1440, 420);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  // Cancelled until proven otherwise: if the window closes by any way other than a completed OK,
  // the caller sees a cancel.
  cancel_ = true;
  cmdOK.Click = [this] {
    zt::Guard("frmLexiquaLogin::cmdOK_Click()", [this] {
      if (txtUserName.Text().empty()) {
        Info(dialogs_, "You must enter a user name for " + Caption() + " to continue.", this);
        txtUserName.SetFocus();
        return;
      }
      if (txtPassword.Text().empty()) {
        Info(dialogs_, "You must enter a password for " + Caption() + " to continue.", this);
        txtPassword.SetFocus();
        return;
      }
      // The caller's variables are written through references, and only after both fields have
      // passed the check. They must therefore outlive this window.
      user_ = txtUserName.Text();
      password_ = txtPassword.Text();
      zt::secrets::Register(password_);
      cancel_ = false;
      Unload();
    });
  };
  cmdCancel.Click = [this] {
    cancel_ = true;
    Unload();
  };
}

// ---- the history dialog -------------------------------------------------------------
frmLexiquaHistory::frmLexiquaHistory(OnlineReference& module)
    : Form("frmLexiquaHistory"),
      lstSelect(Add<ListBox>("lstSelect")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      m_(module) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Lexiqua History");
  Resize(5400, 3600);
  lstSelect.Move(120, 120, 3720, 3360);
  cmdOK.Move(3960, 120, 1320, 420);
  cmdOK.SetCaption("&Go To");
  cmdOK.SetDefault(true);
  cmdCancel.Move(3960, 660, 1320, 420);
  cmdCancel.SetCaption("E&xit");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(3960, 1200, 1320, 420);
  cmdHelp.SetCaption("&Help");
  cmdOK.Click = [this] { cmdOK_Click(); };
  lstSelect.DblClick = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/online_menu/db_online_ref_history"); };
}

void frmLexiquaHistory::OnLoad() {
  zt::Guard("frmLexiquaHistory::Form_Load()", [this] {
    // The tag is kept for the whole life of the window, so Go To works on the document whose
    // history is listed, even if another becomes active.
    docTag_ = m_.Documents().ActiveDocTag();
    lstSelect.Clear();
    // Lines are added in the order of History(), which lets cmdOK_Click turn a line into an entry
    // number.
    if (docwindow::OnlineRefLinks* links = m_.Documents().Links(docTag_))
      for (const docwindow::OnlineRefHistoryEntry& e : links->History()) lstSelect.AddItem(e.desc);
  });
}

void frmLexiquaHistory::cmdOK_Click() {
  zt::Guard("frmLexiquaHistory::cmdOK_Click()", [this] {
    // Go To without a chosen line does nothing (no empty search is sent).
    const int line = lstSelect.ListIndex();
    docwindow::OnlineRefLinks* links = m_.Documents().Links(docTag_);
    if (line < 0 || !links) return;
    // History entries count from 1: the first line, 0, is entry 1.
    const int32_t k = line + 1;
    // Site, link and description are copied out before anything is requested, because
    // AddToOnlineRefHistory below changes the table they come from.
    const int32_t site = links->GetOnlineRefHistorySite(k);
    const std::string link = links->GetOnlineRefHistoryLink(k);
    const std::string desc = links->GetOnlineRefHistoryDesc(k);
    // A stored link means a single article, fetched directly. An empty link marks a search, which
    // is run again with the description as its topic.
    if (!link.empty()) {
      m_.LoadArticleLink(docTag_, site, link, desc);
    } else {
      // Names the document the answer is to be written into. In the other branch LoadArticleLink
      // does this itself.
      m_.SetOnlineRefArticleDocTag(docTag_);
      m_.SearchFromHistory(site, desc);
    }
    links->AddToOnlineRefHistory(site, link, desc);
    Unload();
  });
}

}  // namespace Online
