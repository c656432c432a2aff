// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_SPEAKINFO_H
#define CONTROLS_SPEECH_SPEAKINFO_H

// A speak info is one text for a device with a command language of its
// own: the device text with the speech tags removed, the places of its
// bookmarks, and its speakable sections (the stretches outside command
// regions, which run from one escape character, 27, to the next).  The
// device reports how far it got; the speak info turns that into text
// positions and bookmarks.  One derived class per device family gives the
// command wrapping and the index-mark syntax.  Positions count characters.
//
// Example (16-bit driver form): "a \mrk=3\ b" gives the text "a  b", one
// section (0, 4) and the mark (2, 3).
//
// The engine that made a speak info owns it until it is spoken, merged
// into another or dropped.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vocalon {

class CSpeakInfo {
 public:
  struct CSpeakableSection {
    int64_t start = 0;
    int64_t length = 0;
  };

  virtual ~CSpeakInfo() = default;

  // Wraps the whole text as a device command; the speak info then holds
  // no speech, sections or marks.
  virtual void MakeCommand() = 0;

  // The text from the spoken-to position on, which becomes the send start.
  std::string GetTextToSend();
  // p is relative to the send start; -1: all spoken.  Clamped to the text.
  void SetSpokenTo(int64_t p);
  int64_t GetSpokenLength() const;
  // A device position with the command regions before it taken out.
  int64_t MapDevicePosition(int64_t p) const;
  // Appends other's unspoken rest (command prefixes go in front of a text
  // this way).
  virtual void Append(const CSpeakInfo& other);

  const std::u32string& Text() const { return text_; }
  int64_t TextLength() const { return static_cast<int64_t>(text_.size()); }
  bool HasSpeech() const { return hasSpeech_; }
  int64_t SpokenTo() const { return spokenTo_; }
  int64_t SendStart() const { return sendStart_; }
  const std::vector<CSpeakableSection>& Sections() const { return sections_; }

 protected:
  CSpeakInfo() = default;
  // Reads the tagged text; derived constructors call it.
  void Parse(std::string_view taggedText);
  virtual void AddMark(int64_t position, int64_t mark) = 0;
  void ClearSpeech();
  void AppendText(std::u32string_view s) { text_ += s; }
  void AppendText(std::string_view ascii);
  void SetText(std::u32string s) { text_ = std::move(s); }

 private:
  std::u32string text_;
  bool hasSpeech_ = false;
  int64_t spokenTo_ = 0;
  int64_t sendStart_ = 0;
  std::vector<CSpeakableSection> sections_;

 protected:
  int64_t markCursor_ = 0;
};

// 16-bit speech drivers: marks are kept in a list, not written.
class CSSILSpeakInfo : public CSpeakInfo {
 public:
  struct CMarkInfo {
    int64_t position;
    int64_t mark;
  };
  explicit CSSILSpeakInfo(std::string_view taggedText) { Parse(taggedText); }
  void MakeCommand() override;
  void Append(const CSpeakInfo& other) override;
  // Marks up to device position p (-1: the whole text), from the mark
  // cursor on.
  std::vector<int64_t> TakeMarksUpTo(int64_t p);
  const std::vector<CMarkInfo>& Marks() const { return marks_; }

 protected:
  void AddMark(int64_t position, int64_t mark) override;

 private:
  std::vector<CMarkInfo> marks_;
};

// Software DECtalk: "[:index mark N]" in the text.
class CDAPISpeakInfo : public CSpeakInfo {
 public:
  explicit CDAPISpeakInfo(std::string_view taggedText) { Parse(taggedText); }
  void MakeCommand() override;

 protected:
  void AddMark(int64_t position, int64_t mark) override;
};

// Marks written into the text, with a map from mark number to the text
// position after the mark command.
class CMappedMarkSpeakInfo : public CSpeakInfo {
 public:
  void Append(const CSpeakInfo& other) override;
  // The position of mark (0 for one not in the map, which enters it).
  int64_t LookUpMark(int64_t mark);

 protected:
  std::map<int64_t, int64_t> markPositions_;
};

// DECtalk Express: "[:index reply N]".
class CDECTalkExpressSpeakInfo : public CMappedMarkSpeakInfo {
 public:
  explicit CDECTalkExpressSpeakInfo(std::string_view taggedText) { Parse(taggedText); }
  void MakeCommand() override;

 protected:
  void AddMark(int64_t position, int64_t mark) override;
};

// DoubleTalk: character 1 + "Ni" with a ring index 1..98 standing for the
// mark.
class CDoubleTalkSpeakInfo : public CMappedMarkSpeakInfo {
 public:
  explicit CDoubleTalkSpeakInfo(std::string_view taggedText) { Parse(taggedText); }
  void MakeCommand() override;
  void Append(const CSpeakInfo& other) override;
  // The mark of the oldest pending index, which is removed; 0 when none.
  int64_t TakeRingIndex(int64_t deviceIndex);
  std::size_t PendingIndexes() const { return ring_.size() - read_; }

 protected:
  void AddMark(int64_t position, int64_t mark) override;

 private:
  struct RingPair {
    int64_t index;
    int64_t mark;
  };
  std::vector<RingPair> ring_;
  std::size_t read_ = 0;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_SPEAKINFO_H
