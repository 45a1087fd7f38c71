#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace testing_support {

// Sets an environment variable of the test process and puts its previous value back
// (or takes it away again) at the end, so that the next test sees the environment as
// the run began.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = getenv(name_.c_str())) previous_ = old;
    setenv(name_.c_str(), value, 1);
  }
  ~ScopedEnvironmentVariable() { Restore(); }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  // Puts the previous value back now; later calls do nothing.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    if (previous_) {
      setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> previous_;
  bool restored_ = false;
};

}  // namespace testing_support
