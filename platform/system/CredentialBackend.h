#pragma once

#include "platform/foundation/Result.h"
#include "platform/system/Secret.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where the credential store keeps its secrets. Calls come one at a time (the store locks).
class CredentialBackend {
public:
    virtual ~CredentialBackend() = default;
    // None when the key holds nothing; an error when the backend cannot be read.
    [[nodiscard]] virtual Result<std::optional<Secret>> secretForKey(const std::string& key) const = 0;
    [[nodiscard]] virtual Status setSecret(const Secret& secret, const std::string& key) = 0;
    [[nodiscard]] virtual Status removeSecretForKey(const std::string& key) = 0;
    // Every key that holds a secret.
    [[nodiscard]] virtual Result<std::vector<std::string>> keys() const = 0;
    // For diagnostics: which backend this is, never a secret.
    virtual std::string name() const = 0;
};

} // namespace platform
