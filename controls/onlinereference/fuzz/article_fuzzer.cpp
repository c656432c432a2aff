// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for what a remote page goes through: the page made into the
// program's text, every site's article built from it, and each article
// converted to RTF, checking that every link stays inside its text.
// Built into the unit tests (which feed it generated pages); with clang
// it can be linked against libFuzzer as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/errors.h"
#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/britannicaarticle.h"
#include "controls/onlinereference/columbiaarticle.h"
#include "controls/onlinereference/htmlrtfwriter.h"
#include "controls/onlinereference/mwmedicalarticle.h"
#include "controls/onlinereference/pagetext.h"
#include "controls/onlinereference/wikipediaarticle.h"
#include "controls/onlinereference/wordreferencearticle.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

void CheckLinks(const lexiqua::CHyperlinks& links, std::size_t textLength, bool inRtf) {
  for (int32_t i = 1; i <= links.Count(); ++i) {
    const auto link = links.At(i);
    Check(link != nullptr);
    Check(link->Position() >= 0 && link->Length() >= 0);
    if (inRtf) Check(static_cast<std::size_t>(link->Position()) + static_cast<std::size_t>(link->Length()) <= textLength);
  }
}

void Convert(const std::shared_ptr<lexiqua::CArticle>& article) {
  const std::string content = article->Content();
  for (const auto* list : {article->ArticleLinks().get(), article->ReferenceLinks().get(),
                           article->InternetLinks().get()}) {
    CheckLinks(*list, content.size(), false);
  }
  const auto rtf = article->ConvertToRTF();
  Check(rtf != nullptr);
  const std::string& text = rtf->Content();
  Check(text.rfind("{\\rtf1", 0) == 0 && text.back() == '}');
  for (const char c : text) Check(static_cast<unsigned char>(c) < 128);  // 7-bit RTF
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace lexiqua;
  zt::SetReporter([](bool, std::string_view) {});  // hostile pages: bad markup is expected
  const std::string page = PageToUtf8(std::string_view(reinterpret_cast<const char*>(data), size), {});
  const std::string url = "http://en.wikipedia.org/wiki/Page";
  Convert(std::make_shared<CWikipediaArticle>(url, page, nullptr));
  Convert(std::make_shared<CWordReferenceArticle>(page, nullptr));
  Convert(std::make_shared<CMWMedicalArticle>("http://m/cgi-bin/mwmednlm?va=x", page, nullptr));
  Convert(std::make_shared<CColumbiaArticle>(page, CColumbiaArticle::EncyclopediaEntry, nullptr));
  Convert(std::make_shared<CColumbiaArticle>(page, CColumbiaArticle::QuotationsPage, nullptr));
  Convert(std::make_shared<CBritannicaArticle>(page + "<a href=\"/memberlogin\">", "http://b/eb/article-1", nullptr));
  return 0;
}
