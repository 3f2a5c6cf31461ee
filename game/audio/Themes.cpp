/*
 * Composes the game's music as data: each song function sets tempo and length, adds tracks with an
 * instrument, and fills them with notes placed in beats. Chords, tunes and arpeggios are written
 * as text and turned into MIDI pitches by Pitch. The level theme, its detail layer and the outro
 * share the chord table LEVEL_BARS, which keeps their harmonies matched. Tracks are filled through
 * references into the song, so AddTrack reserves room up front, and a bell's partial is added last
 * because it copies the notes present at that moment.
 */
#include "game/audio/Themes.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace Plenara::Themes {

namespace {

using Platform::Synth::Note;
using Platform::Synth::Song;
using Platform::Synth::SynthParams;
using Platform::Synth::Track;
using Platform::Synth::Wave;

// The upper limit for one song: a further track would make the vector move and leave the callers'
// references dangling. Outro, the fullest, uses seven with its bell partial.
constexpr std::size_t MAX_TRACKS = 16;

// "C4" is MIDI 60; sharps with '#', flats with 'b'.
int Pitch(const std::string& name) {
    static const int STEPS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // The table starts at A, but octaves start at C. For "F#3" the letter gives 5, the sharp makes
    // it 6, and octave 3 adds 12 * 4, which is 54. The name must begin with a letter from A to G,
    // since nothing checks the index.
    int pitch = STEPS[std::toupper(static_cast<unsigned char>(name[0])) - 'A'];
    std::size_t at = 1;
    for (; at < name.size() && (name[at] == '#' || name[at] == 'b'); ++at) pitch += name[at] == '#' ? 1 : -1;
    return pitch + 12 * (std::atoi(name.c_str() + at) + 1);
}

std::vector<int> Pitches(const std::string& names) {
    std::vector<int> out;
    std::istringstream in(names);
    for (std::string name; in >> name;) out.push_back(Pitch(name));
    return out;
}

void Chord(Track& track, float beat, float beats, const std::string& names, float velocity = 1.0f) {
    // All tones start together and last equally long. A single name works too, which is how the
    // bell parts place their lone notes.
    for (int pitch : Pitches(names)) track.notes.push_back({beat, beats, pitch, velocity});
}

// A tune as "NAME:BEATS" words, "-:BEATS" for a rest; returns the beat after it.
float Line(Track& track, float beat, const std::string& tune, float velocity = 1.0f) {
    std::istringstream in(tune);
    for (std::string word; in >> word;) {
        const auto colon = word.find(':');
        // Each word needs its colon, as both the length and the name are cut at it.
        const float beats = std::strtof(word.c_str() + colon + 1, nullptr);
        // Notes sound for 95% of their length, so a repeated pitch is struck anew instead of
        // running together. "F#4:1.5" sounds for 1.425 beats, yet the next word starts 1.5 beats
        // later.
        if (word[0] != '-') track.notes.push_back({beat, beats * 0.95f, Pitch(word.substr(0, colon)), velocity});
        beat += beats;
    }
    return beat;
}

// Eighth notes through the chord's tones in `order`, softer off the beat.
void Arpeggio(Track& track, float beat, float beats, const std::string& names, const std::vector<int>& order,
              float velocity = 1.0f) {
    const std::vector<int> tones = Pitches(names);
    int step = 0;
    // The 0.01 keeps rounding from letting in one step too many: four beats give exactly eight
    // notes.
    for (float b = beat; b < beat + beats - 0.01f; b += 0.5f, ++step) {
        // The order repeats when it is shorter than the passage and starts afresh with each call.
        // Neither it nor the chord may be empty, as both sizes are used as divisors.
        const int index = order[static_cast<std::size_t>(step) % order.size()];
        // A negative entry is a rest that still takes up its half beat.
        if (index < 0) continue;
        const float accent = step % 2 == 0 ? 1.0f : 0.7f;
        track.notes.push_back({b, 0.45f, tones[static_cast<std::size_t>(index) % tones.size()], velocity * accent});
    }
}

Track& AddTrack(Song& song, const std::string& name, const SynthParams& instrument, float gain, float pan, float send) {
    // Callers hold on to the tracks they add: no reallocation may move them.
    if (song.tracks.empty()) song.tracks.reserve(MAX_TRACKS);
    Track track;
    track.name = name;
    track.instrument = instrument;
    track.gain = gain;
    track.pan = pan;
    track.send = send;
    song.tracks.push_back(track);
    return song.tracks.back();
}

// --- instruments -------------------------------------------------------------

SynthParams Pad(float vibratoRate) {
    SynthParams p;
    p.wave = Wave::Saw;
    p.attack = 0.9f;
    p.decay = 1.8f;
    p.lowpass = 700.0f;
    p.resonance = 0.15f;
    p.vibratoDepth = 0.07f;
    // The left and right pads are given different rates, so their vibrato drifts apart instead of
    // moving as one.
    p.vibratoRate = vibratoRate;
    p.volume = 0.10f;
    return p;
}

SynthParams Bass() {
    SynthParams p;
    p.wave = Wave::Triangle;
    p.attack = 0.03f;
    p.decay = 0.5f;
    p.lowpass = 700.0f;
    p.volume = 0.24f;
    return p;
}

SynthParams Lead() {
    SynthParams p;
    p.wave = Wave::Square;
    p.duty = 0.32f;
    p.attack = 0.04f;
    p.decay = 0.7f;
    p.lowpass = 1100.0f;
    // The filter envelope comes on top of the fixed lowpass, as in the other instruments that set
    // both.
    p.lowpassEnvelope = 0.7f;
    p.vibratoDepth = 0.12f;
    p.vibratoRate = 4.8f;
    p.volume = 0.11f;
    return p;
}

SynthParams Pluck() {
    SynthParams p;
    p.wave = Wave::Triangle;
    p.attack = 0.003f;
    p.decay = 0.55f;
    p.lowpass = 1400.0f;
    p.lowpassEnvelope = 1.2f;
    p.volume = 0.16f;
    return p;
}

SynthParams Bell() {
    SynthParams p;
    p.wave = Wave::Sine;
    p.attack = 0.002f;
    // The longest decay of the instruments here, so bell notes ring on over the bars that follow.
    p.decay = 2.2f;
    p.volume = 0.12f;
    return p;
}

SynthParams MusicBox() {
    SynthParams p;
    p.wave = Wave::Triangle;
    p.attack = 0.002f;
    p.decay = 1.3f;
    p.lowpass = 2600.0f;
    p.lowpassEnvelope = 0.6f;
    p.volume = 0.15f;
    return p;
}

// A bell's glassy partial: the same notes a twelfth higher and quieter.
void AddBellPartial(Song& song, const Track& bell) {
    // The bell is itself a track of this song, so the reference stays good only while AddTrack
    // does not reallocate. The partial sits on the opposite side: a bell panned to 0.4 gets one at
    // -0.4.
    Track& partial = AddTrack(song, bell.name + " partial", Bell(), bell.gain * 0.3f, -bell.pan, bell.send);
    // The higher partial dies away sooner than the bell's own 2.2.
    partial.instrument.decay = 1.0f;
    for (Note note : bell.notes) {
        // An octave and a fifth, 12 + 7 semitones. The loop variable is a copy, so the bell's own
        // notes stay as they are.
        note.pitch += 19;
        partial.notes.push_back(note);
    }
}

// One bar of harmony. pad and arp list several notes separated by spaces, while bass must be a
// single name because it goes straight to Pitch.
struct Bar {
    const char* pad;
    const char* bass;
    const char* arp;
};

// The level theme's eight bars, then its bridge; every level piece and the
// outro build on them.
const Bar LEVEL_BARS[] = {
    {"D3 F#3 A3 C#4", "D2", "D4 A4 C#5 F#5"}, {"G3 B3 D4 F#4", "G2", "G4 B4 D5 F#5"},
    {"F#3 A3 B3 D4", "B1", "F#4 B4 D5 A5"},   {"A3 D4 E4", "A1", "E4 A4 C#5 E5"},
    {"F#3 A3 C#4 E4", "D2", "D4 F#4 A4 E5"},  {"G3 B3 D4 F#4", "G2", "B4 D5 F#5 G5"},
    {"E3 G3 B3 D4", "E2", "E4 G4 B4 D5"},     {"A3 C#4 E4 G4", "A1", "E4 A4 C#5 G5"},
    {"E3 G3 B3 D4", "E2", "E4 G4 B4 D5"},     {"G3 B3 D4 F#4", "G2", "G4 B4 D5 F#5"},
    {"F#3 A3 B3 D4", "B1", "F#4 B4 D5 A5"},   {"F#3 A3 C#4 E4", "F#2", "F#4 A4 C#5 E5"},
    {"G3 B3 D4 F#4", "G2", "B4 D5 F#5 G5"},   {"F#3 A3 C#4 D4", "F#2", "D4 F#4 A4 C#5"},
    {"E3 G3 B3 D4", "E2", "E4 G4 B4 D5"},     {"A3 C#4 E4 G4", "A1", "E4 A4 C#5 G5"},
};
constexpr int LEVEL_THEME_BARS = 24;  // A, A', bridge: a minute at 96 beats a minute

// Bars 0 to 15 run through the first eight rows twice, and 16 to 23 take rows 8 to 15: bar 10
// reads row 2, bar 18 reads row 10.
const Bar& LevelBar(int bar) { return LEVEL_BARS[bar < 16 ? bar % 8 : 8 + bar % 8]; }

// The chord's tones alternate between the two sides, for width at no cost.
void PadChord(Track& left, Track& right, float beat, float beats, const std::string& names, float velocity = 0.9f) {
    // "A3 D4 E4" puts A3 and E4 on the left and D4 on the right.
    const std::vector<int> tones = Pitches(names);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        (i % 2 == 0 ? left : right).notes.push_back({beat, beats, tones[i], velocity});
    }
}

