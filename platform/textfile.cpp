#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/failure.h"
#include "platform/numbers.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t chunkSize = 64 * 1024;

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
  return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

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
  const auto* found = std::ranges::find(errorKinds, error, &ErrorKind::error);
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

// Closes and removes the temporary file; the old file is never touched.
void discard(std::FILE*& file, std::string& temporaryName) {
  if (file != nullptr) std::fclose(std::exchange(file, nullptr));
  if (!temporaryName.empty()) ::unlink(std::exchange(temporaryName, {}).c_str());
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
  const fs::path path(name);
  std::error_code error;
  if (name.empty() || fs::exists(path, error)) return name;
  const std::string wanted = path.filename().string();
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string found;
  int matches = 0;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string candidate = entry->path().filename().string();
    if (sameIgnoringCase(candidate, wanted)) {
      found = std::move(candidate);
      ++matches;
    }
  }
  return matches == 1 ? (path.parent_path() / found).string() : name;
}

std::string fileNameFrom(std::string_view commandTail) {
  const std::size_t first = commandTail.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view{}
                                                     : commandTail.substr(first));
}

TextFileReader::TextFileReader(const std::string& name) : buffer_(chunkSize) {
  if (name.empty()) throw Failure(FailureKind::badFileName);
  file_.reset(std::fopen(resolveFileName(name).c_str(), "rb"));
  struct stat status {};
  if (!file_ || ::fstat(::fileno(file_.get()), &status) != 0 || S_ISDIR(status.st_mode)) {
    throw Failure(FailureKind::fileNotFound);
  }
}

// A read error ends the file like its end does.
void TextFileReader::refill() {
  position_ = 0;
  filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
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

std::string TextFileReader::takeUntil(std::string_view stops) {
  std::string taken;
  while (peek() != EOF && !isIn(stops, peek())) taken += static_cast<char>(get());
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
  // Whole runs of the buffer at a time: listings are long.
  while (peek() != EOF) {
    const char* begin = buffer_.data() + position_;
    const std::size_t available = filled_ - position_;
    const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', available));
    const std::size_t length =
        lineEnd == nullptr ? available : static_cast<std::size_t>(lineEnd - begin);
    line.append(begin, length);
    position_ += length;
    if (lineEnd != nullptr) {
      ++position_;
      if (line.ends_with('\r')) line.pop_back();
      break;
    }
  }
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
    takeUntil(itemEnds);  // what follows the closing quote is not part of the item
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
  temporaryName_ = name_ + ".XXXXXX";
  const int descriptor = ::mkstemp(temporaryName_.data());
  if (descriptor < 0) {
    temporaryName_.clear();  // nothing was created
    throw Failure(failureKind(errno));
  }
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
  if (file_ == nullptr) throw Failure(FailureKind::badFileName);  // already committed or failed
  if (!put(file_, text) || !put(file_, "\r\n")) abandon(file_, temporaryName_, errno);
}

void TextFileWriter::commit() {
  if (file_ == nullptr) throw Failure(FailureKind::badFileName);
  int error = 0;
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) error = errno;
  if (std::fclose(std::exchange(file_, nullptr)) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporaryName_.c_str(), name_.c_str()) != 0) error = errno;
  if (error != 0) abandon(file_, temporaryName_, error);
  temporaryName_.clear();
}

}  // namespace platform
