// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_AUDIO_PORTAUDIOFUNCTIONS_H
#define PLATFORM_AUDIO_PORTAUDIOFUNCTIONS_H

// The PortAudio calls the sound devices make, as the PortAudio module
// hands them over: PortAudio and its libraries live in that module, loaded
// when a sound card is first opened, so the program starts without them
// and the silent device never loads it.  Only this folder's .cpp files and
// the module include this (PortAudio's types come with it).

#include <portaudio.h>

#include <string>

namespace zt::audio {

struct PortAudioFunctions {
  PaError (*initialize)();
  PaError (*terminate)();
  PaError (*openDefaultStream)(PaStream** stream, int inputChannels, int outputChannels,
                               PaSampleFormat format, double sampleRate,
                               unsigned long framesPerBuffer, PaStreamCallback* callback,
                               void* user);
  PaError (*startStream)(PaStream* stream);
  PaError (*stopStream)(PaStream* stream);
  PaError (*closeStream)(PaStream* stream);
  const PaStreamInfo* (*getStreamInfo)(PaStream* stream);
  PaTime (*getStreamTime)(PaStream* stream);
  PaDeviceIndex (*getDefaultInputDevice)();
  const char* (*getErrorText)(PaError error);
};

// The module's one export, a C factory of the table above.
inline constexpr const char* kPortAudioModule = "libzt_audio_portaudio.so";
inline constexpr const char* kPortAudioFactory = "zt_portaudio_functions";

// PortAudio's calls, or null with the reason in why when the module cannot
// be loaded (the next call tries again).
const PortAudioFunctions* PortAudio(std::string& why);

}  // namespace zt::audio

#endif  // PLATFORM_AUDIO_PORTAUDIOFUNCTIONS_H
