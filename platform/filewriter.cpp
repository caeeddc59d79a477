#include "platform/filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <random>
#include <utility>

#include "platform/detail/unfinished.h"
#include "platform/failure.h"
#include "platform/filenames.h"
#include "platform/systemcalls.h"
#include "platform/table.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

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
[[noreturn]] void fail(int error) {
  const auto* found = findRow(errorKinds, error, &ErrorKind::error);
  throw Failure::ofSystemError(found == errorKinds.end() ? FailureKind::diskFull : found->kind,
                               error);
}

// What stands at a name that is neither a regular file nor free: a folder, a
// device, a FIFO, a socket. Writing there would replace it or block.
[[noreturn]] void refuseSpecialFile() {
  fail(EPERM);
}

// The permissions of a new file.
mode_t newFileMode() {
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
    if (error) fail(error.value());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  fail(ELOOP);
}

std::string folderOf(const std::string& name) {
  const fs::path folder = fs::path(name).parent_path();
  return folder.empty() ? "." : folder.string();
}

// Whether the user may make and remove files in a folder; the error when not.
int folderAccess(const std::string& folder) {
  return systemCalls().faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0
                                                                                         : errno;
}

// The file at `name`, which must be a regular one when there is one.
std::optional<struct stat> regularOrNothing(const std::string& name) {
  struct stat status {};
  if (systemCalls().lstat(name.c_str(), &status) != 0) {
    if (errno != ENOENT) fail(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) refuseSpecialFile();
  return status;
}

// What a kernel or file system without unnamed files answers.
bool unnamedFilesRefused(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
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

// The whole of `bytes` at `offset` on, or the error that stopped it and how
// far it came.
struct Written {
  std::size_t count = 0;
  int error = 0;
};

Written writeAll(int descriptor, std::string_view bytes, off_t offset) {
  Written written;
  while (written.count < bytes.size()) {
    const ssize_t done =
        systemCalls().pwrite(descriptor, bytes.data() + written.count, bytes.size() - written.count,
                             offset + static_cast<off_t>(written.count));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      written.error = done < 0 ? errno : ENOSPC;
      break;
    }
    written.count += static_cast<std::size_t>(done);
  }
  return written;
}

// A new file in the folder of `beside`, not yet where it is to be: without
// a name, which vanishes if the program ends before it is named; else with a
// name of its own, noted so that a signal removes it. Removed when it goes
// unless it took its place.
class UnfinishedFile {
 public:
  explicit UnfinishedFile(const std::string& beside) : beside_(beside) {
    descriptor_ =
        systemCalls().open(folderOf(beside).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor_ >= 0) return;
    if (!unnamedFilesRefused(errno)) fail(errno);
    const detail::HeldSignals held;
    std::string pattern = beside + ".XXXXXX";
    descriptor_ = systemCalls().mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) fail(errno);
    noteName(std::move(pattern));
  }

  ~UnfinishedFile() {
    if (descriptor_ >= 0) systemCalls().close(descriptor_);
    if (temporaryName_.empty()) return;
    const detail::HeldSignals held;
    systemCalls().unlink(temporaryName_.c_str());
    detail::forgetTemporaryName();
  }

  UnfinishedFile(const UnfinishedFile&) = delete;
  UnfinishedFile& operator=(const UnfinishedFile&) = delete;

  // The content, on the disk, with the permissions the file is to have.
  void write(std::string_view bytes, mode_t mode) {
    const Written written = writeAll(descriptor_, bytes, 0);
    if (written.error != 0) fail(written.error);
    if (systemCalls().fchmod(descriptor_, mode) != 0 || systemCalls().fsync(descriptor_) != 0)
      fail(errno);
  }

  // The file under `name` as well, unless something holds that name.
  bool linkAs(const std::string& name) {
    const int linked = temporaryName_.empty()
                           ? systemCalls().linkat(AT_FDCWD, unnamedPath().c_str(), AT_FDCWD,
                                                  name.c_str(), AT_SYMLINK_FOLLOW)
                           : systemCalls().link(temporaryName_.c_str(), name.c_str());
    if (linked == 0) return true;
    if (errno != EEXIST) fail(errno);
    return false;
  }

  // Takes the place of the file `name`, which is a regular file or nothing.
  void replace(const std::string& name) {
    if (temporaryName_.empty()) nameFile();
    regularOrNothing(name);
    const detail::HeldSignals held;
    if (systemCalls().rename(temporaryName_.c_str(), name.c_str()) != 0) fail(errno);
    temporaryName_.clear();
    detail::forgetTemporaryName();
  }

 private:
  std::string unnamedPath() const { return "/proc/self/fd/" + std::to_string(descriptor_); }

  // An unnamed file gets a name of its own beside the old file, for the
  // moment until it is renamed over it.
  void nameFile() {
    constexpr int attempts = 100;
    for (int attempt = 1;; ++attempt) {
      std::string candidate = beside_ + "." + randomSuffix();
      const detail::HeldSignals held;
      if (linkAs(candidate)) {
        noteName(std::move(candidate));
        return;
      }
      if (attempt == attempts) fail(EEXIST);
    }
  }

  // Called while the ending signals are held.
  void noteName(std::string name) {
    temporaryName_ = std::move(name);
    detail::noteTemporaryName(temporaryName_);
  }

  std::string beside_;
  int descriptor_ = -1;
  std::string temporaryName_;  // while the file has a name of its own
};

