// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/tesseractbackend.h"

#include <tesseract/version.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "outside/ocr/imagefiles.h"
#include "outside/ocr/inksnap.h"
#include "outside/ocr/leptonica.h"
#include "outside/ocr/ocrerrors.h"
#include "outside/ocr/tesseractengine.h"
#include "platform/core/module.h"

namespace zt::ocr::detail {
namespace {

// Offers the Tesseract languages of one tessdata folder as a recognition engine. The constructor
// scans the folder once, and that list decides which codes Recognize accepts, so a pack added
// later is not seen by the same object. Orientation and recognition both go through Engine, which
// creates the real engine on first use, and failures it reports become raised errors. engine_ is
// filled without a lock, so calls that reach it must not overlap; another thread uses its own
// object from NewInstance.
constexpr const char* kSuffix = ".traineddata";

// Built once, on the first call, which the language makes thread-safe. A code missing here does
// not hide its pack: ScanFolder still lists it, with the code standing in as its name.
const std::map<std::string, std::string>& Names() {
  // The program's English names of the languages tesseract packs exist for.
  static const std::map<std::string, std::string> names = {
      {"afr", "Afrikaans"},  {"ara", "Arabic"},    {"asm", "Assamese"},
      {"aze", "Azeri"},      {"bel", "Belarusian"}, {"ben", "Bengali"},
      {"bul", "Bulgarian"},  {"cat", "Catalan"},   {"ces", "Czech"},
      {"chi_sim", "Chinese"}, {"chi_tra", "Chinese Traditional"},
      {"dan", "Danish"},     {"deu", "German"},    {"ell", "Greek"},
      {"eng", "English"},    {"est", "Estonian"},  {"eus", "Basque"},
      {"fao", "Faeroese"},   {"fas", "Farsi"},     {"fin", "Finnish"},
      {"fra", "French"},     {"guj", "Gujarati"},  {"heb", "Hebrew"},
      {"hin", "Hindi"},      {"hrv", "Croatian"},  {"hun", "Hungarian"},
      {"hye", "Armenian"},   {"ind", "Indonesian"}, {"isl", "Icelandic"},
      {"ita", "Italian"},    {"jpn", "Japanese"},  {"kan", "Kannada"},
      {"kat", "Georgian"},   {"kaz", "Kazakh"},    {"kor", "Korean"},
      {"lav", "Latvian"},    {"lit", "Lithuanian"}, {"mal", "Malayalam"},
      {"mar", "Marathi"},    {"mkd", "Macedonian"}, {"msa", "Malay"},
      {"nep", "Nepali"},     {"nld", "Dutch"},     {"nor", "Norwegian"},
      {"ori", "Oriya"},      {"pan", "Punjabi"},   {"pol", "Polish"},
      {"por", "Portuguese"}, {"ron", "Romanian"},  {"rus", "Russian"},
      {"san", "Sanskrit"},   {"sin", "Sinhala"},   {"slk", "Slovak"},
      {"slv", "Slovenian"},  {"snd", "Sindhi"},    {"spa", "Spanish"},
      {"sqi", "Albanian"},   {"srp", "Serbian"},   {"swa", "Swahili"},
      {"swe", "Swedish"},    {"tam", "Tamil"},     {"tat", "Tatar"},
      {"tel", "Telugu"},     {"tha", "Thai"},      {"tur", "Turkish"},
      {"ukr", "Ukrainian"},  {"urd", "Urdu"},      {"uzb", "Uzbek"},
      {"vie", "Vietnamese"},
  };
  return names;
}

// Language packs that are no language to read a page in.
bool IsLanguagePack(const std::string& code) {
  if (code == "osd" || code == "equ" || code.empty()) return false;
  // A '+' in a file name must not get through, since Join uses it to separate codes: "chi_tra"
  // passes, "a+b" does not. An empty code is refused above because all_of is true for it.
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::vector<LanguageInfo> ScanFolder(const std::string& folder) {
  std::vector<LanguageInfo> out;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty range instead of an exception. The list
  // then stays empty, IsRecognizableFile answers false and Recognize refuses any code it is given.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // The <= also skips a file named just like the suffix, which would leave an empty code.
    if (name.size() <= std::char_traits<char>::length(kSuffix) ||
        !name.ends_with(kSuffix) || !entry.is_regular_file(ec)) {
      continue;
    }
    // "eng.traineddata" has 15 characters and the suffix 12, which leaves "eng".
    const std::string code = name.substr(0, name.size() - std::char_traits<char>::length(kSuffix));
    if (IsLanguagePack(code)) out.push_back(LanguageInfo{code, TesseractBackend::EnglishName(code)});
  }
  // Directory iteration has no specified order; sorting by code gives the stable order that
  // RecognitionBackend promises for Languages.
  std::sort(out.begin(), out.end(),
            [](const LanguageInfo& a, const LanguageInfo& b) { return a.code < b.code; });
  return out;
}

// Tesseract takes several languages as one string, such as "eng+deu"; a single code stays as it is
// and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& languages) {
  std::string s;
  for (const std::string& l : languages) {
    if (!s.empty()) s += '+';
    s += l;
  }
  return s;
}

}  // namespace

