#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace sparkhollow::platform {

// Where the player's progress is kept, chosen once at start-up: the file given on the command
// line, else the game's folder in the user's data folder, else (with a notice) memory only.
class ProgressLocation {
 public:
  // Reads an environment variable: its value, or null when it is not set.
  using Environment = std::function<const char*(const char*)>;

  // What the player must be told about their progress as the game starts.
  enum class Notice {
    None,
    // No folder could be made for it: the game plays and keeps nothing.
    NothingKept,
    // The file was damaged; it was moved aside and a fresh one started.
    Damaged,
    // Another copy of the game holds the file; this one must end without writing.
    AlreadyRunning,
  };

  // The store the game plays on and what to tell the player about it.
  struct Opened {
    std::unique_ptr<PreferenceStore> store;
    // The database file; nothing when the progress is kept in memory only.
    std::optional<std::filesystem::path> file;
    Notice notice = Notice::None;
    // With Notice::Damaged: where the damaged file was moved.
    std::optional<std::filesystem::path> movedAside;
  };

  // The game's folder in the user's data folder, as the XDG rules name it:
  // $XDG_DATA_HOME/Sparkhollow/Sparkhollow, or $HOME/.local/share/Sparkhollow/Sparkhollow when
  // XDG_DATA_HOME is unset, empty or relative (the rules say to ignore a relative one). Nothing
  // when HOME is unset, empty or relative too.
  static std::optional<std::filesystem::path> DataFolder(const Environment& environment);

  // Opens the progress: the file `storeFile` names (an empty name is refused with
  // std::invalid_argument), else the database in DataFolder(), made when missing. A data folder
  // that cannot be named or made gives an in-memory store and Notice::NothingKept; a file another
  // copy of the game holds gives an in-memory store and Notice::AlreadyRunning. Each notice is
  // logged. Other failures to open a file (another program's database, a file that cannot be
  // written) throw std::runtime_error, as SqlitePreferenceStore::Open does.
  static Opened Open(const std::optional<std::filesystem::path>& storeFile,
                     const Environment& environment, Log& log);
};

}  // namespace sparkhollow::platform
