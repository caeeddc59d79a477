#include "platform/textfile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <system_error>
#include <utility>

#include "platform/detail/unfinished.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/table.h"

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

namespace fs = std::filesystem;
using detail::KeptStream;

constexpr std::size_t chunkSize = 64 * 1024;
// A listing of ten thousand segments fits with room to spare.
constexpr std::size_t keptStreamBytes = 4 * 1024 * 1024;
constexpr std::chrono::milliseconds timeBetweenServices{50};

// Inside items a CR counts as a blank, so that CR LF ends a line as LF does.
constexpr std::string_view blanks = " \t\r";
constexpr std::string_view itemEnds = ",\n";
constexpr std::string_view numberEnds = " \t\r,\n";

bool isIn(std::string_view set, int c) {
  return c != EOF && set.find(static_cast<char>(c)) != std::string_view::npos;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// --- Reading ---

using Clock = std::chrono::steady_clock;

const std::function<void()>* innermostService = nullptr;
Clock::time_point lastService;

void serve() {
  lastService = Clock::now();
  if (innermostService != nullptr && *innermostService) (*innermostService)();
}

// Between two pieces of a file, when it is time.
void serveInTime() {
  if (innermostService != nullptr && Clock::now() - lastService >= timeBetweenServices) serve();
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

// Waits until a pipe has something to read or its writer has closed it (a
// FIFO no program has opened for writing yet has neither), serving meanwhile.
void awaitInput(int descriptor) {
  pollfd watched{descriptor, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&watched, 1, static_cast<int>(timeBetweenServices.count()));
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
    if (ready == 0) serve();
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
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>(into.size(), stream.kept.size() - offset));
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

// One record for each pipe or device opened in this run; its descriptor stays
// open, so no other file can take its identity meanwhile. Opened without
// waiting, so that a FIFO no program writes yet is waited for in
// awaitInput, where the front end is served.
std::shared_ptr<KeptStream> keptStream(const std::string& path, const struct stat& status) {
  static std::map<std::pair<dev_t, ino_t>, std::shared_ptr<KeptStream>> streams;
  const std::pair identity{status.st_dev, status.st_ino};
  if (const auto known = streams.find(identity); known != streams.end()) return known->second;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) throw Failure(FailureKind::fileNotFound);
  return streams[identity] = std::make_shared<KeptStream>(descriptor);
}

// --- Names ---

enum class Wanted { folder, file };

bool isWanted(const fs::directory_entry& entry, Wanted wanted) {
  std::error_code error;
  return wanted == Wanted::folder ? entry.is_directory(error) : entry.is_regular_file(error);
}

// The one entry of `folder` that matches `part` ignoring case and is what is
// wanted, or nothing.
std::optional<fs::path> onlyMatch(const fs::path& folder, const fs::path& part, Wanted wanted) {
  const std::string name = part.string();
  std::optional<fs::path> found;
  int matches = 0;
  std::error_code error;
  for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    if (sameIgnoringCase(entry->path().filename().string(), name) && isWanted(*entry, wanted)) {
      found = entry->path().filename();
      ++matches;
    }
  }
  return matches == 1 ? found : std::nullopt;
}

// --- Writing ---

struct ErrorKind {
  int error;
  FailureKind kind;
};

constexpr std::array errorKinds{
    ErrorKind{ENOSPC, FailureKind::diskFull},
    ErrorKind{EDQUOT, FailureKind::diskFull},
    ErrorKind{EFBIG, FailureKind::diskFull},
    ErrorKind{EACCES, FailureKind::permissionDenied},
    ErrorKind{EPERM, FailureKind::permissionDenied},
    ErrorKind{EROFS, FailureKind::permissionDenied},
    ErrorKind{EISDIR, FailureKind::permissionDenied},
    ErrorKind{ETXTBSY, FailureKind::permissionDenied},
    ErrorKind{ENOENT, FailureKind::fileNotFound},
    ErrorKind{ENOTDIR, FailureKind::fileNotFound},
    ErrorKind{ELOOP, FailureKind::fileNotFound},
    ErrorKind{ENAMETOOLONG, FailureKind::badFileName},
};

