// A plain main for a fuzz target: every file named, and every file of a
// folder named, runs once through LLVMFuzzerTestOneInput, as libFuzzer
// runs an input, in the order of their names. Built with the ordinary
// compiler and the sanitizers of the test build, so that the seeds and the
// findings kept under tests/fixtures/regressions/ run with the unit tests:
// a fault aborts as it does under the fuzzer. A folder named with a slash
// at its end that does not exist holds no inputs (a target without findings
// has no folder of its own); a file that does not exist, or cannot be read,
// ends the replay with status 2.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The inputs that `path` names: the file itself, or the files of the
// folder and its subfolders.
std::vector<fs::path> inputsOf(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FILE-OR-FOLDER...\n";
    return 2;
  }
  int replayed = 0;
  for (int arg = 1; arg < argc; ++arg) {
    const std::string named = argv[arg];
    if (named.ends_with('/') && !fs::exists(named)) {
      std::cout << named << ": no such folder, no inputs\n";
      continue;
    }
    for (const fs::path& input : inputsOf(named)) {
      std::ifstream in(input, std::ios::binary);
      std::vector<char> bytes;
      if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
      if (!in) {
        std::cerr << input.string() << ": cannot be read\n";
        return 2;
      }
      std::cout << input.string() << '\n' << std::flush;
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::cout << replayed << " inputs replayed\n";
  return 0;
}
