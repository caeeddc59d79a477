#pragma once
// Files written whole or not at all. What a program writes is gathered in
// memory and written at the commit, so that a full disk, a file-size limit,
// a signal or a crash leaves either the old file or the new one, never a
// part of it; nothing is left beside it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes a file that replaces the file of the same name (`name` resolved as
// for reading, so that DIPOLE.OUT replaces dipole.out). A symbolic link stays
// a link, the file at the end of it getting the new content. That file must
// be a regular one or not exist yet: a folder, a device, a FIFO or a socket
// there is "Permission denied" and stays as it is, as does a file the user
// may not write.
//
// The new content goes to a new file beside the old one, which the commit
// renames over it; it has no name until it is complete (where the file
// system allows unnamed files) and keeps the old file's mode. Where no new
// file can take the old one's place, the old file is rewritten in place: a
// file the user may write in a folder the user may not, and a file of
// several names (hard links), all of which keep one content. A write in
// place that fails puts the old content back.
class FileWriter {
 public:
  explicit FileWriter(const std::string& name);

  void write(std::string_view bytes);
  // "Disk full", "Permission denied", ... when the file cannot be written;
  // the old file stays as it was.
  void commit();

 private:
  std::string target_;  // the end of the links
  bool inPlace_ = false;
  bool committed_ = false;
  std::string content_;
};

// Writes a text file line by line, whole or not at all, as FileWriter
// writes: the file of the same name is replaced, or rewritten in place where
// it must keep its inode; a file that is not a regular one is "Permission
// denied" and stays as it is.
class TextFileWriter {
 public:
  explicit TextFileWriter(const std::string& name) : file_(name) {}

  void writeLine(std::string_view text);                      // the text, then CR LF
  void write(std::string_view bytes) { file_.write(bytes); }  // the bytes as they are
  void commit() { file_.commit(); }  // "Disco pieno"/"Disk full", ... on failure

 private:
  FileWriter file_;
};

// Writes `bytes` as the file `name`, as a FileWriter does; false when it
// cannot be written (the old file then stays as it was).
bool writeFile(const std::string& name, std::string_view bytes);

// Writes `bytes` as a new file under the first of the names that `nextName`
// gives (all in one folder, each call the next, nothing when there are no
// more) that nothing holds yet: no file, folder, link (even one to nothing)
// or other is ever replaced. The file appears whole under its name or not
// at all. Returns the name taken, or nothing when every name was held.
std::optional<std::string> writeNewFile(
    std::string_view bytes, const std::function<std::optional<std::string>()>& nextName);

// The folders of a path that are missing, made parents first when it is
// constructed, and removed again, deepest first, unless kept: a writer that
// fails leaves nothing behind. A folder that cannot be made fails as a write
// does ("Permission denied", "Disk full", "Bad file name or number"), after
// the ones made before it are removed.
class NewFolders {
 public:
  explicit NewFolders(const std::string& folder);
  ~NewFolders();
  NewFolders(const NewFolders&) = delete;
  NewFolders& operator=(const NewFolders&) = delete;

  void keep() { made_.clear(); }

 private:
  void removeMade();

  std::vector<std::string> made_;  // parents first
};

}  // namespace platform