// The old content of the first `count` bytes of a file, which a write in
// place puts back when it fails.
std::string keptBytes(int descriptor, std::size_t count) {
  std::string kept(count, '\0');
  std::size_t read = 0;
  while (read < count) {
    const ssize_t got =
        systemCalls().pread(descriptor, kept.data() + read, count - read, static_cast<off_t>(read));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno);
    if (got == 0) break;
    read += static_cast<std::size_t>(got);
  }
  kept.resize(read);
  return kept;
}

// Rewrites the regular file `name` with `content`, keeping its inode and so
// all its names, its owner and its mode. A failed write puts the old bytes
// back and the old length; the ending signals wait meanwhile, so that a
// signal never leaves a mixture.
void rewriteInPlace(const std::string& name, std::string_view content) {
  const int descriptor =
      systemCalls().open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (descriptor < 0) fail(errno);
  struct Closer {
    int descriptor;
    ~Closer() { systemCalls().close(descriptor); }
  } closer{descriptor};
  struct stat status {};
  if (systemCalls().fstat(descriptor, &status) != 0) fail(errno);
  if (!S_ISREG(status.st_mode)) refuseSpecialFile();
  const std::string old =
      keptBytes(descriptor, std::min(content.size(), static_cast<std::size_t>(status.st_size)));
  const detail::HeldSignals held;
  const Written written = writeAll(descriptor, content, 0);
  int error = written.error;
  if (error == 0 && (systemCalls().ftruncate(descriptor, static_cast<off_t>(content.size())) != 0 ||
                     systemCalls().fsync(descriptor) != 0)) {
    error = errno;
  }
  if (error == 0) return;
  // Nothing more can be done when putting back fails too: the failure is
  // reported either way.
  writeAll(descriptor, old, 0);
  if (systemCalls().ftruncate(descriptor, status.st_size) != 0 ||
      systemCalls().fsync(descriptor) != 0) {
  }
  fail(error);
}

}  // namespace

FileWriter::FileWriter(const std::string& name) {
  if (name.empty()) throw Failure(FailureKind::badFileName);
  target_ = linkTarget(resolveFileName(name));
  const std::optional<struct stat> old = regularOrNothing(target_);
  // A file the user may not write (its mode, its owner, a read-only file
  // system) is left as it is, although a new file could be renamed over it.
  if (old && systemCalls().faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) fail(errno);
  const int folderError = folderAccess(folderOf(target_));
  if (!old && folderError != 0) fail(folderError);
  inPlace_ = old && (folderError != 0 || old->st_nlink > 1);
}

void FileWriter::write(std::string_view bytes) {
  if (committed_) throw Failure(FailureKind::badFileName);
  content_.append(bytes);
}

void FileWriter::commit() {
  if (committed_) throw Failure(FailureKind::badFileName);
  committed_ = true;
  if (inPlace_) {
    rewriteInPlace(target_, content_);
    return;
  }
  UnfinishedFile file(target_);
  struct stat old {};
  file.write(content_,
             systemCalls().stat(target_.c_str(), &old) == 0 ? old.st_mode & 07777 : newFileMode());
  file.replace(target_);
}

bool writeFile(const std::string& name, std::string_view bytes) {
  try {
    FileWriter file(name);
    file.write(bytes);
    file.commit();
    return true;
  } catch (const Failure&) {
    return false;
  }
}

std::optional<std::string> writeNewFile(
    std::string_view bytes, const std::function<std::optional<std::string>()>& nextName) {
  std::optional<std::string> name = nextName();
  if (!name) return std::nullopt;
  UnfinishedFile file(*name);
  file.write(bytes, newFileMode());
  for (; name; name = nextName()) {
    if (file.linkAs(*name)) return name;
  }
  return std::nullopt;
}

void TextFileWriter::writeLine(std::string_view text) {
  file_.write(text);
  file_.write("\r\n");
}

NewFolders::NewFolders(const std::string& folder) {
  fs::path path;
  for (const fs::path& part : fs::path(folder)) {
    path /= part;
    if (part.empty()) continue;
    if (systemCalls().mkdir(path.c_str(), 0777) == 0) {
      made_.push_back(path.string());
    } else if (errno != EEXIST) {
      const int error = errno;
      removeMade();
      fail(error);
    }
  }
}

NewFolders::~NewFolders() {
  removeMade();
}

void NewFolders::removeMade() {
  while (!made_.empty()) {
    systemCalls().rmdir(made_.back().c_str());
    made_.pop_back();
  }
}

}  // namespace platform
