// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_FAKESPEECHLIBRARY_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_FAKESPEECHLIBRARY_H

// A stand-in for the synthesizer makers' libraries, built by the tests as
// one shared object that offers the entry points of all four (software
// DECtalk, DECtalk USB, TripleTalk USB and PCI), and these controls for
// the test.  Each synthesizer "speaks" what it is sent at once: it reports
// the start, each index mark and the end (or answers the index requests),
// unless it is told to hold.  Built without the status and version entry
// points (FAKE_PARTIAL) it is a broken library.

extern "C" {

// Clears every synthesizer's state and log.
void Fake_Reset();
// A log of the calls made, one per line ("Speak:<text>", "Reset",
// "SetRate:200" ...), for all synthesizers.
const char* Fake_Log();

// Software DECtalk.
void FakeDectalk_SetVersion(int major, int minor);
void FakeDectalk_SetSpeakerPitches(int current, int low, int high, int g4);
// Held: a text waits (sounding) until released or reset.
void FakeDectalk_Hold(int hold);
// Samples of audio per character of text, in memory output.
void FakeDectalk_SetSamplesPerChar(int samples);

// DECtalk USB.
void FakeUsb_SetOpenResult(int result);
// The six bytes the handshake answers (the last two: the version).
void FakeUsb_SetHandshake(const char* six);
void FakeUsb_Hold(int hold);
// Whatever was written to it.
const char* FakeUsb_Received();
// How often the synthesizer was closed while a thread was inside
// USBDT_ReadByte (must stay 0).
int FakeUsb_ClosedWhileReading();
// Each USBDT_ReadByte takes this long.
void FakeUsb_SetReadDelayMs(int ms);

// TripleTalk: kind 0 USB, 1 PCI.
void FakeTripleTalk_SetStatus(int kind, int status);
void FakeTripleTalk_Hold(int kind, int hold);
const char* FakeTripleTalk_Received(int kind);
}

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_TESTS_FAKESPEECHLIBRARY_H