void PadBar(Track& left, Track& right, float beat, const Bar& bar, float beats = 4.0f) {
    PadChord(left, right, beat, beats, bar.pad);
}

void BassBar(Track& bass, float beat, const Bar& bar) {
    // An octave above the written root, where a phone's speaker still plays it.
    const int root = Pitch(bar.bass) + 12;
    // The root holds for most of the first three beats and its fifth, seven semitones up, fills
    // the fourth. For "D2" that is pitch 50, then 57.
    bass.notes.push_back({beat, 2.8f, root, 1.0f});
    bass.notes.push_back({beat + 3.0f, 0.9f, root + 7, 0.7f});
}

// Each of the three level tunes must add up to 32 beats, eight bars of four, because the next one
// starts where it ends and the chords below do not wait.
const char* const LEVEL_TUNE_A =
    "F#4:1.5 A4:0.5 C#5:2  B4:1.5 A4:0.5 F#4:2  D4:1 F#4:1 A4:1.5 B4:0.5  A4:3 -:1 "
    "F#4:1.5 A4:0.5 E5:2  D5:1.5 B4:0.5 A4:1 F#4:1  G4:1.5 F#4:0.5 E4:1 D4:1  E4:3 -:1";
const char* const LEVEL_TUNE_B =
    "A4:1.5 F#4:0.5 C#5:1 D5:1  B4:1.5 A4:0.5 F#4:1 D4:1  F#4:1 A4:1 B4:1 D5:1  E5:2 C#5:1 -:1 "
    "D5:1.5 C#5:0.5 A4:2  B4:1.5 D5:0.5 F#4:2  G4:1 B4:1 E4:1 G4:1  A4:3 -:1";
