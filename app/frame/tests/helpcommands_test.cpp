// Zandrel Tessaly - GPL-3.0-or-later
// How To: the how-to page in its own web page window, reused while open;
// the tips and the welcome document name the menus and keys there are.
#include "app/frame/helpcommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/core/usersettings.h"
#include "app/frame/frmabout.h"
#include "app/frame/tests/framefixture.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/shortcutkeys.h"
#include "platform/core/files.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace mainframe {
namespace {

class HelpCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ShowFrame();
    saved_ = app::HelpPaths.HelpFolder;
    app::HelpPaths.HelpFolder = zt::testing::MakeTempDir("help");
  }
  void TearDown() override {
    app::HelpPaths.HelpFolder = saved_;
    FrameFixture::TearDown();
  }
  std::vector<std::string> Run() {
    ran.clear();
    frame->Dispatcher().HandleMenuItem("mnuHelpTutorial", "", 0, false);
    std::vector<std::string> asked;
    for (const std::string& line : ran)
      if (line.rfind("NewWebPageWindow", 0) == 0 || line.rfind("DisplayFileInIEControl", 0) == 0 ||
          line.rfind("focus ", 0) == 0)
        asked.push_back(line);
    return asked;
  }
  std::string saved_;
};

TEST_F(HelpCommandTest, HowToOpensOneWindowAndReusesItWhileOpen) {
  const std::string help = app::HelpPaths.HelpFolder;
  // An empty help folder: nothing to show.
  EXPECT_TRUE(Run().empty());
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Could not access HowTo.");

  zt::testing::WriteFile(help + "/141_maintopics.htm", "<html></html>");
  docs.newWebPage = 4;
  EXPECT_EQ(Run(), (std::vector<std::string>{"NewWebPageWindow How To Videos: Table of Contents",
                                             "DisplayFileInIEControl 4 " + help + "/HowTo/HowTo.html"}));
  // Open: brought to the front, not made again.
  EXPECT_EQ(Run(), std::vector<std::string>{"focus 4"});
  // Closed: a new one.
  docs.webPages.clear();
  docs.newWebPage = 5;
  EXPECT_EQ(Run().at(0), "NewWebPageWindow How To Videos: Table of Contents");
}

// The about box names the voice package edition the voices report.
TEST_F(HelpCommandTest, TheAboutBoxNamesTheVoicePackageTheVoicesReport) {
  for (const auto& [edition, line] : std::vector<std::pair<int16_t, std::string>>{
           {0, "No version of Premium Voices was detected."},
           {1, "The 128 MB edition of Premium Voices is installed."}}) {
    fakes.voices.voicePackage = edition;
    std::string shown;
    script.OnModal([&](zt::forms::Form& f) {
      if (auto* about = dynamic_cast<frmAbout*>(&f)) {
        shown = about->lblNeo.Caption();
        zt::forms::user::Press(about->cmdAboutOK);
      }
    });
    frame->Dispatcher().HandleMenuItem("mnuAbout", "", 0, false);
    EXPECT_EQ(shown, line) << edition;
  }
}

TEST_F(HelpCommandTest, TheHiddenDiagnosticShowsTheFreeSlotCount) {
  frame->Dispatcher().HandleMenuItem("mnuCreateHyperlink", "", 0, false);
  ASSERT_EQ(notices.texts.size(), 1u);
  const std::string& text = notices.texts[0];
  EXPECT_EQ(text.rfind("Free TLS slots: ", 0), 0u) << text;
  EXPECT_GT(std::stoi(text.substr(16)), 0);
}

