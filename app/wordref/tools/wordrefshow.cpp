// Zandrel Tessaly - GPL-3.0-or-later
// Shows a window of the word reference on the installed word data, to
// look at it as a user would; it closes after --seconds N (default 8).
// The settings it would write are those of a scratch root.
//
//   zt_wordref_show --definition WORD [--dictionary N]
//   zt_wordref_show --synonyms WORD
//   zt_wordref_show --syllables WORD [--mark N]   (N syllables highlighted as spoken)
//   zt_wordref_show --picture WORD --folder DIR  (DIR: a picture dictionary)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/wordref/frmsyllables.h"
#include "app/wordref/lexicaldata.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/picturedictionary.h"
#include "app/wordref/tests/wordreffakes.h"
#include "outside/lexical/definitionview.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"
#include "platform/core/tempnames.h"
#include "platform/testing/testroots.h"

namespace {

// A dictionary window: the page in a definition view over the whole form.
class DictionaryWindows : public wordreftest::FakeWindows {
 public:
  LexicalModule::DocTag NewDictionaryWindow(const std::string& caption) override {
    // The number of forms so far makes the name unique: frmDictionary0, then frmDictionary1.
    auto form = std::make_unique<zt::forms::Form>("frmDictionary" + std::to_string(forms_.size()));
    form->SetCaption(caption);
    form->Resize(7200, 6000);
    // Windows are set side by side: the first at 600 and 7200 wide ends at 7800, the second starts
    // at 8000.
    form->Move(600 + 7400 * static_cast<int32_t>(forms_.size()), 600);
    auto& view = form->Add<zt::lexical::DefinitionView>("Definition");
    view.Move(0, 0, 7200, 6000);
    // Only a plain pointer is kept, while forms_ holds the form. Since the forms are held by
    // unique_ptr, a growing vector moves the pointers and leaves the forms where they are.
    views_.push_back(&view);
    forms_.push_back(std::move(form));
    const LexicalModule::DocTag tag = FakeWindows::NewDictionaryWindow(caption);
    // The first dictionary window's tag becomes the base from which ShowDictionaryPage works out
    // its index.
    if (views_.size() == 1) first_ = static_cast<std::size_t>(tag);
    return tag;
  }
  bool ShowDictionaryPage(LexicalModule::DocTag d, const LexicalModule::DictionaryPage& page) override {
    FakeWindows::ShowDictionaryPage(d, page);
    // With first_ at 1, tag 2 gives index 1. A tag below first_ wraps round to a huge unsigned
    // number, so the single comparison below turns away tags on either side of the range.
    const std::size_t i = static_cast<std::size_t>(d) - first_;
    if (i >= views_.size()) return false;
    // A page without HTML is shown from its plain text. The picture folder goes along with the
    // HTML only.
    if (page.html.empty()) views_[i]->SetPlainText(page.plainText);
    else views_[i]->SetPage(page.html, page.pictureFolder);
    forms_[i]->SetCaption(page.caption);
    forms_[i]->Show();
    return true;
  }
 private:
  std::vector<std::unique_ptr<zt::forms::Form>> forms_;
  std::vector<zt::lexical::DefinitionView*> views_;
  std::size_t first_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  std::string mode, word, folder;
  int seconds = 8, dictionary = 0, marks = 0;
  // Arguments are taken in pairs, and an option at the very end without a value is passed over. An
  // option not named here becomes the mode without its first two characters, with its value as the
  // word: "--picture cat" gives mode "picture" and word "cat".
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--seconds") seconds = std::atoi(argv[++i]);
    else if (option == "--dictionary") dictionary = std::atoi(argv[++i]);
    else if (option == "--mark") marks = std::atoi(argv[++i]);
    else if (option == "--folder") folder = argv[++i];
    else mode = option.substr(2), word = argv[++i];
  }
  const std::string scratch = zt::temp::NewFolder("zt-wordref-show-", "/tmp");
  if (scratch.empty()) return 1;
  ::setenv("ZT_TEST_ROOT", scratch.c_str(), 1);
  // The roots must move before Bench is built, because FakeStore asks for the test root in its
  // constructor and makes its folders there.
  zt::testing::MoveRootsTo(scratch);
  zt::forms::Runtime::Start(argc, argv);
  try {
    // The bench supplies the frame, speech and store here. Its word data can stay empty, since the
    // ports below take dictionary and lexical from data instead.
    wordreftest::Bench bench(false);
    DictionaryWindows windows;
    LexicalModule::LexicalData data(bench.store.shared);
    LexicalModule::WordRefPorts ports{windows,     bench.frame,      bench.frame,  bench.frame,
                                      bench.frame, bench.speech,     bench.speech, bench.speech,
                                      bench.store, bench.frame,      bench.frame,  bench.frame,
                                      bench.frame, &data.dictionary, &data.lexical};
    LexicalModule::Lookup lookup(ports);
    // FakeSpeech reports 9 as both reading and interface language unless told otherwise, so this
    // is the entry LanguageDictionary finds. Without --dictionary it is 0.
    bench.store.chosen[9] = static_cast<int16_t>(dictionary);
    frmSyllables syllables(lookup);
    if (mode == "definition" || mode == "synonyms") {
      lookup.LookupWord(word, mode == "definition" ? "Definition" : "Synonyms", -1, -1, nullptr);
    } else if (mode == "syllables") {
      // The word goes into the look-up's state, which the form shares through the reference it was
      // given, and has to be there before Show.
      lookup.State().wordPromptText = word;
      syllables.Show();
      // One bookmark is sent for each syllable to mark, as speech would do while reading: --mark 2
      // sends two.
      for (int i = 0; i < marks; ++i) lookup.SyllabBookmark(2);
    } else if (mode == "picture") {
      // Replaces the store's whole set of local values with a list of one picture dictionary.
      // FakeStore looks at keys alone, so no group needs to be named.
      bench.store.local = {{"PictureDictionaryCount", "1"},
                           {"PictDictName1", "Picture Samples"},
                           {"PictDictPath1", folder},
                           {"PictDictOptions1", "9"}};
      lookup.Pictures().LookUpWordPicture(word, true);
    }
    // FakeFrame records message boxes without showing them, so what the look-up had to say up to
    // this point would go unseen if it were not printed.
    for (const auto& m : bench.frame.messages) std::fprintf(stderr, "message: %s\n", m.text.c_str());
    // This form is not shown; it is there to carry the timer that ends the event loop.
    zt::forms::Form host("frmHost");
    auto& quit = host.Add<zt::forms::Timer>("tmrQuit");
    quit.Tick = [] { zt::forms::Runtime::Quit(0); };
    // The interval is in milliseconds: the default of 8 seconds gives 8000.
    quit.SetInterval(seconds * 1000);
    zt::forms::Runtime::Run();
  } catch (const zt::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
