#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "scratch_folder.h"

namespace platform {
namespace {

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A printer file holds whole jobs: a job that cannot be written to its end
// is taken out again, and the next one follows the last whole job.
TEST(PrinterPort, AFailedJobIsCutBackOutOfThePrinterFile) {
  const ScratchFolder folder("printer-test");
  const auto file = folder.path() / "LPT1.PRN";
  std::ofstream(file, std::ios::binary) << "earlier job";
  const std::vector<std::uint8_t> band(2000, 0x55);
  PrinterPort printer(file.string());
  {
    const FileSizeLimit limit(4096);
    printer.startJob();
    EXPECT_TRUE(printer.write(band));
    EXPECT_TRUE(printer.write(band));
    EXPECT_FALSE(printer.write(band));  // the limit falls inside this band
    printer.endJob();
    EXPECT_EQ(contentOf(file), "earlier job");

    printer.startJob();
    EXPECT_TRUE(printer.write(band));
    printer.endJob();
  }
  EXPECT_EQ(contentOf(file), "earlier job" + std::string(2000, 0x55));
}

}  // namespace
}  // namespace platform
