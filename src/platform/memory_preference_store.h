#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/preference_store.h"

namespace sparkhollow::platform {

// A store that keeps its values in memory for as long as it lives: for the tools, the tests, and
// a game with no folder to keep progress in. Transactions roll back as a database's do.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override;
  StoredKind KindOf(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key) const override;
  std::string GetString(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;

 protected:
  void BeginTransaction() override { saved_ = values_; }
  void CommitTransaction() override { saved_.clear(); }
  void RollbackTransaction() override { values_ = std::move(saved_); }

 private:
  using Value = std::variant<std::int32_t, std::string>;
  std::map<std::string, Value, std::less<>> values_;
  // The values as they were when the open transaction began.
  std::map<std::string, Value, std::less<>> saved_;
};

}  // namespace sparkhollow::platform
