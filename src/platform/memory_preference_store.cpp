/*
 * Answers reads and writes from an ordered map whose values are either an integer or a text. Reads
 * search with the string_view itself, since the map's comparator is transparent; writes build a
 * key the map owns. The transaction hooks copy and restore the whole map, so the writes here keep
 * no undo record.
 */
#include "platform/memory_preference_store.h"

namespace sparkhollow::platform {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

StoredKind MemoryPreferenceStore::KindOf(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return StoredKind::Absent;
  return std::holds_alternative<std::int32_t>(found->second) ? StoredKind::Int : StoredKind::Text;
}

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return 0;
  // get_if gives null for a text, so a key of the other type reads as 0 instead of throwing.
  const auto* value = std::get_if<std::int32_t>(&found->second);
  return value != nullptr ? *value : 0;
}

std::string MemoryPreferenceStore::GetString(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return "";
  const auto* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : "";
}

void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
}

}  // namespace sparkhollow::platform