// The program's menus as its command bar catalogue lays them out, asked
// by what a text says of them.
class ShippedMenus {
 public:
  ShippedMenus() : bar_(zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))) {}

  // "the X menu", or "the X menu of the Z menu" with Z on the menu bar.
  std::optional<std::size_t> Menu(const std::string& x, const std::string& z) const {
    if (z.empty()) return SubMenu(0, x);
    const std::optional<std::size_t> outer = SubMenu(0, z);
    return outer ? SubMenu(*outer, x) : std::nullopt;
  }
  // The entry of that menu whose caption ends the words, the longest.
  const zt::commandbar::CatalogueTool* Entry(std::size_t menu, const std::string& words) const {
    for (std::size_t from = 0; from < words.size(); from = words.find(' ', from) + 1) {
      const std::string tail = Plain(words.substr(from));
      for (std::size_t i : bar_.bars[menu].entries)
        if (Plain(bar_.tools[i].caption) == tail) return &bar_.tools[i];
      if (words.find(' ', from) == std::string::npos) break;
    }
    return nullptr;
  }
  bool IsShortcut(const std::string& key) const {
    for (const auto& t : bar_.tools)
      if (t.shortcut != 0 && zt::commandbar::ShortcutText(t.shortcut) == key) return true;
    return false;
  }

 private:
  // A caption as a text names it: no access key, no closing dots.
  static std::string Plain(std::string caption) {
    std::erase(caption, '&');
    while (!caption.empty() && (caption.back() == '.' || caption.back() == ' ')) caption.pop_back();
    return caption;
  }
  std::optional<std::size_t> SubMenu(std::size_t menu, const std::string& caption) const {
    for (std::size_t i : bar_.bars[menu].entries) {
      const auto& t = bar_.tools[i];
      if (t.type != 7 || Plain(t.caption) != caption) continue;
      for (std::size_t b = 0; b < bar_.bars.size(); ++b)
        if (bar_.bars[b].name == t.opens) return b;
    }
    return std::nullopt;
  }
  zt::commandbar::Catalogue bar_;
};

// The welcome document's words: its RTF without the control words.
std::string RtfWords(const std::string& rtf) {
  std::string text = std::regex_replace(rtf, std::regex(R"(\{\\fonttbl[^}]*\}\})"), "");
  text = std::regex_replace(text, std::regex(R"(\\par\b ?)"), "\n");
  text = std::regex_replace(text, std::regex(R"(\\[a-z]+-?[0-9]* ?)"), "");
  std::erase_if(text, [](char c) { return c == '{' || c == '}'; });
  return text;
}

// Every menu a shipped text names is on the menu bar (or in the menu it
// says), every command it names is in that menu with the key it gives,
// and every key it names is a key of the program's.
TEST(ShippedTexts, NameTheMenusAndKeysThereAre) {
  const ShippedMenus menus;
  const std::string data = zt::testing::SourcePath("data");
  const std::optional<std::string> tips = zt::files::ReadFile(data + "/tips/TipList.txt");
  const std::optional<std::string> welcome =
      zt::files::ReadFile(data + "/Zandrel Tessaly Homepage.rtf");
  ASSERT_TRUE(tips && welcome);
  const std::string words = RtfWords(*welcome);
  ASSERT_NE(words.find("Welcome to Zandrel Tessaly"), std::string::npos) << words;
  const std::string caps = R"([A-Z][\w'-]*(?:\.\.\.)?)";
  const std::string menu =
      R"(the ([A-Z]\w*(?: [A-Z]\w*)*) menu(?: of the ([A-Z]\w*(?: [A-Z]\w*)*) menu)?)";
  const std::regex named(menu);
  const std::regex command("((?:" + caps + " )+)(?:\\(([^)]+)\\) )?(?:on|from) " + menu);
  const std::regex key(
      R"(\b(?:Ctrl\+|Shift\+|Alt\+)*(?:F[0-9]{1,2}\b|[A-Z]\b)|[Ss]pace(?: bar)?|Enter key)");
  int commands = 0;
  for (const std::string& text : {*tips, words}) {
    for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m)
      EXPECT_TRUE(menus.Menu((*m)[1], (*m)[2])) << m->str();
    for (std::sregex_iterator m(text.begin(), text.end(), command), end; m != end; ++m) {
      SCOPED_TRACE(m->str());
      const std::optional<std::size_t> in = menus.Menu((*m)[3], (*m)[4]);
      if (!in) continue;  // said above
      const zt::commandbar::CatalogueTool* entry = menus.Entry(*in, (*m)[1].str());
      ASSERT_NE(entry, nullptr) << "no such command in that menu";
      ++commands;
      if ((*m)[2].matched) {
        EXPECT_EQ(zt::commandbar::ShortcutText(entry->shortcut), (*m)[2].str());
      }
    }
    for (std::sregex_iterator m(text.begin(), text.end(), key), end; m != end; ++m) {
      const std::string k = m->str();
      // A lone capital is a word ("A book"), not a key.
      if (k.size() == 1) continue;
      EXPECT_TRUE(menus.IsShortcut(k)) << "\"" << k << "\" is no key of the program's";
    }
  }
  EXPECT_GE(commands, 6);
}

}  // namespace
}  // namespace mainframe
