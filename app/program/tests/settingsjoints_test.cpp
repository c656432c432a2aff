// Zandrel Tessaly - GPL-3.0-or-later
// The settings load as the whole program joins it: each follow-up reaches
// the part that keeps the value.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/framestate.h"
#include "app/highlights/highlightsface.h"
#include "app/modes/featurelocks.h"
#include "app/ocrglue/ocrglue.h"
#include "app/options/frmoptions.h"
#include "app/options/imagepanes.h"
#include "app/options/readingpane.h"
#include "app/options/textpane.h"
#include "app/program/tests/wholeprogram.h"
#include "app/thumbnails/miniarathumbnails.h"
#include "outside/ocr/glyphor.h"
#include "outside/prefs/preferencefile.h"
#include "outside/thumbnails/miniara.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/lists.h"
#include "platform/forms/userinput.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A teacher's locks kept on the machine are in force from the start.
TEST(SettingsJoints, TheMachinesFeatureLocksHoldFromTheStart) {
  program::testing::ProgramStart start;
  start.beforeStart = [] {
    zt::registry::RegistryControl::Reset();
    varModule::SaveRegistrySetting(varModule::SettingsKey("TestTaking"), "DictionaryEnabled", "False");
  };
  InWholeProgram(
      [](ProgramRun&) {
        EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
        EXPECT_TRUE(app::FeatureLocks.SynonymsEnabled);
      },
      start);
}

// A load of the user's settings (as a change of user runs it) hands the
// page view its anchor size and the open window's thumbnails their size,
// gives the recognition control already made its illegible character,
// and ends the highlighter and a kept Read the Web state.
TEST(SettingsJoints, ALoadHandsItsValuesToTheirOwners) {
  InWholeProgram([](ProgramRun& run) {
    // Both made before the load, so only the load's follow-ups change them.
    frmChildDoc* window =
        docwindow::Window(run.Documents(), run.Open(run.Write("Marks.txt", "marks")));
    ASSERT_NE(window, nullptr);
    zt::thumbnails::Miniara* thumbnails = ThumbnailModule::ViewOf(window->Miniara());
    ASSERT_NE(thumbnails, nullptr);
    ASSERT_NE(thumbnails->ThumbnailSize(), 100);
    zt::ocr::Glyphor& ocr = run.Recognition().Control();
    ASSERT_NE(ocr.IllegibleCharacter(), "~");
    PrefFileModule::PrefFiles& prefs = run.Frame().Ports().prefs;
    prefs.SaveToPrefFile(varModule::SettingsKey("StudySkills"), "AnchorSize", "1");
    prefs.SaveToPrefFile(varModule::SettingsKey("View"), "ThumbnailSize", "5");
    prefs.SaveToPrefFile(varModule::SettingsKey("Scan"), "IllegibleCharacter", "~");
    run.Menu("mnuHighlightYellow");
    Highlight::FrameHighlights& highlights = *run.Frame().Ports().highlights;
    ASSERT_TRUE(highlights.HighlighterActive());
    mainframe::WindowStateBeforeReadTheWeb = 2;

    mainframe::FramePorts& ports = run.Frame().Ports();
    varModule::LoadSettings(run.Frame().Menus(), ports.settings, ports.prefs);
    run.Settle();
    // The page view's anchor size, as the document window reads it.
    EXPECT_EQ(window->Ports().PageView().AnchorSize(), 1);
    EXPECT_TRUE(run.Checked("mnuThumbnailSize5"));
    EXPECT_EQ(thumbnails->ThumbnailSize(), 100);  // size 5 is full size
    EXPECT_FALSE(highlights.HighlighterActive());
    EXPECT_EQ(mainframe::WindowStateBeforeReadTheWeb, -1);
    EXPECT_EQ(ocr.IllegibleCharacter(), "~");
  });
}

// The start's load hands the page view the thumbnail size the settings
// hold (a new user's: medium), and the View menu shows it checked.
TEST(SettingsJoints, TheStartChecksTheThumbnailSizeTheSettingsHold) {
  InWholeProgram([](ProgramRun& run) {
    EXPECT_TRUE(run.Checked("mnuThumbnailSize3"));
    EXPECT_FALSE(run.Checked("mnuThumbnailSize5"));
  });
}

