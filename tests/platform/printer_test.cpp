#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

using support::contentOf;

// A printer file holds whole jobs: a job that cannot be written to its end
// is taken out again, and the next one follows the last whole job.
TEST(PrinterPort, AFailedJobIsCutBackOutOfThePrinterFile) {
  const support::ScratchFolder folder("printer-test");
  const auto file = folder.path() / "LPT1.PRN";
  std::ofstream(file, std::ios::binary) << "earlier job";
  const std::vector<std::uint8_t> band(2000, 0x55);
  PrinterPort printer(file.string());
  {
    const support::FileSizeLimit limit(4096);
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
