#pragma once
// What may stand where a program writes or reads a file and is no regular
// file: a device node, a FIFO, a socket, a folder. The tests make them and
// check that they are still there, as they were, afterwards.

#include <filesystem>
#include <string_view>

namespace support {

enum class SpecialKind { device, fifo, socket, folder };

struct SpecialFile {
  std::string_view what;
  SpecialKind kind;
};

inline constexpr SpecialFile specialFiles[] = {
    {"a device node", SpecialKind::device},
    {"a FIFO", SpecialKind::fifo},
    {"a socket", SpecialKind::socket},
    {"a folder", SpecialKind::folder},
};

// Makes one at `path`. A device node (of /dev/full, which takes no byte)
// needs root; false where the machine refuses it.
bool makeSpecialFile(SpecialKind kind, const std::filesystem::path& path);

// Whether `path` itself, not followed, is such a file.
bool isSpecialFile(SpecialKind kind, const std::filesystem::path& path);

}  // namespace support