// How many times a file of that name was put in place in its folder (a
// preference file is rewritten whole and renamed over the old one).
class Replacements {
 public:
  explicit Replacements(const std::string& file)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::filesystem::path(file).filename()) {
    ::inotify_add_watch(fd_, std::filesystem::path(file).parent_path().c_str(), IN_MOVED_TO);
  }
  ~Replacements() { ::close(fd_); }
  int Count() {
    alignas(inotify_event) char buf[16384];
    for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len && name_ == e->name) ++count_;
        p += sizeof(inotify_event) + e->len;
      }
    }
    return count_;
  }

 private:
  int fd_;
  std::string name_;
  int count_ = 0;
};

// A new user's load writes back what every owner of a setting reads with
// a default (note options, voices, speak-as-you-type, spelling, picture
// dictionaries, anchors) together with the table's: each preference file
// is rewritten once.
TEST(SettingsJoints, ANewUsersLoadRewritesEachPreferenceFileOnceWithEveryOwnersDefaults) {
  InWholeProgram([](ProgramRun& run) {
    const std::string user = run.Frame().Ports().prefs.FindPrefFile();
    const std::string local = PrefFileModule::FindLocalPrefFile();
    zt::testing::WriteFile(user, "; a new user's file\n");
    zt::testing::WriteFile(local, "; a new user's file\n");
    zt::prefs::PreferenceFile::ForgetCache();
    Replacements userReplaced(user), localReplaced(local);
    mainframe::FramePorts& ports = run.Frame().Ports();
    varModule::LoadSettings(run.Frame().Menus(), ports.settings, ports.prefs);
    EXPECT_EQ(userReplaced.Count(), 1);
    EXPECT_EQ(localReplaced.Count(), 1);
    auto stored = [](const std::string& file, const char* group, const char* name) {
      zt::prefs::PreferenceFile::ForgetCache();
      zt::prefs::PreferenceFile p;
      p.FileName(file);
      return p.GetValue(group, name, "<missing>");
    };
    EXPECT_EQ(stored(user, "Fonts", "FontName"), "Arial");
    EXPECT_EQ(stored(user, "StickyNotes", "ReadingOrder"), "After Secondary Text");
    EXPECT_EQ(stored(user, "Speech", "EnglishReadingSpeed"), "170");
    EXPECT_EQ(stored(user, "Speech", "SpeakTypedWords"), "False");
    EXPECT_EQ(stored(user, "SpellCheck", "AutoSpellCheck"), "False");
    EXPECT_EQ(stored(user, "StudySkills", "AnchorSize"), "0");
    EXPECT_EQ(stored(local, "PictureDictionary", "PictureDictionaryFlags"), "3");
  });
}

// The file dialogs are shown large, like the message boxes, as long as the
// user's settings keep large message boxes on.
TEST(SettingsJoints, FileDialogsFollowTheLargeMessageBoxesSetting) {
  InWholeProgram([](ProgramRun& run) {
    const auto openDialogIsLarge = [&run] {
      run.Script().AnswerInput(std::nullopt);  // the user looks, then cancels
      run.Menu("mnuOpen");
      return !run.Script().Inputs().empty() && run.Script().Inputs().back().large;
    };
    EXPECT_TRUE(openDialogIsLarge());
    run.Frame().Ports().prefs.SaveToPrefFile(varModule::SettingsKey("User"), "LargeMessageBoxes",
                                             "False");
    mainframe::FramePorts& ports = run.Frame().Ports();
    varModule::LoadSettings(run.Frame().Menus(), ports.settings, ports.prefs);
    run.Settle();
    const std::size_t shown = run.Script().Inputs().size();
    EXPECT_FALSE(openDialogIsLarge());
    EXPECT_EQ(run.Script().Inputs().size(), shown + 1);
  });
}

