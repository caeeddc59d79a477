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

#include "platform/detail/cp437.h"

namespace {

using platform::detail::cp437;

struct Font {
  int height = 0;
  std::vector<std::uint8_t> glyphs;     // glyph count x height bytes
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
    std::fprintf(stderr, "psf2cpp: not an 8 x 8 and an 8 x 16 PSF1 font: %s %s\n", argv[3],
                 argv[5]);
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
