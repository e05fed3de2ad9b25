/*
 * Holds the one program-wide secret store; GetSecretStore lends a non-owning pointer, null until a
 * store is installed.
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
