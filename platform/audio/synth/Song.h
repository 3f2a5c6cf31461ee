#pragma once
// A piece of music as data for the sequencer: tracks of notes, each track
// played by an instrument made with the synthesizer, a stereo position and a
// send into a shared echo and reverb. Times are in beats.
//
// A looping song is rendered so that its end runs into its beginning without
// a seam: notes and echoes that ring over the end are heard at the start.
// A song that does not loop ends with its tail and a fade to silence.

#include "platform/audio/synth/SynthParams.h"

#include <cmath>
#include <string>
#include <vector>

namespace Platform::Synth {

struct Note {
    float beat = 0.0f;   // start
    float beats = 1.0f;  // held this long, then the instrument's decay
    int pitch = 60;      // MIDI note number (60 is middle C)
    float velocity = 1.0f;
};

struct Track {
    std::string name;
    // Frequency and sustain come from each note; the rest shapes the tone.
    SynthParams instrument;
    float gain = 1.0f;
    float pan = 0.0f;   // -1 left to 1 right
    float send = 0.0f;  // share into the echo and reverb
    std::vector<Note> notes;
};

struct Song {
    float tempo = 90.0f;  // beats per minute
    float beats = 64.0f;  // length
    bool loop = true;
    float tail = 0.0f;        // seconds after the last beat, songs that do not loop
    float fadeOut = 0.0f;     // seconds of fade at the very end, songs that do not loop
    float echoBeats = 0.75f;  // echo time
    float echoFeedback = 0.35f;
    float echoMix = 0.3f;
    float reverbMix = 0.3f;
    float reverbDecay = 0.8f;  // 0 to 0.98: how long the room rings
    float gain = 1.0f;
    int sampleRate = 24000;
    std::vector<Track> tracks;

    float SecondsPerBeat() const { return 60.0f / tempo; }
    // Seconds of the clip the song makes.
    float Length() const;
};

inline float NoteFrequency(int pitch) {
    return 440.0f * static_cast<float>(std::exp2((static_cast<double>(pitch) - 69.0) / 12.0));
}

}  // namespace Platform::Synth