// Any other failed write (an I/O error, say) is reported as a full disk.
FailureKind failureKind(int error) {
  const auto* found = findRow(errorKinds, error, &ErrorKind::error);
  return found == errorKinds.end() ? FailureKind::diskFull : found->kind;
}

// The permissions of the file being replaced, or those of a new file.
mode_t newFileMode(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file that writing `name` replaces: the end of its chain of symbolic
// links, so that a linked file stays a link and the file it points to gets
// the new content (a link to nothing yet gets a new file where it points).
std::string linkTarget(const std::string& name) {
  constexpr int maxLinks = 40;  // as the kernel follows them
  fs::path path(name);
  for (int links = 0; links < maxLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(path, error)) return path.string();
    const fs::path target = fs::read_symlink(path, error);
    if (error) throw Failure(failureKind(error.value()));
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  throw Failure(failureKind(ELOOP));
}

// A file the user may not write (its mode, its owner, a read-only file
// system) is left as it is, although a new file could be renamed over it in
// a folder the user may write.
void requireWritable(const std::string& name) {
  if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    throw Failure(failureKind(errno));
  }
}

std::string folderOf(const std::string& name) {
  const fs::path folder = fs::path(name).parent_path();
  return folder.empty() ? "." : folder.string();
}

// What a kernel or file system without unnamed files answers.
bool unnamedFilesRefused(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A file without a name in the folder of `name`, which vanishes if the
// program ends before it is named; else a file of a name of its own, noted
// so that a signal removes it.
int createTemporaryFile(const std::string& name, std::string& temporaryName) {
  const int unnamed = ::open(folderOf(name).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) return unnamed;
  if (!unnamedFilesRefused(errno)) throw Failure(failureKind(errno));
  const detail::HeldSignals held;
  std::string pattern = name + ".XXXXXX";
  const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (named < 0) throw Failure(failureKind(errno));
  temporaryName = std::move(pattern);
  detail::noteTemporaryName(temporaryName);
  return named;
}

std::string randomSuffix() {
  static std::mt19937 generator{std::random_device{}()};
  constexpr std::string_view letters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  std::string suffix(6, ' ');
  for (char& c : suffix) c = letters[pick(generator)];
  return suffix;
}

// Closes and removes the temporary file; the old file is never touched.
void discard(std::FILE*& file, std::string& temporaryName) {
  if (file != nullptr) std::fclose(std::exchange(file, nullptr));
  if (temporaryName.empty()) return;
  const detail::HeldSignals held;
  ::unlink(std::exchange(temporaryName, {}).c_str());
  detail::forgetTemporaryName();
}

[[noreturn]] void abandon(std::FILE*& file, std::string& temporaryName, int error) {
  discard(file, temporaryName);
  throw Failure(failureKind(error));
}

bool put(std::FILE* file, std::string_view text) {
  return text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

std::string resolveFileName(const std::string& name) {
  std::error_code error;
  if (name.empty() || fs::exists(name, error)) return name;
  const fs::path path(name);
  fs::path found;
  for (auto part = path.begin(); part != path.end(); ++part) {
    const Wanted wanted = std::next(part) == path.end() ? Wanted::file : Wanted::folder;
    if (fs::exists(found / *part, error)) {
      found /= *part;
    } else if (const std::optional<fs::path> match = onlyMatch(found, *part, wanted)) {
      found /= *match;
    } else {
      return name;
    }
  }
  return found.string();
}

std::string fileNameFrom(std::string_view commandTail) {
  const std::size_t first = commandTail.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view{}
                                                     : commandTail.substr(first));
}

ReadingService::ReadingService(std::function<void()> service)
    : service_(std::move(service)), outer_(std::exchange(innermostService, &service_)) {}

ReadingService::~ReadingService() {
  innermostService = outer_;
}

TextFileReader::TextFileReader(const std::string& name) : TextFileReader(TextSource(name)) {}

TextFileReader::TextFileReader(const TextSource& source)
    : pieces_(source.pieces.empty() ? std::vector<ByteRange>{ByteRange{}} : source.pieces),
      offset_(pieces_.front().begin),
      buffer_(chunkSize) {
  if (source.name.empty()) throw Failure(FailureKind::badFileName);
  const std::string path = resolveFileName(source.name);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
    throw Failure(FailureKind::fileNotFound);
  }
  if (!S_ISREG(status.st_mode)) {
    stream_ = keptStream(path, status);
    return;
  }
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0) throw Failure(FailureKind::fileNotFound);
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
      const std::span<char> room =
          std::span(buffer_).first(static_cast<std::size_t>(
              std::min<std::uint64_t>(buffer_.size(), piece.end - offset_)));
      filled_ = stream_ ? takeFromStream(*stream_, offset_, room) : readAt(descriptor_, offset_, room);
      offset_ += filled_;
      if (filled_ > 0) break;
    }
    if (piece_ + 1 < pieces_.size()) offset_ = pieces_[piece_ + 1].begin;
  }
  serveInTime();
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

