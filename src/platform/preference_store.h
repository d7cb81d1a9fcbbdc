#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sparkhollow::platform {

class PreferenceTransaction;

// What a key holds: nothing, an integer or a text.
enum class StoredKind { Absent, Int, Text };

// The game's persistent map from text keys to 32-bit integers or texts. A key holds one type at a
// time: writing an int replaces a text under the same key and the other way round. Absent keys
// read as 0 or as the empty text.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // True when the key holds a value of either type.
  virtual bool HasKey(std::string_view key) const = 0;

  // What the key holds. The default asks HasKey and GetString, so an empty text reads as an
  // integer there; the stores of the game answer exactly.
  virtual StoredKind KindOf(std::string_view key) const;

  // The key's integer, or 0 when it is absent or holds a text.
  virtual std::int32_t GetInt(std::string_view key) const = 0;

  // The key's text, or the empty text when it is absent or holds an integer.
  virtual std::string GetString(std::string_view key) const = 0;

  // Stores an integer under the key, replacing whatever it held.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;

  // Stores a text under the key, replacing whatever it held.
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // Removes the key; removing an absent key does nothing.
  virtual void DeleteKey(std::string_view key) = 0;

  // Groups every write until the returned scope ends so that they land together or not at all.
  // Scopes nest: only the outermost one commits.
  PreferenceTransaction Transaction();

 protected:
  friend class PreferenceTransaction;

  // Starts a group of writes (called for the outermost scope only).
  virtual void BeginTransaction() = 0;

  // Makes the writes since BeginTransaction durable.
  virtual void CommitTransaction() = 0;

  // Forgets the writes since BeginTransaction, in storage and in what reads return.
  virtual void RollbackTransaction() = 0;

 private:
  int transactionDepth_ = 0;
  bool rollbackRequested_ = false;
};

// A scope of writes to a PreferenceStore. It commits when it ends normally and rolls back when it
// ends by an exception or by Rollback().
class PreferenceTransaction {
 public:
  explicit PreferenceTransaction(PreferenceStore& store);
  PreferenceTransaction(const PreferenceTransaction&) = delete;
  PreferenceTransaction& operator=(const PreferenceTransaction&) = delete;
  PreferenceTransaction(PreferenceTransaction&& other) noexcept;
  PreferenceTransaction& operator=(PreferenceTransaction&&) = delete;
  ~PreferenceTransaction();

  // Ends the scope now, keeping its writes.
  void Commit();

  // Ends the scope now, dropping its writes (the whole outermost group when nested).
  void Rollback();

 private:
  void End(bool keep);

  PreferenceStore* store_;
  int uncaughtOnEntry_;
};

}  // namespace sparkhollow::platform
