// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmabout.h"

#include <vector>

#include "app/core/apppaths.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/frame/startupartwork.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace {
// Builds the about box in two stages. The constructor creates the controls, lays them out in twips
// and sets the texts that are fixed, while OnLoad fills in what depends on the running program:
// product name, version, user, voice package and the credits joined by CreditsText. The Queries
// object is only stored at construction and first asked in OnLoad, so building the box touches
// neither the network client nor the speech subsystem. Each fill-in runs under its own guard, so
// one that fails leaves the other lines intact.
constexpr const char* kLoad = "frmAbout::Form_Load()";
constexpr const char* kEntrySeparator = "\r\n\r\n";
}  // namespace

// The controls are reference members, so they can be bound only in this initialiser list. Its
// order matches the declarations in the header, which is the order the language follows in any
// case.
frmAbout::frmAbout(Queries& queries)
    : Form("frmAbout"),
      Image1(Add<PictureBox>("Image1")),
      lblAbout1(Add<Label>("lblAbout1")),
      lblAboutVersion(Add<Label>("lblAboutVersion")),
      lblRevision(Add<Label>("lblRevision")),
      lblAbout2(Add<Label>("lblAbout2")),
      Label1(Add<Label>("Label1")),
      lblAbout3a(Add<Label>("lblAbout3a")),
      lblAbout3b(Add<Label>("lblAbout3b")),
      lblAbout6(Add<Label>("lblAbout6")),
      lblAbout13(Add<Label>("lblAbout13")),
      lblAbout14(Add<Label>("lblAbout14")),
      lblSupport(Add<Label>("lblSupport")),
      lblUserName(Add<Label>("lblUserName")),
      lblNeo(Add<Label>("lblNeo")),
      txtThirdParty(Add<TextBox>("txtThirdParty", nullptr, true)),
      lblPatents(Add<Label>("lblPatents")),
      cmdAboutOK(Add<CommandButton>("cmdAboutOK")),
      queries_(queries) {
  SetCaption("About Zandrel Tessaly");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(7305, 7140);
  Image1.Move(0, 0, 7305, 7140);
  Image1.Paint = mainframe::PaintStartupArtwork;

  // Every label spans the width, centred, one row of 300 twips each.
  const Font bold{"Times New Roman", 11.25, true};
  // The array order is the order on screen from top to bottom. lblPatents is left out because it
  // has its own font and sits below the credits.
  Label* rows[] = {&lblAbout1, &lblAboutVersion, &lblRevision, &lblAbout2,  &Label1,
                   &lblAbout3a, &lblAbout3b,     &lblAbout6,   &lblAbout13, &lblAbout14,
                   &lblSupport, &lblUserName,    &lblNeo};
  // The first row starts at 120 and is 390 high, so the second starts at 510. Twelve rows of 300
  // follow and end at 4110, which leaves 90 twips before the credits box at 4200. A further row
  // would run into that box.
  int32_t top = 120;
  for (Label* label : rows) {
    label->SetFont(bold);
    label->SetAlignment(Alignment::Center);
    const int32_t height = label == &lblAbout1 ? 390 : 300;
    label->Move(0, top, 7305, height);
    top += height;
  }
  // This has to follow the loop, whose SetFont would put the size back to 11.25. The larger text
  // is why this row alone is 390 high.
  lblAbout1.SetFontSize(14.25);
  lblAbout3b.SetCaption("Developed and manufactured in the United States");
  Label1.SetCaption("The Zandrel Tessaly developers");
  lblAbout3a.SetCaption("Licensed under the GNU GPL, version 3 or later");
  lblAbout6.SetCaption("No telephone support is offered");
  lblAbout13.SetCaption("E-mail: see the README that comes with the program");
  lblAbout14.SetCaption("Web: see the README that comes with the program");
  lblSupport.SetCaption("Technical support: the project's issue tracker");

  txtThirdParty.Move(360, 4200, 6585, 1560);
  txtThirdParty.SetLocked(true);
  txtThirdParty.SetVerticalScrollBar(true);
  txtThirdParty.SetForeColor(kBlack);
  txtThirdParty.SetBackColor(kWhite);
  txtThirdParty.SetFont({"Times New Roman", 9.75});

  lblPatents.SetFont({"Times New Roman", 9.75, true});
  lblPatents.SetAlignment(Alignment::Center);
  lblPatents.Move(0, 5820, 7305, 480);
  // The carriage return breaks the caption into two lines, for which the label is 480 high instead
  // of 300.
  lblPatents.SetCaption("No patents are claimed for this program.\rIt comes with NO WARRANTY.");

  cmdAboutOK.SetFont({"MS Sans Serif", 9.75, true});
  cmdAboutOK.Move(2985, 6330, 1335, 375);
  cmdAboutOK.SetCaption("&OK");
  // The box has a single button, so it takes both the default and the cancel role and either way
  // out ends in the same Click.
  cmdAboutOK.SetDefault(true);
  cmdAboutOK.SetCancel(true);
  cmdAboutOK.Click = [this] { Unload(); };
}

