// ferrolind-reg: reads and writes the registry of an emulated phone as REGEDIT4 text.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/storage/Registry.h"
#include "tools/RegCommands.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// A registry text is small; the bound keeps a huge file or an endless stream from filling
// the memory.
constexpr std::size_t kMaxImportBytes = 64 << 20;
constexpr const char* kMaxImportText = "64 MiB";

constexpr const char* kUsageText =
    "Usage: ferrolind-reg --device DIR COMMAND\n"
    "\n"
    "Commands:\n"
    "  export [KEY]   print KEY and everything below it as REGEDIT4 text\n"
    "                 (all of HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE\n"
    "                 without KEY)\n"
    "  import FILE    apply a REGEDIT4 text file of up to 64 MiB (- reads standard\n"
    "                 input), all of it or nothing\n"
    "  delete KEY     delete KEY with all its subkeys and values\n"
    "\n"
    "KEY starts with a root: HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE\n"
    "or HKCR, HKCU, HKLM, e.g. HKCU\\Software\\Klavomir. The registry is DIR/registry.sqlite3;\n"
    "DIR and the file are created when missing. Text is UTF-8.\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage.\n";

int Usage(const std::string& problem) {
  std::cerr << "ferrolind-reg: " << problem << "\n\n" << kUsageText;
  return kUsage;
}

int Fail(const std::string& message) {
  std::cerr << "ferrolind-reg: " << message << "\n";
  return kFailure;
}

// Reads `fd` to its end, refusing more than the bound.
bool ReadBounded(int fd, const std::string& name, std::string* text, std::string* error) {
  std::vector<char> buffer(1 << 16);
  while (true) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      *error = "Cannot read " + name + ": " + std::strerror(errno);
      return false;
    }
    if (text->size() + static_cast<std::size_t>(got) > kMaxImportBytes) {
      *error = "Cannot import " + name + ": it is larger than " + kMaxImportText;
      return false;
    }
    text->append(buffer.data(), static_cast<std::size_t>(got));
  }
}

// Standard input may be anything that ends; a named file must be a regular file, as a
// folder or a device cannot hold a registry text (and /dev/zero never ends).
bool ReadAll(const std::string& name, std::string* text, std::string* error) {
  if (name == "-") return ReadBounded(STDIN_FILENO, "standard input", text, error);
  // Non-blocking, so that opening a named pipe does not wait for a writer before it is refused.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = "Cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  bool ok = false;
  if (fstat(fd, &status) != 0)
    *error = "Cannot read " + name + ": " + std::strerror(errno);
  else if (S_ISDIR(status.st_mode))
    *error = "Cannot import " + name + ": it is a folder";
  else if (!S_ISREG(status.st_mode))
    *error = "Cannot import " + name + ": it is not a regular file";
  else if (static_cast<std::uintmax_t>(status.st_size) > kMaxImportBytes)
    *error = "Cannot import " + name + ": it is larger than " + kMaxImportText;
  else
    ok = ReadBounded(fd, name, text, error);
  close(fd);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string device;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsageText;
      return kOk;
    }
    if (argument == "--device") {
      if (i + 1 == argc) return Usage("--device needs a folder");
      device = argv[++i];
    } else if (argument.rfind("--device=", 0) == 0) {
      device = argument.substr(9);
    } else if (argument.size() > 1 && argument[0] == '-' && words.empty()) {
      return Usage("unknown option " + argument);
    } else {
      words.push_back(argument);
    }
  }
  // There is no default device: a registry created in the program's own default device
  // folder would stop the program from setting that device up on its first start.
  if (device.empty()) return Usage("--device DIR is required");
  if (words.empty()) return Usage("a command is required");

  const std::string& command = words[0];
  const bool known = (command == "export" && words.size() <= 2) ||
                     (command == "import" && words.size() == 2) || (command == "delete" && words.size() == 2);
  if (!known) {
    if (command != "export" && command != "import" && command != "delete")
      return Usage("unknown command " + command);
    return Usage("wrong number of arguments for " + command);
  }

  std::string input;
  std::string error;
  if (command == "import" && !ReadAll(words[1], &input, &error)) return Fail(error);

  std::error_code ec;
  std::filesystem::create_directories(device, ec);
  if (ec) return Fail("Cannot create the device folder " + device + ": " + ec.message());
  auto registry = platform::Registry::Open(std::filesystem::path(device) / "registry.sqlite3", &error);
  if (!registry) return Fail(error);

  if (command == "export") {
    std::string text;
    const std::u16string key = words.size() == 2 ? platform::FromUtf8(words[1]) : std::u16string();
    if (!tools::RegCommands::Export(*registry, key, &text, &error)) return Fail(error);
    std::cout << text;
    std::cout.flush();
    if (!std::cout) return Fail("Cannot write the export");
    return kOk;
  }
  if (command == "import") {
    if (!tools::RegCommands::Import(*registry, input, &error)) {
      const std::string source = words[1] == "-" ? "standard input" : words[1];
      return Fail(source + ", " + error);
    }
    return kOk;
  }
  if (!tools::RegCommands::Delete(*registry, platform::FromUtf8(words[1]), &error)) return Fail(error);
  return kOk;
}
