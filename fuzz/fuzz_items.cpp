// The item readers of a text file, driven by the input: its first byte says
// how many of the bytes after it choose the reads (each byte modulo 5: a
// line, a text item, a number item, an integer item, the end test), and the
// rest is the file (its runs written out, see fuzz::Input). The reads are
// repeated in turn until the file fails, as the card reader's loops read
// until a card or the file's end stops them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/textfile.h"

namespace {

enum class Read { line, textItem, numberItem, integerItem, endTest };

Read readOf(std::uint8_t byte) {
  return static_cast<Read>(byte % 5);
}

bool holdsLineEnd(const std::string& text) {
  return text.find('\n') != std::string::npos;
}

// What a line or a text item may be: no line end in it, and no longer than
// the readers keep, however long it stands in the file.
void requireKept(const std::string& text, const char* what) {
  fuzz::require(!holdsLineEnd(text), what);
  fuzz::require(text.size() <= platform::longestKeptText, "a read kept more than the bound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Bytes input{data, size};
  const std::size_t readCount = input.empty() ? 0 : std::min<std::size_t>(input[0], size - 1);
  const fuzz::Bytes reads = input.subspan(std::min<std::size_t>(1, size), readCount);
  const fuzz::Bytes file = input.subspan(std::min<std::size_t>(1, size) + readCount);
  const bool takesAny =
      std::ranges::any_of(reads, [](std::uint8_t r) { return readOf(r) != Read::endTest; });

  const fuzz::Input text("items.txt", file);
  const std::uintmax_t fileSize = text.size();  // its runs written out
  platform::TextFileReader reader(text.source());
  std::uintmax_t taken = 0;
  Read current = Read::endTest;
  const auto failure = fuzz::readOrFail([&] {
    do {
      for (const std::uint8_t r : reads) {
        current = readOf(r);
        const bool wasAtEnd = reader.atEnd();
        switch (current) {
          case Read::line:
            requireKept(reader.readLine(), "a line holds its line end");
            break;
          case Read::textItem:
            requireKept(reader.readTextItem(), "a text item holds a line end");
            break;
          case Read::numberItem:
            reader.readNumberItem();
            break;
          case Read::integerItem:
            reader.readIntegerItem();
            break;
          case Read::endTest:
            continue;
        }
        fuzz::require(!wasAtEnd, "a read at the end of the file did not fail");
        // Every read takes at least one character, so a loop of reads ends.
        fuzz::require(++taken <= fileSize, "a read took nothing from the file");
      }
    } while (takesAny);
  });
  if (failure == platform::FailureKind::inputPastEnd) {
    fuzz::require(reader.atEnd(), "input past end of file before the end");
  } else if (failure) {
    fuzz::require(failure == platform::FailureKind::overflow && current == Read::integerItem,
                  "an item read failed with a failure of another kind");
  }
  return 0;
}
