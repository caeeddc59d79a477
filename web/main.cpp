// The module of the page: the three programs, run by name on the page's
// console, and the page that lobedeck's printer file prints, for page.js.

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/web/page.h"
#include "tools/escp_page.h"
#include "tools/programs.h"

namespace {

// The last picture of the printer file, kept until the next one is drawn.
escp::Picture printerPicture;

}  // namespace

extern "C" {

// Runs the program named `name` on the command tail; -1 for an unknown name.
EMSCRIPTEN_KEEPALIVE int runProgram(const char* name, const char* commandTail) {
  const platform::Program program = tools::programNamed(name);
  if (program == nullptr) return -1;
  return platform::web::runInPage(name, commandTail, program);
}

// Draws the page that the printer bytes print at `dpi` dots per inch (see
// escp_page.h): its grey pixels, row after row, `width` x `height` of them,
// valid until the next call; none when the page is too large to draw.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* drawPrinterPage(const std::uint8_t* bytes,
                                                         std::size_t size, int dpi, int* width,
                                                         int* height) {
  const escp::Page page = escp::readStream(std::span(bytes, size));
  printerPicture = {};
  if (!escp::drawable(escp::pictureSize(page, dpi))) return nullptr;
  printerPicture = escp::drawPage(page, dpi);
  *width = static_cast<int>(printerPicture.size.width);
  *height = static_cast<int>(printerPicture.size.height);
  return printerPicture.pixels.data();
}
}
