// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_ESPEAKRUNTIME_H
#define CONTROLS_SPEECH_ENGINES_ESPEAKRUNTIME_H

// espeak-ng keeps one synthesiser per process: one data path, one current
// voice, one callback.  This owner serialises every call into it; callers
// hold Lock() around any espeak_* call.

#include <mutex>
#include <string>

namespace vocalon {

class EspeakRuntime {
 public:
  static EspeakRuntime& Get();

  std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

  // Lock held.  Initialises on the data path (empty: the installed data)
  // and returns the sample rate; throws zt::Error when the data is missing
  // or the runtime already runs on another path.
  int Initialise(const std::string& dataPath);
  // Lock held.  Only points espeak-ng at the data path, which is all its
  // list of voices needs: the synthesiser itself (a tenth of a second of
  // loading) waits for the first engine.  Throws zt::Error like Initialise.
  void InitialisePath(const std::string& dataPath);
  // Lock held.  Makes the voice current unless it already is; throws
  // zt::Error when it cannot be loaded.
  void SelectVoice(const std::string& name);


 private:
  std::mutex mutex_;
  bool initialised_ = false;
  bool pathSet_ = false;
  std::string dataPath_;
  std::string voice_;
  int sampleRate_ = 0;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_ESPEAKRUNTIME_H