// The scan reads folder_, not the parameter, which has been moved from by then. This relies on
// folder_ being declared before languages_ in the class, since members are initialised in
// declaration order.
TesseractBackend::TesseractBackend(std::string tessdataFolder)
    : folder_(std::move(tessdataFolder)), languages_(ScanFolder(folder_)) {}

// Defined here because the header only forward-declares TesseractEngine, and the unique_ptr needs
// the complete type to delete it.
TesseractBackend::~TesseractBackend() = default;

std::string TesseractBackend::Name() const {
  // The program picks its default engine by a name pattern; this engine
  // stands in that place.
  return "Tesseract FineEngine " + std::string(TESSERACT_VERSION_STR);
}

std::string TesseractBackend::EnglishName(const std::string& code) {
  const auto it = Names().find(code);
  return it == Names().end() ? code : it->second;
}

bool TesseractBackend::IsRecognizableFile(const std::string& path) const {
  // Without a language nothing can be read, so the file is not even opened. Otherwise a known kind
  // is not enough; it must also hold at least one page.
  if (languages_.empty()) return false;
  const FileData file = ReadPictureFile(path);
  return file.kind != FileKind::kUnknown && CountPages(file) > 0;
}

int64_t TesseractBackend::InstanceBytes(const std::vector<std::string>& languages) const {
  // Measured on Letter pages at 300 dpi: an engine's resident memory is
  // about 16 MB for a page's work and three times the size of each model it
  // loads (English with the orientation model: 60 MB).
  constexpr int64_t kPageWork = 16 << 20;
  constexpr int64_t kPerModelByte = 3;
  int64_t models = 0;
  std::vector<std::string> files = languages;
  // The orientation model is counted whether or not the caller will ask for orientation, so the
  // estimate covers both uses of an instance.
  files.push_back("osd");
  for (const std::string& code : files) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(folder_ + "/" + code + kSuffix, ec);
    // A model whose size cannot be read adds nothing instead of failing the estimate.
    if (!ec) models += static_cast<int64_t>(size);
  }
  // With a 4 MB language model and a 10 MB osd, 16 + 3 * 14 gives 58 MB.
  return kPageWork + kPerModelByte * models;
}

// Looks up the factory in the module by name and casts it to TesseractFactory; the compiler cannot
// check that cast, so the type must match what the module exports. engine_ keeps the result for
// later calls. If the lookup or the factory throws, engine_ stays empty and the next call tries
// again.
TesseractEngine& TesseractBackend::Engine() {
  if (!engine_) {
    const auto make = reinterpret_cast<TesseractFactory>(
        ModuleSymbol(kTesseractModule, kTesseractFactory));
    engine_.reset(make(folder_.c_str()));
  }
  return *engine_;
}

int32_t TesseractBackend::DetectOrientation(Pix* image, EngineProgress& /*progress*/) {
  int32_t degrees = 0;
  // Only missing data raises here. Any other outcome returns what degrees holds, which is 0,
  // upright, unless the engine wrote to it; Prepare checks for cancellation itself after the call.
  if (Engine().DetectOrientation(image, degrees) == TesseractEngine::Outcome::kNoData)
    RaiseOcr(kErrRecognition, "the orientation data (osd) is not installed");
  return degrees;
}

std::vector<EngineBlock> TesseractBackend::Recognize(Pix* image, const RecognizeRequest& request,
                                                     EngineProgress& progress) {
  // Checked before Engine is touched, so an unknown code raises kErrNoLanguage naming that code
  // and not a general load failure. The match is exact, case included.
  for (const std::string& code : request.languages) {
    const bool known = std::any_of(languages_.begin(), languages_.end(),
                                   [&](const LanguageInfo& l) { return l.code == code; });
    if (!known) RaiseOcr(kErrNoLanguage, code);
  }
  const std::string wanted = Join(request.languages);
  std::vector<EngineBlock> blocks;
  switch (Engine().Recognize(image, wanted, request, progress, blocks)) {
    case TesseractEngine::Outcome::kDone: break;
    // This case and the ones below need no break, because RaiseOcr does not return.
    case TesseractEngine::Outcome::kNoData:
      RaiseOcr(kErrRecognition, "cannot load the language data " + wanted);
    case TesseractEngine::Outcome::kCancelled: RaiseOcr(kErrCancelled);
    case TesseractEngine::Outcome::kFailed: RaiseOcr(kErrRecognition);
  }
  // A layout-only request asks for blocks without lines, so there are no words to adjust.
  if (!request.layoutOnly) SnapWordsToInk(image, request.area, blocks);
  return blocks;
}

}  // namespace zt::ocr::detail
