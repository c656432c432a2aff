// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/fuzz/fuzzchecks.h"

#include <pugixml.hpp>

#include "controls/speech/conversion.h"
#include "controls/speech/insertmarksctrl.h"
#include "controls/speech/rtfmassager.h"
#include "controls/speech/rtftokenizer.h"
#include "controls/speech/speakinfo.h"
#include "controls/speech/speechtags.h"
#include "controls/speech/ssmltranslator.h"
#include "platform/core/text.h"

namespace vocalon::fuzz {

// Feeds one input to the speech text code and returns the first broken property as text, or an
// empty string when all hold. The tag check parses the input, translates it to SSML, parses that
// again as XML, then runs the speak infos and the insertion control over the same input. Calls
// with a discarded result are made just to see that they return. The RTF check below drives the
// tokenizer alone first, then the massager.
std::string CheckTaggedText(std::string_view input) {
  // The items cover the text, in order, without gaps.
  std::size_t next = 0;
  for (const TagItem& p : ParseEmbeddedCommandText(input)) {
    if (p.offset != next) return "item offsets leave a gap";
    next = p.offset + p.length;
  }
  if (next != zt::text::Length(input)) return "items do not cover the text";

  // The SSML is one well-formed document whose only elements are ours.
  const SsmlText ssml = TranslateToSsml(input);
  pugi::xml_document doc;
  if (!doc.load_string(ssml.Ssml().c_str(), pugi::parse_default)) return "SSML is not well formed";
  if (doc.first_child() != doc.last_child() || std::string(doc.first_child().name()) != "speak")
    return "SSML is more than one <speak> element";
  // traverse visits the descendants of speak but not speak itself, so a nested speak is reported
  // too. Returning false ends the walk at the first offender.
  struct Walker : pugi::xml_tree_walker {
    std::string bad;
    bool for_each(pugi::xml_node& n) override {
      const std::string name = n.name();
      if (n.type() == pugi::node_element && name != "mark" && name != "break") bad = name;
      if (n.type() != pugi::node_element && n.type() != pugi::node_pcdata) bad = "a non-text node";
      return bad.empty();
    }
  } walker;
  doc.first_child().traverse(walker);
  if (!walker.bad.empty()) return "SSML holds " + walker.bad;
  (void)ssml.SourceOffset(zt::text::Length(ssml.Ssml()) / 2);

  CSSILSpeakInfo ssil(input);
  CDoubleTalkSpeakInfo dt(input);
  // Out of range on purpose for short inputs: an empty one passes -3.
  ssil.SetSpokenTo(static_cast<int64_t>(input.size()) - 3);
  dt.Append(ssil);
  (void)ssil.MapDevicePosition(static_cast<int64_t>(input.size()) / 2);
  (void)ConvertPunctuation(input, pnSentence | pnSpecial, pnQuotes | pnBrackets, nullptr);

  // With backslashes doubled, the marked text holds no tag but bookmarks,
  // numbered in increasing order.
  CInsertMarksCtrl ctl;
  ctl.SetDoubleBackslashes(true);
  ctl.SetRepeatLimit(5);
  ctl.SetText(std::string(input));
  int64_t last = 0;
  for (const TagItem& p : ParseEmbeddedCommandText(ctl.MarkedText())) {
    if (p.kind == TagKind::Text) continue;
    if (p.kind != TagKind::Bookmark) return "document text became a tag";
    // FirstMark is 0 and a tag follows at least one written character, so even the first number is
    // above 0.
    if (p.value <= last) return "bookmarks out of order";
    last = p.value;
  }
  return {};
}

std::string CheckRtf(std::string_view input) {
  CRTFTokenizer tok(input);
  RTFToken t;
  std::size_t tokens = 0;
  while (tok.Next(t))
    if (++tokens > input.size() + 1) return "tokenizer does not advance";
  for (bool insert : {true, false}) {
    std::string out;
    // The selection stays 3 to 7 whatever the input's length, so short inputs also test positions
    // past the end.
    CInsertMarksRTFMassager m(out, insert, 3, 7);
    m.Open(input);
    m.Parse(-1);
    if (input.find("\\bin") == std::string_view::npos && !zt::text::IsValidUtf8(out))
      return "massager wrote bytes that are not text";
  }
  return {};
}

}  // namespace vocalon::fuzz
