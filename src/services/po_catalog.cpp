/*
 * Loads one PO file through gettext and copies what it needs, so a catalog holds no gettext memory
 * once Read returns. The gettext callbacks all end in Note, which stores the first error for Read
 * to throw after the parse, or throws at once when it is fatal. Because gettext gives no line
 * numbers for entries, KeyLines scans the same file separately and Read matches its lines to the
 * entries by key.
 */
#include "services/po_catalog.h"

#include <gettext-po.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace sparkhollow::services {

namespace {

// gettext reports problems through plain function pointers with no room for a context, so the
// read in progress on this thread keeps its first problem here.
thread_local std::string* firstProblem = nullptr;

void Note(int severity, const char* file, std::size_t line, const char* text) {
  // Warnings are ignored, and so is a report that comes while no read is in progress.
  if (severity == PO_SEVERITY_WARNING || firstProblem == nullptr) return;
  if (firstProblem->empty()) {
    std::string where = file != nullptr ? file : "";
    // A line of -1 is gettext's way of saying that it knows none.
    if (file != nullptr && line != static_cast<std::size_t>(-1))
      where += ":" + std::to_string(line);
    *firstProblem = where + ": " + (text != nullptr ? text : "unreadable");
  }
  // gettext expects a fatal report never to return.
  if (severity == PO_SEVERITY_FATAL_ERROR) throw std::runtime_error(*firstProblem);
}

void OnProblem(int severity, po_message_t, const char* file, std::size_t line, std::size_t, int,
               const char* text) {
  Note(severity, file, line, text);
}

// gettext calls this for a problem that involves two messages; only the first position and text
// are kept.
void OnProblemPair(int severity, po_message_t, const char* file, std::size_t line, std::size_t, int,
                   const char* text, po_message_t, const char*, std::size_t, std::size_t, int,
                   const char*) {
  Note(severity, file, line, text);
}

const po_xerror_handler kProblems{OnProblem, OnProblemPair};

struct FileCloser {
  void operator()(po_file_t file) const { po_file_free(file); }
};
struct IteratorCloser {
  void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};

// The line each key's `msgctxt "..."` is written on; gettext keeps no line of its own entries.
std::map<std::string, std::size_t, std::less<>> KeyLines(const std::filesystem::path& file) {
  std::map<std::string, std::size_t, std::less<>> lines;
  std::ifstream in(file, std::ios::binary);
  std::string text;
  constexpr std::string_view prefix = "msgctxt \"";
  for (std::size_t number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // The size test keeps the opening quote of a bare prefix from passing as the closing one. The
    // line msgctxt "tipAbout" has 18 characters, 9 of them prefix, so the key is the 8 from index
    // 9.
    if (!text.starts_with(prefix) || text.size() <= prefix.size() || text.back() != '"') continue;
    std::string key = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    // A key written with escapes would not match gettext's decoded one, so it goes without a line.
    if (key.find('\\') != std::string::npos) continue;
    lines.try_emplace(std::move(key), number);
  }
  return lines;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

PoCatalog PoCatalog::Read(const std::filesystem::path& file) {
  PoCatalog catalog;
  catalog.file_ = file;
  const std::string name = file.string();

  std::string problem;
  firstProblem = &problem;
  // Cleared so that a non-zero value after a null result comes from this read.
  errno = 0;
  std::unique_ptr<std::remove_pointer_t<po_file_t>, FileCloser> po;
  try {
    po.reset(po_file_read(name.c_str(), &kProblems));
  } catch (...) {
    // `problem` is a local, so the pointer to it must be cleared on this path as on the normal
    // one.
    firstProblem = nullptr;
    throw;
  }
  firstProblem = nullptr;
  if (po == nullptr) {
    const int error = errno;
    throw std::runtime_error(
        name + ": cannot read the texts: " + (error != 0 ? std::strerror(error) : "not a PO file"));
  }
  // gettext can return a file despite errors that weren't fatal, so a non-null result alone
  // doesn't mean success.
  if (!problem.empty()) throw std::runtime_error(problem);

  // Declared const, but gettext hands over a copy of the header that the caller frees.
  if (const char* header = po_file_domain_header(po.get(), nullptr)) {
    catalog.header_ = header;
    std::free(const_cast<char*>(header));
  }
  // HeaderField searches `header_`, so this must follow the copy above; a file without a header
  // fails here too.
  if (Lower(catalog.HeaderField("Content-Type")).find("charset=utf-8") == std::string::npos) {
    throw std::runtime_error(name +
                             ": the header must say \"Content-Type: text/plain; "
                             "charset=UTF-8\"");
  }

  const auto keyLines = KeyLines(file);
  // Declared after `po`, so the iterator is freed before the file it walks.
  std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorCloser> messages(
      po_message_iterator(po.get(), nullptr));
  while (po_message_t message = po_next_message(messages.get())) {
    if (po_message_is_obsolete(message)) continue;
    const char* key = po_message_msgctxt(message);
    const std::string source = po_message_msgid(message);
    if (key == nullptr) {
      if (source.empty()) continue;  // the header
      throw std::runtime_error(name + ": the entry \"" + source +
                               "\" has no key; every text needs its msgctxt");
    }
    Entry entry;
    entry.key = key;
    // Key and line are set before the plural check, because its message needs both.
    if (const auto found = keyLines.find(entry.key); found != keyLines.end()) {
      entry.line = found->second;
    }
    if (po_message_msgid_plural(message) != nullptr) {
      throw std::runtime_error(catalog.Where(entry) + "\"" + entry.key +
                               "\" has plural forms, which the game's texts do not use");
    }
    entry.source = source;
    entry.translation = po_message_msgstr(message);
    entry.fuzzy = po_message_is_fuzzy(message) != 0;
    catalog.entries_.push_back(std::move(entry));
  }
  return catalog;
}

std::string PoCatalog::HeaderField(std::string_view name) const {
  const std::string field(name);
  // The result is null for a missing field, else an allocated string that is copied and then freed
  // here.
  char* value = po_header_field(header_.c_str(), field.c_str());
  if (value == nullptr) return {};
  std::string result = value;
  std::free(value);
  return result;
}

std::string PoCatalog::Where(const Entry& entry) const {
  return file_.string() + (entry.line > 0 ? ":" + std::to_string(entry.line) : "") + ": ";
}

}  // namespace sparkhollow::services
