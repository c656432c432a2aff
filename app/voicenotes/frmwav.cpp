// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/frmwav.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/core/application.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

using namespace zt::forms;

namespace {

// Records, plays, opens and saves a voice note in a modal dialog, and plays notes for reading
// aloud on the same form kept hidden. Loading makes the wave device and starts a timer; its tick
// polls the device, moves the markers, enforces the length limit and notices the end of a sound.
// The buttons only start or stop the device and switch the captions. OK and Cancel hide the form
// without unloading it, since unloading clears the file name the caller still has to read. The
// reading player owns a hidden form and deletes each file once it is done with.
constexpr const char* kNewSound = "New Sound";
constexpr int32_t kScaleWidth = 3735;
constexpr int kQuestion = 32, kInformation = 64, kExclamation = 48;

// A name the temp folder already has, as a file or anything else.
bool Taken(const std::string& path) {
  // Looks at the entry itself without following links, so a link to nothing still counts as taken.
  // The error code keeps a failed lookup from throwing.
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The box wants a pointer to a string it may write to, hence the copy; an empty spoken text is
// passed as null. Callers take the answer 6 as yes and anything else as no.
int16_t Ask(app::Dialogs& dialogs, const std::string& text, const std::string& spoken, int icon,
            Form* owner) {
  std::string prompt = spoken;
  return dialogs.ZNDLBox(text, spoken.empty() ? nullptr : &prompt, 4, icon, 0, owner);
}

}  // namespace

// The picture box is made first because the lines are placed in it. The device is not made here
// but in OnLoad, so the handlers set below count on a loaded form.
frmWAV::frmWAV(SoundModule::RecorderPorts& ports, app::Dialogs& dialogs, app::FrameFace& frame)
    : Form("frmWAV"),
      pctIndex(Add<PictureBox>("pctIndex")),
      lnScale(Add<Line>("lnScale", &pctIndex)),
      lnIndex(Add<Line>("lnIndex", &pctIndex)),
      lnLengthMarker(Add<Line>("lnLengthMarker", &pctIndex)),
      lblStart(Add<Label>("lblStart")),
      lblEnd(Add<Label>("lblEnd")),
      cmdStart(Add<CommandButton>("cmdStart")),
      cmdRecord(Add<CommandButton>("cmdRecord")),
      cmdPlay(Add<CommandButton>("cmdPlay")),
      cmdEnd(Add<CommandButton>("cmdEnd")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdOpen(Add<CommandButton>("cmdOpen")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      tmrStatus(Add<Timer>("tmrStatus")),
      ports_(ports),
      dialogs_(dialogs),
      frame_(frame) {
  SetFont({"MS Sans Serif", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Voice Note");
  Resize(4965, 2355);
  pctIndex.Move(600, 120, kScaleWidth, 495);
  pctIndex.Paint = [](Canvas& c) { c.FillRect(0, 0, c.Width(), c.Height(), kWhite); };
  lnScale.SetEnds(0, 225, kScaleWidth, 225);
  lnScale.SetThickness(2);
  // Nine ticks cut the scale into ten equal parts. The third falls at 3735 * 3 / 10 = 1120.5,
  // rounded to 1121. The form keeps them; nothing here needs them again.
  for (int i = 1; i <= 9; ++i) {
    Line& tick = Add<Line>("lnTick" + std::to_string(i), &pctIndex);
    const int32_t x = static_cast<int32_t>(std::lround(kScaleWidth * i / 10.0));
    tick.SetEnds(x, 100, x, 330);
    tick.SetThickness(2);
  }
  lnIndex.SetColour(Colour{0x0000FF});
  lnIndex.SetThickness(3);
  lnLengthMarker.SetColour(Colour{0x404040});
  lnLengthMarker.SetThickness(3);
  lblStart.Move(120, 240, 375, 255);
  lblStart.SetCaption("0");
  lblStart.SetAlignment(Alignment::Right);
  lblEnd.Move(4440, 240, 735, 255);
  lblEnd.SetCaption("Max");
  cmdStart.Move(600, 720, 495, 325);
  cmdStart.SetCaption("|<<");
  cmdStart.SetToolTipText("Go to beginning");
  cmdRecord.Move(1755, 840, 615, 615);
  cmdPlay.Move(2595, 840, 615, 615);
  cmdEnd.Move(3840, 720, 495, 325);
  cmdEnd.SetCaption(">>|");
  cmdEnd.SetToolTipText("Go to end");
  cmdOK.Move(120, 1680, 1095, 495);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdOK.SetToolTipText("Save changes and exit");
  cmdCancel.Move(1320, 1680, 1095, 495);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.SetToolTipText("Forget changes and exit");
  cmdOpen.Move(2520, 1680, 1095, 495);
  cmdOpen.SetCaption("O&pen");
  cmdOpen.SetToolTipText("Open an existing file");
  cmdHelp.Move(3720, 1680, 1095, 495);
  cmdHelp.SetCaption("&Help");
  // Both states start off: the captions are those of the idle buttons.
  playing_ = recording_ = true;
  // The setters return at once when the state is unchanged. Coming from true, these calls do set
  // the captions and tooltips of the idle buttons.
  SetPlayingState(false);
  SetRecordingState(false);
  tmrStatus.SetInterval(50);
  // Stays off until OnLoad has made the device the tick reads.
  tmrStatus.SetEnabled(false);
  tmrStatus.Tick = [this] { StatusTick(); };
  // On a failed start the earlier value is put back rather than false, since a sound recorded or
  // opened before may still be unsaved.
  cmdRecord.Click = [this] {
    const bool before = SoundModified;
    SoundModified = true;
    if (recording_)
      StopRecording();
    else if (!StartRecording())
      SoundModified = before;  // nothing was recorded, so nothing is to lose
  };
  cmdPlay.Click = [this] {
    if (playing_)
      PausePlaying();
    else
      StartPlaying();
  };
  // The tick is called by hand so the index line moves at once, even though the timer would get
  // there.
  cmdStart.Click = [this] {
    device_->Prev();
    StatusTick();
  };
  cmdEnd.Click = [this] {
    device_->Next();
    StatusTick();
  };
  cmdOpen.Click = [this] { OpenSoundFile(); };
  cmdOK.Click = [this] { OKClick(); };
  cmdCancel.Click = [this] { CancelClick(); };
  cmdHelp.Click = [this] { ports_.ShowHelpTopic("dboxes/tools_menu/db_add_voice_note"); };
}

frmWAV::~frmWAV() = default;

// Expects AutoPlay and AnnFileName to be set already. Each load makes a new device and resets the
// result flags.
void frmWAV::OnLoad() {
  device_ = std::make_unique<SoundModule::WaveDevice>(ports_.Devices());
  SetPlayingState(false);
  SetRecordingState(false);
  // Twips per millisecond. With a limit of 60 seconds it is 3735 / 60000 = 0.06225, so a position
  // of 20 seconds lies at 1245.
  scaleFactor_ = kScaleWidth / LimitMs();
  lnIndex.SetEnds(5, 0, 5, 495);
  lblEnd.SetCaption(zt::vb::CStr(ports_.MaxSoundLength()));
  longFileAccepted_ = false;
  SoundSaved = false;
  SoundModified = false;
  bool opened = false;
  // Unless all three hold, or if opening fails, the recorder comes up with a new, empty sound.
  if (AutoPlay && !AnnFileName.empty() && zt::files::IsRegularFile(AnnFileName)) {
    try {
      device_->Open(AnnFileName);
      currentFile_ = AnnFileName;
      opened = true;
    } catch (const zt::Error& e) {
      dialogs_.ZNDLBox(e.what(), nullptr, 0, kExclamation, 0, this);
    }
  }
  if (opened) {
    const int64_t length = device_->LengthMs();
    // A stored note over the limit is taken without a question, and the scale is stretched to fit
    // it: 90 seconds give the end label 90 and a factor of 3735 / 90000 = 0.0415.
    if (length > LimitMs()) {
      longFileAccepted_ = true;
      lblEnd.SetCaption(std::to_string(std::lround(length / 1000.0)));
      scaleFactor_ = static_cast<double>(kScaleWidth) / static_cast<double>(length);
    }
    ShowLength();
    SetPlayingState(true);
    if (!device_->Play()) SetPlayingState(false);
  } else {
    lnLengthMarker.SetVisible(false);
    NewSound();
  }
  // What ChangedSinceLoad measures against, so it is taken after the sound has been opened or
  // begun.
  loadedFile_ = currentFile_;
  loadedSamples_ = device_->Sound().samples.size();
  tmrStatus.SetEnabled(true);
}

// Drops a waiting done hook without running it. SoundSaved and SoundModified survive, but
// AnnFileName does not, so a caller reads it first.
void frmWAV::OnUnload() {
  tmrStatus.SetEnabled(false);
  if (device_) device_->Close();
  AutoPlay = false;
  AnnFileName.clear();
  playingForReading_ = false;
  done_ = nullptr;
}

// Holds a line between 5 and 3655 so that it stays in sight at both ends of the scale; a sound of
// exactly the limit would otherwise be drawn at 3735.
int32_t frmWAV::ClampScaleX(double x) const {
  if (x < 5) return 5;
  if (x > kScaleWidth - 80) return kScaleWidth - 80;
  return static_cast<int32_t>(std::lround(x));
}

void frmWAV::ShowLength() {
  const int32_t x = ClampScaleX(static_cast<double>(device_->LengthMs()) * scaleFactor_);
  lnLengthMarker.SetEnds(x, 0, x, 495);
  lnLengthMarker.SetVisible(true);
}

// Play itself stays enabled, as it now pauses, and so do OK and Cancel. The early return matters
// to StatusTick, which calls this on every tick while stopped: without it a Record button disabled
// at the limit would come back on the next tick.
void frmWAV::SetPlayingState(bool on) {
  if (on == playing_) return;
  playing_ = on;
  cmdPlay.SetCaption(on ? "Pause" : "Play");
  cmdPlay.SetToolTipText(on ? "Pause playing" : "Start playing");
  for (CommandButton* b : {&cmdRecord, &cmdOpen, &cmdHelp, &cmdStart, &cmdEnd}) b->SetEnabled(!on);
}

// The same for recording, with Record as the button that stays enabled to stop it.
void frmWAV::SetRecordingState(bool on) {
  if (on == recording_) return;
  recording_ = on;
  cmdRecord.SetCaption(on ? "Stop" : "Record");
  cmdRecord.SetToolTipText(on ? "Stop recording" : "Start recording");
  for (CommandButton* b : {&cmdPlay, &cmdOpen, &cmdHelp, &cmdStart, &cmdEnd}) b->SetEnabled(!on);
}

void frmWAV::StartPlaying() {
  SetPlayingState(true);
  device_->Stop();
  // At the end of the sound there is nothing left to play, so it starts over; anywhere else it
  // goes on from where it stands.
  if (device_->PositionMs() >= device_->LengthMs()) device_->Prev();
  if (!device_->Play()) SetPlayingState(false);
}

void frmWAV::PausePlaying() {
  SetPlayingState(false);
  device_->Stop();
}

// The buttons change only once the device has accepted, so a refusal leaves them idle.
bool frmWAV::StartRecording() {
  std::string why;
  if (!device_->Record(&why)) {
    dialogs_.ZNDLBox(
        why + " A voice note cannot be recorded; you can open a WAV file instead.", nullptr, 0,
        kExclamation, 0, this);
    return false;
  }
  SetRecordingState(true);
  frame_.SetStatusText("");
  return true;
}

void frmWAV::StopRecording() {
  SetRecordingState(false);
  device_->Stop();
  // Shows the length of what was just recorded without waiting for the timer.
  StatusTick();
}

// Brings the form in line with the device, whether a button or the device itself caused the
// change. The poll comes first, since it tells whether a sound has just ended.
void frmWAV::StatusTick() {
  if (!device_) return;
  const bool ended = device_->Poll();
  const SoundModule::WaveDevice::Mode mode = device_->GetMode();
  if (mode == SoundModule::WaveDevice::Mode::kRecording) {
    // The length is still growing, so its marker is hidden until the device stops.
    lnLengthMarker.SetVisible(false);
  } else if (mode == SoundModule::WaveDevice::Mode::kStopped) {
    SetPlayingState(false);
    SetRecordingState(false);
    if (device_->LengthMs() > 0) ShowLength();
  }
  // Stops playing or recording at the limit unless a longer file was accepted. The position is
  // only looked at on a tick, so a recording can run over by about one interval.
  if (device_->PositionMs() >= LimitMs() && !longFileAccepted_ && mode != SoundModule::WaveDevice::Mode::kStopped) {
    SetPlayingState(false);
    SetRecordingState(false);
    device_->Stop();
    // Has to follow the two setters, which enable Record again when they switch a state off.
    cmdRecord.SetEnabled(false);
    if (device_->LengthMs() > 0) ShowLength();
  }
  const int32_t x = ClampScaleX(static_cast<double>(device_->PositionMs()) * scaleFactor_);
  lnIndex.SetEnds(x, 0, x, 495);
  // The flag is cleared and the hook moved out before it runs, because it may start the next sound
  // on this form and set both anew.
  if (ended && playingForReading_) {
    playingForReading_ = false;
    if (auto done = std::move(done_)) done();
  }
}

// The question about losing the current sound comes only when there is one; any answer but 6, a
// cancelled choice or a path that is no regular file changes nothing.
void frmWAV::OpenSoundFile() {
  if (device_->LengthMs() > 0 && Ask(dialogs_,
                                     "Opening a file will replace any sound that has already been "
                                     "recorded with the sound in the file.  "
                                     "Would you like to continue and lose the current sound data?",
                                     "", kInformation, this) != 6)
    return;
  const std::string path = ports_.ChooseWavFile();
  if (path.empty() || !zt::files::IsRegularFile(path)) return;
  try {
    device_->Open(path);
  } catch (const zt::Error& e) {
    // The sound open before stays.
    dialogs_.ZNDLBox(e.what(), nullptr, 0, kExclamation, 0, this);
    return;
  }
  SoundModified = true;
  if (device_->LengthMs() > LimitMs()) {
    // The file has already replaced the earlier sound by now, so a refusal cannot bring that back
    // and begins an empty one instead.
    if (Ask(dialogs_,
            "The file '" + path + "' is longer than " + zt::vb::CStr(ports_.MaxSoundLength()) +
                " seconds.  Continue?",
            "", kQuestion, this) != 6) {
      NewSound();
      return;
    }
    longFileAccepted_ = true;
    lblEnd.SetCaption(std::to_string(std::lround(device_->LengthMs() / 1000.0)));
    scaleFactor_ = static_cast<double>(kScaleWidth) / static_cast<double>(device_->LengthMs());
    cmdRecord.SetEnabled(false);
  }
  // The new name alone is enough for ChangedSinceLoad to see a change, unless it is the file the
  // dialog came up with.
  currentFile_ = path;
  ShowLength();
  StatusTick();
}

// currentFile_ moves to the new file only when the save succeeded, so after a failure the user can
// try again.
bool frmWAV::SaveSound() {
  // A sound given by the caller or opened is never written over.
  const std::string target = NewTempSoundName();
  int error = 0;
  if (!device_->Save(target, &error)) {
    dialogs_.ZNDLBox("The voice note cannot be saved: " + zt::files::ErrorText(error),
                             nullptr, 0, kExclamation, 0, this);
    return false;
  }
  currentFile_ = target;
  return true;
}

// The name is a marker, not a path; it lets ChangedSinceLoad tell a fresh sound from a file.
void frmWAV::NewSound() {
  device_->NewSound();
  currentFile_ = kNewSound;
}

void frmWAV::OKClick() {
  // Stopped first, so the length tested below is final.
  device_->Stop();
  SetPlayingState(false);
  SetRecordingState(false);
  // With nothing recorded, a yes is passed on as SoundSaved with an empty file name, which the
  // caller reads as an empty note. The dialog closes on either answer.
  if (device_->LengthMs() <= 0) {
    SoundSaved = false;
    if (Ask(dialogs_, "Would you like to add an empty voice note?",
            "Press Enter to add an empty voice note", kQuestion, this) == 6) {
      SoundSaved = true;
      AnnFileName.clear();
    }
  } else {
    // A failed save leaves the dialog open with the sound still in it.
    if (!SaveSound()) return;
    SoundSaved = true;
    AnnFileName = currentFile_;
  }
  tmrStatus.SetEnabled(false);
  Hide();
  frame_.SetStatusText("");
}

// A recording in progress or another file counts as a change at once; otherwise only the samples
// beyond those loaded are looked at. With 8000 loaded and 12000 now, the last 4000 decide.
bool frmWAV::ChangedSinceLoad() const {
  if (recording_ || currentFile_ != loadedFile_) return true;
  const std::vector<int16_t>& samples = device_->Sound().samples;
  // Also keeps the start of the search below from lying past the end.
  if (samples.size() < loadedSamples_) return true;
  // A recording appends.  What it took in from an input with nothing
  // behind it (no sound card, no microphone) is digital silence, every
  // sample 0: nothing recorded, nothing to lose.
  return std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(loadedSamples_), samples.end(),
                     [](int16_t v) { return v != 0; });
}

// Asks only if something was done and there is something to lose. Any answer but 6 returns before
// the device is stopped, so a recording goes on.
void frmWAV::CancelClick() {
  if (SoundModified && ChangedSinceLoad() &&
      Ask(dialogs_,
          "Are you sure you want to cancel and lose your changes to this voice note?",
          "Press Enter to continue and lose changes", kQuestion, this) != 6)
    return;
  device_->Stop();
  SoundModified = false;
  SoundSaved = false;
  AnnFileName.clear();
  tmrStatus.SetEnabled(false);
  Hide();
  frame_.SetStatusText("");
}

// Tries ZNDTEMP.WAV, then ZNDTEMP1.WAV, ZNDTEMP2.WAV and so on. It does not create the file, so
// calling it twice without saving gives the same name.
std::string frmWAV::NewTempSoundName() const {
  const std::string folder = ports_.TempFolder();
  std::string name = folder + "/ZNDTEMP.WAV";
  for (int n = 1; Taken(name); ++n) name = folder + "/ZNDTEMP" + std::to_string(n) + ".WAV";
  return name;
}

// Loading without showing is enough, as OnLoad makes the device. On false the hook has not been
// stored and will not run.
bool frmWAV::PlayForReading(const std::string& file, std::function<void()> done) {
  if (!Loaded()) Load();
  device_->Stop();
  try {
    device_->Open(file);
  } catch (const zt::Error& e) {
    zt::Report(false, std::string("SoundModule::PlaySoundWhileReading(): ") + e.what());
    return false;
  }
  if (!device_->Play()) return false;
  playingForReading_ = true;
  done_ = std::move(done);
  // The end of the sound is noticed only by the tick, so without the timer the hook would never
  // run.
  tmrStatus.SetEnabled(true);
  return true;
}

// Flag and hook go before the device is stopped, so no later tick takes the stop for the sound's
// end. The form may never have been loaded, hence the test of the device.
void frmWAV::StopPlaying() {
  playingForReading_ = false;
  done_ = nullptr;
  if (device_) device_->Stop();
}

namespace SoundModule {

// The two fields are set before Show because OnLoad reads them. The results are copied out before
// Unload, which clears the file name.
bool RecordVoiceNote(RecorderPorts& ports, app::Dialogs& dialogs, app::FrameFace& frame,
                     zt::forms::Form* owner, const std::string& given, bool& modified,
                     std::string& file) {
  frmWAV dialog(ports, dialogs, frame);
  dialog.AutoPlay = !given.empty();
  dialog.AnnFileName = given;
  {
    app::ModalDialogGuard modal;
    dialog.Show(true, owner);
  }
  modified = dialog.SoundModified;
  file = dialog.AnnFileName;
  const bool saved = dialog.SoundSaved;
  dialog.Unload();
  return saved;
}

// The hidden form is made on the first Play, not here.
ReadingPlayer::ReadingPlayer(RecorderPorts& ports, app::Dialogs& dialogs, app::FrameFace& frame)
    : ports_(ports), dialogs_(dialogs), frame_(frame) {}
ReadingPlayer::~ReadingPlayer() = default;

// An empty file_ means that nothing is playing, which is what Stop goes by.
void ReadingPlayer::Forget() {
  fileModule::SafeKill(file_);
  file_.clear();
}

bool ReadingPlayer::Play(const std::string& file, std::function<void()> done) {
  // Ends the earlier sound and deletes its file. It must come before file_ is set, or it would
  // delete the new one.
  Stop();
  if (!player_) player_ = std::make_unique<frmWAV>(ports_, dialogs_, frame_);
  file_ = file;
  // The file is forgotten before done runs, since done may call Play for the next note; the other
  // way round, that note's file would be deleted. Capturing this is sound because the player
  // holding the hook belongs to this object.
  const bool playing = player_->PlayForReading(file, [this, done = std::move(done)] {
    Forget();
    if (done) done();
  });
  if (!playing) Forget();
  return playing;
}

// The device is stopped before the file is deleted, and the hook is dropped with it.
void ReadingPlayer::Stop() {
  if (file_.empty()) return;
  if (player_) player_->StopPlaying();
  Forget();
}

}  // namespace SoundModule
