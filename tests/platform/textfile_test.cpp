#include "platform/textfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/filenames.h"
#include "platform/filewriter.h"
#include "tests/support/failure.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using support::contentOf;
using support::failureOf;
using support::FileSizeLimit;

// Each test works in a fresh folder of its own.
class TextFileTest : public testing::Test {
 protected:
  std::string path(std::string_view name) const { return scratch_.file(name); }
  std::string write(std::string_view name, std::string_view content) const {
    return scratch_.write(name, content);
  }
  std::set<std::string> entries() const { return scratch_.entries(); }

  const support::ScratchFolder scratch_{"textfile-test"};
  const fs::path& folder_ = scratch_.path();
};

// Reads items of one kind until the file ends, then checks that one more is refused.
template <typename Item, typename Read>
std::vector<Item> readAll(TextFileReader& reader, Read read) {
  std::vector<Item> items;
  while (!reader.atEnd()) items.push_back(read(reader));
  EXPECT_FAILURE(read(reader), FailureKind::inputPastEnd, "");
  return items;
}

std::vector<std::string> linesOf(TextFileReader& reader) {
  return readAll<std::string>(reader, [](TextFileReader& r) { return r.readLine(); });
}

TEST_F(TextFileTest, ReadsLinesWithoutTheirEnds) {
  const struct {
    std::string_view content;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nlast", {"a", "last"}},
      {"\n\r\n", {"", ""}},
      {"x\ry\n", {"x\ry"}},
      {"a\r\r\n", {"a\r"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    TextFileReader reader(write("lines.txt", c.content));
    EXPECT_EQ(linesOf(reader), c.lines) << "content \"" << c.content << "\"";
    TextFileReader fromMemory(TextSource::inMemory("lines.txt", c.content));
    EXPECT_EQ(linesOf(fromMemory), c.lines) << "content in memory \"" << c.content << "\"";
  }
}

// A text in memory is read as the file of its bytes would be, its runs one
// after the other, whatever their lengths and wherever the buffer's chunks
// end; it opens no file, so that its name need not be one.
TEST_F(TextFileTest, ReadsATextInMemoryInItsRuns) {
  const std::string first(65535, 'a');
  const std::string second(65000, 'b');
  const std::string whole = first + "\r\n" + second + "\nend";
  const TextBytes runs{std::string_view(whole).substr(0, 65535), "", "\r",
                       std::string_view(whole).substr(65536, 30000),
                       std::string_view(whole).substr(95536)};
  TextFileReader reader(TextSource::inMemory(path("no-such-file.txt"), runs));
  EXPECT_EQ(linesOf(reader), (std::vector<std::string>{first, second, "end"}));
  EXPECT_FAILURE(TextFileReader unnamed(TextSource::inMemory("", "text")), FailureKind::badFileName,
                 "");
}

TEST_F(TextFileTest, ReadsLinesAcrossBufferBoundaries) {
  // The CR of the first line is the last byte of a 64 KiB chunk, its LF the
  // first of the next; the second line runs over the end of the next chunk.
  const std::string first(65535, 'a');
  const std::string second(65000, 'b');
  TextFileReader reader(write("long.txt", first + "\r\n" + second + "\r\nend"));
  EXPECT_EQ(linesOf(reader), (std::vector<std::string>{first, second, "end"}));
}

// The pieces of a file read one after the other, from a regular file and
// from a pipe (whose bytes before a piece are read on the way, and kept);
// the offset of each line is where it stands in the file.
TEST_F(TextFileTest, ReadsThePiecesOfAFileInTurn) {
  const std::string content = "one\ntwo\r\nthree\nfour";
  const struct {
    std::vector<ByteRange> pieces;
    std::vector<std::string> lines;
    std::vector<std::uint64_t> offsets;
  } cases[] = {
      {{}, {"one", "two", "three", "four"}, {0, 4, 9, 15}},
      {{{4, 9}}, {"two"}, {4}},
      {{{0, 4}, {15, 19}}, {"one", "four"}, {0, 15}},
      {{{9, 1000}}, {"three", "four"}, {9, 15}},  // beyond the end
      {{{15, 17}, {0, 4}}, {"foone"}, {15}},      // joined as one text
      {{{4, 4}, {9, 15}, {19, 30}}, {"three"}, {9}},
  };
  const auto readLines = [](TextFileReader& reader) {
    std::pair<std::vector<std::string>, std::vector<std::uint64_t>> read;
    while (!reader.atEnd()) {
      read.second.push_back(reader.offset());
      read.first.push_back(reader.readLine());
    }
    EXPECT_FAILURE(reader.readLine(), FailureKind::inputPastEnd, "");
    return read;
  };
  const std::string file = write("pieces.txt", content);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    TextFileReader fromFile(TextSource(file, c.pieces));
    EXPECT_EQ(readLines(fromFile), std::pair(c.lines, c.offsets));
    TextFileReader fromMemory(TextSource::inMemory(file, content).cut(c.pieces));
    EXPECT_EQ(readLines(fromMemory), std::pair(c.lines, c.offsets));

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], content.data(), content.size()),
              static_cast<ssize_t>(content.size()));
    ::close(ends[1]);
    const std::string pipe = "/proc/self/fd/" + std::to_string(ends[0]);
    TextFileReader fromPipe(TextSource(pipe, c.pieces));
    EXPECT_EQ(readLines(fromPipe), std::pair(c.lines, c.offsets));
    // A second reading takes the bytes kept.
    TextFileReader again(pipe);
    EXPECT_EQ(readLines(again).first, (std::vector<std::string>{"one", "two", "three", "four"}));
    ::close(ends[0]);
  }
}

