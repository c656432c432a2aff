// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_VOICEWORKERS_H
#define APP_READING_VOICES_VOICEWORKERS_H

// Puts the voices and speech services in place: the speech seam's sink
// (app/core/speechhook.h), the language module's voice services, the
// settings load's voice follow-ups, and the procedures the main frame calls
// by name ("vocalonModule.ReleaseVoices" ...).

namespace vocalonModule {

// The frame's workers, each "<Module>.<Procedure>".
void RegisterVoicesWorkers();
// The speech sink, the language services and the settings sink; then the
// workers.  UninstallSpeechServices takes them away again (tests).
void InstallSpeechServices();
void UninstallSpeechServices();

}  // namespace vocalonModule

#endif  // APP_READING_VOICES_VOICEWORKERS_H
