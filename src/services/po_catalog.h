#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sparkhollow::services {

// One translation file in gettext's PO format, as gettext's own reader finds it: the header's
// fields and every live entry in file order. The game's texts are kept one file per language in
// this format, so that any PO editor opens them.
class PoCatalog {
 public:
  // One entry: its key (msgctxt), the English text (msgid), the translation (msgstr, empty while
  // untranslated), whether a translator marked it fuzzy, and the line its key is written on.
  struct Entry {
    std::string key;
    std::string source;
    std::string translation;
    bool fuzzy = false;
    std::size_t line = 0;
  };

  // Reads `file`. Throws std::runtime_error starting "<file>:<line>: " for the first problem
  // gettext finds in it, and naming the file when it cannot be opened, is not UTF-8, or holds an
  // entry without a key, a key twice or a plural entry.
  static PoCatalog Read(const std::filesystem::path& file);

  // The file that was read.
  const std::filesystem::path& File() const { return file_; }

  // A field of the header ("Language", "Content-Type", ...), empty when the header lacks it.
  std::string HeaderField(std::string_view name) const;

  // The entries, in file order; obsolete ones ("#~") are left out.
  const std::vector<Entry>& Entries() const { return entries_; }

  // "<file>:<line>: " for an entry's message, or "<file>: " when the line is unknown.
  std::string Where(const Entry& entry) const;

 private:
  std::filesystem::path file_;
  std::string header_;
  std::vector<Entry> entries_;
};

}  // namespace sparkhollow::services
