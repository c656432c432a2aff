// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/rtf/fuzz/richtextcheck.h"

#include "platform/rtf/richtextreader.h"
#include "platform/rtf/richtextwriter.h"

#include <vector>

namespace zt::rtf::fuzz {
namespace {

// Writes what it is given, a paragraph at a time (a paragraph's format is
// known at its end).
class Rewriter : public ContentSink {
 public:
  // Document is not overridden here, so the page of the input is dropped and every rewrite starts
  // from the same default page and font.
  RichTextWriter writer{DocFormat{}, "Arial"};

  void Text(std::string_view utf8, const CharFormat& format) override {
    items_.push_back({0, std::string(utf8), format, {}});
  }
  void ParagraphEnd(const ParaFormat& format, bool) override {
    Flush(format);
    writer.EndParagraph();
  }
  void Image(const Picture& picture, const CharFormat& format) override {
    items_.push_back({1, {}, format, picture});
  }
  void HiddenGroup(std::string_view rtf) override { items_.push_back({2, std::string(rtf), {}, {}}); }
  // The last paragraph is flushed without EndParagraph, so no extra paragraph mark is added on
  // each pass.
  void End(const ParaFormat& format, bool) override { Flush(format); }

 private:
  struct Item {
    // 0 is text, 1 a picture, 2 a hidden group; Flush replays them in the order they came.
    int kind;
    std::string text;
    CharFormat format;
    Picture picture;
  };
  void Flush(const ParaFormat& format) {
    writer.BeginParagraph(format);
    for (const Item& it : items_) {
      if (it.kind == 0) writer.Text(it.text, it.format);
      if (it.kind == 1) writer.Image(it.picture, it.format);
      if (it.kind == 2) writer.HiddenGroup(it.text);
    }
    items_.clear();
  }
  std::vector<Item> items_;
};

std::string Rewrite(std::string_view rtf, bool* damaged) {
  Rewriter w;
  RichTextReader reader(w);
  *damaged = !reader.Read(rtf);
  return w.writer.Finish();
}

}  // namespace

std::string CheckRichText(std::string_view input) {
  bool damaged = false;
  const std::string once = Rewrite(input, &damaged);
  // Damage in the input itself is allowed; after this line the flag speaks of reading the writer's
  // own output.
  const std::string twice = Rewrite(once, &damaged);
  if (damaged) return "the writer's output reads as damaged";
  // The first output is not compared with the input, since reading may drop or normalise things;
  // from the second on the text must stay the same.
  if (Rewrite(twice, &damaged) != twice) return "the writer's output does not read back whole";
  return {};
}

}  // namespace zt::rtf::fuzz
