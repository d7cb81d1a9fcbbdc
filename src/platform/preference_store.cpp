#include "platform/preference_store.h"

#include <exception>
#include <utility>

namespace sparkhollow::platform {

StoredKind PreferenceStore::KindOf(std::string_view key) const {
  if (!HasKey(key)) return StoredKind::Absent;
  return GetString(key).empty() ? StoredKind::Int : StoredKind::Text;
}

PreferenceTransaction PreferenceStore::Transaction() { return PreferenceTransaction(*this); }

PreferenceTransaction::PreferenceTransaction(PreferenceStore& store)
    : store_(&store), uncaughtOnEntry_(std::uncaught_exceptions()) {
  if (store_->transactionDepth_++ == 0) {
    store_->rollbackRequested_ = false;
    try {
      store_->BeginTransaction();
    } catch (...) {
      // No group was started, so the next scope must try again rather than count as nested.
      --store_->transactionDepth_;
      store_ = nullptr;
      throw;
    }
  }
}

PreferenceTransaction::PreferenceTransaction(PreferenceTransaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), uncaughtOnEntry_(other.uncaughtOnEntry_) {}

PreferenceTransaction::~PreferenceTransaction() {
  if (store_ == nullptr) return;
  // An exception leaving the scope means the handler did not finish: keep none of its writes.
  const bool unwinding = std::uncaught_exceptions() > uncaughtOnEntry_;
  try {
    End(!unwinding);
  } catch (...) {
    // A destructor must not throw; the store has already logged why it could not finish.
  }
}

void PreferenceTransaction::Commit() { End(true); }

void PreferenceTransaction::Rollback() { End(false); }

void PreferenceTransaction::End(bool keep) {
  if (store_ == nullptr) return;
  PreferenceStore& store = *std::exchange(store_, nullptr);
  if (!keep) store.rollbackRequested_ = true;
  if (--store.transactionDepth_ > 0) return;
  if (store.rollbackRequested_) {
    store.RollbackTransaction();
  } else {
    store.CommitTransaction();
  }
}

}  // namespace sparkhollow::platform
