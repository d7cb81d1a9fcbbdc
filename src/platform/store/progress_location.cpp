/*
 * Chooses where progress is kept and opens the store there. A file given by the caller wins;
 * otherwise DataFolder derives a folder from the environment and FolderProblem makes and tests it
 * before the database is opened. Having no usable folder, or a file in use, ends in a memory store
 * with a notice, while other exceptions from SqlitePreferenceStore::Open pass through to the
 * caller.
 */
#include "platform/store/progress_location.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/memory_preference_store.h"
#include "platform/store/sqlite_preference_store.h"

namespace sparkhollow::platform {

namespace {

namespace fs = std::filesystem;

// The variable's value when it names an absolute folder.
std::optional<fs::path> AbsoluteFolder(const ProgressLocation::Environment& environment,
                                       const char* name) {
  const char* value = environment(name);
  // An empty variable counts as unset.
  if (value == nullptr || *value == '\0') return std::nullopt;
  const fs::path folder(value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

// Why `folder` cannot take the progress, or nothing when it is there (made now if need be) and
// writable.
std::optional<std::string> FolderProblem(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return error.message();
  if (!fs::is_directory(folder, error)) return "it is not a folder";
  // Creating files in a folder takes both write and search permission, and SQLite adds files
  // beside its database.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> ProgressLocation::DataFolder(const Environment& environment) {
  std::optional<fs::path> data = AbsoluteFolder(environment, "XDG_DATA_HOME");
  if (!data) {
    const std::optional<fs::path> home = AbsoluteFolder(environment, "HOME");
    if (!home) return std::nullopt;
    data = *home / ".local" / "share";
  }
  return *data / "Sparkhollow" / "Sparkhollow";
}

ProgressLocation::Opened ProgressLocation::Open(const std::optional<fs::path>& storeFile,
                                                const Environment& environment, Log& log) {
  // Only a missing value selects the default folder; an empty name is refused before anything is
  // created.
  if (storeFile && storeFile->empty()) {
    throw std::invalid_argument("--store needs the name of a file to keep the progress in");
  }
  Opened opened;
  const auto keepNothing = [&](const std::string& why) {
    log.Warning("No folder for saved progress: " + why +
                "; nothing will be kept (--store FILE keeps progress in a file of your choice)");
    opened.store = std::make_unique<MemoryPreferenceStore>();
    opened.notice = Notice::NothingKept;
    // `opened` is captured by reference, so it has to be moved out explicitly: its unique_ptr
    // cannot be copied.
    return std::move(opened);
  };
  // DataFolder passes over a relative value silently, so the warning is given here, and only when
  // the variable would have been used.
  if (const char* data = environment("XDG_DATA_HOME");
      !storeFile && data != nullptr && *data != '\0' && !fs::path(data).is_absolute()) {
    log.Warning("XDG_DATA_HOME is the relative path \"" + std::string(data) +
                "\", which does not name a data folder; it is ignored");
  }
  fs::path file;
  if (storeFile) {
    file = *storeFile;
  } else {
    const std::optional<fs::path> folder = DataFolder(environment);
    if (!folder) {
      return keepNothing(
          "neither XDG_DATA_HOME nor HOME names an absolute folder (a relative one is ignored)");
    }
    if (const std::optional<std::string> problem = FolderProblem(*folder)) {
      return keepNothing("cannot make \"" + folder->string() + "\" (" + *problem + ")");
    }
    file = SqlitePreferenceStore::DefaultFile(*folder);
  }

  std::unique_ptr<SqlitePreferenceStore> store;
  try {
    store = SqlitePreferenceStore::Open(file, log);
  } catch (const SqlitePreferenceStore::InUse& error) {
    log.Error(std::string(error.what()) +
              "; the game is already running, and this copy ends without writing anything");
    opened.store = std::make_unique<MemoryPreferenceStore>();
    opened.notice = Notice::AlreadyRunning;
    return opened;
  }
  // Set only once the store is open, so both memory fallbacks leave it empty.
  opened.file = file;
  // Asked before the store is moved into `opened`, since `store` is null afterwards.
  if (store->MovedAside()) {
    opened.notice = Notice::Damaged;
    opened.movedAside = store->MovedAside();
  }
  opened.store = std::move(store);
  return opened;
}

}  // namespace sparkhollow::platform
