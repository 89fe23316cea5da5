// Writes the program's resources: gen_resources OUTDIR [--preview DIR] [--mid FILE]
// --preview adds a 1x and a 4x PNG of every picture; --mid writes the music
// as a plain MIDI file for players that do not read RMID.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/gen/music.h"
#include "tools/gen/outputs.h"

namespace {

bool Write(const std::filesystem::path& path, const Gen::TByteVector& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) std::fprintf(stderr, "gen_resources: cannot write %s\n", path.string().c_str());
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path outDir, previewDir, midFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--preview" && i + 1 < argc)
      previewDir = argv[++i];
    else if (arg == "--mid" && i + 1 < argc)
      midFile = argv[++i];
    else if (outDir.empty() && arg[0] != '-')
      outDir = arg;
    else {
      std::fprintf(stderr, "usage: gen_resources OUTDIR [--preview DIR] [--mid FILE]\n");
      return 2;
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "usage: gen_resources OUTDIR [--preview DIR] [--mid FILE]\n");
    return 2;
  }
  bool ok = true;
  std::filesystem::create_directories(outDir);
  if (!previewDir.empty()) std::filesystem::create_directories(previewDir);
  for (const Gen::TOutput& o : Gen::Outputs()) {
    ok = Write(outDir / o.File, o.Make()) && ok;
    if (previewDir.empty() || !o.Preview) continue;
    const Gen::TRgbImage picture = o.Preview();
    const std::string stem = std::filesystem::path(o.File).stem().string();
    ok = Write(previewDir / (stem + ".png"), Gen::Png(picture)) && ok;
    ok = Write(previewDir / (stem + "-4x.png"), Gen::Png(Gen::Enlarge(picture, 4))) && ok;
  }
  if (!midFile.empty()) ok = Write(midFile, Gen::MusicSmf()) && ok;
  return ok ? 0 : 1;
}
