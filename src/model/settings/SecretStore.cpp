/*
 * Keeps the process's one installed secret store and decides when a password is written to it.
 */
#include "settings/SecretStore.h"

#include <utility>

namespace {

std::shared_ptr<SecretStore>& Installed() {
    static std::shared_ptr<SecretStore> store;
    return store;
}

} // namespace

void SetSecretStore(std::shared_ptr<SecretStore> store) {
    Installed() = std::move(store);
}

SecretStore* GetSecretStore() {
    return Installed().get();
}

bool StoreUnlessBuiltIn(SecretStore& store, const std::string& entry, const std::string& secret,
                        const std::string& builtInDefault) {
    // Once an entry exists, even the default is stored, so that it replaces the older password.
    if (secret == builtInDefault && !store.Fetch(entry)) {
        return true;
    }
    return store.Store(entry, secret);
}
