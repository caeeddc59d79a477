#pragma once
// Text files in the current directory, or texts in memory, read strictly
// forward by line or by item. Reading serves the front end (waits.h)
// between pieces of a long file and while a pipe has nothing yet.

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The most of one line or one item that a reader keeps, far beyond any line
// of a NEC file: the rest is read and passed over, so that a file of any
// shape (a line that never ends, /dev/zero) costs no more memory than this.
inline constexpr std::size_t longestKeptText = 64 * 1024;

// While one lives, readers open regular files only: a name that leads to a
// folder, a pipe or a device is "File not found" at once, without opening
// it, as a file that cannot be read is. A followed file that has become one
// of those is never waited on.
class RegularFilesOnly {
 public:
  RegularFilesOnly();
  ~RegularFilesOnly();
  RegularFilesOnly(const RegularFilesOnly&) = delete;
  RegularFilesOnly& operator=(const RegularFilesOnly&) = delete;

 private:
  bool outer_;
};

// A run of a file's bytes: from `begin` up to, not including, `end`.
struct ByteRange {
  std::uint64_t begin = 0;
  std::uint64_t end = std::numeric_limits<std::uint64_t>::max();  // to the file's end
};

// The bytes of a text held in memory, in runs read one after the other as
// one text. They are not owned: they outlive every reader of the source.
using TextBytes = std::vector<std::string_view>;

// What a reader reads: the file `name`, or bytes in memory that stand for
// it (`name` then naming them in failure reports); whole, or some runs of
// its bytes read one after the other as if they were the whole file (a
// listing with the parts that do not belong to it cut out).
struct TextSource {
  TextSource(std::string fileName) : name(std::move(fileName)) {}  // NOLINT: the whole file
  TextSource(const char* fileName) : name(fileName) {}             // NOLINT: the whole file
  TextSource(std::string fileName, std::vector<ByteRange> runs)
      : name(std::move(fileName)), pieces(std::move(runs)) {}

  // The text `bytes`, read as the file `name` would be.
  static TextSource inMemory(std::string name, std::string_view bytes) {
    return inMemory(std::move(name), TextBytes{bytes});
  }
  static TextSource inMemory(std::string name, TextBytes bytes) {
    TextSource source(std::move(name));
    source.memory = std::move(bytes);
    return source;
  }

  // The same text, cut to `runs`.
  TextSource cut(std::vector<ByteRange> runs) const {
    TextSource source = *this;
    source.pieces = std::move(runs);
    return source;
  }

  std::string name;
  std::vector<ByteRange> pieces;    // in the order read; none: the whole file
  std::optional<TextBytes> memory;  // none: the file `name` itself
};

namespace detail {
struct KeptStream;
}

// What the readers of the process share: whether they may open regular
// files only (RegularFilesOnly), and each pipe or device read so far, its
// first bytes kept for the readers that open it again. One lives for the
// process (sharedReading()); a test starts afresh with reset().
class SharedReading {
 public:
  bool regularFilesOnly = false;

  // The record of the pipe or device `identity` (its device and inode),
  // made for the file just opened as `descriptor`, or the one made before,
  // `descriptor` being closed then.
  std::shared_ptr<detail::KeptStream> keptStream(int descriptor, std::pair<dev_t, ino_t> identity);
  void reset();

 private:
  // Their descriptors stay open, so that no other file takes their identity.
  std::map<std::pair<dev_t, ino_t>, std::shared_ptr<detail::KeptStream>> streams_;
};

SharedReading& sharedReading();

class TextFileReader {
 public:
  // Opens a file for reading. An empty name is "Bad file name or number", a
  // file that cannot be opened "File not found". A file that is not a
  // regular one (a pipe, a device) is read as it comes; what its readers
  // take from it is kept for the readers that open it again in this run, up
  // to the first few megabytes, so that a second reading never waits on a
  // pipe that has nothing more to give. A second reading that runs beyond the
  // bytes kept is "Input past end of file".
  explicit TextFileReader(const std::string& name);
  // The same for the pieces of a file: a piece that runs beyond the file's
  // end ends there, and the reader goes on with the next one. A source in
  // memory opens no file: only its empty name is a failure.
  explicit TextFileReader(const TextSource& source);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  bool atEnd();

  // Where the next character stands in the file, counted in bytes from its
  // start (in the file itself, not in its pieces read so far).
  std::uint64_t offset() const { return offset_ - (filled_ - position_); }

  // The next line without its line end (LF or CR LF), its first
  // longestKeptText characters.
  std::string readLine();

  // Items, read across line ends; a line end always ends an item. A text
  // item keeps its first longestKeptText characters, a number item is the
  // number of its first longestKeptText characters.
  std::string readTextItem();
  double readNumberItem();
  std::int16_t readIntegerItem();  // "Overflow" outside -32768 .. 32767

 private:
  int peek();
  int get();
  void refill();
  void requireMore();
  void skip(std::string_view characters);
  // Passes over the characters up to, not including, a stop or the end,
  // keeping the first longestKeptText of them in `kept` when given; returns
  // how many it passed over.
  std::uint64_t passUntil(std::string_view stops, std::string* kept);
  std::string takeUntil(std::string_view stops);
  void endItem();

  int descriptor_ = -1;                         // a regular file
  std::shared_ptr<detail::KeptStream> stream_;  // or a pipe, a device
  std::optional<TextBytes> memory_;             // or bytes in memory
  std::vector<ByteRange> pieces_;
  std::size_t piece_ = 0;     // the one being read
  std::uint64_t offset_ = 0;  // of the buffer's end in the file
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace platform