// Static, so the text can be had without a box. The three signs are read at the time of the call
// and must have been set by then.
std::string frmAbout::CreditsText() {
  const std::string& c = app::CopyrightSign;
  const std::string& r = app::RegisteredSign;
  const std::string& tm = app::TrademarkSign;
  // Accented letters are written as UTF-8 byte escapes. A hex escape swallows every hex digit that
  // follows it, so a name with a letter from a to f straight after one needs its literal split
  // there.
  const std::vector<std::string> entries = {
      "WordNet 3.0 (dictionary and thesaurus), Copyright " + c + " 2006 Princeton University.",
      "Qt 6 (windows, rich text and printing), Copyright " + c +
          " The Qt Company Ltd. and other contributors.  Qt" + r +
          " is a registered trademark of The Qt Company Ltd.",
      "Hunspell (spelling), Copyright " + c + " L\xC3\xA1szl\xC3\xB3 N\xC3\xA9meth and others.",
      "Presage (word prediction), Copyright " + c + " Matteo Vescovi.",
      "Hyphen (syllables), Copyright " + c + " L\xC3\xA1szl\xC3\xB3 N\xC3\xA9meth and others.",
      "eSpeak NG (speech), Copyright " + c + " Reece H. Dunn, Jonathan Duddington and others.",
      "PortAudio (sound devices), Copyright " + c + " Ross Bencina and Phil Burk.",
      "libsndfile (sound files), Copyright " + c + " Erik de Castro Lopo.",
      "LAME (MP3 encoding), Copyright " + c + " The LAME Project.",
      "SoundTouch (speech rate of recordings), Copyright " + c + " Olli Parviainen.",
      "Tesseract (text recognition), Copyright " + c + " Google Inc. and others.",
      "Leptonica (page images), Copyright " + c + " Dan Bloomberg.",
      "Poppler (PDF pages), Copyright " + c + " The Poppler developers, and Glyph & Cog, LLC.",
      "LibTIFF (TIFF pages), Copyright " + c + " Sam Leffler and Silicon Graphics, Inc.",
      "SANE (scanners), Copyright " + c + " The SANE project.",
      "SQLite (settings and documents), dedicated to the public domain by its authors.",
      "libzip (zip archives), Copyright " + c + " Dieter Baron and Thomas Klausner.",
      "bzip2 (catalogues), Copyright " + c + " Julian Seward.",
      "OpenSSL (encryption), Copyright " + c + " The OpenSSL Project Authors.",
      "libcurl (online content), Copyright " + c + " Daniel Stenberg and others.",
      "pugixml (DAISY books), Copyright " + c + " Arseny Kapoulkine.",
      "The optional Premium Voices package is credited by its own installer.",
      "Zandrel Tessaly Virtual Printer" + tm + " and Bubble Notes" + tm +
          " are names of the Zandrel Tessaly developers.",
  };
  std::string text;
  for (const std::string& entry : entries) {
    // The separator goes in front of each entry but the first, so the text neither starts nor ends
    // with an empty line. Two entries give the first, the separator, then the second.
    if (!text.empty()) text += kEntrySeparator;
    text += entry;
  }
  return text;
}

void frmAbout::OnLoad() {
  zt::Guard(kLoad, [this] { lblAbout1.SetCaption(app::AppProductName); });
  zt::Guard(kLoad, [this] { lblAboutVersion.SetCaption(app::VersionDisplayText); });
  zt::Guard(kLoad, [this] { lblRevision.SetCaption(app::BuildDetailsText); });
  zt::Guard(kLoad, [this] {
    lblAbout2.SetCaption("Copyright " + app::CopyrightSign + " 2026 The Zandrel Tessaly developers");
  });
  zt::Guard(kLoad, [this] {
    lblUserName.SetCaption("You are logged on as " + app::CurrentUserName);
    bool hide;
    if (queries_.IsConnectedToServer()) {
      // On a server the account list option decides alone and the local setting is not read. The
      // option says show, so it is negated here.
      hide = !queries_.GetNetworkAccountListOption();
    } else {
      // Off the server the user's own setting decides. A missing value defaults to false and text
      // that is no boolean becomes false through value_or, so in doubt the name shows.
      hide = zt::vb::ParseBool(varModule::GetRegistrySetting(varModule::SettingsKey("User"),
                                                             "SuppressUserNameList", false))
                 .value_or(false);
    }
    lblUserName.SetVisible(!hide);
  });
  zt::Guard(kLoad, [this] {
    const int version = queries_.GetVoicePackageVersion();
    // The numbers are codes and not a ranking: 3 is a full edition like 2, only newer. Zero and
    // unknown codes share the default text.
    switch (version) {
      case 2: lblNeo.SetCaption("The full edition of Premium Voices is installed."); break;
      case 1: lblNeo.SetCaption("The 128 MB edition of Premium Voices is installed."); break;
      case 3:
        lblNeo.SetCaption("The full edition of Premium Voices, version 8, is installed.");
        break;
      default: lblNeo.SetCaption("No version of Premium Voices was detected."); break;
    }
  });
  zt::Guard(kLoad, [this] { txtThirdParty.SetText(CreditsText()); });
}