const char* const LEVEL_TUNE_BRIDGE =
    "B4:2 G4:1 E4:1  D5:1.5 B4:0.5 A4:2  F#4:1 B4:1 D5:2  C#5:1.5 A4:0.5 E4:2 "
    "D5:1 B4:1 G4:2  A4:1.5 F#4:0.5 C#5:2  B4:1 G4:1 E4:1 F#4:1  E4:2 -:2";

}  // namespace

Song Levels() {
    Song song;
    song.tempo = 96.0f;
    song.beats = 4.0f * LEVEL_THEME_BARS;
    song.echoBeats = 0.75f;
    song.gain = 0.62f;  // about -18 dBFS at its loudest, under the effects
    Track& padLeft = AddTrack(song, "pad left", Pad(4.1f), 1.0f, -0.6f, 0.45f);
    Track& padRight = AddTrack(song, "pad right", Pad(5.3f), 1.0f, 0.6f, 0.45f);
    Track& bass = AddTrack(song, "bass", Bass(), 1.0f, 0.0f, 0.05f);
    Track& lead = AddTrack(song, "lead", Lead(), 1.0f, 0.1f, 0.4f);
    for (int bar = 0; bar < LEVEL_THEME_BARS; ++bar) {
        const Bar& b = LevelBar(bar);
        const auto beat = static_cast<float>(bar * 4);
        PadBar(padLeft, padRight, beat, b);
        BassBar(bass, beat, b);
    }
    // The innermost call runs first and each returns the beat after its tune, so A starts at 0, B
    // at 32 and the bridge at 64, which is bar 16, where LevelBar changes to the bridge's chords.
    Line(lead, Line(lead, Line(lead, 0.0f, LEVEL_TUNE_A), LEVEL_TUNE_B), LEVEL_TUNE_BRIDGE, 0.9f);
    return song;
}