// What the readers share is forgotten at a reset: a pipe read before is
// opened anew, its bytes no longer kept, and every file may be read again.
TEST_F(TextFileTest, AResetForgetsWhatTheReadersShare) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "first\n", 6), 6);
  ::close(ends[1]);
  const std::string pipe = "/proc/self/fd/" + std::to_string(ends[0]);
  TextFileReader first(pipe);
  EXPECT_EQ(linesOf(first), std::vector<std::string>{"first"});
  TextFileReader kept(pipe);
  EXPECT_EQ(linesOf(kept), std::vector<std::string>{"first"});
  const RegularFilesOnly regularOnly;
  sharedReading().reset();
  EXPECT_FALSE(sharedReading().regularFilesOnly);
  TextFileReader anew(pipe);
  EXPECT_TRUE(anew.atEnd());
  ::close(ends[0]);
}

std::string repeated(std::size_t count, char c) {
  return std::string(count, c);
}

// Of a longer line only the beginning is kept, and the next line is read
// as it stands.
TEST_F(TextFileTest, KeepsTheBeginningOfAnOverlongLine) {
  constexpr std::size_t kept = longestKeptText;
  const struct {
    std::string_view what;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"a line of 200,000 characters",
       repeated(200000, 'a') + "\nnext\n",
       {repeated(kept, 'a'), "next"}},
      {"a line that fills the bound, then CR LF",
       repeated(kept, 'b') + "\r\nnext",
       {repeated(kept, 'b'), "next"}},
      {"a line one short of the bound, then CR LF",
       repeated(kept - 1, 'c') + "\r\nnext",
       {repeated(kept - 1, 'c'), "next"}},
      {"a CR inside a line cut at it",
       repeated(kept - 1, 'd') + "\rmore\nnext",
       {repeated(kept - 1, 'd') + "\r", "next"}},
      {"a file without a line end", repeated(3 * kept, 'e'), {repeated(kept, 'e')}},
  };
  for (const auto& c : cases) {
    TextFileReader reader(write("long.txt", c.content));
    EXPECT_EQ(linesOf(reader), c.lines) << c.what;
  }
}

