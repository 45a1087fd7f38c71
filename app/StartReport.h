#pragma once

#include <string>

namespace ferrolind {

// What a start has to tell its user besides the exit code.
struct StartReport {
  bool secondStart = false;  // another instance ran on the device and was handed the start
  std::string message;       // one line for standard error, or empty
};

}  // namespace ferrolind
