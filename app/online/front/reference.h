// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_REFERENCE_H
#define APP_ONLINE_FRONT_REFERENCE_H

// The online reference front-end: the look-up window over the online
// reference control, which shows each article as rich text in a document
// window of its own (its links copied into the window's link table, some
// sites' text tagged by language), the site log-in prompt, and the
// history dialog of the active window.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/docwindow/docwindowports.h"
#include "app/online/front/onlineface.h"
#include "app/online/front/onlinemodule.h"

namespace ATX45Lib {
class TextDocument;
}
namespace app {
class Dialogs;
class Modes;
class ReadingReset;
}
namespace docwindow {
class OnlineRefLinks;
}
namespace lexiqua {
class CArticle;
class CLexiquaCtrl;
class CReferenceSite;
}  // namespace lexiqua

namespace Online {

class frmLexiqua;

// The document windows as the reference window uses them.
class ReferenceDocuments {
 public:
  virtual ~ReferenceDocuments() = default;
  virtual int16_t ActiveDocTag() = 0;
  virtual bool IsOpen(int16_t doc) = 0;
  // A new empty text document; its tag, or 0 when none could be made.
  virtual int16_t NewTextDocument() = 0;
  // The word or words selected (or at the caret) in the window.
  virtual std::string SelectedWord(int16_t doc) = 0;
  virtual ATX45Lib::TextDocument* TextBox(int16_t doc) = 0;
  virtual docwindow::OnlineRefLinks* Links(int16_t doc) = 0;
  // Marks the window as showing a reference article, captioned so.
  virtual void MarkReferenceWindow(int16_t doc, const std::string& caption) = 0;
  virtual void SetContainsComplexText(int16_t doc) = 0;
  virtual void Focus(int16_t doc) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetHourglass(bool on) = 0;
  // The message box the reference window's messages show in.
  virtual app::Dialogs& Dialogs() = 0;
};

// The online reference control, made at its first call; it outlives the
// reference.
class ReferenceControlSource {
 public:
  virtual ~ReferenceControlSource() = default;
  virtual lexiqua::CLexiquaCtrl& Reference() = 0;
};

// The RTF's font table entry naming the system font names Arial (only
// inside the font table: article text is never touched).
std::string FixSystemFont(const std::string& rtf);

// Also the document windows' online ports: the window the next article
// goes to, and the links clicked in it.
class OnlineReference final : public FrameReference, public docwindow::WindowOnlinePorts {
 public:
  // control, documents, reading (its text made again once an article is
  // in) and modes (which enables the history command) outlive this object.
  OnlineReference(ReferenceControlSource& control, ReferenceDocuments& documents,
                  app::ReadingReset& reading, app::Modes& modes);
  ~OnlineReference() override;
  OnlineReference(const OnlineReference&) = delete;
  OnlineReference& operator=(const OnlineReference&) = delete;

  // The look-up command: the window, modally, unloaded afterwards.
  void ReferenceLookup() override;
  // The history command: refused when no document window is active.
  void ReferenceHistory() override;
  // A reference link followed from window doc (or a history entry).
  void LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link,
                       const std::string& desc) override;
  // A search sent from the history, answered as the window's searches are.
  void SearchFromHistory(int32_t siteNum, const std::string& desc);

  // The window the next article goes to; -1: a new one.
  int16_t OnlineRefArticleDocTag() override { return lastRefDocTag_; }
  void SetOnlineRefArticleDocTag(int16_t doc) override { lastRefDocTag_ = doc; }
  int LastRefSiteIndex() const { return lastRefSiteIndex_; }
  void SetLastRefSiteIndex(int index) { lastRefSiteIndex_ = index; }
  ReferenceDocuments& Documents() { return documents_; }
  app::ReadingReset& Reading() { return reading_; }
  lexiqua::CLexiquaCtrl& Control();
  // The window, loaded at the first call.
  frmLexiqua& Window();
  // The site log-in prompt's answer, remembered for the run.
  void RequestLogin(const std::string& siteName, std::string& userName, std::string& password, bool& cancel);

 private:
  class ControlEvents;
  ReferenceControlSource& control_;
  ReferenceDocuments& documents_;
  app::ReadingReset& reading_;
  app::Modes& modes_;
  std::shared_ptr<ControlEvents> sink_;
  int32_t cookie_ = 0;
  bool advised_ = false;
  std::unique_ptr<frmLexiqua> window_;
  int16_t lastRefDocTag_ = -1;
  int lastRefSiteIndex_ = 0;
  std::string loginUser_;
  std::string loginPassword_;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_REFERENCE_H