Song LevelsDetails() {
    Song song;
    song.tempo = 96.0f;
    song.beats = 4.0f * LEVEL_THEME_BARS;  // as long as the level theme, so the two keep in step
    song.echoBeats = 0.75f;
    song.echoFeedback = 0.4f;
    song.echoMix = 0.45f;
    Track& pluck = AddTrack(song, "pluck", Pluck(), 1.0f, -0.35f, 0.6f);
    Track& bell = AddTrack(song, "bell", Bell(), 1.0f, 0.4f, 0.7f);
    // Over "D4 A4 C#5 F#5" this plays D4 C#5 A4 F#5, rests for half a beat, then C#5 F#5 A4.
    const std::vector<int> order = {0, 2, 1, 3, -1, 2, 3, 1};
    const char* const bells[] = {"A5", "B5", "F#5", "E5", "A5", "B5", "F#5", "E5", "G5", "D6", "G5", "E5"};
    for (int bar = 0; bar < LEVEL_THEME_BARS; ++bar) {
        const auto beat = static_cast<float>(bar * 4);
        // The first bars leave room for the theme to start on its own.
        const float velocity = bar < 8 ? 0.75f : 0.9f;
        Arpeggio(pluck, beat, 4.0f, LevelBar(bar).arp, order, velocity);
        // One bell note for every two bars, so 24 bars use entries 0 to 11; a longer theme needs
        // more of them.
        if (bar % 2 == 0) Chord(bell, beat, 1.0f, bells[bar / 2], 0.8f);
    }
    // Track 1 is the bell, by the order of the AddTrack calls above.
    AddBellPartial(song, song.tracks[1]);
    return song;
}

Song LevelSelect() {
    static const Bar MAP_BARS[] = {
        {"G3 B3 D4 F#4", "G2", ""}, {"F#3 A3 D4", "F#2", ""},   {"E3 G3 B3 D4", "E2", ""},  {"A3 C#4 E4", "A1", ""},
        {"F#3 A3 B3 D4", "B1", ""}, {"G3 B3 D4 F#4", "G2", ""}, {"E3 G3 B3 F#4", "E2", ""}, {"A3 C#4 E4 G4", "A1", ""},
    };
    Song song;
    song.tempo = 96.0f;
    song.beats = 96.0f;  // a minute
    song.echoBeats = 1.5f;
    song.reverbMix = 0.4f;
    song.gain = 0.8f;
    Track& padLeft = AddTrack(song, "pad left", Pad(3.7f), 0.8f, -0.5f, 0.5f);
    Track& padRight = AddTrack(song, "pad right", Pad(4.9f), 0.8f, 0.5f, 0.5f);
    Track& bass = AddTrack(song, "bass", Bass(), 0.8f, 0.0f, 0.05f);
    Track& box = AddTrack(song, "music box", MusicBox(), 1.0f, 0.2f, 0.55f);
    for (int bar = 0; bar < 24; ++bar) {
        // The eight rows are played three times. Their arp text is empty because this song has no
        // arpeggio, so they must not be passed to one.
        const Bar& b = MAP_BARS[bar % 8];
        const auto beat = static_cast<float>(bar * 4);
        PadBar(padLeft, padRight, beat, b);
        bass.notes.push_back({beat, 3.6f, Pitch(b.bass) + 12, 0.9f});
    }
    // Each of the three tunes fills 32 beats, one round of the chords, and hands its end to the
    // next as the start.
    float beat = Line(box, 0.0f,
                      "B4:1 D5:1 F#5:1 D5:1  A4:1 D5:1 F#5:1.5 E5:0.5  G4:1 B4:1 D5:1 B4:1  C#5:2 E5:1 -:1 "
                      "D5:1 F#5:1 A5:1 F#5:1  G5:1.5 F#5:0.5 D5:1 B4:1  E5:1 F#5:1 G5:1 B4:1  A4:3 -:1");
    beat = Line(box, beat,
                "F#5:2 E5:1 D5:1  A4:2 F#4:1 A4:1  B4:1.5 D5:0.5 G5:2  E5:2 C#5:2 "
                "D5:1 F#5:1 B5:2  G5:1 F#5:1 D5:1 B4:1  G4:1 B4:1 E5:1 F#5:1  E5:2 C#5:1 -:1",
                0.8f);
    Line(box, beat,
         "D5:1 B4:1 F#5:1 D5:1  F#5:1 E5:1 D5:1.5 A4:0.5  B4:1 G4:1 B4:1 E5:1  E5:2 C#5:1 -:1 "
         "F#5:1 D5:1 B4:1 D5:1  B4:1.5 D5:0.5 G5:1 F#5:1  G5:1 F#5:1 E5:1 B4:1  E5:1 C#5:1 A4:2",
         0.85f);
    return song;
}

