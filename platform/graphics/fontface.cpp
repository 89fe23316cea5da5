#include "platform/graphics/fontface.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>

#include "platform/system/ansistring.h"
#include "platform/system/sysutils.h"

namespace {

std::size_t RasterisedCount = 0;

bool SameName(const std::string& a, const std::string& b) {
    return System::SameText(System::AnsiString::FromUtf8(a).str(), System::AnsiString::FromUtf8(b).str());
}

struct FontFile {
    std::string path;
    int index = 0;
    bool bold = false;     // the file itself is bold
    bool italic = false;   // the file itself slants
};

// A face of that family with that style, else the system's sans-serif.
bool MatchFont(const std::string& family, TFontStyles style, FontFile* out) {
    const std::string fallback = "sans-serif";
    for (const std::string* candidate : {&family, &fallback}) {
        const std::string& name = *candidate;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        const bool usable = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                            FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Fontconfig answers every request; only a face of the asked-for
        // family counts, except for the fallback itself.
        if (usable && (candidate == &fallback || SameName(reinterpret_cast<const char*>(matchedFamily), family))) {
            *out = FontFile{reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_DEMIBOLD, slant != FC_SLANT_ROMAN};
            FcPatternDestroy(match);
            return true;
        }
        FcPatternDestroy(match);
    }
    return false;
}

class FreeTypeFace final : public FontFace {
public:
    FreeTypeFace(FT_Face face, bool embolden, bool slant) : FFace(face), FEmbolden(embolden), FSlant(slant) {
        FAscent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        FDescent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    }
    ~FreeTypeFace() override { FT_Done_Face(FFace); }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

protected:
    Glyph Rasterise(char32_t code) override {
        ++RasterisedCount;
        Glyph glyph;
        FT_UInt index = FT_Get_Char_Index(FFace, code);
        if (index == 0) index = FT_Get_Char_Index(FFace, U'?');
        // Light hinting keeps small sizes crisp without distorting shapes.
        if (FT_Load_Glyph(FFace, index, FT_LOAD_TARGET_LIGHT) != 0) return glyph;
        FT_GlyphSlot slot = FFace->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (FSlant) {
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};   // about 12 degrees
                FT_Outline_Transform(&slot->outline, &shear);
            }
            if (FEmbolden) FT_Outline_Embolden(&slot->outline, FFace->size->metrics.y_ppem * 3);
        }
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + (FEmbolden ? 1 : 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] = bitmap.buffer[y * bitmap.pitch + x];
        return glyph;
    }

private:
    FT_Face FFace;
    bool FEmbolden;
    bool FSlant;
};

class FontLibrary {
public:
    FontLibrary() {
        FOk = FcInit() && FT_Init_FreeType(&FLibrary) == 0;
    }
    // Fontconfig's configuration is the process's, shared with every library
    // that uses it (a window decoration's, say): ending it while they still
    // hold its caches aborts the process, so it ends with the process.
    ~FontLibrary() {
        FFaces.clear();
        if (FLibrary) FT_Done_FreeType(FLibrary);
    }
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FontFace* Find(const std::string& family, int height, TFontStyles style) {
        if (!FOk) return Unavailable();
        const int styleBits = style & (fsBold | fsItalic);
        const auto key = std::make_tuple(family, height, styleBits);
        if (const auto found = FFaces.find(key); found != FFaces.end())
            return found->second ? found->second.get() : Unavailable();
        // A face that cannot be opened is remembered as such too.
        FontFace* face = FFaces.emplace(key, Open(family, height, styleBits)).first->second.get();
        return face ? face : Unavailable();
    }

private:
    std::unique_ptr<FontFace> Open(const std::string& family, int height, TFontStyles style) {
        FontFile file;
        if (!MatchFont(family, style, &file)) return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(FLibrary, file.path.c_str(), file.index, &face) != 0) return nullptr;
        const FT_UInt pixels = static_cast<FT_UInt>(height < 0 ? -height : height == 0 ? 11 : height);
        FT_UInt em = pixels;
        if (height > 0 && face->height > 0) {
            // A positive height is the whole cell, ascent plus descent.
            const long cell = face->ascender - face->descender;
            em = static_cast<FT_UInt>((static_cast<long>(pixels) * face->units_per_EM + cell / 2) / cell);
        }
        if (FT_Set_Pixel_Sizes(face, 0, em == 0 ? 1 : em) != 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        return std::make_unique<FreeTypeFace>(face, (style & fsBold) && !file.bold, (style & fsItalic) && !file.italic);
    }

    FontFace* Unavailable() {
        if (!FWarned) {
            std::fputs("No font could be loaded; text will not be drawn.\n", stderr);
            FWarned = true;
        }
        return nullptr;
    }

    bool FOk = false;
    bool FWarned = false;
    FT_Library FLibrary = nullptr;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<FontFace>> FFaces;
};

// The library is made by the preparing thread, if one was started, or else
// on first use; nothing reads it before that thread has been joined.
class Fonts {
public:
    Fonts() = default;
    ~Fonts() { Wait(); }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    void Prepare() {
        if (FPreparing.joinable() || FLibrary) return;
        const TFont first;
        try {
            FPreparing = std::thread([this, family = first.Name.str(), height = first.Height, style = first.Style] {
                FLibrary.emplace().Find(family, height, style);
            });
        } catch (const std::system_error&) {
            // Without a thread the library is made on first use, as it would be unprepared.
        }
    }

    FontLibrary& Library() {
        Wait();
        return FLibrary ? *FLibrary : FLibrary.emplace();
    }

private:
    void Wait() {
        if (FPreparing.joinable()) FPreparing.join();
    }

    std::optional<FontLibrary> FLibrary;
    std::thread FPreparing;
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

}  // namespace

const Glyph& FontFace::GlyphOf(char32_t code) {
    if (const auto found = FGlyphs.find(code); found != FGlyphs.end()) return found->second;
    return FGlyphs.emplace(code, Rasterise(code)).first->second;
}

FontFace* FindFontFace(const TFont& font) {
    return TheFonts().Library().Find(font.Name.str(), font.Height, font.Style);
}

void PrepareFonts() { TheFonts().Prepare(); }

std::size_t GlyphsRasterised() { return RasterisedCount; }
