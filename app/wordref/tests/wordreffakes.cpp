// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/tests/wordreffakes.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/testing/testroots.h"

namespace wordreftest {

// Tags come from a counter that only goes up, so a closed window's tag is not handed out again.
// The first window opened gets 1, which leaves 0 free to mean no window, as NewDictionaryWindow
// uses it.
DocTag FakeWindows::Open(FakeDoc doc) {
  const DocTag tag = next++;
  docs[tag] = std::move(doc);
  active = tag;
  return tag;
}

std::vector<DocTag> FakeWindows::DictionaryWindows() const {
  std::vector<DocTag> out;
  // The map is ordered by tag and tags are handed out in rising order, so walking it gives the
  // windows in the order they were opened. Closed windows keep their entry and have to be left out
  // here.
  for (const auto& [tag, doc] : docs)
    if (doc.dictionary && !doc.closed) out.push_back(tag);
  return out;
}

void FakeWindows::Select(DocTag d, int32_t start, int32_t length) {
  docs[d].selStart = start;
  docs[d].selLength = length;
}

std::string FakeWindows::SelText(DocTag d) {
  const FakeDoc& doc = docs[d];
  // Mid counts characters from 1 while selStart counts from 0, hence the added one. With boxText
  // "fast food", selStart 5 and selLength 4, Mid starts at its sixth character and gives "food".
  return zt::text::Mid(doc.boxText, static_cast<std::size_t>(doc.selStart) + 1,
                       static_cast<std::size_t>(doc.selLength));
}

DocTag FakeWindows::NewDictionaryWindow(const std::string& caption) {
  // A refusal returns 0 before anything is stored, so docs, active and next stay as they were.
  if (refuseWindows) return 0;
  FakeDoc doc;
  doc.dictionary = true;
  doc.caption = caption;
  return Open(std::move(doc));
}

bool FakeWindows::ShowDictionaryPage(DocTag d, const DictionaryPage& page) {
  // The whole page is kept, so a test can examine its contents through Doc after the look-up has
  // returned.
  docs[d].page = page;
  docs[d].caption = page.caption;
  docs[d].shown = true;
  return true;
}

DocTag FakeWindows::OpenReadOnlyDocument(const std::string& path, const std::string& title) {
  // The call is logged as "title|path" because the window entry itself keeps the title alone, as
  // its caption.
  openedDocuments.push_back(title + "|" + path);
  FakeDoc doc;
  doc.caption = title;
  return Open(std::move(doc));
}

int FakeFrame::MessageBox(const std::string& text, const std::string&, int style, zt::forms::Form*) {
  messages.push_back({text, style});
  // The message is recorded before this test, so it is logged whether or not an answer is waiting.
  // Queued answers are used up front first, one for each box; with none left, every box is
  // answered with 1.
  if (answers.empty()) return 1;
  const int a = answers.front();
  answers.pop_front();
  return a;
}

FakeStore::FakeStore() {
  const std::string root = zt::testing::TestRootDir();
  shared = root + "/shared";
  temp = root + "/temp";
  // The folders are really made on disk under the test root. create_directories accepts folders
  // that already exist, so many stores can be built over one root.
  std::filesystem::create_directories(shared + "/WordNet");
  std::filesystem::create_directories(shared + "/GCIDE");
  std::filesystem::create_directories(temp);
  dictionaries = {{"Collaborative International Dictionary of English", shared + "/GCIDE", 1},
                  {"WordNet English Dictionary", shared + "/WordNet", 0}};
}

std::string FakeStore::LocalValue(const std::string&, const std::string& key, const std::string& d,
                                  PrefFileModule::PendingWrites*) {
  // The group is ignored and the key alone decides. The caller's default d comes back only when
  // the key is absent; a key saved with an empty value gives the empty value.
  auto it = local.find(key);
  return it == local.end() ? d : it->second;
}

void FakeStore::SaveLocalValue(const std::string&, const std::string& key, const std::string& value) {
  local[key] = value;
  // local holds the latest value for each key, while localWrites keeps the sequence of saves and
  // deletions, so a value written twice shows up there twice.
  localWrites.push_back(key + "=" + value);
}

void FakeStore::DeleteLocalValue(const std::string&, const std::string& key) {
  local.erase(key);
  localWrites.push_back(key + " deleted");
}

void FakeStore::AddRecentWord(const std::string& w) {
  // Taking the word out before putting it in front keeps the list free of duplicates: adding "a"
  // to b, a, c gives a, b, c. The limit of ten is applied last, so it is the oldest word that
  // drops off.
  recent.erase(std::remove(recent.begin(), recent.end(), w), recent.end());
  recent.insert(recent.begin(), w);
  if (recent.size() > 10) recent.resize(10);
}

std::string TablePhonemes::SeparatedIpa(std::string_view text) {
  static const std::map<std::string, std::string> kIpa = {
      {"experiment", "ɛ_k_s_p_ˈɛ_ɹ_ɪ_m_ə_n_t"}, {"cat", "k_ˈæ_t"},       {"pony", "p_ˈoʊ_n_i"},
      {"ponies", "p_ˈoʊ_n_i_z"},                {"run", "ɹ_ˈʌ_n"},        {"ran", "ɹ_ˈæ_n"},
      {"running", "ɹ_ˈʌ_n_ɪ_ŋ"},                {"picture", "p_ˈɪ_k_tʃ_ɚ"}, {"fast food", "f_ˈæ_s_t f_ˈuː_d"},
      {"fast", "f_ˈæ_s_t"},                     {"dictionary", "d_ˈɪ_k_ʃ_ə_n_ˌɛ_ɹ_i"},
      {"banana", "b_ɐ_n_ˈæ_n_ə"},               {"syllable", "s_ˈɪ_l_ə_b_əl"},
      {"because", "b_ɪ_k_ˈʌ_z"},                {"sake", "s_ˈeɪ_k"},      {"comes", "k_ˈʌ_m_z"},
      {"tales", "t_ˈeɪ_l_z"},
  };
  // Keys are lower case, so "Cat" finds "cat". The text is matched whole: "fast food" has an entry
  // of its own, and a word outside the table gives an empty string.
  auto it = kIpa.find(zt::text::LCase(text));
  return it == kIpa.end() ? std::string() : it->second;
}

bool HaveWordData() {
  // Both the WordNet and the GCIDE index must be present; one without the other counts as no data.
  return zt::files::IsRegularFile("/usr/share/wordnet/index.noun") &&
         zt::files::IsRegularFile("/usr/share/dictd/gcide.index");
}

Bench::Bench(bool withData) {
  static TablePhonemes phonemes;
  // Being static, the lexicon is shared by all benches and outlives each of them. phonemes is
  // declared first because the lexicon keeps to the end the source it was given, and statics are
  // destroyed in reverse order.
  static zt::lexical::Lexicon installed(zt::lexical::LexiconPaths{}, &phonemes);
  if (withData) {
    lexicon = &installed;
  } else {
    // Paths that do not exist give a lexicon with no word data to find, whatever the machine has
    // installed. This one belongs to the bench and goes away with it.
    missing = std::make_unique<zt::lexical::Lexicon>(
        zt::lexical::LexiconPaths{"/nonexistent/wordnet", "/nonexistent/gcide", "/nonexistent/hyph"}, &phonemes);
    lexicon = missing.get();
  }
  // Both components work on the lexicon chosen above, so lexicon has to be set before they are
  // built, and they before MakeLookup, which passes on their pointers.
  dictionary = std::make_unique<GLOSSANELib::GlossaneCtrl>(*lexicon, store.temp);
  lexical = std::make_unique<WORDANELib::Wordane>(*lexicon);
  MakeLookup();
}

void Bench::MakeLookup() {
  // The same frame, speech and store objects fill several ports, so whatever the look-up asks of
  // them ends up in one set of records. On a repeated call the new Lookup is built before the old
  // one is destroyed.
  lookup = std::make_unique<LexicalModule::Lookup>(LexicalModule::WordRefPorts{
      windows, frame, frame, frame, frame, speech, speech, speech, store, frame, frame, frame,
      frame, dictionary.get(), lexical.get()});
}

}  // namespace wordreftest
