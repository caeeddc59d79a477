#pragma once
// A key script that also notes the hints a program gives its front end: the
// files and the parts of them it names, the views of them it shows, the
// notes on them, and at every poll the pointer keys it offers then; and
// pointer keys for tests.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"

namespace support {

// Pointer keys that read as letters, a drag step of 10: l, r, u and d for
// a drag, a and t for the wheel turned away and towards the user.
inline constexpr platform::PointerKeys letterPointerKeys{10,
                                                         platform::Key::character('l'),
                                                         platform::Key::character('r'),
                                                         platform::Key::character('u'),
                                                         platform::Key::character('d'),
                                                         platform::Key::character('a'),
                                                         platform::Key::character('t')};

class HintLog : public platform::headless::ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;

  platform::Key pollKey(const platform::Screen& screen) override {
    offers.push_back(offered_ ? std::optional(*offered_) : std::nullopt);
    return ScriptedKeys::pollKey(screen);
  }
  void nameFile(std::string_view fileName) override {
    files.push_back({std::string(fileName), offers.size()});
  }
  void offerPointerKeys(const platform::PointerKeys* keys) override { offered_ = keys; }
  void nameView(std::string_view view) override { views.emplace_back(view); }
  void noteFile(std::string_view text) override { notes.emplace_back(text); }
  void namePart(std::string_view part) override { parts.emplace_back(part); }

  struct NamedFile {
    std::string name;
    std::size_t polls;  // the polls before it was named
    friend bool operator==(const NamedFile&, const NamedFile&) = default;
  };
  std::vector<NamedFile> files;
  std::vector<std::string> parts;                            // every part named, in turn
  std::vector<std::optional<platform::PointerKeys>> offers;  // one per poll
  std::vector<std::string> views;                            // the views named, in turn
  std::vector<std::string> notes;  // the notes on the file, each time they changed

 private:
  const platform::PointerKeys* offered_ = nullptr;
};

}  // namespace support
