#pragma once
// A key script that also notes the hints a program gives its front end: the
// files it names, and at every poll the pointer keys it offers then.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"

namespace platform {

class HintLog : public headless::ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;

  Key pollKey(const Screen& screen) override {
    offers.push_back(offered_ ? std::optional(*offered_) : std::nullopt);
    return ScriptedKeys::pollKey(screen);
  }
  void nameFile(std::string_view fileName) override {
    files.push_back({std::string(fileName), offers.size()});
  }
  void offerPointerKeys(const PointerKeys* keys) override { offered_ = keys; }

  struct NamedFile {
    std::string name;
    std::size_t polls;  // the polls before it was named
    friend bool operator==(const NamedFile&, const NamedFile&) = default;
  };
  std::vector<NamedFile> files;
  std::vector<std::optional<PointerKeys>> offers;  // one per poll

 private:
  const PointerKeys* offered_ = nullptr;
};

}  // namespace platform
