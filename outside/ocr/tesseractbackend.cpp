// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/tesseractbackend.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <omp.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "outside/ocr/imagefiles.h"
#include "outside/ocr/inksnap.h"
#include "outside/ocr/leptonica.h"
#include "outside/ocr/ocrerrors.h"

namespace zt::ocr::detail {
namespace {

constexpr const char* kSuffix = ".traineddata";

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
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::vector<LanguageInfo> ScanFolder(const std::string& folder) {
  std::vector<LanguageInfo> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= std::char_traits<char>::length(kSuffix) ||
        !name.ends_with(kSuffix) || !entry.is_regular_file(ec)) {
      continue;
    }
    const std::string code = name.substr(0, name.size() - std::char_traits<char>::length(kSuffix));
    if (IsLanguagePack(code)) out.push_back(LanguageInfo{code, TesseractBackend::EnglishName(code)});
  }
  std::sort(out.begin(), out.end(),
            [](const LanguageInfo& a, const LanguageInfo& b) { return a.code < b.code; });
  return out;
}

int32_t KindOf(tesseract::PolyBlockType type) {
  switch (type) {
    case tesseract::PT_FLOWING_TEXT: return zonekind::kText;
    case tesseract::PT_HEADING_TEXT: return zonekind::kHeading;
    case tesseract::PT_PULLOUT_TEXT: return zonekind::kPullout;
    case tesseract::PT_CAPTION_TEXT: return zonekind::kCaption;
    case tesseract::PT_VERTICAL_TEXT: return zonekind::kVerticalText;
    case tesseract::PT_TABLE: return zonekind::kTable;
    case tesseract::PT_INLINE_EQUATION: return zonekind::kInlineEquation;
    case tesseract::PT_FLOWING_IMAGE:
    case tesseract::PT_HEADING_IMAGE:
    case tesseract::PT_PULLOUT_IMAGE: return zonekind::kPicture;
    case tesseract::PT_HORZ_LINE: return zonekind::kHorizontalRule;
    case tesseract::PT_VERT_LINE: return zonekind::kVerticalRule;
    case tesseract::PT_EQUATION: return zonekind::kEquation;
    default: return zonekind::kOther;
  }
}

// Tesseract's boxes end one past their last pixel; ours include it.
OcrRect Box(const tesseract::PageIterator& it, tesseract::PageIteratorLevel level) {
  int l = 0, t = 0, r = 0, b = 0;
  if (!it.BoundingBox(level, &l, &t, &r, &b)) return OcrRect{};
  return OcrRect{l, t, std::max(l, r - 1), std::max(t, b - 1)};
}

struct Monitor {
  explicit Monitor(EngineProgress& p) : progress(p) {
    desc.cancel = [](void* self, int) { return static_cast<Monitor*>(self)->progress.Cancelled(); };
    desc.cancel_this = this;
    desc.progress_callback2 = [](tesseract::ETEXT_DESC* d, int, int, int, int) {
      auto* self = static_cast<Monitor*>(d->cancel_this);
      self->progress.Report(d->progress);
      return true;
    };
  }
  EngineProgress& progress;
  tesseract::ETEXT_DESC desc;
};

std::string Join(const std::vector<std::string>& languages) {
  std::string s;
  for (const std::string& l : languages) {
    if (!s.empty()) s += '+';
    s += l;
  }
  return s;
}

std::vector<EngineBlock> Blocks(tesseract::PageIterator& it) {
  std::vector<EngineBlock> blocks;
  it.Begin();
  if (it.Empty(tesseract::RIL_BLOCK)) return blocks;
  do {
    EngineBlock b;
    b.kind = KindOf(it.BlockType());
    b.rect = Box(it, tesseract::RIL_BLOCK);
    blocks.push_back(std::move(b));
  } while (it.Next(tesseract::RIL_BLOCK));
  return blocks;
}

void AddSymbol(EngineWord& word, tesseract::ResultIterator& it, const std::string& illegibleText) {
  std::unique_ptr<char[]> text(it.GetUTF8Text(tesseract::RIL_SYMBOL));
  if (!text || text[0] == 0) return;
  const float confidence = it.Confidence(tesseract::RIL_SYMBOL);
  ++word.characters;
  if (confidence < kIllegibleConfidence) {
    ++word.illegible;
    if (!illegibleText.empty()) {
      word.text += illegibleText;
      return;
    }
  } else if (confidence < kSuspectConfidence) {
    ++word.suspect;
  }
  word.text += text.get();
}

// Blocks of the recognised page with their lines and words.
std::vector<EngineBlock> Results(tesseract::TessBaseAPI& api, const std::string& illegibleText) {
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return {};
  // Every block, pictures and rules too, from a plain page iterator.
  tesseract::PageIterator blockWalk(*it);
  std::vector<EngineBlock> blocks = Blocks(blockWalk);
  std::vector<bool> taken(blocks.size(), false);
  EngineBlock* block = nullptr;
  it->Begin();
  do {
    if (it->Empty(tesseract::RIL_SYMBOL)) continue;
    if (!block || it->IsAtBeginningOf(tesseract::RIL_BLOCK)) {
      const OcrRect box = Box(*it, tesseract::RIL_BLOCK);
      block = nullptr;
      for (std::size_t i = 0; i < blocks.size() && !block; ++i) {
        if (!taken[i] && blocks[i].rect == box) {
          taken[i] = true;
          block = &blocks[i];
        }
      }
      if (!block) {
        blocks.push_back(EngineBlock{zonekind::kText, box, {}});
        taken.push_back(true);
        block = &blocks.back();
      }
      block->lines.push_back(EngineLine{Box(*it, tesseract::RIL_TEXTLINE), {}});
    } else if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
      block->lines.push_back(EngineLine{Box(*it, tesseract::RIL_TEXTLINE), {}});
    }
    EngineLine& line = block->lines.back();
    if (line.words.empty() || it->IsAtBeginningOf(tesseract::RIL_WORD)) {
      line.words.push_back(EngineWord{std::string(), Box(*it, tesseract::RIL_WORD)});
    }
    AddSymbol(line.words.back(), *it, illegibleText);
  } while (it->Next(tesseract::RIL_SYMBOL));
  return blocks;
}

}  // namespace