// An item longer than the bound is read to its end; the items after it are
// found as they stand.
TEST_F(TextFileTest, KeepsTheBeginningOfAnOverlongItem) {
  constexpr std::size_t kept = longestKeptText;
  const struct {
    std::string_view what;
    std::string content;
    std::vector<std::string> items;
  } textCases[] = {
      {"a text item", repeated(100000, 'a') + ",next\n", {repeated(kept, 'a'), "next"}},
      {"a quoted item", '"' + repeated(100000, 'q') + "\",next\n", {repeated(kept, 'q'), "next"}},
      {"a quoted item with text after its quote",
       "\"q\"" + repeated(100000, 'r') + ",next\n",
       {"q", "next"}},
  };
  for (const auto& c : textCases) {
    TextFileReader reader(write("items.txt", c.content));
    EXPECT_EQ(readAll<std::string>(reader, [](TextFileReader& r) { return r.readTextItem(); }),
              c.items)
        << c.what;
  }
  const struct {
    std::string_view what;
    std::string content;
    std::vector<double> values;
  } numberCases[] = {
      // The 5 lies beyond the bound: the number is that of the zeros kept.
      {"a number of 100,000 digits", repeated(100000, '0') + "5,7\n", {0, 7}},
      {"a number of 100,000 digits across a line end",
       "-" + repeated(100000, '0') + "\n2\n",
       {0, 2}},
  };
  for (const auto& c : numberCases) {
    TextFileReader reader(write("numbers.txt", c.content));
    EXPECT_EQ(readAll<double>(reader, [](TextFileReader& r) { return r.readNumberItem(); }),
              c.values)
        << c.what;
  }
}

TEST_F(TextFileTest, ReadsTextItems) {
  const struct {
    std::string_view content;
    std::vector<std::string> items;
  } cases[] = {
      {"abc, def  ,ghi\n", {"abc", "def", "ghi"}},
      {"\"a,b\"\n", {"a,b"}},
      {"  \"a,b\" rest, next\n", {"a,b", "next"}},
      {"\n", {""}},
      {"     \n", {""}},
      {"GW 1,8\n", {"GW 1", "8"}},
      {"GE;0\r\nGE,0\r\n", {"GE;0", "GE", "0"}},
      {"\tpad\t,x\n", {"pad", "x"}},
      {"\"open\nnext\n", {"open", "next"}},
      {"last", {"last"}},
      {"a,\n", {"a", ""}},
  };
  for (const auto& c : cases) {
    TextFileReader reader(write("items.txt", c.content));
    EXPECT_EQ(readAll<std::string>(reader, [](TextFileReader& r) { return r.readTextItem(); }),
              c.items)
        << "content \"" << c.content << "\"";
  }
}

TEST_F(TextFileTest, ReadsNumberItems) {
  const struct {
    std::string_view content;
    std::vector<double> values;
  } cases[] = {
      {"1,2,3\n", {1, 2, 3}},          {"1 2\t3\n", {1, 2, 3}}, {"1,\n2\n", {1, 0, 2}},
      {"1\n\n2\n", {1, 0, 2}},         {"1;5,2\n", {1, 2}},     {"  -3E2 , 4\n", {-300, 4}},
      {"1.5\r\n2.5 \r\n", {1.5, 2.5}}, {",\n", {0, 0}},         {"7", {7}},
  };
  for (const auto& c : cases) {
    TextFileReader reader(write("numbers.txt", c.content));
    EXPECT_EQ(readAll<double>(reader, [](TextFileReader& r) { return r.readNumberItem(); }),
              c.values)
        << "content \"" << c.content << "\"";
  }
}

TEST_F(TextFileTest, ReadsIntegerItemsRoundedHalfToEven) {
  TextFileReader reader(write("integers.txt", "12.5,13.5,-2.5,32767,-32768\n"));
  EXPECT_EQ(readAll<std::int16_t>(reader, [](TextFileReader& r) { return r.readIntegerItem(); }),
            (std::vector<std::int16_t>{12, 14, -2, 32767, -32768}));
}

TEST_F(TextFileTest, IntegerItemsBeyondSixteenBitsOverflow) {
  TextFileReader reader(write("integers.txt", "32768,-32769,1E10\n"));
  for (int item = 0; item < 3; ++item) {
    EXPECT_FAILURE(reader.readIntegerItem(), FailureKind::overflow, "") << "item " << item;
  }
}