// Names are resolved as for reading, so that DIPOLE.OUT replaces dipole.out.
TextFileWriter::TextFileWriter(const std::string& name) {
  if (name.empty()) throw Failure(FailureKind::badFileName);
  name_ = linkTarget(resolveFileName(name));
  requireWritable(name_);
  const int descriptor = createTemporaryFile(name_, temporaryName_);
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    abandon(file_, temporaryName_, error);
  }
  if (::fchmod(descriptor, newFileMode(name_)) != 0) abandon(file_, temporaryName_, errno);
}

TextFileWriter::~TextFileWriter() {
  discard(file_, temporaryName_);
}

void TextFileWriter::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void TextFileWriter::write(std::string_view bytes) {
  if (file_ == nullptr) throw Failure(FailureKind::badFileName);  // already committed or failed
  if (!put(file_, bytes)) abandon(file_, temporaryName_, errno);
}

// The complete unnamed file gets a name of its own beside the old file, for
// the moment until it is renamed over it.
void TextFileWriter::nameTemporaryFile() {
  constexpr int attempts = 100;
  const std::string unnamed = "/proc/self/fd/" + std::to_string(::fileno(file_));
  for (int attempt = 1;; ++attempt) {
    std::string candidate = name_ + "." + randomSuffix();
    const detail::HeldSignals held;
    if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporaryName_ = std::move(candidate);
      detail::noteTemporaryName(temporaryName_);
      return;
    }
    if (errno != EEXIST || attempt == attempts) abandon(file_, temporaryName_, errno);
  }
}

void TextFileWriter::commit() {
  if (file_ == nullptr) throw Failure(FailureKind::badFileName);
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0)
    abandon(file_, temporaryName_, errno);
  if (temporaryName_.empty()) nameTemporaryFile();
  if (std::fclose(std::exchange(file_, nullptr)) != 0) abandon(file_, temporaryName_, errno);
  const detail::HeldSignals held;
  if (::rename(temporaryName_.c_str(), name_.c_str()) != 0) abandon(file_, temporaryName_, errno);
  temporaryName_.clear();
  detail::forgetTemporaryName();
}

NewFolders::NewFolders(const std::string& folder) {
  fs::path path;
  for (const fs::path& part : fs::path(folder)) {
    path /= part;
    if (part.empty()) continue;
    if (::mkdir(path.c_str(), 0777) == 0) {
      made_.push_back(path.string());
    } else if (errno != EEXIST) {
      const int error = errno;
      removeMade();
      throw Failure(failureKind(error));
    }
  }
}

NewFolders::~NewFolders() {
  removeMade();
}

void NewFolders::removeMade() {
  while (!made_.empty()) {
    ::rmdir(made_.back().c_str());
    made_.pop_back();
  }
}

}  // namespace platform
