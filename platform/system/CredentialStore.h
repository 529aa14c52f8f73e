#pragma once

#include "platform/foundation/Result.h"
#include "platform/system/CredentialBackend.h"
#include "platform/system/Secret.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The application's secrets (tokens, token secrets, web credentials) by key, never in the
// defaults: in the session's Secret Service when one is running, else in a file only the user
// may read (0600, in a 0700 folder under the data root). Any thread.
class CredentialStore {
public:
    static constexpr const char* kErrorDomain = "VarnelloCredentialStoreErrorDomain";
    enum ErrorCode : long { Unreadable = 1, WriteFailed = 2 };

    static CredentialStore& shared();
    static void resetForTesting();

    // The Secret Service when there is one, with whatever a run without it left in the file
    // moved into it (each key leaves the file once the keyring holds it); else the file.
    static std::shared_ptr<CredentialBackend> selectBackend(const std::shared_ptr<CredentialBackend>& secretService,
                                                            const std::filesystem::path& file);

    explicit CredentialStore(std::shared_ptr<CredentialBackend> backend);
    // The user-only file alone.
    explicit CredentialStore(const std::filesystem::path& file);

    // None when the key holds nothing; an error when the store cannot be read.
    [[nodiscard]] Result<std::optional<Secret>> secretForKey(const std::string& key) const;
    [[nodiscard]] Status setSecret(const Secret& secret, const std::string& key);
    [[nodiscard]] Status removeSecretForKey(const std::string& key);

    const CredentialBackend& backend() const { return *backend_; }
    static std::filesystem::path defaultFile();

private:
    std::shared_ptr<CredentialBackend> backend_;
    mutable std::mutex mutex_;
};

} // namespace platform