// Options shows what it keeps when it opens again: the italic of new
// texts with a new text open (its caret has the style the text is typed
// in), and a magnifier font the screen lacks as the font it is drawn in.
TEST(SettingsJoints, OptionsShowsTheTextStyleAndTheMagnifierFontItKeeps) {
  InWholeProgram([](ProgramRun& run) {
    namespace user = zt::forms::user;
    ASSERT_FALSE(app::Settings.FontItalic);
    run.Script().OnModal([](zt::forms::Form& f) {
      auto& options = dynamic_cast<frmOptions&>(f);
      options.ShowTab(Options::kText);
      auto& text = options.PaneAs<Options::TextPane>(Options::kText);
      user::Press(text.chkItalic);
      ASSERT_EQ(text.chkItalic.Value(), 1);
      user::Press(options.cmdOptionsOK);
    });
    run.Menu("mnuOptions");
    ASSERT_TRUE(app::Settings.FontItalic);
    run.Menu("mnuNewTextFile");
    ASSERT_GT(run.Documents().ActiveDocTag(), 0);
    int italic = -1;
    std::string magnifierFont, accessibleBrowser;
    run.Script().OnModal([&](zt::forms::Form& f) {
      auto& options = dynamic_cast<frmOptions&>(f);
      options.ShowTab(Options::kText);
      italic = options.PaneAs<Options::TextPane>(Options::kText).chkItalic.Value();
      options.ShowTab(Options::kMagnifier);
      magnifierFont = options.PaneAs<Options::MagnifierPane>(Options::kMagnifier).comboMagFont.Text();
      options.ShowTab(Options::kReading);
      accessibleBrowser = options.PaneAs<Options::ReadingPane>(Options::kReading).optBrowserIE.Caption();
      user::Press(options.cmdOptionsCancel);
    });
    run.Menu("mnuOptions");
    EXPECT_EQ(italic, 1);
    EXPECT_FALSE(magnifierFont.empty());
    // No Internet Explorer here: the choice reads any browser.
    EXPECT_EQ(accessibleBrowser.find("Internet Explorer"), std::string::npos) << accessibleBrowser;
  });
}

// A machine whose documents open for reading (the user's Options > Text
// "Enable Editing" default off): a text opens with editing disabled, as its
// caption says, until the student enables it; with the default on it opens
// for editing.
TEST(SettingsJoints, DocumentsOpenForEditingOnlyWhenTheUsersDefaultSaysSo) {
  InWholeProgram([](ProgramRun& run) {
    const auto open = [&run](const std::string& name) -> frmChildDoc* {
      const int16_t doc = run.Open(run.Write(name, "A story of the sea.\n"));
      return doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    };
    app::Settings.EnableEditingDefault = false;
    frmChildDoc* reading = open("story.txt");
    ASSERT_NE(reading, nullptr);
    EXPECT_FALSE(reading->Model()->DocEditingEnabled);
    EXPECT_EQ(reading->Caption(), "story.txt (Editing Disabled)");
    EXPECT_FALSE(run.Checked("mnuEnableEditing"));
    app::Settings.EnableEditingDefault = true;
    frmChildDoc* writing = open("essay.txt");
    ASSERT_NE(writing, nullptr);
    EXPECT_TRUE(writing->Model()->DocEditingEnabled);
    EXPECT_EQ(writing->Caption(), "essay.txt");
  });
}

// A document opened for reading and saved under a new name is the
// student's own copy: it is editable, and its caption says so.
TEST(SettingsJoints, ADocumentOpenedForReadingIsEditableOnceSavedAs) {
  InWholeProgram([](ProgramRun& run) {
    app::Settings.EnableEditingDefault = false;
    const int16_t doc = run.Open(run.Write("story.txt", "A story of the sea.\n"));
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Caption(), "story.txt (Editing Disabled)");
    run.Script().AnswerInput(run.Home() + "/copy.txt");
    run.Menu("mnuSaveAs");
    for (const zt::forms::ShownMessage& m : run.Script().Messages()) ADD_FAILURE() << m.text;
    EXPECT_TRUE(std::filesystem::exists(run.Home() + "/copy.txt"));
    EXPECT_TRUE(w->Model()->DocEditingEnabled);
    EXPECT_EQ(w->Caption(), "copy.txt");
    EXPECT_TRUE(run.Checked("mnuEnableEditing"));
  });
}

}  // namespace
