/*
 * Resolves a pending password on its first read; entry_ is cleared before the fetch, so a failed
 * one is not retried.
 */
#include "settings/SecretField.h"

#include "settings/SecretStore.h"

#include <optional>

const std::string& SecretField::Value() const {
    if (entry_) {
        const char* entry = entry_;
        entry_ = nullptr;
        if (SecretStore* store = GetSecretStore()) {
            if (std::optional<std::string> secret = store->Fetch(entry)) {
                value_ = std::move(*secret);
            }
        }
    }
    return value_;
}
