// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_FRMWAV_H
#define APP_VOICENOTES_FRMWAV_H

// "Voice Note": the modal recorder.  It records from the default input,
// plays, pauses, rewinds, opens a WAV file instead, and keeps or drops the
// result.  The caller sets AutoPlay (and AnnFileName, a sound to open and
// play at once), shows it modally, reads SoundSaved, SoundModified and
// AnnFileName once OK or Cancel has hidden it, then unloads it.  A kept
// sound is a temporary WAV file of the temp folder ("ZNDTEMP.WAV", else
// "ZNDTEMP<n>.WAV") that the caller deletes after storing it.  Loaded
// without being shown, it plays a voice note for reading aloud and calls
// the done hook at its end.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/voicenotes/wavedevice.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"

namespace app {
class Dialogs;
class FrameFace;
}  // namespace app

namespace SoundModule {

class RecorderPorts {
 public:
  virtual ~RecorderPorts() = default;
  // The open-file dialog on WAV files; "" when cancelled.
  virtual std::string ChooseWavFile() = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // Seconds recorded or accepted without a question ("MaxSoundLength").
  virtual double MaxSoundLength() = 0;
  virtual std::string TempFolder() = 0;
  // The sound devices (empty members: the system's defaults).
  virtual WaveDevice::Devices Devices() = 0;
};

}  // namespace SoundModule

class frmWAV : public zt::forms::Form {
 public:
  // frame: the status line the recorder clears.
  // dialogs: the message box the recorder's messages and questions show
  // in.
  frmWAV(SoundModule::RecorderPorts& ports, app::Dialogs& dialogs, app::FrameFace& frame);
  ~frmWAV() override;

  void OnLoad() override;
  void OnUnload() override;

  // The interface with the caller.
  bool AutoPlay = false;
  std::string AnnFileName;
  bool SoundModified = false;
  bool SoundSaved = false;

  zt::forms::PictureBox& pctIndex;
  zt::forms::Line& lnScale;
  zt::forms::Line& lnIndex;
  zt::forms::Line& lnLengthMarker;
  zt::forms::Label& lblStart;
  zt::forms::Label& lblEnd;
  zt::forms::CommandButton& cmdStart;
  zt::forms::CommandButton& cmdRecord;
  zt::forms::CommandButton& cmdPlay;
  zt::forms::CommandButton& cmdEnd;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdOpen;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::Timer& tmrStatus;

  // The device's status, every 50 ms while loaded.
  void StatusTick();
  SoundModule::WaveDevice& Device() { return *device_; }
  bool Playing() const { return playing_; }
  bool Recording() const { return recording_; }

  // Plays a sound file for reading aloud without showing the dialog;
  // done runs once when it has played to its end (not after StopPlaying).
  bool PlayForReading(const std::string& file, std::function<void()> done);
  void StopPlaying();

  // The temp folder's first free "ZNDTEMP.WAV", "ZNDTEMP1.WAV", ...
  std::string NewTempSoundName() const;

 private:
  void SetPlayingState(bool on);
  void SetRecordingState(bool on);
  void StartPlaying();
  void PausePlaying();
  // False when the device cannot record (the user is told why).
  bool StartRecording();
  void StopRecording();
  void OpenSoundFile();
  bool SaveSound();
  void NewSound();
  void OKClick();
  void CancelClick();
  int32_t ClampScaleX(double x) const;
  void ShowLength();
  double LimitMs() const { return ports_.MaxSoundLength() * 1000; }

  SoundModule::RecorderPorts& ports_;
  app::Dialogs& dialogs_;
  app::FrameFace& frame_;
  std::unique_ptr<SoundModule::WaveDevice> device_;
  std::string currentFile_;  // "New Sound" for a fresh sound
  // The sound the dialog came up with: a Cancel that would lose nothing
  // else asks nothing.
  std::string loadedFile_;
  std::size_t loadedSamples_ = 0;
  bool ChangedSinceLoad() const;
  double scaleFactor_ = 0;   // twips per millisecond
  bool longFileAccepted_ = false;
  bool playing_ = false, recording_ = false;
  bool playingForReading_ = false;
  std::function<void()> done_;
};

namespace SoundModule {

// Shows the recorder modally over owner, for a new voice note (given "")
// or on the stored sound in given, and waits for it; true when it was
// confirmed.  modified: the sound changed; file: the kept sound, "" for an
// empty note.
bool RecordVoiceNote(RecorderPorts& ports, app::Dialogs& dialogs, app::FrameFace& frame,
                     zt::forms::Form* owner, const std::string& given, bool& modified,
                     std::string& file);

// Plays voice notes for reading aloud on a hidden recorder, one at a time,
// each from a temporary file of its own that goes when it has played or is
// stopped.
class ReadingPlayer {
 public:
  ReadingPlayer(RecorderPorts& ports, app::Dialogs& dialogs, app::FrameFace& frame);
  ~ReadingPlayer();
  ReadingPlayer(const ReadingPlayer&) = delete;
  ReadingPlayer& operator=(const ReadingPlayer&) = delete;

  // Plays the file, which it takes over; done runs when it has played to
  // its end.  False, the file gone, when it cannot be played.
  bool Play(const std::string& file, std::function<void()> done);
  // Stops the sound playing (done does not run) and deletes its file.
  void Stop();

 private:
  void Forget();

  RecorderPorts& ports_;
  app::Dialogs& dialogs_;
  app::FrameFace& frame_;
  std::unique_ptr<frmWAV> player_;
  std::string file_;
};

}  // namespace SoundModule

#endif  // APP_VOICENOTES_FRMWAV_H
