// libFuzzer target for the store as the game opens it from disk: any bytes as the database file.
// Opening either reads the file or moves it aside and starts afresh, or refuses it with a
// std::runtime_error; whatever it opened answers every key the game reads, takes a write, and
// gives that write back when opened again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"
#include "state/preference_keys.h"

namespace {

namespace fs = std::filesystem;
using sparkhollow::platform::MemoryLog;
using sparkhollow::platform::PreferenceStore;
using sparkhollow::platform::SqlitePreferenceStore;
using sparkhollow::state::Keys;

// A folder of this process's own, emptied for every input: under TEST_TMPDIR when the tests set
// it, else under the system's temporary folder.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const char* testFolder = std::getenv("TEST_TMPDIR");
    const fs::path root = testFolder != nullptr && *testFolder != '\0' ? fs::path(testFolder)
                                                                       : fs::temp_directory_path();
    const fs::path made = root / ("store-file-fuzz-" + std::to_string(getpid()));
    fs::create_directories(made);
    std::atexit([] { fs::remove_all(Folder()); });
    return made;
  }();
  return folder;
}

// Every key a screen reads: the fixed ones and those of each set.
const std::vector<std::string>& GameKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (std::string_view name : Keys::FixedKeyNames()) all.emplace_back(name);
    for (std::string_view set : Keys::SetNames()) {
      all.emplace_back(Keys::SetDone(set).name);
      all.emplace_back(Keys::SetSave(set).name);
      all.emplace_back(Keys::SetMixedAnglesSave(set).name);
      all.emplace_back(Keys::SetHistory(set).name);
      all.emplace_back(Keys::SetLocks(set).name);
    }
    return all;
  }();
  return keys;
}

void ReadEveryKey(const PreferenceStore& store) {
  for (const std::string& key : GameKeys()) {
    const bool has = store.HasKey(key);
    const std::int32_t number = store.GetInt(key);
    const std::string text = store.GetString(key);
    // An absent key reads as 0 and as the empty text.
    if (!has && (number != 0 || !text.empty())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = Folder();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry);
  const fs::path file = folder / "preferences.sqlite3";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  MemoryLog log;
  std::int32_t turns = 0;
  try {
    const std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open(file, log);
    ReadEveryKey(*store);
    turns = store->GetInt(Keys::Turns.name) == 7 ? 8 : 7;
    store->SetInt(Keys::Turns.name, turns);
    store->SetString(Keys::CurrentHouse.name, "house1");
  } catch (const std::runtime_error&) {
    // Refused with a reason, as the game reports it and exits.
    return 0;
  }
  // What was written is there when the game opens the file again.
  const std::unique_ptr<SqlitePreferenceStore> again = SqlitePreferenceStore::Open(file, log);
  ReadEveryKey(*again);
  if (again->GetInt(Keys::Turns.name) != turns) std::abort();
  if (again->GetString(Keys::CurrentHouse.name) != "house1") std::abort();
  return 0;
}
