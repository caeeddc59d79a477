#include "platform/textfile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <span>
#include <utility>

#include "platform/failure.h"
#include "platform/filenames.h"
#include "platform/numbers.h"
#include "platform/waits.h"

namespace platform {

namespace detail {

// A file that is not a regular one, as far as this run has read it: the
// first bytes are kept for the readers that open it again.
struct KeptStream {
  explicit KeptStream(int file) : descriptor(file) {}
  ~KeptStream() { ::close(descriptor); }
  KeptStream(const KeptStream&) = delete;
  KeptStream& operator=(const KeptStream&) = delete;

  int descriptor;
  std::string kept;        // the first bytes read, while every byte so far fits
  std::uint64_t read = 0;  // bytes read from the descriptor
  bool ended = false;
};

}  // namespace detail

namespace {

using detail::KeptStream;

constexpr std::size_t chunkSize = 64 * 1024;
// A listing of ten thousand segments fits with room to spare.
constexpr std::size_t keptStreamBytes = 4 * 1024 * 1024;

// Inside items a CR counts as a blank, so that CR LF ends a line as LF does.
constexpr std::string_view blanks = " \t\r";
constexpr std::string_view itemEnds = ",\n";
constexpr std::string_view numberEnds = " \t\r,\n";

bool isIn(std::string_view set, int c) {
  return c != EOF && set.find(static_cast<char>(c)) != std::string_view::npos;
}

// The bytes of a regular file from `offset` on; a read error ends the file
// as its end does.
std::size_t readAt(int descriptor, std::uint64_t offset, std::span<char> into) {
  for (;;) {
    const ssize_t got = ::pread(descriptor, into.data(), into.size(), static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;
  }
}

// The bytes of a text in memory from `offset` on.
std::size_t copyAt(const TextBytes& memory, std::uint64_t offset, std::span<char> into) {
  std::size_t copied = 0;
  for (const std::string_view run : memory) {
    if (copied == into.size()) break;
    if (offset >= run.size()) {
      offset -= run.size();
      continue;
    }
    const std::string_view rest = run.substr(static_cast<std::size_t>(offset));
    const std::size_t count = std::min(rest.size(), into.size() - copied);
    std::copy_n(rest.begin(), count, into.begin() + static_cast<std::ptrdiff_t>(copied));
    copied += count;
    offset = 0;
  }
  return copied;
}

// Waits until a pipe has something to read or its writer has closed it (a
// FIFO no program has opened for writing yet has neither), serving meanwhile.
void awaitInput(int descriptor) {
  while (!awaitDescriptor(descriptor, POLLIN, std::chrono::hours(1))) {
  }
}

// Every byte read is kept while all of them fit; past that the bytes kept
// stay the beginning of the stream.
void keep(KeptStream& stream, std::span<const char> bytes) {
  const bool whole = stream.kept.size() == stream.read;
  stream.read += bytes.size();
  if (!whole || stream.kept.size() + bytes.size() > keptStreamBytes) return;
  if (stream.kept.size() + bytes.size() > stream.kept.capacity()) {
    stream.kept.reserve(std::min(
        keptStreamBytes, std::max(2 * stream.kept.capacity(), stream.kept.size() + bytes.size())));
  }
  stream.kept.append(bytes.data(), bytes.size());
}

// The bytes of a stream from `offset` on: those kept, else the next ones of
// the descriptor when the stream was read no further than `offset` (the
// bytes before `offset` are read on the way, and kept while they fit).
std::size_t takeFromStream(KeptStream& stream, std::uint64_t offset, std::span<char> into) {
  if (offset < stream.kept.size()) {
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), stream.kept.size() - offset));
    std::copy_n(stream.kept.begin() + static_cast<std::ptrdiff_t>(offset), count, into.begin());
    return count;
  }
  if (offset < stream.read) throw Failure(FailureKind::inputPastEnd);  // read and not kept
  while (!stream.ended) {
    awaitInput(stream.descriptor);
    const bool passing = offset > stream.read;
    const auto wanted = static_cast<std::size_t>(
        passing ? std::min<std::uint64_t>(into.size(), offset - stream.read) : into.size());
    const ssize_t got = ::read(stream.descriptor, into.data(), wanted);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A read error ends the stream as its end does.
    const std::size_t taken = got > 0 ? static_cast<std::size_t>(got) : 0;
    stream.ended = taken == 0;
    keep(stream, into.first(taken));
    if (!passing) return taken;
  }
  return 0;
}

bool isReadable(const struct stat& status) {
  return sharedReading().regularFilesOnly ? S_ISREG(status.st_mode) : !S_ISDIR(status.st_mode);
}

// Opens a file without waiting (a FIFO no program writes yet is waited for
// in awaitInput, where the front end is served) and without its becoming
// the controlling terminal; what is opened is looked at again, since another
// file may have taken the name meanwhile.
int openForReading(const std::string& path, struct stat& status) {
  if (::stat(path.c_str(), &status) != 0 || !isReadable(status)) {
    throw Failure(FailureKind::fileNotFound);
  }
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) throw Failure(FailureKind::fileNotFound);
  if (::fstat(descriptor, &status) != 0 || !isReadable(status)) {
    ::close(descriptor);
    throw Failure(FailureKind::fileNotFound);
  }
  return descriptor;
}

}  // namespace

