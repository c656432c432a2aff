// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/networkmessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/text.h"

namespace NetworkModule {
namespace {

// Test texts are written in UTF-8; the wire holds Windows-1252.
std::string Wire(const std::string& utf8) { return zt::text::ToCp1252(utf8); }

// Every case feeds its arrivals one by one and drains the reader after each, so a message must
// come out once, with the arrival that brings its end mark. The end mark alone closes a message:
// "2»" counts without a line feed, and a line feed that comes later is not part of the next one.
TEST(NetworkMessage, ArrivalsBecomeWholeMessagesHoweverTheStreamCutsThem) {
  // Ten bytes over the limit with no end mark, so the reader has to give the message up before it
  // knows where it ends.
  const std::string huge(MessageReader::kMaxMessageBytes + 10, 'a');
  struct Case {
    const char* name;
    std::vector<std::string> arrivals;  // UTF-8, sent as Windows-1252
    std::vector<std::string> messages;
    // A message given up counts once, however it arrives: in the split case "tail»" is the rest of
    // the huge one, not a message of its own.
    int dropped;
  } cases[] = {
      {"whole", {"1§4§205§True»\n"}, {"1§4§205§True"}, 0},
      {"split inside a word", {"1§4§205§Tr", "ue»\n"}, {"1§4§205§True"}, 0},
      {"no line feed", {"2»"}, {"2"}, 0},
      {"two in one arrival", {"2»\n200§Hello»\n"}, {"2", "200§Hello"}, 0},
      {"a message and the start of the next", {"2»\n200§He", "llo»"}, {"2", "200§Hello"}, 0},
      {"line feed in the next arrival", {"2»", "\n200§x»"}, {"2", "200§x"}, 0},
      {"only line feeds", {"\n\n»", "\n"}, {}, 0},
      {"upper-half characters", {"200§café €5°¦»"}, {"200§café €5°¦"}, 0},
      {"too long, then whole ones", {huge, "tail»", "2»"}, {"2"}, 1},
      {"too long in one arrival", {huge + "»2»"}, {"2"}, 1},
  };
  for (const Case& c : cases) {
    MessageReader reader;
    std::vector<std::string> got;
    for (const std::string& a : c.arrivals) {
      reader.Add(Wire(a));
      while (auto m = reader.Next()) got.push_back(*m);
    }
    EXPECT_EQ(got, c.messages) << c.name;
    EXPECT_EQ(static_cast<int>(reader.TakeDropped().size()), c.dropped) << c.name;
    // Giving up an overlong message must also free what was held of it.
    EXPECT_LE(reader.Buffered(), MessageReader::kMaxMessageBytes) << c.name;
  }
}

TEST(NetworkMessage, RequestFramesAndTheirBytes) {
  // One-digit month, day and hour show the difference between the forms: WireDate and WireTime pad
  // to two digits, DateTimeDescriptor does not.
  const LocalTime t{2026, 3, 5, 9, 7, 2};
  EXPECT_EQ(WireDate(t), "03-05-2026");
  EXPECT_EQ(WireTime(t), "09:07:02");
  EXPECT_EQ(LogonDescriptor("10.1.2.3"), "¦¦10.0¦10.1.2.3");
  EXPECT_EQ(DateTimeDescriptor(t, "10.1.2.3"), "3°5°2026°9°7°2¦¦10.0¦10.1.2.3");

  Request option(206);
  // An empty field still gets its separator, which is why the text ends in "UserLogon§".
  option.Field("HOST").Field("").Field("UserLogon").Field("");
  ASSERT_TRUE(option.Ok());
  // The slot, date and time go in front of the request's text, which itself begins with the code.
  const std::string entry = FrameRequest(3, t, option.Text());
  EXPECT_EQ(entry, "3§03-05-2026§09:07:02§206§HOST§§UserLogon§");
  // One byte per character, the end mark and a line feed after it.
  EXPECT_EQ(WireBytes(entry),
            "3\xA7"
            "03-05-2026\xA7"
            "09:07:02\xA7"
            "206\xA7HOST\xA7\xA7UserLogon\xA7\xBB\n");
}

TEST(NetworkMessage, FieldsThatCannotTravelRefuseTheRequest) {
  struct Case {
    const char* text;
    bool travels;
  } cases[] = {
      {"Student1", true}, {"café €", true}, {"", true},      {"a°b¦c", true},
      {"a§b", false},     {"end»", false},  {"日本", false}, {"Ωmega", false},
  };
  for (const Case& c : cases) {
    // The free check and the request must agree, since a refused field shows only in Ok().
    EXPECT_EQ(CanTravel(c.text), c.travels) << c.text;
    EXPECT_EQ(Request(205).Field(c.text).Ok(), c.travels) << c.text;
  }
  // Only the separator in use is barred from an item: "1°2" would read as two items, while "1¦2"
  // stays one.
  EXPECT_FALSE(Request(203).List({"Key", "View", "1°2"}, kListSeparator).Ok());
  EXPECT_EQ(Request(203).List({"Key", "View", "1¦2"}, kListSeparator).Text(), "203§Key°View°1¦2");
  // Free text for the server's records travels with what it cannot carry
  // replaced.
  const Request event = Request(3).Field("HOST").FreeText("a§b»c日.rtf");
  // The two marks and the character outside Windows-1252 each become one question mark, and the
  // request stays good.
  EXPECT_TRUE(event.Ok());
  EXPECT_EQ(event.Text(), "3§HOST§a?b?c?.rtf");
}

TEST(NetworkMessage, NumbersAndBooleansOfReplies) {
  struct Case {
    const char* text;
    std::optional<int64_t> number;
    std::optional<bool> boolean;
  } cases[] = {
      {"0", 0, false},
      {"-1", -1, true},
      {" 12 ", 12, true},
      {"True", std::nullopt, true},
      {"fALSE", std::nullopt, false},
      {"", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Only a whole number within 64 bits is read, with spaces around it allowed.
    EXPECT_EQ(ReadNumber(c.text), c.number) << c.text;
    // A readable number is true unless it is 0; the words count in any letter case. Other text
    // gives no value, which is not the same as false.
    EXPECT_EQ(ReadBoolean(c.text), c.boolean) << c.text;
  }
}

}  // namespace
}  // namespace NetworkModule
