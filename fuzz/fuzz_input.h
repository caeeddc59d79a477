#pragma once
// What every fuzz target shares. The readers read an input from memory;
// the one that finds its file by a fixed name (lobedeck's config.dat) has it
// written to a file in a private temporary folder. Bad input may end a
// reader only with a platform::Failure; anything else (another exception, a
// crash, a sanitizer report, a broken invariant) must reach the fuzzer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/textfile.h"

namespace fuzz {

using Bytes = std::span<const std::uint8_t>;

// The folder, made on first use and removed when the process ends normally.
const std::string& privateFolder();

// The text an input stands for. A run of one byte may be written short, so
// that a few bytes of input reach lines and items far longer than the
// readers keep (longestKeptText): the bytes 0xFF, 0xFE, n and c stand for
// (n + 1) x 16 KiB copies of c. A text grows to `longest` at most; a run
// that would pass that, or a marker without two bytes after it, stands as it
// is written. The text is never held whole: its runs of one byte are one
// 16 KiB piece repeated, so that a reader that held a whole long line would
// be found out by its own allocation (scripts/fuzz limits the size of one).
inline constexpr std::size_t longestFile = 4 * 1024 * 1024;
class Input {
 public:
  Input(std::string name, Bytes bytes, std::size_t longest = longestFile);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The text for a reader, under the name given; the input's bytes must
  // outlive it.
  platform::TextSource source() const { return platform::TextSource::inMemory(name_, runs_); }
  std::size_t size() const { return size_; }

  // Writes the text to the file of its name in the private folder; returns
  // its path.
  std::string writeToFile() const;

 private:
  void add(std::string_view run);

  std::string name_;
  std::map<std::uint8_t, std::string> units_;  // the 16 KiB piece of each byte repeated
  platform::TextBytes runs_;
  std::size_t size_ = 0;
};

// The longest file of a listing target: lines twice as long as a
// reader keeps, so that the passing over is reached, while the inputs stay
// quick to read (the bound of a line itself is the items target's, whose
// files grow to longestFile).
inline constexpr std::size_t longestListing = 2 * platform::longestKeptText;

// Aborts with `what` when an invariant of the code under test is broken.
void require(bool holds, const char* what);

// Whether a reader of a file that exists may end with this failure: the
// input itself was wrong (too short, too long, a number out of range, a
// zero that is divided by, a geometry card that NEC refuses), never a file
// that cannot be opened.
bool isInputFailure(platform::FailureKind kind);

// Runs `read`, which ends normally or with a failure of its input; returns
// the kind of that failure, or nothing when the input was read to its end.
// Any other exception escapes to the fuzzer.
template <typename Read>
std::optional<platform::FailureKind> readOrFail(Read&& read) {
  try {
    read();
    return std::nullopt;
  } catch (const platform::Failure& failure) {
    require(isInputFailure(failure.kind()),
            "a reader ended with a failure that is not its input's");
    return failure.kind();
  }
}

}  // namespace fuzz
