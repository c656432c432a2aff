// Zandrel Tessaly - GPL-3.0-or-later
// The PortAudio module behind the sound devices: it links PortAudio and
// nothing of the program's libraries, and hands over PortAudio's calls in
// one table.
#include "platform/audio/portaudiofunctions.h"

extern "C" __attribute__((visibility("default"))) const zt::audio::PortAudioFunctions*
zt_portaudio_functions() {
  static const zt::audio::PortAudioFunctions functions = {
      Pa_Initialize,  Pa_Terminate,     Pa_OpenDefaultStream, Pa_StartStream,
      Pa_StopStream,  Pa_CloseStream,   Pa_GetStreamInfo,     Pa_GetStreamTime,
      Pa_GetDefaultInputDevice,         Pa_GetErrorText,
  };
  return &functions;
}
