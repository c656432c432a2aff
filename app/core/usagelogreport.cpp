// Zandrel Tessaly - GPL-3.0-or-later
// The two HTML reports of the usage log.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/messagehook.h"
#include "app/core/usagelog.h"
#include "app/core/usagelogrecords.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace UserLog {
namespace {

namespace fs = std::filesystem;
using namespace records;
namespace text = zt::text;

const char* const kQuote = "\"";

// A text of the log as HTML: the section sign back to a double quote, and
// the characters that would make markup escaped.
std::string Html(const std::string& s) {
  std::string t = text::ReplaceAll(s, "\xC2\xA7", "\"");
  // The ampersand goes first; done later, it would also hit the ampersands of the entities made
  // for the angle brackets.
  t = text::ReplaceAll(t, "&", "&amp;");
  t = text::ReplaceAll(t, "<", "&lt;");
  return text::ReplaceAll(t, ">", "&gt;");
}

std::string Format(const std::tm& t, const char* fmt) {
  char buf[64];
  std::strftime(buf, sizeof buf, fmt, &t);
  return buf;
}

// Reads tm_wday, which ParseDate works out for each date it reads from a log.
std::string Weekday(const std::tm& t) { return Format(t, "%A"); }
std::string ShortDate(const std::tm& t) {
  return std::to_string(t.tm_mon + 1) + "/" + std::to_string(t.tm_mday) + "/" +
         std::to_string(t.tm_year + 1900);
}
// Twelve-hour clock: 00:05:00 gives 12:05:00 AM, 12:00:00 gives 12:00:00 PM and 13:00:00 gives
// 1:00:00 PM.
std::string LongTime(const std::tm& t) {
  const int h = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  return std::to_string(h) + Format(t, ":%M:%S ") + (t.tm_hour < 12 ? "AM" : "PM");
}
// A time of exactly midnight is left out, just as FormatDate leaves it out in the log.
std::string GeneralDate(const std::tm& t) {
  if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0) return ShortDate(t);
  return ShortDate(t) + " " + LongTime(t);
}

// Expects both texts to have gone through Html already, since they are put into the page as they
// are.
std::string EventWords(int code, const std::string& a, const std::string& b) {
  const std::string q = kQuote;
  switch (code) {
    case 300:
      return "Open " + a;
    case 302:
      return "Save: " + a;
    case 303:
      return "Close " + a;
    case 305:
      return "Start reading: " + a;
    case 306:
      return "Stop reading: " + a;
    case 307:
      return "Lookup definition of '" + a + "' in " + b;
    case 308:
      return "Lookup synonym: " + a;
    case 310:
      return "Spell word: " + q + a + q;
    case 311:
      return "Spell check: " + a;
    case 312:
      return "Word prediction on";
    case 313:
      return "Word prediction off";
    case 318:
      return "Log in: " + a;
    case 319:
      return "Log out: " + a;
    case 320:
      return "Logging turned on for " + a;
    case 321:
      return "Logging turned off for " + a;
    case 322:
      return "Log deleted.";
    case 323:
      return "New text file: " + a;
    case 324:
      return "New image file: " + a;
    case 325:
      return "Save as: " + a;
    case 326:
      return "Lookup definition: " + q + a + q + " not in " + b;
    case 327:
      return "Lookup Encarta: " + a;
    case 328:
      return "Lookup synonym: " + q + a + q + " not in " + b;
    case 329:
      return "Spelling error. Replace: " + a + " with " + b;
    case 330:
      return "Spelling error. Skip: " + a;
    case 331:
      return "Spelling error. No suggestions: " + a;
    case 332:
      return "Spell check report: " + a;
    case 333:
      // Text 2 is optional here, and the blank before it is left out with it.
      return "Highlight: " + a + (b.empty() ? "" : " " + b);
    case 334:
      return "Highlight vocabulary: " + a;
    case 335:
      return "Search vocabulary: " + a;
    case 336:
      return "Vocabulary: " + a;
    case 337:
      return "Insert from word prediction: " + a;
    case 338:
      return "Insert from word prediction: " + a + " (selected from " + b + " help)";
    case 339:
      return "Lookup picture " + q + a + q;
    case 340:
      return "Lookup picture not found: " + q + a + q;
    case 341:
      return "Syllables: " + q + a + q;
    case 342:
      return "Syllables not found: " + q + a + q;
    case 343:
      return "Read word: " + q + a + q;
    default:
      // A code without a wording still shows up, by its number and text 1; text 2 is not shown.
      return "event " + std::to_string(code) + ": " + a;
  }
}