TesseractBackend::TesseractBackend(std::string tessdataFolder)
    : folder_(std::move(tessdataFolder)), languages_(ScanFolder(folder_)) {}

TesseractBackend::~TesseractBackend() = default;

std::string TesseractBackend::Name() const {
  // The program picks its default engine by a name pattern; this engine
  // stands in that place.
  return "Tesseract FineEngine " + std::string(tesseract::TessBaseAPI::Version());
}

std::string TesseractBackend::EnglishName(const std::string& code) {
  const auto it = Names().find(code);
  return it == Names().end() ? code : it->second;
}

bool TesseractBackend::IsRecognizableFile(const std::string& path) const {
  if (languages_.empty()) return false;
  const FileData file = ReadPictureFile(path);
  return file.kind != FileKind::kUnknown && CountPages(file) > 0;
}

// Tesseract's OpenMP teams spin while they wait; on a desktop whose cores
// are busy that makes a page many times slower (0.5 s becomes 27 s on a
// loaded machine).  The setting is the calling thread's: the worker runs
// tesseract on itself alone, and nobody else is touched.
namespace {
void RunOnThisThreadOnly() { omp_set_max_active_levels(0); }
}  // namespace

tesseract::TessBaseAPI& TesseractBackend::Engine(const std::vector<std::string>& languages) {
  RunOnThisThreadOnly();
  for (const std::string& code : languages) {
    const bool known = std::any_of(languages_.begin(), languages_.end(),
                                   [&](const LanguageInfo& l) { return l.code == code; });
    if (!known) RaiseOcr(kErrNoLanguage, code);
  }
  const std::string wanted = Join(languages);
  if (!api_ || apiLanguages_ != wanted) {
    api_.reset();
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Tesseract's diagnostics would go to standard error.
    api->SetVariable("debug_file", "/dev/null");
    if (api->Init(folder_.c_str(), wanted.c_str(), tesseract::OEM_DEFAULT) != 0) {
      RaiseOcr(kErrRecognition, "cannot load the language data " + wanted);
    }
    api_ = std::move(api);
    apiLanguages_ = wanted;
  }
  return *api_;
}

int32_t TesseractBackend::DetectOrientation(Pix* image, EngineProgress& /*progress*/) {
  RunOnThisThreadOnly();
  if (!osd_) {
    auto osd = std::make_unique<tesseract::TessBaseAPI>();
    osd->SetVariable("debug_file", "/dev/null");
    if (osd->Init(folder_.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) != 0) {
      RaiseOcr(kErrRecognition, "the orientation data (osd) is not installed");
    }
    osd->SetPageSegMode(tesseract::PSM_OSD_ONLY);
    osd_ = std::move(osd);
  }
  osd_->SetImage(image);
  osd_->SetSourceResolution(std::max<l_int32>(pixGetXRes(image), 70));
  int degrees = 0;
  float confidence = 0, scriptConfidence = 0;
  const char* script = nullptr;
  // Too little text to tell is an upright page.
  const bool found =
      osd_->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
  osd_->Clear();
  if (!found) return 0;
  // Tesseract gives the turn the page has; undoing it is the rest of the
  // circle.
  return (360 - degrees) % 360;
}

std::vector<EngineBlock> TesseractBackend::Recognize(Pix* image, const RecognizeRequest& request,
                                                     EngineProgress& progress) {
  tesseract::TessBaseAPI& api = Engine(request.languages);
  api.SetPageSegMode(request.area           ? tesseract::PSM_SINGLE_BLOCK
                     : request.singleColumn ? tesseract::PSM_SINGLE_COLUMN
                                            : tesseract::PSM_AUTO);
  api.SetImage(image);
  api.SetSourceResolution(std::max<l_int32>(pixGetXRes(image), 70));
  if (request.area) {
    const OcrRect& a = *request.area;
    api.SetRectangle(a.left, a.top, a.right - a.left + 1, a.bottom - a.top + 1);
  }
  std::vector<EngineBlock> blocks;
  if (request.layoutOnly) {
    std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
    if (it) blocks = Blocks(*it);
  } else {
    Monitor monitor(progress);
    if (api.Recognize(&monitor.desc) != 0) {
      api.Clear();
      if (progress.Cancelled()) RaiseOcr(kErrCancelled);
      RaiseOcr(kErrRecognition);
    }
    blocks = Results(api, request.illegibleText);
    SnapWordsToInk(image, request.area, blocks);
  }
  api.Clear();
  return blocks;
}

}  // namespace zt::ocr::detail
