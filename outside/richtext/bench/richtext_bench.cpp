// Zandrel Tessaly - GPL-3.0-or-later
// A 100-page document (about 250,000 characters, every tenth word
// formatted, a tag every few sentences) loaded into the box, and the RTF
// reader beside Qt's HTML import of the same text; a long line of words
// pasted into the box.
#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTextDocument>

#include <string>

#include "outside/richtext/atx45.h"
#include "outside/richtext/tests/longtext.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/rtf/richtextreader.h"
#include "platform/testing/testroots.h"

namespace {

constexpr int kParagraphs = 2500;  // 25 paragraphs of 100 characters a page

const char* const kWords[] = {"reading", "support", "for", "students", "who", "need",
                              "help", "with", "text", "and", "caf\\'e9", "words"};

struct Sample {
  std::string rtf;
  std::string html;
  std::size_t characters = 0;
};

const Sample& Document() {
  static const Sample s = [] {
    Sample d;
    d.rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n";
    d.html = "<html><body>";
    int w = 0;
    for (int p = 0; p < kParagraphs; ++p) {
      d.rtf += p % 25 == 0 ? "\\pard\\qc " : "\\pard ";
      d.html += p % 25 == 0 ? "<p align=\"center\">" : "<p>";
      std::size_t length = 0;
      while (length < 96) {
        std::string word = kWords[w % 12];
        std::string plain = word == "caf\\'e9" ? "caf&eacute;" : word;
        const std::size_t n = word == "caf\\'e9" ? 4 : word.size();
        if (w % 10 == 0) {
          d.rtf += "{\\b " + word + "}";
          d.html += "<b>" + plain + "</b>";
        } else if (w % 17 == 0) {
          d.rtf += "{\\cf1\\highlight2 " + word + "}";
          d.html += "<span style=\"color:#ff0000;background-color:#0000ff\">" + plain + "</span>";
        } else if (w % 41 == 0) {
          d.rtf += "{\\htag536870913\\ul " + word + "}";
          d.html += "<u>" + plain + "</u>";
        } else {
          d.rtf += word;
          d.html += plain;
        }
        d.rtf += " ";
        d.html += " ";
        length += n + 1;
        ++w;
      }
      d.rtf += "\\par\n";
      d.html += "</p>\n";
      d.characters += length + 2;
    }
    d.rtf += "}";
    d.html += "</body></html>";
    return d;
  }();
  return s;
}

class NullSink : public zt::rtf::ContentSink {
 public:
  void Text(std::string_view t, const zt::rtf::CharFormat&) override { n += t.size(); }
  void ParagraphEnd(const zt::rtf::ParaFormat&, bool) override { ++n; }
  void Image(const zt::rtf::Picture&, const zt::rtf::CharFormat&) override {}
  void HiddenGroup(std::string_view) override {}
  void End(const zt::rtf::ParaFormat&, bool) override {}
  std::size_t n = 0;
};

// Loading the file into the box shown on a form, laid out to its end.
void BM_LoadIntoBox(benchmark::State& state) {
  zt::testing::ScopedRoots roots;
  const std::string path = roots.Base() + "/doc.rtf";
  zt::testing::WriteFile(path, Document().rtf);
  zt::forms::Form form("frmChildDoc");
  form.Resize(9000, 7000);
  auto& box = form.Add<ATX45Lib::ATX45>("TextBox1");
  box.Move(0, 0, 9000, 7000);
  form.Show();
  for (auto _ : state) {
    box.ClearAll();
    box.SetFileName(path);
    box.SetFileLoad(1);
    benchmark::DoNotOptimize(box.FileLoad());
    box.SetSelStart(box.TextLength());
    benchmark::DoNotOptimize(box.PageNumber());
  }
  state.counters["characters"] = static_cast<double>(box.TextLength());
  state.counters["pages"] = box.PageNumber() + 1;
}
BENCHMARK(BM_LoadIntoBox)->Unit(benchmark::kMillisecond);

// The same without a window.
void BM_LoadIntoDocument(benchmark::State& state) {
  for (auto _ : state) {
    ATX45Lib::TextDocument d;
    d.SetFText(Document().rtf);
    benchmark::DoNotOptimize(d.TextLength());
  }
}
BENCHMARK(BM_LoadIntoDocument)->Unit(benchmark::kMillisecond);

void BM_RtfReaderAlone(benchmark::State& state) {
  for (auto _ : state) {
    NullSink sink;
    zt::rtf::RichTextReader reader(sink);
    reader.Read(Document().rtf);
    benchmark::DoNotOptimize(sink.n);
  }
  state.counters["characters"] = static_cast<double>(Document().characters);
}
BENCHMARK(BM_RtfReaderAlone)->Unit(benchmark::kMillisecond);

void BM_QtHtmlImport(benchmark::State& state) {
  const QString html = QString::fromStdString(Document().html);
  for (auto _ : state) {
    QTextDocument d;
    d.setHtml(html);
    benchmark::DoNotOptimize(d.characterCount());
  }
}
BENCHMARK(BM_QtHtmlImport)->Unit(benchmark::kMillisecond);

// Edit > Paste of one line (the first argument its KB; the second 1 for
// one word, 0 for short words) into the box shown on a form, laid out to
// its end and then at another width: each is one pass of the window's
// events.  Target: under 500 ms each, the two under 1 s at 2 MB.
void BM_PasteOneLineIntoBox(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1024;
  const QString line = QString::fromStdString(
      state.range(1) ? std::string(bytes, 'a') : ATX45Lib::testing::OneLineOfWords(bytes));
  zt::forms::Form form("frmChildDoc");
  form.Resize(9000, 7000);
  auto& box = form.Add<ATX45Lib::ATX45>("TextBox1");
  box.Move(0, 0, 9000, 7000);
  form.Show();
  for (auto _ : state) {
    state.PauseTiming();
    box.ClearAll();
    QGuiApplication::clipboard()->setText(line);
    state.ResumeTiming();
    box.SetClipboardAction(3);
    box.SetSelStart(box.TextLength());
    benchmark::DoNotOptimize(box.PageNumber());
    box.Move(0, 0, 6000, 7000);
    box.SetSelStart(0);
    box.SetSelStart(box.TextLength());
    benchmark::DoNotOptimize(box.PageNumber());
    state.PauseTiming();
    box.Move(0, 0, 9000, 7000);
    state.ResumeTiming();
  }
  state.counters["characters"] = static_cast<double>(box.TextLength());
}
BENCHMARK(BM_PasteOneLineIntoBox)
    ->Args({300, 0})
    ->Args({2048, 0})
    ->Args({200, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zt::forms::Runtime::Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
