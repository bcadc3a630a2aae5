// AudioSynth: turns a clip recipe (JSON) into samples. A recipe is a few voices (an oscillator
// or noise shaped by pitch and volume envelopes, filters, formants, repeats) and optionally a
// tiny step sequencer for music and loops. The result is normalised to a peak level, so every
// clip is loud enough and none clips. The format is described at the end of this header.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace lc {

struct SynthResult {
  std::vector<float> samples;  ///< mono, AudioClip::kSampleRate
  bool seamless = false;       ///< tails wrap round to the start, so the clip loops cleanly
};

/// What a recipe makes, known without rendering it.
struct RecipeShape {
  size_t sampleCount = 0;  ///< the clip's length in samples
  bool seamless = false;
};

/// Renders `recipe`. False with a reason (naming the offending key) when the recipe is invalid.
/// Safe on any thread: it touches nothing but its arguments.
bool Synthesize(const json& recipe, SynthResult& out, std::string& error);
/// Reads and checks `recipe` as Synthesize does, without rendering. False with the same reason
/// Synthesize would give, except that whether the recipe makes any sound shows only in rendering.
bool CheckRecipe(const json& recipe, RecipeShape& shape, std::string& error);

/// Names this build of the synthesiser (changes whenever it is rebuilt), so that clips kept
/// from another build are not taken for its own.
const char* SynthesiserBuild();

/// Writes mono float samples as a 16-bit PCM WAV file. False with a reason on failure.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error);

}  // namespace lc

// Recipe format ----------------------------------------------------------------------------
//
// {
//   "peak": 0.9,        normalised peak level, 0.05..0.95 (default 0.9)
//   "length": 1.2,      seconds; default: the end of the last voice or the sequence
//   "loop": false,      seamless: sound past the end wraps round to the start
//   "seed": 7,          noise seed (default: a hash of the recipe)
//   "voices": [ voice, ... ],
//   "sequence": { "bpm": 120, "stepsPerBeat": 4, "steps": 64,
//                 "instruments": { "name": voice, ... },
//                 "tracks": [ { "instrument": "name", "gain": 0.5, "notes": "C5 - E5 . x" } ] }
// }
//
// A voice:
//   "wave"      sine | square | saw | triangle | noise | crackle (sparse random clicks)
//   "start", "length"   seconds
//   "freq"      Hz, or an envelope [[t, Hz], ...] interpolated exponentially
//   "amp"       envelope [[t, level], ...] interpolated linearly; or
//   "adsr"      [attack s, decay s, sustain level, release s] (release after "length")
//   "gain"      level multiplier (default 1)
//   "duty"      pulse width of square (default 0.5)
//   "vibrato"   [rate Hz, depth semitones];  "tremolo" [rate Hz, depth 0..1]
//   "jitter"    random pitch change per cycle (fraction), for rough voices and motors
//   "density"   clicks per second of crackle
//   "partials"  [[frequency ratio, level], ...] summed copies of the wave (bells, chords)
//   "fm"        [ratio, index] or {"ratio": r, "index": envelope}: phase modulation by a sine
//   "filter"    {"type": lowpass | highpass | bandpass, "cutoff": Hz or envelope, "q": 0.707}
//               or a list of such filters applied in series
//   "formants"  [[Hz or envelope, q, level], ...]: parallel band passes (vowel colours)
//   "repeat"    {"count": n, "every": s, "jitter": s, "pitch": [semitones...] (cycled),
//                "pitchJitter": semitones, "decay": level factor per repeat}
// Envelope times are seconds from the voice's start.
//
// In a sequence each step token is a note ("C4", "F#5", "Bb3"), "x" (a hit at the
// instrument's own pitch), "-" (hold the previous note one more step) or "." (rest); "|" is
// ignored. A note transposes the instrument's "freq" from its "base" (default 440 Hz). Notes
// last their held steps; the instrument's "adsr" release rings past them. Tracks shorter than
// "steps" repeat.
