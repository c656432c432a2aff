// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/tests/controlfixture.h"

#include "controls/pageimage/vbdataobject.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/voicecollection.h"

namespace Docuvant::testing {

// Builds the test control and its surroundings, writes the drag events as log lines, and makes the
// pages and text layers the tests load. SetUp goes from the UI loop to the form to the control,
// and TearDown silences any voice before it lets these go. Speech is added on demand:
// ReadUntilHighlight calls AttachVoice when no voice exists yet, then plays engine events one at a
// time through StepSpeech.
void EventLog::OLEDragOver(const std::shared_ptr<CVBDataObject>& data, int32_t& effect, int32_t b,
                           int32_t s, int32_t x, int32_t y, int32_t state) {
  std::string text;
  if (data) data->GetData(kFormatText, text);
  Add("OLEDragOver " + std::to_string(state) + " " + std::to_string(b) + " " + std::to_string(s) +
      " " + std::to_string(x) + "," + std::to_string(y) + " " + text);
  if (dropEffect >= 0) effect = dropEffect;
}

void EventLog::OLEDragDrop(const std::shared_ptr<CVBDataObject>& data, int32_t& effect, int32_t b,
                           int32_t s, int32_t x, int32_t y) {
  std::string text;
  if (data) data->GetData(kFormatText, text);
  Add("OLEDragDrop " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + "," +
      std::to_string(y) + " " + text);
  if (dropEffect >= 0) effect = dropEffect;
}

// Gives type and current corner, so a name follows the annotation: a drag can start as
// Rectangle@10,10 and stop as Rectangle@3,0.
std::string EventLog::Name(const AnnotationPtr& a) {
  if (!a) return "none";
  int32_t l, t, r, b;
  a->GetImagePosition(l, t, r, b);
  return a->GetTypeName() + "@" + std::to_string(l) + "," + std::to_string(t);
}

ZNDImage::ImageRef GrayPage(int w, int h, std::vector<gdi::Rect> black, int dpi) {
  void* pixels = nullptr;
  ZNDImage::ImageRef page(ZNDImage::CreateImage(8, w, h, &pixels));
  page->FillRect(0, 0, w - 1, h - 1, 255);
  // FillRect on the image includes its right and bottom pixels, while gdi::Rect leaves them out,
  // hence the minus one: a box from 0 to 10 blackens 0 to 9.
  for (const auto& r : black) page->FillRect(r.left, r.top, r.right - 1, r.bottom - 1, 0);
  if (dpi > 0) page->SetResolution(dpi);
  return page;
}

// A word "a" with box 0,30,10,40 becomes {\*\zndr 0,30,10,40}a and a space. The text goes in
// unescaped, so a brace or backslash in it would be read as RTF.
std::string TextLayer(const std::vector<WordBox>& words) {
  std::string rtf = "{\\rtf1 ";
  for (const auto& w : words) {
    rtf += "{\\*\\zndr " + std::to_string(w.box.left) + "," + std::to_string(w.box.top) + "," +
           std::to_string(w.box.right) + "," + std::to_string(w.box.bottom) + "}" + w.text + " ";
  }
  return rtf + "}";
}

void ControlTest::SetUp() {
  ui = std::make_unique<zt::testing::ScopedUiLoop>(&loop);
  notices = std::make_unique<zt::testing::RecordedNotices>();
  form = std::make_unique<zt::forms::Form>("frmTest");
  ctl = std::make_unique<CDocuvantCtrl>(kinds);
  ctl->SetUserMode(true);
  ctl->CreateControlWindow(*form, "ImageControl");
  ctl->put_BorderStyle(0);
  Win().Move(0, 0, zt::forms::PixelsToTwipsX(width), zt::forms::PixelsToTwipsY(height));
  // Connected last, so events raised while the control is created and sized stay out of the log.
  ctl->Advise(events);
}

void ControlTest::TearDown() {
  // The referee is the process's: no speaker may be left for the next test.
  if (referee) {
    referee->ShutUpAll();
    auto* engine = static_cast<vocalon::CScriptedEngine*>(voice->Engine());
    // The script doesn't play by itself, so the engine has to be stepped until it is idle. The
    // limit of 1000 keeps an engine that stays busy from hanging the run.
    for (int i = 0; i < 1000 && engine->Busy(); ++i) StepSpeech();
  }
  // The control goes before the referee, voice and form it uses. The loop is run in between, while
  // it is still installed, so that work left by their destruction can finish.
  ctl.reset();
  referee.reset();
  voice.reset();
  speech.reset();
  loop.RunPending();
  vocalon::UnregisterEngine(vocalon::EngineKind::kScripted);
  form.reset();
  loop.RunPending();
  notices.reset();
  ui.reset();
}

void ControlTest::OneToOne() {
  const int dpi = Win().LogicalDpiY();
  ctl->put_PictureOriginalDPI(static_cast<int16_t>(dpi));
  ctl->put_OCRDPI(static_cast<int16_t>(dpi));
}

}  // namespace Docuvant::testing

namespace Docuvant::testing {

void ControlTest::AttachVoice() {
  // With this off the engine waits for Step, which lets a test stop between two speech events.
  script->autoPlay = false;
  speech = std::make_unique<vocalon::CVocalonCtrl>();
  voice = vocalon::CreateVoice(speech.get(), vocalon::ScriptedVoiceInfo("Ann", script));
  ASSERT_TRUE(voice->Activate());
  referee = voice->Referee(vocalon::VOCALONPR_Reading);
  ASSERT_EQ(ctl->SetReadingReferee(referee), S_OK);
}

bool ControlTest::StepSpeech() {
  // Needs AttachVoice first: voice is null until then, and the cast relies on the voice being a
  // scripted one.
  auto* engine = static_cast<vocalon::CScriptedEngine*>(voice->Engine());
  const bool stepped = engine->Step();
  // Lets the control handle the event before the caller looks at its state.
  Pump();
  return stepped;
}

void ControlTest::ReadUntilHighlight(int32_t word) {
  if (!voice) AttachVoice();
  ASSERT_EQ(ctl->Read(), S_OK);
  // Stops at the first match, when the events run out, or after 100 steps. The check below catches
  // the last case.
  for (int i = 0; i < 100 && ctl->HighlightedWord() != word; ++i) ASSERT_TRUE(StepSpeech());
  ASSERT_EQ(ctl->HighlightedWord(), word);
}

}  // namespace Docuvant::testing