TEST_F(TextFileTest, MixesTextAndNumberItemsAcrossLines) {
  TextFileReader reader(write("deck.nec", "GW,1,8,0,0,-1,0\n0,1,.001\nGE\n"));
  EXPECT_EQ(reader.readTextItem(), "GW");
  std::vector<double> numbers;
  for (int field = 0; field < 9; ++field) numbers.push_back(reader.readNumberItem());
  EXPECT_EQ(numbers, (std::vector<double>{1, 8, 0, 0, -1, 0, 0, 1, 0.001}));
  EXPECT_EQ(reader.readTextItem(), "GE");
  EXPECT_TRUE(reader.atEnd());
}

TEST_F(TextFileTest, FindsAFileIgnoringCaseWhenOnlyOneMatches) {
  const std::string exact = write("dipole.out", "dipole\n");
  write("Twin.txt", "");
  write("TWIN.txt", "");
  EXPECT_EQ(resolveFileName(exact), exact);
  EXPECT_EQ(resolveFileName(path("DIPOLE.OUT")), exact);
  EXPECT_EQ(resolveFileName(path("twin.TXT")), path("twin.TXT"));
  EXPECT_EQ(resolveFileName(path("absent.out")), path("absent.out"));
  EXPECT_EQ(resolveFileName(path("nowhere/dipole.out")), path("nowhere/dipole.out"));

  TextFileReader reader(path("Dipole.Out"));
  EXPECT_EQ(reader.readLine(), "dipole");
  EXPECT_FAILURE(TextFileReader twin(path("twin.TXT")), FailureKind::fileNotFound, "");
}

TEST_F(TextFileTest, FindsAFileIgnoringCaseInTheCurrentFolder) {
  write("config.dat", "");
  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  const std::string resolved = resolveFileName("CONFIG.DAT");
  fs::current_path(before);
  EXPECT_EQ(resolved, "config.dat");
}

// Every part of a name is folded: a folder is entered when it is the only
// one that matches, and only regular files count for the last part. A part
// that exists as written is taken as it is.
TEST_F(TextFileTest, FindsFoldersAndFilesIgnoringCase) {
  for (const char* folder : {"Sub", "Sub/Deeper", "exact", "Exact", "Two", "TWO", "SOLO"}) {
    fs::create_directory(path(folder));
  }
  for (const char* file : {"Sub/dipole.out", "Sub/Deeper/yagi.out", "exact/dipole.out",
                           "Two/dipole.out", "TWO/dipole.out", "Solo", "SOLO/dipole.out"}) {
    write(file, "listing\n");
  }
  fs::create_directory(path("Sub/Dipole.OUT"));  // a folder named as the file
  const struct {
    std::string asked;
    std::string found;
  } cases[] = {
      {"SUB/DIPOLE.OUT", "Sub/dipole.out"},     {"sub/deeper/YAGI.OUT", "Sub/Deeper/yagi.out"},
      {"Sub/Dipole.Out", "Sub/dipole.out"},      // the folder Dipole.OUT is no file
      {"Sub/Dipole.OUT", "Sub/Dipole.OUT"},      // but what exists as written is taken
      {"exact/DIPOLE.OUT", "exact/dipole.out"},  // exact wins over Exact
      {"two/dipole.out", "two/dipole.out"},      // Two and TWO: no one folder
      {"solo/DIPOLE.OUT", "SOLO/dipole.out"},    // the file Solo is no folder
      {"sub/absent.out", "sub/absent.out"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveFileName(path(c.asked)), path(c.found)) << c.asked;
  }
  TextFileReader reader(path("SUB/DEEPER/Yagi.Out"));
  EXPECT_EQ(reader.readLine(), "listing");
}

TEST_F(TextFileTest, RefusesNamesThatCannotBeOpened) {
  fs::create_directory(path("folder"));
  const struct {
    std::string name;
    FailureKind kind;
  } cases[] = {
      {"", FailureKind::badFileName},
      {path("absent.out"), FailureKind::fileNotFound},
      {path("folder"), FailureKind::fileNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { TextFileReader reader(c.name); }), c.kind)
        << "name \"" << c.name << "\"";
  }
}

