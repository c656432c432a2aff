// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakruntime.h"

#include <sys/stat.h>

#include "controls/speech/engines/espeakfunctions.h"
#include "platform/core/errors.h"
#include "platform/core/module.h"

namespace vocalon {

namespace {
// Room for about a tenth of a second per callback, so the first audio of a
// long text comes soon and the played position moves in small steps.
constexpr int kBufferMs = 100;
constexpr int32_t kEngineError = 5;
}  // namespace

const EspeakFunctions& Espeak() {
  static const EspeakFunctions* const functions =
      zt::ModuleTable<EspeakFunctions>(kEspeakModule, kEspeakFactory);
  return *functions;
}

EspeakRuntime& EspeakRuntime::Get() {
  static EspeakRuntime runtime;
  return runtime;
}

int EspeakRuntime::Initialise(const std::string& dataPath) {
  if (initialised_ && dataPath == dataPath_) return sampleRate_;
  // espeak-ng cannot be shut down and started again reliably (its
  // terminate can hang), so the first data folder that works stays.
  if (initialised_)
    throw zt::Error(kEngineError, "The speech engine is already in use with other voice data.");
  // The status-returning entry points: the classic one prints to stderr
  // and may end the process when the data is missing.
  Espeak().initializePath(dataPath.empty() ? nullptr : dataPath.c_str());
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = Espeak().initialize(&context);
  Espeak().clearErrorContext(&context);
  if (status == ENS_OK)
    status = Espeak().initializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kBufferMs, nullptr);
  int rate = status == ENS_OK ? Espeak().getSampleRate() : 0;
  if (rate <= 0) {
    char reason[256] = "";
    if (status != ENS_OK) Espeak().getStatusCodeMessage(status, reason, sizeof reason);
    throw zt::Error(kEngineError,
                    "The speech engine could not start: its voice data was not found" +
                        (dataPath.empty() ? std::string() : " in \"" + dataPath + "\"") +
                        (reason[0] != 0 ? " (" + std::string(reason) + ")." : std::string(".")));
  }
  initialised_ = true;
  dataPath_ = dataPath;
  voice_.clear();
  sampleRate_ = rate;
  return rate;
}

void EspeakRuntime::InitialisePath(const std::string& dataPath) {
  if ((initialised_ || pathSet_) && dataPath == dataPath_) return;
  if (initialised_)
    throw zt::Error(kEngineError, "The speech engine is already in use with other voice data.");
  Espeak().initializePath(dataPath.empty() ? nullptr : dataPath.c_str());
  // The phoneme table is what Initialise would miss first.
  const char* path = nullptr;
  Espeak().info(&path);
  struct stat st {};
  if (path == nullptr || ::stat((std::string(path) + "/phontab").c_str(), &st) != 0) {
    pathSet_ = false;
    throw zt::Error(kEngineError,
                    "The speech engine could not start: its voice data was not found" +
                        (dataPath.empty() ? std::string(".") : " in \"" + dataPath + "\"."));
  }
  pathSet_ = true;
  dataPath_ = dataPath;
}

void EspeakRuntime::SelectVoice(const std::string& name) {
  if (name == voice_) return;
  if (name.empty() || Espeak().setVoiceByName(name.c_str()) != EE_OK) {
    voice_.clear();
    throw zt::Error(kEngineError, "The voice \"" + name + "\" could not be loaded.");
  }
  voice_ = name;
}

}  // namespace vocalon
