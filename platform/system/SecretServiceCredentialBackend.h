#pragma once

#include "platform/system/CredentialBackend.h"

#include <memory>
#include <string>

namespace platform {

// Secrets in the Secret Service of the session bus (the desktop's keyring), in its default
// collection, each item named by the scope (the data root, so two data roots never share
// secrets) and its key. Never prompts: a locked or missing default collection is no backend.
class SecretServiceCredentialBackend : public CredentialBackend {
public:
    static constexpr const char* kSchemaName = "com.varnello.Credential";

    // None when no session bus is named, libsecret is missing, the bus has no Secret Service,
    // or its default collection is missing or locked.
    static std::shared_ptr<SecretServiceCredentialBackend> connect(std::string scope);

    explicit SecretServiceCredentialBackend(std::string scope) : scope_(std::move(scope)) {}

    [[nodiscard]] Result<std::optional<Secret>> secretForKey(const std::string& key) const override;
    [[nodiscard]] Status setSecret(const Secret& secret, const std::string& key) override;
    [[nodiscard]] Status removeSecretForKey(const std::string& key) override;
    [[nodiscard]] Result<std::vector<std::string>> keys() const override;
    std::string name() const override { return "secret-service"; }

private:
    std::string scope_;
};

} // namespace platform
