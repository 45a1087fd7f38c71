#pragma once

#include <filesystem>
#include <string>

namespace ferrolind_main {

// Lays out a new device in `dir` from the compiled-in default device: the phone's
// folders and sample files, and the registry preset. Only a folder that does not exist
// yet is filled; an existing device is never touched. False with `error` set on failure.
bool CreateDefaultDevice(const std::filesystem::path& dir, std::string* error);

}  // namespace ferrolind_main
