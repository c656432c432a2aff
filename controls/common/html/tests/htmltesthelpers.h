// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_HTML_TESTS_HTMLTESTHELPERS_H
#define CONTROLS_COMMON_HTML_TESTS_HTMLTESTHELPERS_H

#include <string>

#include <vector>

#include "controls/common/html/parsedhtml.h"
#include "platform/core/errors.h"

namespace ctlcommon::testing {

// "PS0<b>|W1x|PE0</b>": kind, depth and text of every node.
inline std::string Dump(CParsedHTML& doc) {
  static const char* kKinds[] = {"W", "S", "C", "LS", "PS", "PE", "LE"};
  std::string out;
  for (CHTMLNode* p = doc.First; p; p = p->Next) {
    if (!out.empty()) out += '|';
    out += kKinds[p->Kind];
    out += std::to_string(p->Depth);
    out += p->GetText();
  }
  return out;
}

// Collects the library's messages, which go to the one reporter, while
// alive: "<caption>: <text>", or the text alone under the default caption.
class MessageLog {
 public:
  MessageLog() {
    zt::SetReporter([this](bool, std::string_view procName) {
      const std::string text = zt::PendingError().description;
      texts.push_back(procName == "CParsedHTML" ? text : std::string(procName) + ": " + text);
    });
  }
  ~MessageLog() { zt::SetReporter(nullptr); }
  std::vector<std::string> texts;
};

}  // namespace ctlcommon::testing

#endif  // CONTROLS_COMMON_HTML_TESTS_HTMLTESTHELPERS_H