// Where only regular files may be read (a followed file read again), a name
// that leads to anything else fails at once, as a file that cannot be read
// does: nothing waits for a writer or reads without end.
TEST_F(TextFileTest, WhereOnlyRegularFilesMayBeReadOthersFailAtOnce) {
  write("deck.nec", "CE\r\n");
  const RegularFilesOnly regularFilesOnly;
  for (const support::SpecialFile& special : support::specialFiles) {
    SCOPED_TRACE(special.what);
    fs::remove_all(path("special"));
    if (!support::makeSpecialFile(special.kind, path("special"))) continue;
    EXPECT_FAILURE(TextFileReader reader(path("special")), FailureKind::fileNotFound, "");
  }
  fs::create_symlink("/dev/zero", path("zeros"));
  EXPECT_FAILURE(TextFileReader reader(path("zeros")), FailureKind::fileNotFound, "");
  TextFileReader reader(path("deck.nec"));
  EXPECT_EQ(reader.readLine(), "CE");
}

TEST_F(TextFileTest, WritesLinesEndingInCrLf) {
  {
    TextFileWriter writer(path("config.dat"));
    for (std::string_view line : {"2", "", "b c"}) writer.writeLine(line);
    writer.commit();
  }
  EXPECT_EQ(contentOf(path("config.dat")), "2\r\n\r\nb c\r\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat"}));
}

TEST_F(TextFileTest, ReplacesTheOldFileAndKeepsItsPermissions) {
  const std::string file = write("config.dat", "old content that is longer\r\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    TextFileWriter writer(path("config.dat"));
    writer.writeLine("new");
    writer.commit();
  }
  EXPECT_EQ(contentOf(file), "new\r\n");
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat"}));
}

TEST_F(TextFileTest, ReplacesTheFileThatMatchesIgnoringCase) {
  write("CONFIG.DAT", "old\r\n");
  {
    TextFileWriter writer(path("config.dat"));
    writer.writeLine("new");
    writer.commit();
  }
  EXPECT_EQ(contentOf(path("CONFIG.DAT")), "new\r\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"CONFIG.DAT"}));
}

// A linked file stays a link: the file at the end of the chain gets the new
// content, written beside it and renamed over it, keeping its mode.
TEST_F(TextFileTest, ReplacesTheFileALinkPointsTo) {
  struct Case {
    std::string_view what;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string target;                                      // inside the folder
    bool targetExists;
  };
  const Case cases[] = {
      {"a relative link", {{"config.dat", "kept/real.dat"}}, "kept/real.dat", true},
      {"an absolute link", {{"config.dat", path("kept/real.dat")}}, "kept/real.dat", true},
      {"a chain of links",
       {{"config.dat", "kept/step.dat"}, {"kept/step.dat", "real.dat"}},
       "kept/real.dat",
       true},
      {"a link to nothing yet", {{"config.dat", "kept/real.dat"}}, "kept/real.dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path("kept"));
    fs::remove(path("config.dat"));
    fs::create_directory(path("kept"));
    if (c.targetExists) {
      write(c.target, "old\r\n");
      fs::permissions(path(c.target), fs::perms::owner_read | fs::perms::owner_write);
    }
    for (const auto& [link, pointee] : c.links) fs::create_symlink(pointee, path(link));
    {
      TextFileWriter writer(path("config.dat"));
      writer.writeLine("new");
      writer.commit();
    }
    EXPECT_TRUE(fs::is_symlink(path("config.dat")));
    EXPECT_EQ(fs::read_symlink(path("config.dat")), c.links.front().second);
    EXPECT_EQ(contentOf(path(c.target)), "new\r\n");
    EXPECT_FALSE(fs::is_symlink(path(c.target)));
    if (c.targetExists) {
      EXPECT_EQ(fs::status(path(c.target)).permissions(),
                fs::perms::owner_read | fs::perms::owner_write);
    }
    std::set<std::string> kept;  // no temporary file left beside the target
    for (const auto& entry : fs::directory_iterator(path("kept")))
      kept.insert(entry.path().filename().string());
    EXPECT_EQ(kept.size(), c.links.size()) << "target and links only";
    EXPECT_EQ(entries(), (std::set<std::string>{"config.dat", "kept"}));
  }
}

TEST_F(TextFileTest, ALoopOfLinksIsRefusedAndLeftAsItIs) {
  fs::create_symlink("b.dat", path("config.dat"));
  fs::create_symlink("config.dat", path("b.dat"));
  EXPECT_FAILURE(TextFileWriter writer(path("config.dat")), FailureKind::fileNotFound, "");
  EXPECT_TRUE(fs::is_symlink(path("config.dat")));
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat", "b.dat"}));
}

TEST_F(TextFileTest, WithoutCommitLeavesTheOldFileAlone) {
  write("config.dat", "old\r\n");
  {
    TextFileWriter writer(path("config.dat"));
    writer.writeLine("new");
  }
  {
    TextFileWriter writer(path("fresh.dat"));
    writer.writeLine("never kept");
  }
  EXPECT_EQ(contentOf(path("config.dat")), "old\r\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat"}));
}

