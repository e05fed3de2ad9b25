// The file of the secret store where no secret service runs: any bytes in it are refused or
// read, never crash, and a file that reads keeps a secret stored into it.

#include "FuzzSupport.h"

#include "settings/FileSecretStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    const std::filesystem::path file = fuzz::ScratchFolder() / "VelquinSecrets";
    fuzz::WriteFile(file, fuzz::Bytes(data, size));
    FileSecretStore store(file);
    store.Fetch("VelquinPreferences/databasePassword");
    if (!store.Store("fuzz", std::string("p\0w\n\xff", 5))) {
        return 0;
    }
    if (store.Fetch("fuzz") != std::string("p\0w\n\xff", 5)) {
        fuzz::Broken("a stored secret does not come back");
    }
    return 0;
}
