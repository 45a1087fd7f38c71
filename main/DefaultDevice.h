#pragma once

#include <filesystem>
#include <string>

namespace ferrolind_main {

// Makes sure `dir` holds a device. An existing `dir` is used as it is and never touched;
// a missing one is laid out from the compiled-in default device (the phone's folders and
// sample files, and the registry preset) in a new folder of its own beside it, which is
// renamed into place whole. Starts that race on a missing `dir` take turns, so one makes
// it and the others find it made. Nothing is ever removed that this call did not create.
// False with `error` set on failure.
bool PrepareDefaultDevice(const std::filesystem::path& dir, std::string* error);

}  // namespace ferrolind_main