TEST_F(TextFileTest, RefusesWritingOnceCommitted) {
  TextFileWriter writer(path("config.dat"));
  writer.commit();
  EXPECT_FAILURE(writer.writeLine("late"), FailureKind::badFileName, "");
  EXPECT_FAILURE(writer.commit(), FailureKind::badFileName, "");
  EXPECT_EQ(contentOf(path("config.dat")), "");
}

TEST_F(TextFileTest, RefusesNamesThatCannotBeWritten) {
  const struct {
    std::string name;
    FailureKind kind;
  } cases[] = {
      {"", FailureKind::badFileName},
      {path("nowhere/config.dat"), FailureKind::fileNotFound},
      {path(std::string(300, 'n')), FailureKind::badFileName},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { TextFileWriter writer(c.name); }), c.kind)
        << "name \"" << c.name << "\"";
  }
  EXPECT_EQ(entries(), std::set<std::string>{});
}

TEST_F(TextFileTest, AFailedRenameLeavesEverythingAsItWas) {
  // A folder stands where the file should go: the new file cannot take its place.
  fs::create_directory(path("config.dat"));
  write("config.dat/inside", "kept");
  const auto kind = failureOf([&] {
    TextFileWriter writer(path("config.dat"));
    writer.writeLine("new");
    writer.commit();
  });
  EXPECT_EQ(kind, FailureKind::permissionDenied);
  EXPECT_EQ(contentOf(path("config.dat/inside")), "kept");
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat"}));
}

TEST_F(TextFileTest, AFullDiskLeavesTheOldFileIntact) {
  const std::string file = write("config.dat", "old\r\n");
  std::optional<FailureKind> kind;
  {
    const FileSizeLimit limit(4096);
    kind = failureOf([&] {
      TextFileWriter writer(file);
      for (int line = 0; line < 1000; ++line) writer.writeLine(std::string(100, 'x'));
      writer.commit();
    });
  }
  EXPECT_EQ(kind, FailureKind::diskFull);
  EXPECT_EQ(contentOf(file), "old\r\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat"}));
}

// Short lines wait in a buffer until the commit, which finds the disk full.
TEST_F(TextFileTest, ADiskFullAtTheCommitLeavesTheOldFileAndNothingElse) {
  const std::string file = write("config.dat", "old\r\n");
  std::optional<FailureKind> kind;
  {
    const FileSizeLimit limit(0);
    kind = failureOf([&] {
      TextFileWriter writer(file);
      writer.writeLine("new");
      writer.commit();
    });
  }
  EXPECT_EQ(kind, FailureKind::diskFull);
  EXPECT_EQ(contentOf(file), "old\r\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"config.dat"}));
}

}  // namespace
}  // namespace platform
