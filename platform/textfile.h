#pragma once
// Text files in the current directory, read strictly forward by line or by
// item, and written line by line with CR LF.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The name under which `name` can be opened: `name` itself when such a file
// exists, else the one file of its directory whose name matches it ignoring
// case (a DOS user typing DIPOLE.OUT still finds dipole.out), else `name`.
std::string resolveFileName(const std::string& name);

// The file name of a command tail: everything after its leading blanks. The
// case is kept, as Linux names are case-sensitive; resolveFileName still
// finds DIPOLE.OUT as dipole.out when only that one matches.
std::string fileNameFrom(std::string_view commandTail);

class TextFileReader {
 public:
  // Opens a file for reading. An empty name is "Bad file name or number", a
  // file that cannot be opened "File not found".
  explicit TextFileReader(const std::string& name);

  bool atEnd();

  // The next line without its line end (LF or CR LF).
  std::string readLine();

  // Items, read across line ends; a line end always ends an item.
  std::string readTextItem();
  double readNumberItem();
  std::int16_t readIntegerItem();  // "Overflow" outside -32768 .. 32767

 private:
  int peek();
  int get();
  void refill();
  void requireMore();
  void skip(std::string_view characters);
  std::string takeUntil(std::string_view stops);  // up to, not including, a stop or the end
  void endItem();

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

// Writes a text file that replaces any file of the same name. The lines go
// to a new file beside the old one, which `commit` renames over it, so a full
// disk or a crash leaves either the old file or the new one, never a part.
// The new file keeps the old one's mode; a symbolic link stays a link, the
// file at the end of it being replaced; a file the user may not write is
// "Permission denied" and stays as it was.
class TextFileWriter {
 public:
  explicit TextFileWriter(const std::string& name);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  void writeLine(std::string_view text);  // the text, then CR LF
  void commit();  // "Disco pieno"/"Disk full" or "Permission denied" on failure

 private:
  std::string name_;
  std::string temporaryName_;
  std::FILE* file_ = nullptr;
};

}  // namespace platform
