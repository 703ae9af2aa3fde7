// A stand-in for the interface in the card game's tests: controls by number with their variables, value
// and states, every control shown and enabled until told otherwise, and a count of rebuilds. Installed
// for the lifetime of the object.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/game_controls.h"

namespace game_test {

struct FakeControl {
  std::map<std::u16string, std::u16string> variables;
  int64_t value = 0;
  bool hidden = false;
  bool disabled = false;
};

class FakeControls {
 public:
  FakeControls() {
    instance_ = this;
    SetGameControls(&table_);
  }
  ~FakeControls() {
    SetGameControls(nullptr);
    instance_ = nullptr;
  }
  FakeControls(const FakeControls&) = delete;
  FakeControls& operator=(const FakeControls&) = delete;

  std::map<int64_t, FakeControl> controls;
  int rebuilds = 0;
  // Called by a rebuild after the controls were reset (the tests' stand-in for the built interface).
  void (*after_rebuild)(FakeControls&) = nullptr;

  FakeControl& operator[](int64_t number) { return controls[number]; }
  std::u16string Variable(int64_t number, std::u16string_view name) {
    return controls[number].variables[std::u16string(name)];
  }
  bool Has(int64_t number, std::u16string_view name) {
    auto it = controls.find(number);
    return it != controls.end() && it->second.variables.count(std::u16string(name)) != 0;
  }

 private:
  static inline FakeControls* instance_ = nullptr;
  static FakeControl& At(int64_t number) { return instance_->controls[number]; }

  GameControls table_{
      [](int64_t n, std::u16string_view name, std::u16string_view text) {
        At(n).variables[std::u16string(name)] = std::u16string(text);
      },
      [](int64_t n, std::u16string_view name) { return At(n).variables[std::u16string(name)]; },
      [](int64_t n, int64_t value) { At(n).value = value; },
      [](int64_t n) { return At(n).value; },
      [](int64_t n, bool hidden) { At(n).hidden = hidden; },
      [](int64_t n, bool disabled) { At(n).disabled = disabled; },
      [](int64_t n) { return !At(n).hidden; },
      [](int64_t n) { return At(n).disabled; },
      [] {
        instance_->controls.clear();
        ++instance_->rebuilds;
        if (instance_->after_rebuild) instance_->after_rebuild(*instance_);
      },
  };
};

}  // namespace game_test
