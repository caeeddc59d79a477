// configure loading "config.dat": the input is that file. Its name is fixed
// and it is read from the current directory, so this fuzzer works in its
// private folder (its corpus and artifact paths must be absolute).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "lobedeck/config.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool inPrivateFolder = ::chdir(fuzz::privateFolder().c_str()) == 0;
  fuzz::require(inPrivateFolder, "cannot work in the private folder");
  fuzz::Input("config.dat", {data, size}).writeToFile();
  // No keys: without the menu key "C" configure only loads the file.
  static platform::headless::Session session({});
  std::string menuKey;
  lobedeck::Config config;
  fuzz::readOrFail([&] { lobedeck::configure(session.console(), menuKey, config); });
  return 0;
}
