/*
 * Puts one mutex in front of a chosen backend and forwards each call to it, so that the backend
 * gets one call at a time from a store. The shared store chooses when it is created: the keyring
 * when a connection is made, otherwise a file in the application support directory. Choosing the
 * keyring also moves the file's secrets into it.
 */
#include "platform/system/CredentialStore.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/FileCredentialBackend.h"
#include "platform/system/SecretServiceCredentialBackend.h"

namespace platform {

namespace {

[[maybe_unused]] const bool registeredCredentialStore = ResetRegistry::add(&CredentialStore::resetForTesting);

} // namespace

CredentialStore& CredentialStore::shared() {
    return *SharedInstance<CredentialStore>::get([] {
        // Scoped by the data root: another root (another user's home, a test's) sees none of these.
        auto keyring = SecretServiceCredentialBackend::connect(FileLocations::applicationSupportDirectory().string());
        return std::make_shared<CredentialStore>(selectBackend(keyring, defaultFile()));
    });
}

void CredentialStore::resetForTesting() { SharedInstance<CredentialStore>::reset(); }

std::filesystem::path CredentialStore::defaultFile() {
    return FileLocations::applicationSupportDirectory() / "Credentials" / "credentials.plist";
}

// A null secretService means there is no keyring. The file backend is built in both cases, being
// either the result or the source of the move. Keys are moved one by one, so a key that fails
// stays in the file for the next selection while the others go on.
std::shared_ptr<CredentialBackend> CredentialStore::selectBackend(const std::shared_ptr<CredentialBackend>& secretService,
                                                                  const std::filesystem::path& file) {
    auto fallback = std::make_shared<FileCredentialBackend>(file);
    if (!secretService) return fallback;
    // When the file's keys cannot be listed, nothing is moved and the keyring is still returned.
    if (auto keys = fallback->keys()) {
        for (const auto& key : *keys) {
            auto secret = fallback->secretForKey(key);
            // The first test catches a failed read, the second a key that holds nothing.
            if (!secret || !*secret) continue;
            // Out of the file only once the keyring holds it; a key the keyring already has keeps
            // the keyring's newer value.
            auto held = secretService->secretForKey(key);
            // A failed keyring read does not show that the key is free, and writing then could
            // replace a newer value, so the key is left in the file.
            if (!held) continue;
            if (!*held && !secretService->setSecret(**secret, key)) continue;
            (void)fallback->removeSecretForKey(key);
        }
    }
    return secretService;
}

CredentialStore::CredentialStore(std::shared_ptr<CredentialBackend> backend) : backend_(std::move(backend)) {}

// Uses the given file directly, with no keyring and no move of secrets.
CredentialStore::CredentialStore(const std::filesystem::path& file) : backend_(std::make_shared<FileCredentialBackend>(file)) {}

// The backend's result is passed on unchanged, so callers can tell a failed read from a key that
// holds nothing.
Result<std::optional<Secret>> CredentialStore::secretForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return backend_->secretForKey(key);
}

Status CredentialStore::setSecret(const Secret& secret, const std::string& key) {
    std::lock_guard lock(mutex_);
    return backend_->setSecret(secret, key);
}

Status CredentialStore::removeSecretForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    return backend_->removeSecretForKey(key);
}

} // namespace platform