Song Intro() {
    Song song;
    song.tempo = 80.0f;
    song.beats = 24.0f;  // 18 seconds
    song.loop = false;
    song.tail = 1.5f;
    song.fadeOut = 3.0f;
    song.reverbMix = 0.45f;
    song.gain = 0.9f;
    SynthParams slowPad = Pad(4.3f);
    slowPad.attack = 2.5f;
    slowPad.decay = 2.5f;
    Track& padLeft = AddTrack(song, "pad left", slowPad, 1.0f, -0.6f, 0.5f);
    Track& padRight = AddTrack(song, "pad right", slowPad, 1.0f, 0.6f, 0.5f);
    Track& bass = AddTrack(song, "bass", Bass(), 0.8f, 0.0f, 0.05f);
    Track& pluck = AddTrack(song, "pluck", Pluck(), 0.8f, -0.3f, 0.6f);
    Track& bell = AddTrack(song, "bell", Bell(), 1.0f, 0.3f, 0.7f);
    // The first chord holds for eight beats with no bass under it; the bass enters with the second
    // chord.
    PadChord(padLeft, padRight, 0.0f, 8.0f, "D3 A3 E4 F#4");
    PadChord(padLeft, padRight, 8.0f, 4.0f, "F#3 A3 B3 D4");
    PadChord(padLeft, padRight, 12.0f, 4.0f, "G3 B3 D4 F#4");
    PadChord(padLeft, padRight, 16.0f, 4.0f, "A3 D4 E4");
    PadChord(padLeft, padRight, 20.0f, 4.0f, "D3 F#3 A3 D4");
    for (float beat : {8.0f, 12.0f, 16.0f, 20.0f}) {
        // The roots follow the pad chords above, B1 at beat 8, G2 at 12, A1 at 16 and D2 at 20, so
        // a change to one needs the other.
        const char* root = beat < 12.0f ? "B1" : beat < 16.0f ? "G2" : beat < 20.0f ? "A1" : "D2";
        bass.notes.push_back({beat, 3.6f, Pitch(root) + 12, 0.8f});
    }
    // The lights come on, the creature blinks twice, then sets off.
    Chord(bell, 1.67f, 1.0f, "A5", 0.7f);
    // At 80 beats a minute a beat lasts 0.75 seconds, so the two blinks at 2.53 and 2.8 fall about
    // 1.9 and 2.1 seconds in. Changing the tempo would shift them against the picture.
    Chord(bell, 2.53f, 0.5f, "D6", 0.35f);
    Chord(bell, 2.8f, 0.5f, "E6", 0.35f);
    const std::vector<int> rising = {0, 1, 2, 3, 2, 1, 2, 3};
    // Two beats make only four steps, so this run just climbs through the chord; the next call
    // begins the order again.
    Arpeggio(pluck, 6.0f, 2.0f, "D4 A4 E5 F#5", rising, 0.6f);
    Arpeggio(pluck, 8.0f, 4.0f, "F#4 B4 D5 A5", rising, 0.75f);
    Arpeggio(pluck, 12.0f, 4.0f, "G4 B4 D5 F#5", rising, 0.85f);
    Arpeggio(pluck, 16.0f, 4.0f, "E4 A4 D5 E5", rising, 0.9f);
    Chord(bell, 10.67f, 1.0f, "F#5", 0.8f);
    Chord(bell, 20.0f, 2.0f, "D5 A5", 0.9f);
    AddBellPartial(song, song.tracks[4]);
    return song;
}

