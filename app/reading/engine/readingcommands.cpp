// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/readingcommands.h"

#include <string>

#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/frameface/commandregistry.h"
#include "app/modes/readmenus.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"
#include "platform/core/text.h"

namespace Reading {
namespace {

using Cmd = app::CommandId;

void Speak(app::SpeechPorts& feedback, const std::string& text) { feedback.SpeakButtonName(text); }

// Steps the reading speed once, up or down, or says that the limit is reached. The speed and both
// limits are read anew on each call, so a change of language or voice since the last step is taken
// into account.
void SpeedCommand(app::SpeechPorts& feedback, vocalonModule::FrameVoices& voices,
                  ReadingCommandPorts& frame, PrefFileModule::PrefFiles& prefs, bool up) {
  const int32_t s = Language::GetLanguageSpeed(app::Settings.ReadingLanguage_v8, prefs);
  const int32_t min = voices.ActiveVoiceMinSpeed();
  const int32_t max = voices.ActiveVoiceMaxSpeed();
  // Both tests are strict, so a speed equal to the limit takes no step. With a range of 1 to 10
  // and a speed of 10, up fails on 10 < 10 and speaks the maximum message, while down passes on 1
  // < 10.
  if (up ? s < max : min < s) {
    // The voices are stepped directly only when the bars return false; doing both would ask for
    // two steps for one command.
    if (!frame.StepReadingSpeedOnBars(up)) voices.ChangeToolbarSpeed(up ? "Up" : "Down");
  } else {
    Speak(feedback, up ? "Reading speed at maximum" : "Reading speed at minimum");
  }
}

}  // namespace

void AddReadingCommands(app::CommandRegistry& commands, FrameReading& reading,
                        vocalonModule::FrameVoices& voices, app::LanguagePorts& languages,
                        app::ReadMenus& menus, ReadingCommandPorts& frame,
                        PrefFileModule::PrefFiles& prefs) {
  // The handlers below keep this reference beyond the return of this function, so the speech
  // object must live as long as they can run.
  app::SpeechPorts& feedback = commands.Speech();
  // Start, pause and stop: nothing else, and the dispatcher leaves the
  // reading it started alone.
  commands.Add(Cmd::mnuReadStartReading,
               [&reading](const app::CommandCall&) { reading.PauseOrResumeReadingCommand(); });
  commands.Add(Cmd::mnuReadBack, [&reading](const app::CommandCall&) { reading.ReadPreviousUnit(); });
  commands.Add(Cmd::mnuReadForward, [&reading](const app::CommandCall&) { reading.ReadNextUnit(); });
  commands.Add(Cmd::mnuReadIncreaseReadingSpeed,
               [&voices, &frame, &feedback, &prefs](const app::CommandCall&) {
                 SpeedCommand(feedback, voices, frame, prefs, true);
               });
  commands.Add(Cmd::mnuReadDecreaseReadingSpeed,
               [&voices, &frame, &feedback, &prefs](const app::CommandCall&) {
                 SpeedCommand(feedback, voices, frame, prefs, false);
               });
  commands.Add(Cmd::mnuSilentReading, [&voices](const app::CommandCall&) { voices.ToggleSilentReading(); });
  // Read > Language: the entry's number is the language's id.
  commands.Add(app::RunTimeCommand::kLangChoice, [&menus, &languages,
                                                 &feedback](const app::CommandCall& call) {
    // Must come before the confirmation: the name spoken is looked up from the setting, not from
    // call.number, so speaking first would name the setting as it stood before this call.
    menus.SetReadLanguage(call.number);
    Speak(feedback, "Reading language is " +
                        Language::GetLangDisplayNameFromID(app::Settings.ReadingLanguage_v8));
    Language::ShowLanguageStatus(languages);
  });
  struct Mode {
    Cmd id;
    const char* speech;
    const char* mode;
  };
  const Mode modes[] = {{Cmd::mnuReadContinuous, "Reading continuous", "Continuous"},
                        {Cmd::mnuReadSelfPaced, "Reading self paced", "Self-paced"},
                        {Cmd::mnuReadWordbyWord, "Reading word by word", "Word by word"},
                        {Cmd::mnuReadBackMode, "Reading Test mode", "Reading Test"},
                        {Cmd::mnuReadBackAfter, "Listen and Read mode", "Listen and Read"}};
  for (const Mode& m : modes) {
    // m is captured by value because the modes array is gone once this function returns; its two
    // pointers stay valid, as they point to string literals.
    commands.Add(m.id, [&menus, m, &feedback](const app::CommandCall&) {
      Speak(feedback, m.speech);
      menus.SetReadModeMenu(m.mode);
    });
  }
  const char* units[] = {"Word", "Phrase", "Line", "Sentence", "Paragraph", "Heading", "Highlight"};
  constexpr Cmd kUnits[] = {Cmd::mnuReadByWord,     Cmd::mnuReadByPhrase,    Cmd::mnuReadByLine,
                            Cmd::mnuReadBySentence, Cmd::mnuReadByParagraph, Cmd::mnuReadByHeading,
                            Cmd::mnuReadByHighlight};
  // The index ties both arrays together and is also the unit code given to the menu, so their
  // order must match. Unit 1 pairs "Phrase" with mnuReadByPhrase, says "Reading by phrase" and
  // alone runs the phrase check.
  for (int16_t unit = 0; unit < 7; ++unit) {
    const std::string name = units[unit];
    commands.Add(kUnits[unit], [&voices, &menus, unit, name, &feedback](const app::CommandCall&) {
      Speak(feedback, "Reading by " + zt::text::LCase(name));
      menus.SetReadByMenu(unit);
      if (unit == 1) voices.CheckPhraseUnitForLanguage();
    });
  }
}

}  // namespace Reading
