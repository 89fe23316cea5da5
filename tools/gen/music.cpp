// A cheerful loop in C major: 24 bars at 138 beats a minute. The last bar
// ends on the dominant seventh, so the piece leads straight back into its
// first bar when it is played again.
#include "tools/gen/music.h"

#include <sstream>
#include <string>
#include <vector>

#include "tools/gen/riff.h"

namespace Gen {

namespace {

constexpr unsigned Division = 480, Eighth = Division / 2, Bar = Division * 4, Bars = 24;

// "E5:2" is E in octave 5 for two eighths; "r:2" rests.
int Key(const std::string& name) {
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int key = steps[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++key, ++i;
  return key + 12 * (std::stoi(name.substr(i)) + 1);
}

void Note(TMidiTrack& t, unsigned channel, unsigned tick, unsigned length, int key, unsigned velocity) {
  t.Events.push_back({tick, {std::uint8_t(0x90 | channel), std::uint8_t(key), std::uint8_t(velocity)}});
  t.Events.push_back({tick + length, {std::uint8_t(0x80 | channel), std::uint8_t(key), 0}});
}

void Line(TMidiTrack& t, unsigned channel, const std::string& notes, unsigned velocity) {
  std::istringstream in(notes);
  std::string token;
  unsigned tick = 0;
  while (in >> token) {
    if (token == "|") continue;
    const size_t colon = token.find(':');
    const unsigned length = unsigned(std::stoi(token.substr(colon + 1))) * Eighth;
    if (token[0] != 'r') Note(t, channel, tick, length - 20, Key(token.substr(0, colon)), velocity);
    tick += length;
  }
}

TMidiTrack Voice(unsigned channel, unsigned program) {
  TMidiTrack t;
  t.EndTick = Bars * Bar;
  t.Events.push_back({0, {std::uint8_t(0xC0 | channel), std::uint8_t(program)}});
  return t;
}

const char* const MelodyA =
    "E5:2 G5:2 E5:1 D5:1 C5:2 | A4:2 C5:2 E5:3 r:1 | F5:2 A5:2 G5:1 F5:1 E5:1 D5:1 | D5:2 G4:2 B4:2 D5:2 | "
    "E5:2 G5:2 C6:2 B5:1 A5:1 | G5:2 E5:2 C5:3 r:1 | ";
const char* const MelodyEnd1 = "F5:2 E5:1 D5:1 B4:2 D5:2 | C5:4 G4:2 r:2 | ";
const char* const MelodyB =
    "A5:1 G5:1 F5:1 A5:1 C6:2 A5:2 | G5:1 F5:1 E5:1 G5:1 D5:4 | E5:1 F5:1 G5:2 B5:2 G5:2 | A5:2 E5:2 C5:2 E5:2 | "
    "F5:2 A5:2 G5:2 F5:2 | E5:2 D5:2 B4:2 G4:2 | C5:2 E5:2 G5:2 E5:2 | C5:6 r:2 | ";
const char* const MelodyEnd2 = "F5:2 A5:2 D6:2 C6:1 A5:1 | B5:2 G5:2 F5:2 D5:2";

// One chord per half bar: root name and chord tones in the middle register.
struct TChord {
  const char* Root;
  std::vector<const char*> Tones;
};
const TChord C{"C3", {"E4", "G4", "C5"}}, Am{"A2", {"E4", "A4", "C5"}}, F{"F2", {"F4", "A4", "C5"}},
    G{"G2", {"D4", "G4", "B4"}}, Dm{"D3", {"D4", "F4", "A4"}}, Em{"E3", {"E4", "G4", "B4"}},
    G7{"G2", {"D4", "F4", "B4"}};

std::vector<TChord> Harmony() {
  const std::vector<std::vector<TChord>> bars = {
      {C, C},   {Am, Am}, {F, F},   {G, G},   {C, C},   {Am, Am}, {Dm, G},  {C, C},
      {F, F},   {G, G},   {Em, Em}, {Am, Am}, {F, F},   {G, G},   {C, C},   {C, C},
      {C, C},   {Am, Am}, {F, F},   {G, G},   {C, C},   {Am, Am}, {Dm, Dm}, {G7, G7}};
  std::vector<TChord> halves;
  for (const auto& b : bars) halves.insert(halves.end(), b.begin(), b.end());
  return halves;
}

}  // namespace

TByteVector MusicSmf() {
  TMidiTrack conductor;
  conductor.EndTick = Bars * Bar;
  const unsigned tempo = 60000000 / 138;
  conductor.Events.push_back({0, {0xFF, 0x51, 3, std::uint8_t(tempo >> 16), std::uint8_t(tempo >> 8), std::uint8_t(tempo)}});
  conductor.Events.push_back({0, {0xFF, 0x58, 4, 4, 2, 24, 8}});
  conductor.Events.push_back({0, {0xFF, 0x59, 2, 0, 0}});

  TMidiTrack melody = Voice(0, 71);  // clarinet
  Line(melody, 0, std::string(MelodyA) + MelodyEnd1 + MelodyB + MelodyA + MelodyEnd2, 100);

  TMidiTrack bass = Voice(1, 32), chords = Voice(2, 24);  // acoustic bass, nylon guitar
  const std::vector<TChord> halves = Harmony();
  for (size_t h = 0; h < halves.size(); ++h) {
    const unsigned at = unsigned(h) * Bar / 2;
    const int root = Key(halves[h].Root);
    Note(bass, 1, at, Division - 40, root, 96);
    Note(bass, 1, at + Division, Division - 40, h % 2 ? root + 7 : root + 12, 84);
    for (const char* tone : halves[h].Tones) Note(chords, 2, at + Division, Division / 2, Key(tone), 62);
  }

  TMidiTrack drums;
  drums.EndTick = Bars * Bar;
  for (unsigned bar = 0; bar < Bars; ++bar) {
    const unsigned at = bar * Bar;
    if (bar % 8 == 0) Note(drums, 9, at, Eighth, 49, 90);  // crash at each section
    for (unsigned e = 0; e < 8; ++e) Note(drums, 9, at + e * Eighth, Eighth / 2, 42, e % 2 ? 44 : 64);
    Note(drums, 9, at, Eighth, 36, 100);
    Note(drums, 9, at + 2 * Division, Eighth, 36, 90);
    Note(drums, 9, at + Division, Eighth, 38, 84);
    if (bar == Bars - 1) {
      for (unsigned e = 4; e < 8; ++e) Note(drums, 9, at + e * Eighth, Eighth / 2, e < 6 ? 47 : 45, 70 + e * 4);
    } else {
      Note(drums, 9, at + 3 * Division, Eighth, 38, 84);
    }
  }
  return Smf(Division, {conductor, melody, bass, chords, drums});
}

TByteVector Rmid(const TByteVector& smf) { return Riff("RMID", {{"data", smf}}); }

}  // namespace Gen
