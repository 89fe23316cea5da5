// Shot, hit and fanfare, synthesised from noise, swept tones and filters.
#include "tools/gen/sounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/gen/raster.h"
#include "tools/gen/riff.h"

namespace Gen {

namespace {

constexpr double Pi = 3.14159265358979323846;
using TSignal = std::vector<double>;

struct TStereo {
  TSignal L, R;
};

class TLowPass {
public:
  TLowPass(double cutoff, double rate) : FK(1 - std::exp(-2 * Pi * cutoff / rate)) {}
  double operator()(double x) { return FY += FK * (x - FY); }
  void Cutoff(double cutoff, double rate) { FK = 1 - std::exp(-2 * Pi * cutoff / rate); }

private:
  double FK, FY = 0;
};

double Noise(TRandom& rnd) { return rnd.Range(-1, 1); }

// Raised-cosine ramps at both ends so the sound starts and stops at rest.
void Ramp(TSignal& s, int in, int out) {
  for (int i = 0; i < in && i < int(s.size()); ++i) s[size_t(i)] *= 0.5 - 0.5 * std::cos(Pi * i / in);
  for (int i = 0; i < out && i < int(s.size()); ++i) s[s.size() - 1 - size_t(i)] *= 0.5 - 0.5 * std::cos(Pi * i / out);
}

void Normalise(std::vector<TSignal*> channels, double peak) {
  double top = 0;
  for (TSignal* c : channels)
    for (double v : *c) top = std::max(top, std::abs(v));
  for (TSignal* c : channels)
    for (double& v : *c) v *= peak / top;
}

// One channel of a gunshot: a bright crack, a falling low boom, then the
// rumble of the shot rolling away, with echoes at the given delays.
TSignal Shot(size_t frames, double tail, unsigned seed, const double (&echo)[3]) {
  constexpr double Rate = 44100;
  TSignal out(frames);
  TRandom rnd(seed);
  TLowPass crackLow(9000, Rate), bodyLow(1800, Rate), tailLow(500, Rate), tailLow2(300, Rate);
  double phase = 0, hpPrev = 0, hpOut = 0;
  TSignal crack(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = double(i) / Rate, n = Noise(rnd);
    const double c = crackLow(n);
    hpOut = 0.93 * (hpOut + c - hpPrev);  // strip the lows from the crack
    hpPrev = c;
    crack[i] = hpOut * std::exp(-t / 0.010);
    const double freq = 42 + 90 * std::exp(-t / 0.035);
    phase += 2 * Pi * freq / Rate;
    const double onset = 1 - std::exp(-t / 0.0015);
    const double boom = std::sin(phase) * std::exp(-t / 0.10) * onset;
    bodyLow.Cutoff(300 + 1500 * std::exp(-t / 0.05), Rate);
    const double body = bodyLow(n) * std::exp(-t / 0.07) * onset;
    const double rumble = tailLow2(tailLow(n)) * std::exp(-t / tail) * (1 - std::exp(-t / 0.03));
    out[i] = 1.2 * crack[i] + 0.9 * boom + 1.4 * body + 2.6 * rumble;
  }
  const double gains[3] = {0.35, 0.22, 0.12};
  for (int e = 0; e < 3; ++e) {
    const size_t d = size_t(echo[e] * Rate);
    for (size_t i = d; i < frames; ++i) out[i] += gains[e] * crack[i - d];
  }
  return out;
}

TByteVector Pcm16(const TStereo& s) {
  TBytes out;
  for (size_t i = 0; i < s.L.size(); ++i)
    for (double v : {s.L[i], s.R[i]}) {
      const long q = std::clamp(std::lround(v * 32767), -32767L, 32767L);
      out.U16(unsigned(q) & 0xFFFF);
    }
  return out.Take();
}

// Loop information as sample editors write it: a one-shot at 120 bpm, 4/4.
TChunk Acid() {
  TBytes a;
  a.U32(0x01);     // one-shot
  a.U16(60);       // root note
  a.U16(0x8000);
  a.U32(0);
  a.U32(0);        // beats
  a.U16(4);        // meter denominator
  a.U16(4);        // meter numerator
  a.U32(0x42F00000u);  // 120.0f
  return {"acid", a.Take()};
}

TStereo ShotStereo(size_t frames, double tail) {
  TStereo s{Shot(frames, tail, 17, {0.023, 0.041, 0.067}), Shot(frames, tail, 29, {0.029, 0.047, 0.073})};
  // Mostly centred: each side takes a little of the other.
  for (size_t i = 0; i < frames; ++i) {
    const double l = s.L[i], r = s.R[i];
    s.L[i] = 0.7 * l + 0.3 * r;
    s.R[i] = 0.7 * r + 0.3 * l;
  }
  return s;
}

}  // namespace

TByteVector Schuss() {
  constexpr size_t Frames = 132076 / 4;
  TStereo s = ShotStereo(Frames, 0.16);
  for (TSignal* c : {&s.L, &s.R}) Ramp(*c, 22, 1800);
  Normalise({&s.L, &s.R}, 0.89);
  return Wave({2, 44100, 16}, Pcm16(s), {Acid()});
}

TByteVector TreffSchuss() {
  constexpr size_t Frames = 104736 / 4;
  constexpr double Rate = 44100;
  TStereo s = ShotStereo(Frames, 0.07);
  // A rubbery squeak: a bright tone that rises and falls with a wobble.
  double phase = 0;
  const double start = 0.10, length = 0.42;
  for (size_t i = 0; i < Frames; ++i) {
    const double t = double(i) / Rate - start;
    if (t < 0 || t > length) continue;
    const double u = t / length;
    const double freq = (1000 + 1100 * std::sin(Pi * std::pow(u, 0.7))) * (1 + 0.05 * std::sin(2 * Pi * 26 * t));
    phase += 2 * Pi * freq / Rate;
    const double env = std::min(1.0, t / 0.012) * std::pow(1 - u, 1.4);
    const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
    s.L[i] += 0.55 * env * tone;
    s.R[i] += 0.55 * env * tone;
  }
  for (TSignal* c : {&s.L, &s.R}) Ramp(*c, 22, 900);
  Normalise({&s.L, &s.R}, 0.89);
  return Wave({2, 44100, 16}, Pcm16(s), {Acid()});
}

TByteVector Sieger() {
  constexpr size_t Samples = 36414;
  constexpr double Rate = 11025;
  struct TNote {
    double Start, Length;
    std::vector<int> Keys;
  };
  const TNote notes[] = {{0.00, 0.12, {67}},         {0.14, 0.12, {67}},        {0.28, 0.12, {67}},
                         {0.42, 0.40, {64, 72}},     {0.86, 0.17, {67}},        {1.05, 0.17, {72}},
                         {1.24, 0.17, {76}},         {1.44, 1.80, {60, 72, 76, 79}}};
  TSignal s(Samples);
  for (const TNote& n : notes) {
    for (int key : n.Keys) {
      const double f = 440 * std::pow(2.0, (key - 69) / 12.0);
      const size_t first = size_t(n.Start * Rate), count = size_t((n.Length + 0.05) * Rate);
      double phase = 0;
      for (size_t j = 0; j < count && first + j < Samples; ++j) {
        const double t = double(j) / Rate;
        // Brass: the upper partials swell in after the attack; long notes
        // get a vibrato that fades in.
        const double attack = std::min(1.0, t / 0.018), release = std::clamp((n.Length + 0.05 - t) / 0.05, 0.0, 1.0);
        const double bright = 1 - std::exp(-t / 0.05);
        const double depth = 0.006 * std::clamp((t - 0.2) / 0.3, 0.0, 1.0);
        phase += 2 * Pi * f * (1 + depth * std::sin(2 * Pi * 5.5 * t)) / Rate;
        double v = 0;
        for (int k = 1; k * f < 4500; ++k) v += std::sin(k * phase) / std::pow(k, 1.3) * (k == 1 ? 1 : bright);
        const double swell = n.Length > 1 ? 0.8 + 0.2 * std::sin(Pi * std::min(1.0, t / n.Length)) : 1;
        s[first + j] += v * attack * release * swell * (0.9 - 0.1 * double(n.Keys.size()));
      }
    }
  }
  Ramp(s, 8, 200);
  Normalise({&s}, 0.85);
  TByteVector pcm;
  for (double v : s) pcm.push_back(std::uint8_t(std::clamp(128 + std::lround(v * 127), 1L, 255L)));
  TBytes date;
  date.Tag("1998-06-21");  // ICRD is a NUL-terminated string: 11 bytes, padded
  date.U8(0);
  TBytes fact;
  fact.U32(Samples);
  return Wave({1, 11025, 8}, pcm, {List("INFO", {{"ICRD", date.Take()}}), {"fact", fact.Take()}});
}

}  // namespace Gen
