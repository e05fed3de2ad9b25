#include "app/KeychainSecretStore.h"

#include "settings/ProgramFolders.h"

#include <QEventLoop>
#include <QString>

#include <memory>

#ifdef VELQUIN_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace {

#ifdef VELQUIN_HAVE_KEYCHAIN
constexpr const char* kService = "Velquin";

// Runs a job to its end; the service answers at once, also when it is missing.
void RunJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

bool KeychainStore(const std::string& entry, const std::string& secret) {
    QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
    job.setKey(QString::fromStdString(entry));
    job.setTextData(QString::fromStdString(secret));
    RunJob(job);
    return job.error() == QKeychain::NoError;
}

// nullopt when the service fails or holds no such entry.
std::optional<std::string> KeychainFetch(const std::string& entry) {
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
    job.setKey(QString::fromStdString(entry));
    RunJob(job);
    if (job.error() != QKeychain::NoError) {
        return std::nullopt;
    }
    return job.textData().toStdString();
}
#else
bool KeychainStore(const std::string&, const std::string&) {
    return false;
}

std::optional<std::string> KeychainFetch(const std::string&) {
    return std::nullopt;
}
#endif

} // namespace

KeychainSecretStore::KeychainSecretStore(std::optional<std::filesystem::path> fallbackFile) {
    if (fallbackFile) {
        fallback_.emplace(*fallbackFile);
    }
}

bool KeychainSecretStore::Store(const std::string& entry, const std::string& secret) {
    // The service is asked first on reading, so an older copy in the file is never used while
    // the service answers.
    if (KeychainStore(entry, secret)) {
        return true;
    }
    return fallback_ && fallback_->Store(entry, secret);
}

std::optional<std::string> KeychainSecretStore::Fetch(const std::string& entry) {
    if (std::optional<std::string> secret = KeychainFetch(entry)) {
        return secret;
    }
    if (fallback_) {
        return fallback_->Fetch(entry);
    }
    return std::nullopt;
}

void InstallPlatformSecretStore() {
    std::optional<std::filesystem::path> fallback;
    if (std::optional<std::filesystem::path> folder = GetPreferencesFolder()) {
        fallback = *folder / kUnencryptedPasswordsFileName;
        // The file of earlier runs takes the new name; it already holds passwords, so its user
        // was told when it was made.
        std::error_code error;
        const std::filesystem::path former = *folder / kFormerSecretsFileName;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(former, error)) &&
            !std::filesystem::exists(std::filesystem::symlink_status(*fallback, error))) {
            std::filesystem::rename(former, *fallback, error);
        }
    }
    SetSecretStore(std::make_shared<KeychainSecretStore>(fallback));
}