// The word-help categories, in the order of the report.
struct Category {
  const char* label;
  // The event codes that put a word into this category. A notFound of 0 means that the category
  // has no such event.
  int found, notFound;
  int count = 0;
  // The words as finished HTML, separators included, ready to go into the table cell.
  std::string words;
};

// Gives a set with all counts at zero. BuildWordHelpReport takes a new one at each change of day,
// so no word carries over.
std::array<Category, 6> NewCategories() {
  return {{{"Definitions: ", 307, 326},
           {"Pictures: ", 339, 340},
           {"Read word: ", 343, 0},
           {"Spell: ", 310, 0},
           {"Syllables: ", 341, 342},
           {"Synonyms: ", 308, 328}}};
}

// Writes one day as a block of table rows, one for each category that has a word, with the date
// cell spanning them all. A day without word help leaves no row.
void CloseDay(std::ostringstream& out, const std::tm& day, std::array<Category, 6>& cats) {
  int n = 0;
  // A comparison adds 1 or 0, so n becomes the number of rows that the date cell has to span.
  for (const auto& c : cats) n += c.count > 0;
  if (n == 0) return;
  out << (n == 1 ? std::string("<tr><td valign=top align=right><b>")
                 : "<tr><td valign=top align=right rowspan=" + std::to_string(n) + "><b>")
      << Weekday(day) << ", " << ShortDate(day) << "</b></td>\r\n";
  bool first = true;
  for (const auto& c : cats) {
    if (c.count == 0) continue;
    // The first category completes the row that the date cell opened. With three categories the
    // span is 3, and only the second and third open a row here.
    if (!first) out << "<tr>";
    first = false;
    out << "<td align=right>" << c.label << c.count << "</td><td>" << c.words << "</td></tr>\r\n";
  }
}

// Both reports go to the same file in the temp folder, so each one replaces the one before it.
bool ShowReport(app::UsageLogPorts& window, const std::string& html, const std::string& caption,
                const char* errorName) {
  return zt::GuardValue(errorName, false, [&] {
    const std::string path = app::Paths.TempFolder + "/LogResult.htm";
    int err = 0;
    if (zt::files::ReplaceFile(path, html, &err) != zt::files::ReplaceResult::kOk) {
      zt::Raise(zt::errnum::kPathFileAccess,
                "The report " + path + " cannot be written: " + zt::files::ErrorText(err));
    }
    const bool shown = window.windows.OpenResultWindow(path, caption);
    window.status.ClearStatusText();
    return shown;
  });
}

// Has to run before a report is built: the builders write rows only for a version 2 log, and
// checkLogVersion converts a version 1 log or starts a new one in place of a foreign file.
bool PrepareReport(app::UsageLogPorts& window) {
  std::error_code ec;
  // The folder is tested first, since LogPath would otherwise build a path at the file system's
  // root.
  if (app::Paths.UserDataFolder.empty() || !fs::exists(LogPath(), ec)) {
    app::ShowCoreMessage("The log is empty.", app::kMbOk | app::kMbInformation);
    return false;
  }
  checkLogVersion(app::Paths.UserDataFolder, "UserLog", ".log");
  window.status.SetStatusText("Opening log, please wait...");
  return true;
}

}  // namespace

