#include "platform/headless/headless.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace platform::headless {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array namedKeys{
    NamedKey{"ESC", Key::character(keycode::escape)},
    NamedKey{"ENTER", Key::character(keycode::enter)},
    NamedKey{"BS", Key::character(keycode::backspace)},
    NamedKey{"TAB", Key::character(keycode::tab)},
    NamedKey{"UP", Key::extended(scancode::up)},
    NamedKey{"DOWN", Key::extended(scancode::down)},
    NamedKey{"LEFT", Key::extended(scancode::left)},
    NamedKey{"RIGHT", Key::extended(scancode::right)},
    NamedKey{"PGUP", Key::extended(scancode::pageUp)},
    NamedKey{"PGDN", Key::extended(scancode::pageDown)},
    NamedKey{"HOME", Key::extended(scancode::home)},
    NamedKey{"END", Key::extended(scancode::end)},
    NamedKey{"INS", Key::extended(scancode::insert)},
    NamedKey{"DEL", Key::extended(scancode::del)},
    NamedKey{"F1", Key::extended(scancode::f1)},
    NamedKey{"F2", Key::extended(scancode::f1 + 1)},
    NamedKey{"F3", Key::extended(scancode::f1 + 2)},
    NamedKey{"F4", Key::extended(scancode::f1 + 3)},
    NamedKey{"F5", Key::extended(scancode::f1 + 4)},
    NamedKey{"F6", Key::extended(scancode::f1 + 5)},
    NamedKey{"F7", Key::extended(scancode::f1 + 6)},
    NamedKey{"F8", Key::extended(scancode::f1 + 7)},
    NamedKey{"F9", Key::extended(scancode::f1 + 8)},
    NamedKey{"F10", Key::extended(scancode::f1 + 9)},
    NamedKey{"RELOAD", Key::fileChanged()},
};

std::optional<Key> keyNamed(std::string_view name) {
  for (const NamedKey& k : namedKeys) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

// libpng's writing into a string.
void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flush(png_structp /*png*/) {}

// The picture into `bytes`; false when libpng fails, which jumps back to the
// start of this function.
bool encode(png_structp png, png_infop info, const Screen& screen, std::string& bytes) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  const int width = screen.geometry.width;
  const int height = screen.geometry.height;
  png_set_write_fn(png, &bytes, append, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = paletteRgb[static_cast<std::size_t>(screen.pixel(x, y))];
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(rgb >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(rgb >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<std::vector<Key>> parseKeyScript(std::string_view script) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      keys.push_back(Key::character(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      keys.push_back(Key::character('{'));
      ++i;
      continue;
    }
    const std::size_t close = script.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::optional<Key> key = keyNamed(script.substr(i + 1, close - i - 1));
    if (!key) return std::nullopt;
    keys.push_back(*key);
    i = close;
  }
  return keys;
}

ScriptedKeys::ScriptedKeys(std::vector<Key> keys) : keys_(std::move(keys)) {}

std::string ScriptedKeys::pngPicture(const Screen& screen) {
  return pngOf(screen);
}

Key ScriptedKeys::pollKey(const Screen&) {
  if (next_ == keys_.size()) throw SessionEnded{};
  return keys_[next_++];
}

Session::Session(std::vector<Key> keys, const std::string& printerPath)
    : keys_(std::move(keys)), printer_(printerPath), console_(keys_, printer_) {}

int Session::run(Program program, std::string_view commandTail) {
  try {
    return program(console_, commandTail);
  } catch (const SessionEnded&) {
    return 0;
  }
}

std::string pngOf(const Screen& screen) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool made = info != nullptr && encode(png, info, screen, bytes);
  png_destroy_write_struct(&png, &info);
  if (!made) bytes.clear();
  return bytes;
}

bool writePng(const Screen& screen, const std::string& path) {
  const std::string bytes = pngOf(screen);
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::string screenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= screen.geometry.rows; ++row) {
    text += screen.rowText(row);
    text += '\n';
  }
  return text;
}

}  // namespace platform::headless
