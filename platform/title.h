#pragma once
// The title of the window or the page that shows a program.

#include <string>
#include <string_view>

namespace platform {

// The program's name, and once the program has named its file, " — " and
// the file's base name, then " — " and the view of it that the program
// shows, then " — " and the part of the file shown (one frequency of a
// listing of several), then a note on it in brackets.
std::string windowTitle(std::string_view name, std::string_view fileName,
                        std::string_view note = {}, std::string_view view = {},
                        std::string_view part = {});

// The title as the program's hints make it (FrontEnd::nameFile, noteFile,
// nameView), for a front end that shows one.
class Title {
 public:
  explicit Title(std::string_view name) : name_(name) {}
  // A file named anew has no note, no view and no part yet.
  void nameFile(std::string_view fileName);
  void noteFile(std::string_view note) { note_ = note; }
  void nameView(std::string_view view) { view_ = view; }
  void namePart(std::string_view part) { part_ = part; }
  std::string text() const { return windowTitle(name_, fileName_, note_, view_, part_); }

 private:
  std::string name_;
  std::string fileName_;
  std::string note_;
  std::string view_;
  std::string part_;
};

}  // namespace platform
