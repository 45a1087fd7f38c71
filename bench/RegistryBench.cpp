// Per-operation cost of the registry store on a real file: 10,000 writes and 10,000 reads,
// plus the calls the program makes around them (create-or-open of a settings key,
// enumeration, opening the file at start).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/Registry.h"

namespace {

using platform::KeyHandle;
using platform::Registry;

constexpr int kOperations = 10000;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "registry-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::u16string> Names(int count) {
  std::vector<std::u16string> names;
  for (int i = 0; i < count; ++i) {
    const std::string text = "Value" + std::to_string(i);
    names.emplace_back(text.begin(), text.end());
  }
  return names;
}

std::unique_ptr<Registry> OpenOrDie(const std::filesystem::path& file) {
  std::string error;
  auto registry = Registry::Open(file, &error);
  if (!registry) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  return registry;
}

KeyHandle SettingsKey(Registry& registry) {
  KeyHandle key = platform::kNoKey;
  if (registry.CreateKey(platform::kCurrentUser, u"Software\\Klavomir\\Ferrolind", &key) !=
      platform::kSuccess)
    std::abort();
  return key;
}

// Fills the registry a benchmark reads: a value missing here would make the numbers lie.
void SetDwordOrDie(Registry& registry, KeyHandle key, std::u16string_view name, std::uint32_t value) {
  if (registry.SetValue(key, name, platform::ValueType::Dword, &value, 4) != platform::kSuccess) std::abort();
}

void CloseOrDie(Registry& registry, KeyHandle key) {
  if (registry.CloseKey(key) != platform::kSuccess) std::abort();
}

// Each write is a committed transaction creating a new value.
void BM_SetValueNew(benchmark::State& state) {
  TempFolder folder;
  auto registry = OpenOrDie(folder.Path() / "registry.sqlite3");
  const KeyHandle key = SettingsKey(*registry);
  const std::vector<std::u16string> names = Names(kOperations);
  std::uint32_t i = 0;
  for (auto _ : state) {
    const platform::ErrorCode result =
        registry->SetValue(key, names[i % kOperations], platform::ValueType::Dword, &i, 4);
    if (result != platform::kSuccess) state.SkipWithError("SetValue failed");
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetValueNew)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

// Replacing the data of existing values, the common case for settings.
void BM_SetValueReplace(benchmark::State& state) {
  TempFolder folder;
  auto registry = OpenOrDie(folder.Path() / "registry.sqlite3");
  const KeyHandle key = SettingsKey(*registry);
  const std::vector<std::u16string> names = Names(100);
  for (std::uint32_t i = 0; i < names.size(); ++i) SetDwordOrDie(*registry, key, names[i], i);
  std::uint32_t i = 0;
  for (auto _ : state) {
    if (registry->SetValue(key, names[i % names.size()], platform::ValueType::Dword, &i, 4) !=
        platform::kSuccess)
      state.SkipWithError("SetValue failed");
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetValueReplace)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

// Random reads among 10,000 values of one key.
void BM_QueryValue(benchmark::State& state) {
  TempFolder folder;
  auto registry = OpenOrDie(folder.Path() / "registry.sqlite3");
  const KeyHandle key = SettingsKey(*registry);
  const std::vector<std::u16string> names = Names(kOperations);
  for (std::uint32_t i = 0; i < names.size(); ++i) SetDwordOrDie(*registry, key, names[i], i);
  std::mt19937 random(7);
  std::vector<int> order(kOperations);
  for (int& index : order) index = static_cast<int>(random() % kOperations);
  int i = 0;
  for (auto _ : state) {
    std::uint32_t value = 0;
    std::uint32_t size = sizeof value;
    if (registry->QueryValue(key, names[order[i++ % kOperations]], nullptr, &value, &size) !=
        platform::kSuccess)
      state.SkipWithError("QueryValue failed");
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueryValue)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

// What every settings access starts with: create-or-open of an existing key, then close.
void BM_CreateKeyExisting(benchmark::State& state) {
  TempFolder folder;
  auto registry = OpenOrDie(folder.Path() / "registry.sqlite3");
  CloseOrDie(*registry, SettingsKey(*registry));
  for (auto _ : state) {
    const KeyHandle key = SettingsKey(*registry);
    CloseOrDie(*registry, key);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateKeyExisting)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

// Enumerating the 100 values of a key by index, as favorites are loaded.
void BM_EnumValues100(benchmark::State& state) {
  TempFolder folder;
  auto registry = OpenOrDie(folder.Path() / "registry.sqlite3");
  const KeyHandle key = SettingsKey(*registry);
  const std::vector<std::u16string> names = Names(100);
  for (std::uint32_t i = 0; i < names.size(); ++i) SetDwordOrDie(*registry, key, names[i], i);
  for (auto _ : state) {
    std::u16string name;
    std::uint32_t index = 0;
    while (registry->EnumValue(key, index, &name) == platform::kSuccess) ++index;
    if (index != names.size()) state.SkipWithError("EnumValue stopped early");
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EnumValues100)->Unit(benchmark::kMicrosecond);

// Opening a registry of 10,000 values, sound-file check included.
void BM_Open(benchmark::State& state) {
  TempFolder folder;
  const std::filesystem::path file = folder.Path() / "registry.sqlite3";
  {
    auto registry = OpenOrDie(file);
    const KeyHandle key = SettingsKey(*registry);
    const std::vector<std::u16string> names = Names(kOperations);
    for (std::uint32_t i = 0; i < names.size(); ++i) SetDwordOrDie(*registry, key, names[i], i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(OpenOrDie(file));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