// The first event of a day gets a bold cell with weekday, date and time; later ones show just the
// time. A log of another version gives a table with nothing but its title.
std::string BuildCompleteReport(const std::string& path, const std::string& userName) {
  std::ostringstream out;
  out << "<html>\r\n<body>\r\n<table border=1>\r\n"
      << "<tr><td colspan=2 align=center><b>Log for " << Html(userName) << "</b></td></tr>\r\n";
  Reader r(path);
  Event e;
  std::tm prev{};
  bool first = true;
  while (r.Version() == 2 && r.Next(e)) {
    if (first || !SameDay(e.when, prev)) {
      out << "<tr><td align=right><b>" << Weekday(e.when) << ", " << GeneralDate(e.when)
          << "</b></td>\r\n";
    } else {
      out << "<tr><td align=right>" << LongTime(e.when) << "</td>\r\n";
    }
    first = false;
    prev = e.when;
    out << "<td>" << EventWords(e.code, Html(e.text1), Html(e.text2)) << "</td></tr>\r\n";
  }
  out << "</table>\r\n</body>\r\n</html>\r\n";
  return out.str();
}

// Gathers the words of one day by category and writes the day out when the date changes. The order
// within a category is the order in the log, and a word looked up twice is listed and counted
// twice.
std::string BuildWordHelpReport(const std::string& path, const std::string& userName) {
  std::ostringstream out;
  out << "<html>\r\n<body>\r\n<table border=1>\r\n"
      << "<tr><td colspan=3 align=center><b>Word Help For " << Html(userName)
      << "</b></td></tr>\r\n";
  Reader r(path);
  Event e;
  std::tm day{};
  bool haveDay = false, notFoundSeen = false;
  auto cats = NewCategories();
  while (r.Version() == 2 && r.Next(e)) {
    if (!haveDay || !SameDay(e.when, day)) {
      // On the first event there is no day to close yet.
      if (haveDay) CloseDay(out, day, cats);
      cats = NewCategories();
      day = e.when;
      haveDay = true;
    }
    for (auto& c : cats) {
      // The test for 0 keeps an event with code 0 from counting as a word not found in the
      // categories that have no such code.
      const bool notFound = c.notFound != 0 && e.code == c.notFound;
      if (e.code != c.found && !notFound) continue;
      ++c.count;
      const std::string word = Html(e.text1);
      // The count already includes this word, and the separator goes before it. The line break
      // therefore comes before words 5, 10 and 15, which puts four words on the first line and
      // five on each full line after it.
      if (c.count > 1) c.words += (c.count % 5 == 0) ? ",<br>" : ", ";
      c.words += notFound ? "<b><i>" + word + "</i></b>" : word;
      notFoundSeen = notFoundSeen || notFound;
    }
  }
  // No change of date follows the last day, so it is closed here.
  if (haveDay) CloseDay(out, day, cats);
  out << "</table>\r\n";
  // The legend is added only if at least one word was marked as not found.
  if (notFoundSeen) {
    out << "<p><font size=-1>Words in <b><i>bold</i></b> were not found in the "
           "Reference.</font>\r\n";
  }
  out << "</body>\r\n</html>\r\n";
  return out.str();
}

bool openUserLog(app::UsageLogPorts& window) {
  if (!PrepareReport(window)) return false;
  // The log is read to its end before ShowReport is entered, so the window opens on a finished
  // page.
  return ShowReport(window, BuildCompleteReport(LogPath(), app::CurrentUserName),
                    "Log for " + app::CurrentUserName, "openUserLog");
}

bool openUserWordHelpLog(app::UsageLogPorts& window) {
  if (!PrepareReport(window)) return false;
  return ShowReport(window, BuildWordHelpReport(LogPath(), app::CurrentUserName),
                    "Word Help for " + app::CurrentUserName, "openUserWordHelpLog");
}

}  // namespace UserLog
