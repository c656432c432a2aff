// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "app/core/apppaths.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/frame/frmabout.h"
#include "app/frame/frmsplash.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"

namespace {

using zt::forms::Form;

// Checks the splash and about forms through their captions and through answers supplied by a fake
// query object. The three sign strings are process-wide globals from which the forms build their
// texts, so the fixture saves them before each test, sets the UTF-8 signs and puts the old values
// back afterwards. The about tests show the form modally, so a handler registered beforehand with
// the dialog script copies out what the test needs and then closes the form.
class SignsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_[0] = app::CopyrightSign;
    saved_[1] = app::RegisteredSign;
    saved_[2] = app::TrademarkSign;
    app::CopyrightSign = "\xC2\xA9";
    app::RegisteredSign = "\xC2\xAE";
    app::TrademarkSign = "\xE2\x84\xA2";
  }
  void TearDown() override {
    app::CopyrightSign = saved_[0];
    app::RegisteredSign = saved_[1];
    app::TrademarkSign = saved_[2];
  }
  std::string saved_[3];
};

using SplashTest = SignsFixture;

TEST_F(SplashTest, TextsAndEastAsianNotice) {
  // The sign is set before the form is built, once as the two-byte UTF-8 character and once as
  // plain "(c)".
  for (const std::string sign : {"\xC2\xA9", "(c)"}) {
    app::CopyrightSign = sign;
    frmSplash splash;
    splash.Show();
    EXPECT_EQ(splash.lblNowLoading.Caption(), "Now Loading");
    EXPECT_EQ(splash.lblProductName.Caption(), "Zandrel\nTessaly");
    EXPECT_EQ(splash.lblPleaseWait.Caption(), "Please Wait...");
    EXPECT_EQ(splash.lblNotice1.Caption().rfind("Copyright " + sign + " ", 0), 0u);
    EXPECT_DOUBLE_EQ(splash.lblProductName.GetFont().size, 27.75);
    EXPECT_EQ(splash.GetMousePointer(), zt::forms::MousePointer::Hourglass);
    EXPECT_EQ(splash.lblPleaseWait.GetMousePointer(), zt::forms::MousePointer::Hourglass);
    splash.Unload();
    EXPECT_FALSE(splash.Visible());
  }
}

class AboutTest : public SignsFixture {
 protected:
  zt::testing::ScopedRoots roots;
  zt::forms::DialogScript script;
};

// The network client's and the voices' answers.
struct AboutAnswers : frmAbout::Queries {
  AboutAnswers(bool connected, bool accountList, int voicePackage)
      : connected(connected), accountList(accountList), voicePackage(voicePackage) {}
  bool IsConnectedToServer() override { return connected; }
  bool GetNetworkAccountListOption() override { return accountList; }
  int GetVoicePackageVersion() override { return voicePackage; }
  bool connected, accountList;
  // In these tests 0 gives the caption that no version was detected and 2 the one for the full
  // edition.
  int voicePackage;
};

TEST_F(AboutTest, LoadFillsTheBoxAndEscCloses) {
  app::CurrentUserName = "ANN";
  AboutAnswers none{false, false, 0};
  frmAbout about(none);
  std::string user, credits;
  // Registered before Show, which does not return until the form closes. Key 27 is Esc and ends
  // the modal call.
  script.OnModal([&](Form&) {
    user = about.lblUserName.Caption();
    credits = about.txtThirdParty.Text();
    zt::forms::user::PressKey(about, 27);
  });
  about.Show(true);
  // The fixture does not restore this global, so it is emptied here; the caption was copied while
  // the form was open.
  app::CurrentUserName.clear();
  EXPECT_FALSE(about.Loaded());
  EXPECT_EQ(about.Caption(), "About Zandrel Tessaly");
  EXPECT_EQ(about.lblAbout1.Caption(), "Zandrel Tessaly");
  EXPECT_EQ(about.lblAbout3b.Caption(), "Developed and manufactured in the United States");
  EXPECT_EQ(user, "You are logged on as ANN");
  EXPECT_EQ(about.lblNeo.Caption(), "No version of Premium Voices was detected.");
  for (const char* library : {"Qt", "SQLite", "LibTIFF", "Leptonica", "eSpeak NG", "PortAudio",
                              "libsndfile", "LAME", "SoundTouch", "Tesseract", "SANE",
                              "Hunspell", "Presage", "WordNet", "Hyphen", "libzip", "bzip2",
                              "OpenSSL", "libcurl", "Poppler", "pugixml"}) {
    EXPECT_NE(credits.find(library), std::string::npos) << library;
  }
  EXPECT_NE(credits.find("Qt\xC2\xAE is a registered"), std::string::npos);
  // A blank line, made of two CR LF pairs, must separate the paragraphs.
  EXPECT_NE(credits.find(".\r\n\r\nQt 6"), std::string::npos);
}

TEST_F(AboutTest, EastAsianSignsInTheCredits) {
  app::CopyrightSign = "(c)";
  app::RegisteredSign = "(R)";
  app::TrademarkSign = "(TM)";
  // Needs no form, but must come after the three assignments, because the text takes the signs as
  // they are at the call.
  const std::string credits = frmAbout::CreditsText();
  EXPECT_NE(credits.find("Qt(R) is"), std::string::npos);
  EXPECT_NE(credits.find("Printer(TM)"), std::string::npos);
  EXPECT_EQ(credits.find("\xC2\xA9"), std::string::npos);
}

TEST_F(AboutTest, UserLineVisibility) {
  // Connection and suppression vary, yet the expected visibility equals accountList in all four
  // rows.
  const struct {
    bool connected, accountList, suppress, visible;
  } cases[] = {
      {true, false, false, false},
      {true, true, true, true},
      {false, false, true, false},
      {false, true, false, true},
  };
  for (const auto& c : cases) {
    varModule::SaveRegistrySetting(varModule::SettingsKey("User"), "SuppressUserNameList",
                                   c.suppress ? "True" : "False");
    AboutAnswers answers{c.connected, c.accountList, 2};
    frmAbout about(answers);
    // Starts as true, so a row that expects false fails if the handler never runs.
    bool visible = true;
    script.OnModal([&](Form&) {
      visible = about.lblUserName.Visible();
      zt::forms::user::Press(about.cmdAboutOK);
    });
    about.Show(true);
    EXPECT_EQ(visible, c.visible) << c.connected << c.accountList << c.suppress;
    EXPECT_EQ(about.lblNeo.Caption(), "The full edition of Premium Voices is installed.");
  }
}

}  // namespace
