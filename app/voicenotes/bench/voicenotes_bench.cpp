// Zandrel Tessaly - GPL-3.0-or-later
// A 60-second voice note (22050 Hz, 16-bit mono) stored and the document
// saved, beside a plain copy of the same WAV bytes into the document's
// page and the same save.  Target: under 1.5 times the plain copy.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/voicenotes/soundmodule.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/audio/wavfile.h"
#include "platform/testing/testroots.h"

namespace {

struct Fixture {
  Fixture() {
    zt::audio::Pcm16 s;
    s.samples.resize(22050 * 60);
    for (std::size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = static_cast<int16_t>((i * 7919) % 30000 - 15000);
    wav = dir + "/note.wav";
    zt::audio::WriteWav(wav, s);
  }
  std::string dir = zt::testing::MakeTempDir("voicebench");
  std::string wav;
  zt::docstore::Pagivane store;
};

Fixture& F() {
  static Fixture f;
  return f;
}

std::shared_ptr<zt::docstore::Document> NewDocument(const std::string& path) {
  auto doc = F().store.CreateDocument();
  doc->RootSection()->Pages()->Add();
  doc->SetFileName(path);
  return doc;
}

void BM_PlainCopyIntoStoreAndSave(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    auto doc = NewDocument(F().dir + "/plain" + std::to_string(n++ % 4) + ".znd");
    auto sounds = doc->RootSection()->SubSections()->Add();
    sounds->SetName("Sounds");
    auto page = sounds->Pages()->Add();
    page->SetName("Sound 1");
    page->CopyWAVSoundToPage(F().wav, true);
    doc->SaveFile();
  }
}

void BM_VoiceNoteStoredAndSaved(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    auto doc = NewDocument(F().dir + "/note" + std::to_string(n++ % 4) + ".znd");
    std::shared_ptr<zt::docstore::Section> sounds;
    SoundModule::FlushSound({doc->RootSection(), sounds}, 1, F().wav);
    doc->SaveFile();
  }
}

BENCHMARK(BM_PlainCopyIntoStoreAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceNoteStoredAndSaved)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
