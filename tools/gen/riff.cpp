#include "tools/gen/riff.h"

#include <algorithm>

namespace Gen {

namespace {

void Put(TBytes& out, const TChunk& chunk) {
  out.Tag(chunk.Tag);
  out.U32(std::uint32_t(chunk.Data.size()));
  out.Append(chunk.Data);
  if (chunk.Data.size() % 2) out.U8(0);
}

int Priority(const TMidiEvent& e) {
  const unsigned kind = e.Bytes[0] & 0xF0;
  if (e.Bytes[0] == 0xFF) return 0;
  if (kind == 0x80 || (kind == 0x90 && e.Bytes[2] == 0)) return 1;
  return kind == 0x90 ? 3 : 2;
}

void VarLen(TBytes& out, std::uint32_t v) {
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = std::uint8_t(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n--) out.U8(groups[n] | (n ? 0x80 : 0));
}

}  // namespace

TByteVector Riff(const std::string& form, const std::vector<TChunk>& chunks) {
  TBytes out;
  out.Tag("RIFF");
  out.U32(0);
  out.Tag(form);
  for (const TChunk& c : chunks) Put(out, c);
  out.Patch32(4, std::uint32_t(out.Size() - 8));
  return out.Take();
}

TChunk List(const std::string& type, const std::vector<TChunk>& chunks) {
  TBytes out;
  out.Tag(type);
  for (const TChunk& c : chunks) Put(out, c);
  return {"LIST", out.Take()};
}

TByteVector Wave(const TWaveFormat& format, const TByteVector& samples, const std::vector<TChunk>& trailing) {
  TBytes fmt;
  const unsigned align = format.Channels * format.Bits / 8;
  fmt.U16(1);
  fmt.U16(format.Channels);
  fmt.U32(format.Rate);
  fmt.U32(format.Rate * align);
  fmt.U16(align);
  fmt.U16(format.Bits);
  std::vector<TChunk> chunks{{"fmt ", fmt.Take()}, {"data", samples}};
  chunks.insert(chunks.end(), trailing.begin(), trailing.end());
  return Riff("WAVE", chunks);
}

TByteVector Smf(unsigned division, const std::vector<TMidiTrack>& tracks) {
  TBytes out;
  out.Tag("MThd");
  out.Be32(6);
  out.Be16(1);
  out.Be16(unsigned(tracks.size()));
  out.Be16(division);
  for (const TMidiTrack& track : tracks) {
    std::vector<TMidiEvent> events = track.Events;
    std::stable_sort(events.begin(), events.end(), [](const TMidiEvent& a, const TMidiEvent& b) {
      return a.Tick != b.Tick ? a.Tick < b.Tick : Priority(a) < Priority(b);
    });
    TBytes body;
    std::uint32_t now = 0;
    for (const TMidiEvent& e : events) {
      VarLen(body, e.Tick - now);
      now = e.Tick;
      for (std::uint8_t b : e.Bytes) body.U8(b);
    }
    VarLen(body, std::max(now, track.EndTick) - now);
    body.U8(0xFF);
    body.U8(0x2F);
    body.U8(0);
    out.Tag("MTrk");
    out.Be32(std::uint32_t(body.Size()));
    out.Append(body.Data());
  }
  return out.Take();
}

}  // namespace Gen