std::shared_ptr<KeptStream> SharedReading::keptStream(int descriptor,
                                                      std::pair<dev_t, ino_t> identity) {
  if (const auto known = streams_.find(identity); known != streams_.end()) {
    ::close(descriptor);
    return known->second;
  }
  return streams_[identity] = std::make_shared<KeptStream>(descriptor);
}

void SharedReading::reset() {
  regularFilesOnly = false;
  streams_.clear();
}

SharedReading& sharedReading() {
  static SharedReading shared;
  return shared;
}

RegularFilesOnly::RegularFilesOnly()
    : outer_(std::exchange(sharedReading().regularFilesOnly, true)) {}

RegularFilesOnly::~RegularFilesOnly() {
  sharedReading().regularFilesOnly = outer_;
}

TextFileReader::TextFileReader(const std::string& name) : TextFileReader(TextSource(name)) {}

TextFileReader::TextFileReader(const TextSource& source)
    : pieces_(source.pieces.empty() ? std::vector<ByteRange>{ByteRange{}} : source.pieces),
      offset_(pieces_.front().begin),
      buffer_(chunkSize) {
  if (source.name.empty()) throw Failure(FailureKind::badFileName);
  if (source.memory) {
    memory_ = source.memory;
    return;
  }
  struct stat status {};
  const int descriptor = openForReading(resolveFileName(source.name), status);
  if (S_ISREG(status.st_mode)) {
    descriptor_ = descriptor;
  } else {
    stream_ = sharedReading().keptStream(descriptor, {status.st_dev, status.st_ino});
  }
}

TextFileReader::~TextFileReader() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

// The next bytes of the piece being read; at its end, or the file's, those
// of the next piece.
void TextFileReader::refill() {
  position_ = 0;
  filled_ = 0;
  for (; piece_ < pieces_.size(); ++piece_) {
    const ByteRange& piece = pieces_[piece_];
    if (offset_ < piece.end) {
      const std::span<char> room = std::span(buffer_).first(
          static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), piece.end - offset_)));
      filled_ = stream_   ? takeFromStream(*stream_, offset_, room)
                : memory_ ? copyAt(*memory_, offset_, room)
                          : readAt(descriptor_, offset_, room);
      offset_ += filled_;
      if (filled_ > 0) break;
    }
    if (piece_ + 1 < pieces_.size()) offset_ = pieces_[piece_ + 1].begin;
  }
  serveFrontEndInTime();
}

int TextFileReader::peek() {
  if (position_ == filled_) refill();
  return position_ < filled_ ? static_cast<unsigned char>(buffer_[position_]) : EOF;
}

int TextFileReader::get() {
  const int c = peek();
  if (c != EOF) ++position_;
  return c;
}

bool TextFileReader::atEnd() {
  return peek() == EOF;
}

void TextFileReader::requireMore() {
  if (atEnd()) throw Failure(FailureKind::inputPastEnd);
}

void TextFileReader::skip(std::string_view characters) {
  while (isIn(characters, peek())) ++position_;
}

// Whole runs of the buffer at a time: listings are long, and a hostile file
// may hold a line of gigabytes.
std::uint64_t TextFileReader::passUntil(std::string_view stops, std::string* kept) {
  std::uint64_t passed = 0;
  while (peek() != EOF) {
    const std::string_view available(buffer_.data() + position_, filled_ - position_);
    const std::size_t stop =
        std::min(stops.size() == 1 ? available.find(stops[0]) : available.find_first_of(stops),
                 available.size());
    if (kept != nullptr) {
      kept->append(available.substr(0, std::min(stop, longestKeptText - kept->size())));
    }
    position_ += stop;
    passed += stop;
    if (stop < available.size()) break;
  }
  return passed;
}

std::string TextFileReader::takeUntil(std::string_view stops) {
  std::string taken;
  passUntil(stops, &taken);
  return taken;
}

// Blanks after an item, then the comma or line end that closes it.
void TextFileReader::endItem() {
  skip(blanks);
  if (isIn(itemEnds, peek())) get();
}

std::string TextFileReader::readLine() {
  requireMore();
  std::string line;
  const std::uint64_t length = passUntil("\n", &line);
  get();
  // The CR of a CR LF, unless the line was cut before its end.
  if (length == line.size() && line.ends_with('\r')) line.pop_back();
  return line;
}

std::string TextFileReader::readTextItem() {
  requireMore();
  skip(blanks);
  std::string item;
  if (peek() == '"') {
    get();
    item = takeUntil("\"\n");
    if (peek() == '"') get();
    passUntil(itemEnds, nullptr);  // what follows the closing quote is not part of the item
  } else {
    item = takeUntil(itemEnds);
    item.erase(item.find_last_not_of(blanks) + 1);
  }
  endItem();
  return item;
}

double TextFileReader::readNumberItem() {
  requireMore();
  skip(blanks);
  const std::string item = takeUntil(numberEnds);
  endItem();
  return numericField(item);
}

std::int16_t TextFileReader::readIntegerItem() {
  return toInteger(readNumberItem());
}

}  // namespace platform
