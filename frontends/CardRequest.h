#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace frontends {

// A storage card put into the phone or taken out, by the key script's `card` command or
// the window's card key. The program carries it out (mount table and the shell's
// notification); the frontends only ask.
struct CardRequest {
  enum class Action { Insert, Remove };
  Action action = Action::Insert;
  std::string name;               // the card appears as \NAME
  std::filesystem::path hostDir;  // for Insert: the host folder behind it

  // Carries out a request; false with `error` set when it could not be done.
  using Handler = std::function<bool(const CardRequest& request, std::string* error)>;
  // Whether the card of that name is in the phone now, so the card key does what the
  // card's state calls for whoever changed it last.
  using State = std::function<bool(const std::string& name)>;
};

}  // namespace frontends
