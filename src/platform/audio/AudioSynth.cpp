/*
 * Turns a JSON recipe into the mono samples of a sound, either in one go or in short time slices.
 * Reading comes first: the recipe is parsed and checked into plain structs, which also fixes the
 * sample count, so a clip's length is known before anything is rendered. Voices and note tracks
 * are then flattened into one list of hits, and each hit is added into a single shared buffer that
 * is scaled to the wanted peak at the end. A Synthesis keeps all of this state between calls:
 * construct it, call Step until it returns true, then Take the result. Random draws come from
 * generators seeded by the recipe, so the same recipe gives the same draws however it is sliced.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "platform/audio/AudioClip.h"

namespace lc {
namespace {

// Caps on what a recipe may ask to render: each repeat and each step is synthesised, so a count
// past these is a typo that would hold the boot for minutes.
constexpr int kMaxRepeats = 4096;
constexpr int kMaxSteps = 65536;

constexpr float kRate = float(AudioClip::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Setting a filter costs a tan and an envelope lookup, so it is done once per 16 samples; a moving
// cutoff is really a staircase with steps of that width.
constexpr int kCoefficientEvery = 16;  // samples between filter coefficient updates

// The synthesiser's own generator: clips must not draw from the game's seeded random service.
struct Noise {
  uint32_t state;
  // Xorshift never leaves a state of zero, so a zero seed is swapped for a fixed non-zero one.
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x6d2b79f5u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Keeps the top 24 bits, which a float holds exactly: the largest result is 16777215/16777216,
  // and rounding cannot lift it to 1.
  float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float Signed() { return Unit() * 2.0f - 1.0f; }
};

// Breakpoints [[t, v], ...]; a constant when there is a single value.
struct Envelope {
  // Times never decrease, which ReadEnvelope checks. Two points at the same time make a jump.
  std::vector<std::pair<float, float>> points;
  bool exponential = false;

  bool empty() const { return points.empty(); }
  // Needs at least one point, as front() is read unconditionally. Before the first point and after
  // the last the end values hold.
  float At(float t) const {
    if (points.size() == 1 || t <= points.front().first) return points.front().second;
    if (t >= points.back().first) return points.back().second;
    // Finds the first point strictly later than t, so at a jump between other points the later
    // value wins: with (0,0) (1,1) (1,0.2) (2,0), t = 1 gives 0.2. The returns above make sure
    // that both this point and the one before it exist.
    auto it =
        std::upper_bound(points.begin(), points.end(), t,
                         [](float x, const std::pair<float, float>& p) { return x < p.first; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    float u = (t - a.first) / std::max(b.first - a.first, 1e-9f);
    // Interpolates by ratio, so pitch moves evenly: halfway from 200 to 800 Hz is 400, not 500. A
    // zero or negative end has no usable ratio and falls through to the straight line.
    if (exponential && a.second > 0 && b.second > 0)
      return a.second * std::pow(b.second / a.second, u);
    return a.second + (b.second - a.second) * u;
  }
  // A constant envelope ends at 0. A voice with a single number as "amp" and no "length" therefore
  // has no duration, and ReadVoice refuses it.
  float End() const { return points.empty() ? 0 : points.back().first; }
};

// A plain number becomes one point at time 0, which At treats as a constant. On failure env may
// hold the points read so far, so callers must drop it.
bool ReadEnvelope(const json& j, Envelope& env, bool exponential, const std::string& where,
                  std::string& error) {
  env.points.clear();
  env.exponential = exponential;
  if (j.is_number()) {
    env.points.push_back({0.0f, j.get<float>()});
    return true;
  }
  if (!j.is_array() || j.empty()) {
    error = where + ": expected a number or [[t, value], ...]";
    return false;
  }
  for (const json& p : j) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      error = where + ": each point is [t, value]";
      return false;
    }
    float t = p[0].get<float>();
    // Equal times pass, as they make a jump. Falling times would break the binary search in
    // Envelope::At.
    if (!env.points.empty() && t < env.points.back().first) {
      error = where + ": times must not decrease";
      return false;
    }
    env.points.push_back({t, p[1].get<float>()});
  }
  return true;
}

enum class Wave { Sine, Square, Saw, Triangle, Noise, Crackle };
enum class FilterType { Lowpass, Highpass, Bandpass };

struct FilterDef {
  FilterType type = FilterType::Lowpass;
  Envelope cutoff;
  float q = 0.7071f;
};

struct FormantDef {
  Envelope freq;
  float q = 5;
  float level = 1;
};

struct VoiceDef {
  Wave wave = Wave::Sine;
  float start = 0;
  float length = -1;  // -1: from the amplitude envelope
  Envelope freq;
  Envelope amp;
  bool hasAdsr = false;
  float attack = 0, decay = 0, sustain = 1, release = 0;
  float gain = 1;
  float duty = 0.5f;
  float vibratoRate = 0, vibratoDepth = 0;
  float tremoloRate = 0, tremoloDepth = 0;
  // A fraction of the frequency: 0.02 lets each cycle of the first partial run up to 2% sharp or
  // flat.
  float jitter = 0;
  // Average crackle impulses per second.
  float density = 200;
  std::vector<std::pair<float, float>> partials{{1.0f, 1.0f}};
  float fmRatio = 0;
  Envelope fmIndex;
  std::vector<FilterDef> filters;
  std::vector<FormantDef> formants;
  int repeatCount = 1;
  float repeatEvery = 0, repeatJitter = 0, pitchJitter = 0, repeatDecay = 1;
  // Semitones, one per repeat, starting over when the repeats outnumber them.
  std::vector<float> repeatPitch;
  // The note at which `freq` is written. A sequence multiplies the whole freq envelope by hz /
  // base, so A5 (880 Hz) on a base of 440 plays it an octave up.
  float base = 440;

  // Seconds one hit sounds when its note lasts `noteLength` (negative: the voice's own).
  float Duration(float noteLength) const {
    if (hasAdsr) {
      float held = noteLength >= 0 ? noteLength : std::max(length, attack + decay);
      return held + release;
    }
    // A given length wins over the amplitude envelope: it cuts a longer one, and beyond a shorter
    // one the last value holds.
    if (length >= 0) return length;
    return amp.End();
  }
  // Counts the full repeatJitter, the latest a repeat can start, so a clip sized from this has
  // room for it: 3 repeats every 0.2 s with 0.05 s of jitter and hits of 0.3 s give 0.4 + 0.05 +
  // 0.3 = 0.75 s.
  float End() const {
    return start + float(repeatCount - 1) * repeatEvery + repeatJitter + Duration(-1);
  }
};

bool ReadFilter(const json& j, FilterDef& f, const std::string& where, std::string& error) {
  if (!j.is_object()) {
    error = where + ": a filter is an object";
    return false;
  }
  std::string type = Opt<std::string>(j, "type", "lowpass", where);
  if (type == "lowpass")
    f.type = FilterType::Lowpass;
  else if (type == "highpass")
    f.type = FilterType::Highpass;
  else if (type == "bandpass")
    f.type = FilterType::Bandpass;
  else {
    error = where + ": unknown filter type \"" + type + "\"";
    return false;
  }
  if (!j.contains("cutoff")) {
    error = where + ": filter needs \"cutoff\"";
    return false;
  }
  if (!ReadEnvelope(j["cutoff"], f.cutoff, true, where + ".cutoff", error)) return false;
  f.q = Opt<float>(j, "q", 0.7071f, where);
  // Svf::Set divides by q; this floor rules out zero and negative values and keeps k = 1 / q under
  // 20.
  if (f.q <= 0.05f) {
    error = where + ": q must be > 0.05";
    return false;
  }
  return true;
}

// Fills v from one voice object, for both "voices" and sequence instruments. Failures come out in
// two ways: checks made here set error and return false, while a value of the wrong type throws
// from the JSON library and is turned into a message by the catch in ReadRecipe.
bool ReadVoice(const json& j, VoiceDef& v, const std::string& where, std::string& error) {
  static const std::set<std::string> kKeys = {
      "wave",   "start",    "length",  "freq",   "amp",     "adsr",     "gain",
      "duty",   "vibrato",  "tremolo", "jitter", "density", "partials", "fm",
      "filter", "formants", "repeat",  "base",   "comment"};
  if (!j.is_object()) {
    error = where + ": a voice is an object";
    return false;
  }
  // Refusing unknown keys turns a misspelt setting into an error instead of a silent default.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kKeys.count(it.key())) {
      error = where + ": unknown key \"" + it.key() + "\"";
      return false;
    }
  std::string wave = Opt<std::string>(j, "wave", "sine", where);
  static const std::pair<const char*, Wave> kWaves[] = {
      {"sine", Wave::Sine},         {"square", Wave::Square}, {"saw", Wave::Saw},
      {"triangle", Wave::Triangle}, {"noise", Wave::Noise},   {"crackle", Wave::Crackle}};
  bool found = false;
  for (auto& [name, w] : kWaves)
    if (wave == name) {
      v.wave = w;
      found = true;
    }
  if (!found) {
    error = where + ": unknown wave \"" + wave + "\"";
    return false;
  }
  v.start = Opt<float>(j, "start", 0.0f, where);
  v.length = Opt<float>(j, "length", -1.0f, where);
  v.base = Opt<float>(j, "base", 440.0f, where);
  if (!ReadEnvelope(j.value("freq", json(440.0)), v.freq, true, where + ".freq", error))
    return false;
  // The level has three sources, tried in this order: adsr, amp, then a bare length. When adsr is
  // present, amp is not even read.
  if (j.contains("adsr")) {
    const json& a = j["adsr"];
    if (!a.is_array() || a.size() != 4) {
      error = where + ".adsr: [attack, decay, sustain, release]";
      return false;
    }
    v.hasAdsr = true;
    v.attack = a[0].get<float>();
    v.decay = a[1].get<float>();
    v.sustain = a[2].get<float>();
    v.release = a[3].get<float>();
  } else if (j.contains("amp")) {
    if (!ReadEnvelope(j["amp"], v.amp, false, where + ".amp", error)) return false;
  } else if (v.length > 0) {
    // A plain tone: full level with short fades so it does not click.
    float fade = std::min(0.004f, v.length * 0.25f);
    // The quarter limit keeps the times in order for short tones: a length of 0.008 s fades over
    // 0.002 s, giving points at 0, 0.002, 0.006 and 0.008.
    v.amp.points = {{0, 0}, {fade, 1}, {v.length - fade, 1}, {v.length, 0}};
  }
  if (!v.hasAdsr && v.amp.empty()) {
    error = where + ": needs \"amp\", \"adsr\" or \"length\"";
    return false;
  }
  if (v.hasAdsr && v.length < 0 && v.attack + v.decay <= 0) {
    error = where + ": an adsr voice outside a sequence needs \"length\"";
    return false;
  }
  v.gain = Opt<float>(j, "gain", 1.0f, where);
  // Keeps the two edges of a square wave apart; at a duty of 0 or 1 there would be no wave left,
  // just a constant.
  v.duty = std::clamp(Opt<float>(j, "duty", 0.5f, where), 0.02f, 0.98f);
  if (j.contains("vibrato")) {
    v.vibratoRate = j["vibrato"].at(0).get<float>();
    v.vibratoDepth = j["vibrato"].at(1).get<float>();
  }
  if (j.contains("tremolo")) {
    v.tremoloRate = j["tremolo"].at(0).get<float>();
    // A depth above 1 would make the multiplier in HitRender::Run negative and flip the sound's
    // sign.
    v.tremoloDepth = std::clamp(j["tremolo"].at(1).get<float>(), 0.0f, 1.0f);
  }
  v.jitter = Opt<float>(j, "jitter", 0.0f, where);
  v.density = Opt<float>(j, "density", 200.0f, where);
  if (j.contains("partials")) {
    // Drops the default partial, which would otherwise sound beneath the ones listed.
    v.partials.clear();
    for (const json& p : j["partials"]) {
      if (!p.is_array() || p.size() != 2) {
        error = where + ".partials: each is [ratio, level]";
        return false;
      }
      v.partials.push_back({p[0].get<float>(), p[1].get<float>()});
    }
  }
  if (j.contains("fm")) {
    const json& fm = j["fm"];
    // The short form [ratio, index] holds the index steady; the object form lets it follow an
    // envelope.
    if (fm.is_array() && fm.size() == 2) {
      v.fmRatio = fm[0].get<float>();
      v.fmIndex.points = {{0, fm[1].get<float>()}};
    } else if (fm.is_object()) {
      v.fmRatio = Opt<float>(fm, "ratio", 1.0f, where + ".fm");
      if (!ReadEnvelope(fm.value("index", json(1.0)), v.fmIndex, false, where + ".fm.index", error))
        return false;
    } else {
      error = where + ".fm: [ratio, index] or {ratio, index}";
      return false;
    }
  }
  if (j.contains("filter")) {
    const json& f = j["filter"];
    // One filter object or a list of them. A list is run in series, so its order matters.
    if (f.is_array()) {
      for (size_t i = 0; i < f.size(); ++i) {
        FilterDef def;
        if (!ReadFilter(f[i], def, where + ".filter[" + std::to_string(i) + "]", error))
          return false;
        v.filters.push_back(std::move(def));
      }
    } else {
      FilterDef def;
      if (!ReadFilter(f, def, where + ".filter", error)) return false;
      v.filters.push_back(std::move(def));
    }
  }
  if (j.contains("formants")) {
    for (const json& f : j["formants"]) {
      if (!f.is_array() || f.size() != 3) {
        error = where + ".formants: each is [Hz or envelope, q, level]";
        return false;
      }
      FormantDef def;
      if (!ReadEnvelope(f[0], def.freq, true, where + ".formants", error)) return false;
      // Formants raise a low q to 0.1 instead of refusing it; Svf::Set would divide by a zero.
      def.q = std::max(0.1f, f[1].get<float>());
      def.level = f[2].get<float>();
      v.formants.push_back(std::move(def));
    }
  }
  if (j.contains("repeat")) {
    const json& r = j["repeat"];
    v.repeatCount = std::max(1, Opt<int>(r, "count", 1, where + ".repeat"));
    // Every repeat is rendered: a count past this is a typo, not a sound.
    if (v.repeatCount > kMaxRepeats) {
      error = where + ".repeat.count: at most " + std::to_string(kMaxRepeats);
      return false;
    }
    v.repeatEvery = Opt<float>(r, "every", 0.1f, where + ".repeat");
    v.repeatJitter = Opt<float>(r, "jitter", 0.0f, where + ".repeat");
    v.pitchJitter = Opt<float>(r, "pitchJitter", 0.0f, where + ".repeat");
    v.repeatDecay = Opt<float>(r, "decay", 1.0f, where + ".repeat");
    if (r.contains("pitch")) v.repeatPitch = r["pitch"].get<std::vector<float>>();
  }
  float duration = v.Duration(-1);
  // Written as !(x > 0) so that a NaN fails too. This bounds a single hit; ReadRecipe bounds the
  // whole clip.
  if (!(duration > 0) || duration > 120) {
    error = where + ": length must be between 0 and 120 s";
    return false;
  }
  return true;
}

// Zavalishin's state-variable filter: stable while its cutoff moves.
struct Svf {
  float ic1 = 0, ic2 = 0, a1 = 1, a2 = 0, a3 = 0, k = 1.414f;
  // Changes only the coefficients and leaves ic1 and ic2, the filter's memory, alone, so it can be
  // called in the middle of a sound.
  void Set(float cutoff, float q) {
    // The tangent runs off to infinity at half the sample rate. Stopping at 0.45 of the rate keeps
    // g at or below about 6.3.
    cutoff = std::clamp(cutoff, 10.0f, kRate * 0.45f);
    float g = std::tan(std::numbers::pi_v<float> * cutoff / kRate);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Returns low, band, high.
  void Run(float x, float& lp, float& bp, float& hp) {
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    lp = v2;
    bp = v1;
    hp = x - k * v1 - v2;
  }
};

// A correction that rounds off a jump of 2 at the phase wrap, over one sample on either side. t is
// the phase in [0, 1) and dt the phase step per sample. It climbs from 0 to 1 just before the wrap
// and from -1 back to 0 just after it, so a square's rise from -1 to 1 passes through 0. HitRender
// caps dt at 0.49, which keeps the two ranges from overlapping.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float Oscillate(Wave wave, float phase, float dt, float duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Saw:
      // The saw drops at the wrap where the square rises, so the correction is subtracted.
      return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case Wave::Square: {
      float s = phase < duty ? 1.0f : -1.0f;
      // Moves the falling edge, at phase == duty, onto a wrap so that PolyBlep can treat it the
      // same way: with a duty of 0.25, phase 0.25 becomes 1.0 and then 0.
      float shifted = phase + 1.0f - duty;
      shifted -= std::floor(shifted);
      return s + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
    }
    // Noise and crackle are generated in HitRender::Run and do not come through here.
    default:
      return 0.0f;
  }
}

struct Hit {
  float start;       // seconds into the clip
  float noteLength;  // seconds the note is held; negative: the voice's own length
  float pitch;       // frequency multiplier
  float gain;
  uint32_t seed;
};

// Mixes one hit of a voice into `out`, a run of samples at a time: everything a sample leaves
// for the next is kept here, so a hit rendered in slices is the hit rendered at once. Samples
// past the end wrap round when `wrap`.
class HitRender {
 public:
  HitRender(const VoiceDef& v, const Hit& hit, bool wrap)
      : v_(v),
        hit_(hit),
        wrap_(wrap),
        first_(std::lround(hit.start * kRate)),
        count_(std::lround(v.Duration(hit.noteLength) * kRate)),
        noise_(hit.seed),
        phases_(v.partials.size(), 0.0),
        filters_(v.filters.size()),
        formants_(v.formants.size()),
        held_(hit.noteLength >= 0 ? hit.noteLength : std::max(v.length, 0.0f)) {
    for (size_t p = 1; p < phases_.size(); ++p) phases_[p] = noise_.Unit();  // no phase-locked spike
    // Works out the level at the moment the note is let go, since the release fades from there and
    // not from sustain. A sequence note of 0.05 s with an attack of 0.1 s is released at 0.5.
    if (v.hasAdsr) {
      float t = held_;
      if (t < v.attack)
        adsrAtRelease_ = v.attack > 0 ? t / v.attack : 1;
      else if (t < v.attack + v.decay)
        adsrAtRelease_ = 1 - (1 - v.sustain) * (t - v.attack) / std::max(v.decay, 1e-6f);
      else
        adsrAtRelease_ = v.sustain;
    }
    // Divides by the sum of the absolute levels, so adding partials does not make the voice
    // louder: levels 1 and 0.5 are scaled by 1 / 1.5. When all levels are zero the factor is 1,
    // which avoids dividing by zero.
    for (auto& p : v.partials) partialNorm_ += std::fabs(p.second);
    partialNorm_ = partialNorm_ > 0 ? 1.0f / partialNorm_ : 1.0f;
  }

  /// Renders up to `most` more samples; true once the hit is all in `out`.
  bool Run(long most, std::vector<float>& out) {
    const VoiceDef& v = v_;
    const size_t total = out.size();
    const long stop = std::min(count_, i_ + most);
    for (; i_ < stop; ++i_) {
      const long i = i_;
      const float t = float(i) / kRate;
      // Counted from the start of the hit, not of the slice, so the updates fall on the same
      // samples whatever `most` is.
      if (i % kCoefficientEvery == 0) {
        for (size_t f = 0; f < filters_.size(); ++f)
          filters_[f].Set(v.filters[f].cutoff.At(t), v.filters[f].q);
        // Formants follow the note by the square root of its pitch: an octave up moves them by
        // about 1.41, between staying put and shifting fully with the note.
        for (size_t f = 0; f < formants_.size(); ++f)
          formants_[f].Set(v.formants[f].freq.At(t) * std::sqrt(hit_.pitch), v.formants[f].q);
      }
      float level;
      if (v.hasAdsr) {
        if (t < held_) {
          if (t < v.attack)
            level = t / v.attack;
          else if (t < v.attack + v.decay)
            level = 1 - (1 - v.sustain) * (t - v.attack) / std::max(v.decay, 1e-6f);
          else
            level = v.sustain;
        } else {
          level = v.release > 0 ? adsrAtRelease_ * (1 - (t - held_) / v.release) : 0;
        }
      } else {
        level = v.amp.At(t);
      }
      // Tremolo only lowers the level: a depth of 0.4 swings it between 0.6 and 1.
      if (v.tremoloDepth > 0)
        level *= 1.0f - v.tremoloDepth * (0.5f + 0.5f * std::sin(kTwoPi * v.tremoloRate * t));
      level *= v.gain * hit_.gain;

      float s = 0;
      // Noise and crackle do not read freq, so a hit's pitch reaches them only through the
      // formants.
      if (v.wave == Wave::Noise) {
        s = noise_.Signed();
      } else if (v.wave == Wave::Crackle) {
        // One chance per sample: a density of 200 gives about 200 impulses a second, each of
        // random sign and a size from 0.4 to 1.
        if (noise_.Unit() < v.density / kRate)
          s = (noise_.Unit() < 0.5f ? -1.0f : 1.0f) * (0.4f + 0.6f * noise_.Unit());
      } else {
        float f = v.freq.At(t) * hit_.pitch;
        // The depth is in semitones: 1 swings the frequency between about 0.944 and 1.059 times
        // its value.
        if (v.vibratoDepth != 0)
          f *= std::exp2(v.vibratoDepth / 12.0f * std::sin(kTwoPi * v.vibratoRate * t));
        f *= jitterFactor_;
        float offset = 0;
        if (v.fmRatio > 0) {
          // The modulator's phase is summed in double and wrapped each sample, so a long hit does
          // not lose precision as it would with a growing float.
          fmPhase_ += double(f * v.fmRatio / kRate);
          fmPhase_ -= std::floor(fmPhase_);
          // The index is in radians and phases here are in cycles, hence the division: an index of
          // 2 pushes the phase by up to 0.318 of a cycle. The offset is only added on reading and
          // never enters phases_.
          offset = v.fmIndex.At(t) * std::sin(kTwoPi * float(fmPhase_)) / kTwoPi;
        }
        for (size_t p = 0; p < v.partials.size(); ++p) {
          // Holds a partial just under half the sample rate; a larger step would fold back to a
          // lower, unrelated pitch.
          float dt = std::min(f * v.partials[p].first / kRate, 0.49f);
          phases_[p] += dt;
          if (phases_[p] >= 1.0) {
            phases_[p] -= std::floor(phases_[p]);
            // Drawn once per cycle of the first partial and shared by all partials from the next
            // sample on, so pitch wobbles from cycle to cycle and does not turn into noise.
            if (p == 0 && v.jitter > 0) jitterFactor_ = 1.0f + v.jitter * noise_.Signed();
          }
          // The FM offset can push the phase below 0 or past 1, and Oscillate needs it within one
          // cycle.
          float ph = float(phases_[p]) + offset;
          ph -= std::floor(ph);
          s += v.partials[p].second * Oscillate(v.wave, ph, dt, v.duty);
        }
        s *= partialNorm_;
      }
      for (size_t f = 0; f < filters_.size(); ++f) {
        float lp, bp, hp;
        filters_[f].Run(s, lp, bp, hp);
        // The raw band output peaks at q; multiplying by k = 1 / q brings the peak to 1, so a
        // higher q narrows the band without making it louder.
        s = v.filters[f].type == FilterType::Lowpass    ? lp
            : v.filters[f].type == FilterType::Highpass ? hp
                                                        : bp * filters_[f].k;
      }
      // Formants run side by side on the same input, unlike the filters above, and their sum
      // replaces the signal: nothing of the dry sound is kept.
      if (!formants_.empty()) {
        float sum = 0;
        for (size_t f = 0; f < formants_.size(); ++f) {
          float lp, bp, hp;
          formants_[f].Run(s, lp, bp, hp);
          sum += bp * formants_[f].k * v.formants[f].level;
        }
        s = sum;
      }
      long index = first_ + i;
      // A hit that begins before the clip is still computed, so its filters, phases and noise are
      // in the right state when it reaches sample 0.
      if (index < 0) continue;
      if (size_t(index) >= total) {
        if (!wrap_ || total == 0) {
          // Marks the hit as done, so Run returns true and Step moves on to the next one.
          i_ = count_;  // the rest would fall past the end
          break;
        }
        // The tail of a loop lands on its beginning: in a clip of 1000 samples, index 1010 adds to
        // sample 10, so the sound carries on across the seam.
        index %= long(total);
      }
      out[size_t(index)] += s * level;
    }
    return i_ >= count_;
  }

 private:
  const VoiceDef& v_;
  Hit hit_;
  bool wrap_;
  long first_, count_;
  long i_ = 0;
  Noise noise_;
  std::vector<double> phases_;
  double fmPhase_ = 0;
  float jitterFactor_ = 1.0f;
  std::vector<Svf> filters_;
  std::vector<Svf> formants_;
  float held_;
  float adsrAtRelease_ = 0;
  float partialNorm_ = 0;
};

// Lists one hit per repeat of a voice. `start` must already include the voice's own start, as both
// callers see to.
void VoiceHits(const VoiceDef& v, float start, float noteLength, float pitch, float gain,
               uint32_t seed, std::vector<Hit>& hits) {
  // The first repeat uses `seed` itself for its noise, so the jitter draws from a different
  // stream.
  Noise noise(seed ^ 0xa5a5a5a5u);
  for (int r = 0; r < v.repeatCount; ++r) {
    float semis = v.repeatPitch.empty() ? 0 : v.repeatPitch[size_t(r) % v.repeatPitch.size()];
    // This draw and the one below are made even when their jitter is 0, so turning one on does not
    // change the values the other gets.
    semis += v.pitchJitter * noise.Signed();
    float at = start + float(r) * v.repeatEvery + v.repeatJitter * noise.Unit();
    // Decay is a power of the repeat number: 0.5 gives gains of 1, 0.5, 0.25. Each repeat has its
    // own seed, so a repeated noise burst is not an exact copy.
    hits.push_back({at, noteLength, pitch * std::exp2(semis / 12.0f),
                    gain * std::pow(v.repeatDecay, float(r)), seed + uint32_t(r) * 0x9e3779b9u});
  }
}

// Reads a capital letter, an optional # or b, and an octave. hz is written only on success.
bool ParseNote(const std::string& token, float& hz) {
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return false;
  int semi = kSemis[token[0] - 'A'];
  size_t i = 1;
  if (token[i] == '#') {
    ++semi;
    ++i;
  } else if (token[i] == 'b') {
    --semi;
    ++i;
  }
  if (i >= token.size()) return false;
  int octave = 0;
  // stoi throws on text that is not a number or is too large, and stops quietly at trailing
  // characters; the check on `used` refuses those, as in "C4x".
  try {
    size_t used = 0;
    octave = std::stoi(token.substr(i), &used);
    if (used != token.size() - i) return false;
  } catch (...) {
    return false;
  }
  // Octaves begin at C, so C4 is 12 * 5 + 0 = 60 and A4 is 69, which gives 440 Hz. Bb3 is 48 + 10
  // = 58, about 233 Hz.
  int midi = 12 * (octave + 1) + semi;
  hz = 440.0f * std::exp2((midi - 69) / 12.0f);
  return true;
}

struct Sequence {
  float stepSeconds = 0.125f;
  int steps = 0;
  std::map<std::string, VoiceDef> instruments;
  struct Track {
    std::string instrument;
    float gain = 1;
    // One entry per step: a note name, "x" for a hit at the instrument's own pitch, "-" to hold
    // the note before, "." for a rest.
    std::vector<std::string> tokens;
  };
  std::vector<Track> tracks;
};

bool ReadSequence(const json& j, Sequence& s, std::string& error) {
  float bpm = Opt<float>(j, "bpm", 120.0f, "sequence");
  int perBeat = Opt<int>(j, "stepsPerBeat", 4, "sequence");
  if (bpm <= 0 || perBeat <= 0) {
    error = "sequence: bpm and stepsPerBeat must be positive";
    return false;
  }
  // Steps are even parts of a beat: 120 bpm with 4 steps per beat gives 60 / 120 / 4 = 0.125 s.
  s.stepSeconds = 60.0f / bpm / float(perBeat);
  if (!j.contains("instruments") || !j["instruments"].is_object()) {
    error = "sequence: needs \"instruments\"";
    return false;
  }
  for (auto it = j["instruments"].begin(); it != j["instruments"].end(); ++it) {
    VoiceDef v;
    json def = it.value();
    if (def.is_object() && def.contains("adsr") && !def.contains("length"))
      def["length"] = s.stepSeconds;  // only for validation; notes set their own lengths
    if (!ReadVoice(def, v, "sequence.instruments." + it.key(), error)) return false;
    s.instruments[it.key()] = std::move(v);
  }
  int longest = 0;
  for (const json& t : j.value("tracks", json::array())) {
    Sequence::Track track;
    track.instrument = Opt<std::string>(t, "instrument", "", "sequence.tracks[]");
    if (!s.instruments.count(track.instrument)) {
      error = "sequence: unknown instrument \"" + track.instrument + "\"";
      return false;
    }
    track.gain = Opt<float>(t, "gain", 1.0f, "sequence.tracks[]");
    std::string notes;
    // Parts of a list are joined with a space so that the last step of one and the first of the
    // next stay separate.
    if (t.contains("notes") && t["notes"].is_array())
      for (const json& part : t["notes"]) notes += " " + part.get<std::string>();
    else
      notes = Opt<std::string>(t, "notes", "", "sequence.tracks[]");
    size_t pos = 0;
    while (pos < notes.size()) {
      size_t end = notes.find_first_of(" \t\n", pos);
      if (end == std::string::npos) end = notes.size();
      std::string token = notes.substr(pos, end - pos);
      pos = end + 1;
      // Bar lines are there for the reader and take up no step; runs of spaces give empty tokens,
      // which are skipped.
      if (token.empty() || token == "|") continue;
      float hz;
      if (token != "." && token != "-" && token != "x" && !ParseNote(token, hz)) {
        error = "sequence: bad step \"" + token + "\"";
        return false;
      }
      track.tokens.push_back(token);
    }
    if (track.tokens.empty()) {
      error = "sequence: a track has no steps";
      return false;
    }
    longest = std::max(longest, int(track.tokens.size()));
    s.tracks.push_back(std::move(track));
  }
  // Defaults to the longest track. A shorter track starts over, so 4 steps in a 16-step sequence
  // play four times; a smaller "steps" cuts the tracks short.
  s.steps = Opt<int>(j, "steps", longest, "sequence");
  if (s.steps <= 0 || s.steps > kMaxSteps) {
    error = "sequence: steps must be between 1 and " + std::to_string(kMaxSteps);
    return false;
  }
  return true;
}

void SequenceHits(const Sequence& s, uint32_t seed,
                  std::vector<std::pair<const VoiceDef*, Hit>>& out) {
  std::vector<Hit> hits;
  for (size_t ti = 0; ti < s.tracks.size(); ++ti) {
    const auto& track = s.tracks[ti];
    const VoiceDef& voice = s.instruments.at(track.instrument);
    const int n = int(track.tokens.size());
    for (int step = 0; step < s.steps; ++step) {
      const std::string& token = track.tokens[size_t(step % n)];
      float pitch = 1;
      // Holds are counted from the note they extend, so a "-" starts nothing itself, and one that
      // follows a rest is silent.
      if (token == "." || token == "-") continue;
      if (token != "x") {
        float hz = 440;
        ParseNote(token, hz);
        pitch = hz / voice.base;
      }
      int holds = 0;
      // Looks ahead with the same wrap as the playback, so a note at the end of a track can be
      // held into its restart, but not past the last step. For "C4 - - ." holds is 2, and the note
      // lasts 3 steps.
      while (step + holds + 1 < s.steps && track.tokens[size_t((step + holds + 1) % n)] == "-")
        ++holds;
      // Only adsr voices follow the written length. Others get -1 and play their own envelope
      // through, whatever the holds say.
      float noteLength = voice.hasAdsr ? float(1 + holds) * s.stepSeconds : -1.0f;
      hits.clear();
      // The seed varies with track and step, so a noise instrument does not repeat the same burst
      // on each note.
      VoiceHits(voice, float(step) * s.stepSeconds + voice.start, noteLength, pitch, track.gain,
                seed + uint32_t(ti * 7919 + size_t(step) * 104729), hits);
      for (const Hit& h : hits) out.push_back({&voice, h});
    }
  }
}

// The 32-bit FNV-1a hash. Unlike std::hash it is the same on every platform, which the seeds
// depend on; unsigned char keeps bytes above 127 from being sign-extended.
uint32_t HashText(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// A recipe read and checked: all that rendering needs, and nothing rendered yet.
struct Recipe {
  // The absolute value of the loudest sample after Finish has scaled the mix.
  float peak = 0.9f;
  bool wrap = false;
  uint32_t seed = 0;
  std::vector<VoiceDef> voices;
  Sequence sequence;
  bool hasSequence = false;
  size_t sampleCount = 0;
};

bool ReadRecipe(const json& recipe, Recipe& r, std::string& error) {
  static const std::set<std::string> kKeys = {"peak",   "length",   "loop",   "seed",
                                              "voices", "sequence", "comment"};
  if (!recipe.is_object()) {
    error = "a recipe is a JSON object";
    return false;
  }
  for (auto it = recipe.begin(); it != recipe.end(); ++it)
    if (!kKeys.count(it.key())) {
      error = "unknown key \"" + it.key() + "\"";
      return false;
    }
  // The JSON reads below, also those in ReadVoice and ReadSequence, may throw on a wrong type; the
  // catch turns that into an ordinary error.
  try {
    r.peak = Opt<float>(recipe, "peak", 0.9f);
    if (r.peak < 0.05f || r.peak > 0.95f) {
      error = "peak must be between 0.05 and 0.95";
      return false;
    }
    r.wrap = Opt<bool>(recipe, "loop", false);
    // Without a "seed", the recipe's content is the seed. Changing any value, even a comment, then
    // gives other random draws; a fixed "seed" keeps them while the recipe is edited.
    r.seed =
        recipe.contains("seed") ? As<uint32_t>(recipe["seed"], "seed") : HashText(recipe.dump());
    const json& list = recipe.value("voices", json::array());
    for (size_t i = 0; i < list.size(); ++i) {
      VoiceDef v;
      if (!ReadVoice(list[i], v, "voices[" + std::to_string(i) + "]", error)) return false;
      r.voices.push_back(std::move(v));
    }
    r.hasSequence = recipe.contains("sequence");
    if (r.hasSequence && !ReadSequence(recipe["sequence"], r.sequence, error)) return false;
    if (r.voices.empty() && !r.hasSequence) {
      error = "a recipe needs \"voices\" or a \"sequence\"";
      return false;
    }

    float length = Opt<float>(recipe, "length", -1.0f);
    if (length < 0) {
      length = 0;
      for (const VoiceDef& v : r.voices) length = std::max(length, v.End());
      // A sequence counts up to the end of its last step only: 16 steps of 0.125 s make 2 s. Notes
      // ringing longer are cut there, or wrap to the start when the recipe loops.
      if (r.hasSequence)
        length = std::max(length, float(r.sequence.steps) * r.sequence.stepSeconds);
    }
    if (!(length > 0.005f) || length > 120) {
      error = "length must be between 0.005 and 120 s";
      return false;
    }
    // Both CheckRecipe and Synthesis get the count from here, so the length promised at load is
    // the length rendered.
    r.sampleCount = size_t(std::lround(length * kRate));
    return true;
  } catch (const std::exception& e) {
    error = DescribeLoadError(e);
    return false;
  }
}

}  // namespace

// A synthesis under way: the recipe read, its hits listed, and the one being mixed.
struct Synthesis::State {
  Recipe recipe;
  // The pointers lead into `recipe` above. Its voices and instruments must not be added to, moved
  // or replaced once this list is built.
  std::vector<std::pair<const VoiceDef*, Hit>> hits;
  size_t next = 0;
  std::optional<HitRender> mixing;  // hits[next], begun
  SynthResult out;
  std::string error;
  bool finished = false;

  void Fail(std::string why) {
    error = std::move(why);
    out = {};
    finished = true;
  }

  // Normalises the mix once every hit is in.
  void Finish() {
    finished = true;
    float maxAbs = 0;
    for (float s : out.samples) maxAbs = std::max(maxAbs, std::fabs(s));
    // There is nothing to scale in a silent mix: dividing by a peak near zero would blow up
    // rounding noise, and an infinite peak would scale the finite samples to zero.
    if (!(maxAbs > 1e-6f) || !std::isfinite(maxAbs)) {
      Fail("the recipe makes no sound");
      return;
    }
    // A mix that reaches 3 with a wanted peak of 0.9 is scaled by 0.3. Gains in a recipe therefore
    // set only the balance between its sounds, not the clip's loudness.
    const float scale = recipe.peak / maxAbs;
    for (float& s : out.samples) s *= scale;
    if (!recipe.wrap) {
      // A cut tail would click: fade the last few milliseconds.
      size_t fade = std::min<size_t>(out.samples.size() / 4, size_t(0.005f * kRate));
      // Runs backwards from the last sample, which is multiplied by 0. For a clip too short to
      // fade, the loop does not run and nothing is divided by zero. Loops skip this, as a fade
      // would leave a dip at the seam.
      for (size_t i = 0; i < fade; ++i)
        out.samples[out.samples.size() - 1 - i] *= float(i) / float(fade);
    }
    out.seamless = recipe.wrap;
  }
};

// A bad recipe does not throw: the error is stored, Step then returns true at once and Take
// reports it.
Synthesis::Synthesis(const json& recipe) : state_(std::make_unique<State>()) {
  State& s = *state_;
  std::string error;
  if (!ReadRecipe(recipe, s.recipe, error)) {
    s.Fail(error);
    return;
  }
  try {
    const Recipe& r = s.recipe;
    std::vector<Hit> voiceHits;
    for (size_t i = 0; i < r.voices.size(); ++i) {
      voiceHits.clear();
      // Each voice gets a seed of its own, so two identical noise voices do not double each other
      // sample for sample.
      VoiceHits(r.voices[i], r.voices[i].start, -1, 1, 1, r.seed + uint32_t(i) * 0x85ebca6bu,
                voiceHits);
      for (const Hit& h : voiceHits) s.hits.push_back({&r.voices[i], h});
    }
    if (r.hasSequence) SequenceHits(r.sequence, r.seed ^ 0x27d4eb2fu, s.hits);
    // The buffer has its full size before mixing, because HitRender cuts or wraps by out.size().
    s.out.samples.assign(r.sampleCount, 0.0f);
  } catch (const std::exception& e) {
    s.Fail(DescribeLoadError(e));
  }
}

// Defined here because State is a complete type only in this file, and unique_ptr needs that to
// delete it.
Synthesis::~Synthesis() = default;

bool Synthesis::Step(double seconds) {
  // Samples mixed between looks at the clock: well under a millisecond.
  constexpr long kRun = 256;
  State& s = *state_;
  const auto start = std::chrono::steady_clock::now();
  try {
    while (!s.finished) {
      // Also covers a list with no hits, which goes straight to Finish and fails there as silent.
      if (s.next == s.hits.size()) {
        s.Finish();
        break;
      }
      if (!s.mixing) s.mixing.emplace(*s.hits[s.next].first, s.hits[s.next].second, s.recipe.wrap);
      if (s.mixing->Run(kRun, s.out.samples)) {
        s.mixing.reset();
        ++s.next;
      }
      // The clock is read after the work, so even a budget of 0 mixes one run and repeated calls
      // always get to the end.
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
          seconds)
        break;
    }
  } catch (const std::exception& e) {
    s.Fail(DescribeLoadError(e));
  }
  return s.finished;
}

// Call it once, after Step has returned true. The samples are moved out, so they cannot be taken
// twice, and before that point the mix is partial and unscaled.
bool Synthesis::Take(SynthResult& out, std::string& error) {
  State& s = *state_;
  if (!s.error.empty()) {
    out = {};
    error = s.error;
    return false;
  }
  out = std::move(s.out);
  return true;
}

// Uses the same reading as a real synthesis but lists no hits and mixes nothing, so it is cheap
// enough for load time. shape is left as it was on failure.
bool CheckRecipe(const json& recipe, RecipeShape& shape, std::string& error) {
  Recipe r;
  if (!ReadRecipe(recipe, r, error)) return false;
  shape.sampleCount = r.sampleCount;
  shape.seamless = r.wrap;
  return true;
}

bool Synthesize(const json& recipe, SynthResult& out, std::string& error) {
  Synthesis synthesis(recipe);
  // With an infinite budget Step returns only when it is finished, so one call does all the work.
  while (!synthesis.Step(std::numeric_limits<double>::infinity())) {
  }
  return synthesis.Take(out, error);
}

// The time this file was compiled: any change to the synthesiser rebuilds it.
const char* SynthesiserBuild() { return "synth " __DATE__ " " __TIME__; }

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  auto u32 = [&](uint32_t v) {
    // Writes the bytes one by one, lowest first, as WAV requires, whatever the byte order of the
    // machine.
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size field counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
  // data chunk's header, then the samples.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(sampleRate));
  // Bytes per second; a frame is one 16-bit sample, so 2 bytes.
  u32(uint32_t(sampleRate) * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  // Clamped first, since a value past full scale would wrap to the opposite sign in 16 bits.
  // Scaling by 32767 maps 1 and -1 to 32767 and -32767.
  for (float s : samples)
    u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  // Closing flushes what is still buffered, so a full disk may show up only here.
  bool ok = std::fclose(f) == 0;
  if (!ok) error = "cannot write " + path;
  return ok;
}

}  // namespace lc
