// Turns the VGA console fonts (PSF1 files with a Unicode table) into C++
// tables indexed by PC character code (code page 437), at build time.
//
// psf2cpp OUTPUT.cpp NAME8 FONT8.psf NAME16 FONT16.psf

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Code page 437: the Unicode character that each PC character code shows.
constexpr std::array<char16_t, 256> cp437 = [] {
  std::array<char16_t, 256> t{};
  constexpr char16_t low[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char16_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
      0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
      0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
      0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
      0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
      0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
      0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
      0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
      0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
      0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
      0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  for (int i = 0; i < 32; ++i) t[i] = low[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char16_t>(i);
  t[127] = 0x2302;
  for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
  return t;
}();

struct Font {
  int height = 0;
  std::vector<std::uint8_t> glyphs;      // glyph count x height bytes
  std::map<char16_t, int> glyphOfChar;  // from the Unicode table
};

bool load(const char* path, Font& font) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), {});
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) return false;
  const int mode = data[2];
  font.height = data[3];
  const int count = (mode & 1) ? 512 : 256;
  const std::size_t glyphBytes = static_cast<std::size_t>(count) * font.height;
  if (data.size() < 4 + glyphBytes) return false;
  font.glyphs.assign(data.begin() + 4, data.begin() + 4 + static_cast<long>(glyphBytes));
  if (!(mode & 2)) return true;
  std::size_t at = 4 + glyphBytes;
  for (int glyph = 0; glyph < count && at + 1 < data.size(); ++glyph) {
    bool inSequence = false;
    for (; at + 1 < data.size(); at += 2) {
      const auto value = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequence = true;
      if (!inSequence && !font.glyphOfChar.contains(value)) font.glyphOfChar[value] = glyph;
    }
    at += 2;
  }
  return true;
}

void emit(std::FILE* out, const char* name, const Font& font) {
  const int fallback = font.glyphOfChar.contains(u'?') ? font.glyphOfChar.at(u'?') : 0;
  std::fprintf(out, "extern const std::uint8_t %s[256][%d] = {\n", name, font.height);
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == 32 || code == 255;
    const auto found = font.glyphOfChar.find(cp437[code]);
    const int glyph = found != font.glyphOfChar.end() ? found->second : fallback;
    std::fprintf(out, "  {");
    for (int row = 0; row < font.height; ++row) {
      const int bits = blank ? 0 : font.glyphs[static_cast<std::size_t>(glyph * font.height + row)];
      std::fprintf(out, "%s0x%02x", row ? "," : "", bits);
    }
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: psf2cpp OUTPUT.cpp NAME8 FONT8.psf NAME16 FONT16.psf\n");
    return 2;
  }
  Font small, large;
  if (!load(argv[3], small) || small.height != 8 || !load(argv[5], large) || large.height != 16) {
    std::fprintf(stderr, "psf2cpp: not an 8 x 8 and an 8 x 16 PSF1 font: %s %s\n", argv[3], argv[5]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated from the VGA console fonts; do not edit.\n#include <cstdint>\n");
  std::fprintf(out, "namespace platform::detail {\n");
  emit(out, argv[2], small);
  emit(out, argv[4], large);
  std::fprintf(out, "}  // namespace platform::detail\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
