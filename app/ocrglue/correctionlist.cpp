// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/correctionlist.h"

#include <algorithm>

#include "app/core/apppaths.h"
#include "app/core/language.h"
#include "app/core/startup.h"
#include "controls/replacelist/swaplexerrors.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/core/files.h"

namespace ocrglue {
namespace {

// Keeps a single replacement list open for the scanning language and runs a page's recognised
// words through it. AutoCorrect and both reopen calls go through InitSrCorrect, which picks the
// file and switches lists when the language has changed. ExitSrCorrect and CloseSrCorrect are the
// two ways out, with and without a save. open_ and language_ record what the control holds.
std::string FileName(const std::string& language) { return language + " Corrections.srp"; }

}  // namespace

CorrectionList::~CorrectionList() { CloseSrCorrect(); }

std::string CorrectionList::GetCorrectionFileName(const std::string& language) {
  std::string folder = app::Paths.CommonFilesFolder;
  // An empty folder gets no slash, so the result is then the bare file name, not a path from the
  // root.
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder + FileName(language);
}

std::string CorrectionList::GetCorrectionFile(const std::string& language) {
  const std::string user = app::Paths.UserDataFolder + "/" + FileName(language);
  if (!zt::files::IsRegularFile(user)) {
    const std::string factory = GetCorrectionFileName(language);
    // A copy that fails leaves no file: the list then starts empty.
    if (zt::files::IsRegularFile(factory)) zt::files::CopyFile(factory, user);
  }
  return user;
}

void CorrectionList::InitSrCorrect() {
  zt::Guard("OCR.InitSrCorrect", [&] {
    const std::string language = app::ScanLanguageName;
    // A name in other letter case is the same language and its list.
    if (open_ && !zt::text::EqualsNoCase(language, language_)) ExitSrCorrect();
    // Still open here means the list already fits, or its save just failed and its changes must
    // not be lost to another list.
    if (open_) return;
    int32_t count = 0;
    swaplex::RaiseIfFailed(list_.CreateReplList(GetCorrectionFile(language), false, count));
    // Set only once the list was created, so a failed opening is tried again at the next call.
    open_ = true;
    language_ = language;
  });
}

void CorrectionList::ExitSrCorrect() {
  zt::Guard("OCR.ExitSrCorrect", [&] {
    if (!open_) return;
    // A save that fails leaves the list open, its changes and all, for
    // the next save.
    int32_t count = 0;
    if (list_.IsDirty()) swaplex::RaiseIfFailed(list_.Save(count));
    CloseSrCorrect();
  });
}

void CorrectionList::CloseSrCorrect() {
  if (!open_) return;
  int32_t result = 0;
  list_.Close(result);  // never fails
  open_ = false;
}

int32_t CorrectionList::AutoCorrect(zt::ocr::OcrPage& page) {
  int32_t changed = 0;
  zt::Guard("AutoCorrect", [&] {
    InitSrCorrect();
    if (list_.Count() == 0) return;
    // Replacements are plain text here, not speech tags.
    list_.SAPIString(false);
    for (int32_t i = 1; i <= page.WordCount(); ++i) {
      // Guarded word by word, so a failure costs one word and not the rest of the page; the return
      // below leaves just this word.
      zt::Guard("AutoCorrect", [&] {
        const auto& word = page.GetWordN(i);
        const std::string text = word->Text();
        const auto m = list_.MultiFind(text);
        if (!m) return;
        const std::size_t length = zt::text::Length(text);
        const std::size_t offset = static_cast<std::size_t>(std::max<int32_t>(m->Offset, 0));
        const std::size_t matched = static_cast<std::size_t>(std::max<int16_t>(m->Length, 0));
        // For "(tbe)" with offset 1 and matched 3, rest is 5 - 1 - 3 = 1, giving "(" + replacement
        // + ")". The test keeps the unsigned subtraction from wrapping when a match reaches past
        // the end.
        const std::size_t rest = offset + matched < length ? length - offset - matched : 0;
        word->SetText(zt::text::Left(text, offset) + m->Replacement + zt::text::Right(text, rest));
        ++changed;
      });
    }
  });
  return changed;
}

void CorrectionList::SaveAndReopen() {
  // If the save fails the list stays open, and InitSrCorrect then keeps it with its changes.
  ExitSrCorrect();
  InitSrCorrect();
}

void CorrectionList::DiscardAndReopen() {
  CloseSrCorrect();
  InitSrCorrect();
}

std::string CorrectionList::FactoryFile() { return GetCorrectionFileName(app::ScanLanguageName); }

std::string CorrectionList::ScanLanguageDisplayName() {
  return Language::GetLangDisplayNameFromID(Language::GetLangIDFromName(app::ScanLanguageName));
}

}  // namespace ocrglue