Song Outro() {
    Song song;
    song.tempo = 80.0f;
    song.beats = 84.0f;  // 63 seconds: the level's exit, then the whole ending on the map
    song.loop = false;
    song.tail = 2.5f;
    song.fadeOut = 4.0f;
    song.reverbMix = 0.4f;
    song.gain = 0.62f;
    Track& padLeft = AddTrack(song, "pad left", Pad(4.2f), 1.0f, -0.6f, 0.5f);
    Track& padRight = AddTrack(song, "pad right", Pad(5.1f), 1.0f, 0.6f, 0.5f);
    Track& bass = AddTrack(song, "bass", Bass(), 0.9f, 0.0f, 0.05f);
    Track& lead = AddTrack(song, "lead", Lead(), 1.0f, 0.1f, 0.45f);
    Track& pluck = AddTrack(song, "pluck", Pluck(), 0.8f, -0.35f, 0.6f);
    Track& bell = AddTrack(song, "bell", Bell(), 1.0f, 0.35f, 0.7f);
    // Bars in beats of four: 0-2 celebration, 3-4 the map appears, 5-14 the
    // level tune again, 15 the build, 16 the stars, 17-20 home.
    const int plan[] = {0, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 2, 1, 7, 0, 1, 6, 7, 0};
    const std::vector<int> rising = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < 21; ++bar) {
        // plan needs one entry for each of the 21 bars. Bars 5 to 12 read rows 0 to 7, the chords
        // that LEVEL_TUNE_A was written over.
        const Bar& b = LEVEL_BARS[plan[bar]];
        const auto beat = static_cast<float>(bar * 4);
        // The last chord is held from beat 80 to 86, two beats beyond the song's length, so that
        // it is still sounding when the end comes.
        PadBar(padLeft, padRight, beat, b, bar == 20 ? 6.0f : 4.0f);
        if (bar >= 3) BassBar(bass, beat, b);
        // The pluck is silent in bars 5 to 14, just the stretch in which the lead has its tune.
        if (bar < 5 || bar >= 15) Arpeggio(pluck, beat, 4.0f, b.arp, rising, bar >= 15 ? 0.9f : 0.7f);
    }
    Line(lead, 20.0f, LEVEL_TUNE_A);
    // The lead's first tune starts at beat 20 and takes 32 beats, so this one follows at 52. It is
    // the opening of LEVEL_TUNE_B and ends at 60, where the pluck returns.
    Line(lead, 52.0f, "A4:1.5 F#4:0.5 C#5:1 D5:1  B4:1.5 A4:0.5 F#4:1 D4:1");
    Chord(bell, 0.0f, 1.0f, "A5", 0.8f);
    Chord(bell, 4.0f, 1.0f, "F#5", 0.6f);
    Chord(bell, 8.0f, 1.0f, "B5", 0.6f);
    Chord(bell, 12.0f, 1.0f, "D6", 0.7f);
    Chord(bell, 64.0f, 2.0f, "D5 A5 D6", 1.0f);  // the stars burst
    Chord(bell, 66.0f, 1.0f, "F#6", 0.5f);
    Chord(bell, 80.0f, 4.0f, "D5 F#5 A5", 0.8f);
    // Track 5 is the bell; a track added before it would change this index.
    AddBellPartial(song, song.tracks[5]);
    return song;
}

// Composes the songs anew on each call, so the caller owns them and may move them out.
std::vector<std::pair<std::string, Song>> All() {
    return {{"theme-levels", Levels()},
            {"theme-levels-details", LevelsDetails()},
            {"theme-level-select", LevelSelect()},
            {"theme-intro", Intro()},
            {"theme-outro", Outro()}};
}

}  // namespace Plenara::Themes
