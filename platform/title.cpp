/*
 * Builds the window title from the program's name and the file hints; a Title keeps the latest
 * hints and rebuilds the whole text on each call to text().
 */
#include "platform/title.h"

namespace platform {

std::string windowTitle(std::string_view name, std::string_view fileName, std::string_view note,
                        std::string_view view, std::string_view part) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is the
  // base: "a.nec" stays "a.nec", "out/a.nec" gives "a.nec".
  const std::string_view base = fileName.substr(fileName.find_last_of('/') + 1);
  std::string title(name);
  if (!base.empty()) title += " \u2014 " + std::string(base);
  if (!view.empty()) title += " \u2014 " + std::string(view);
  // A part is shown only once a file is named.
  if (!base.empty() && !part.empty()) title += " \u2014 " + std::string(part);
  if (!note.empty()) title += " (" + std::string(note) + ")";
  return title;
}

void Title::nameFile(std::string_view fileName) {
  fileName_ = fileName;
  note_.clear();
  view_.clear();
  part_.clear();
}

}  // namespace platform
