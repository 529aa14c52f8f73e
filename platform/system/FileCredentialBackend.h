#pragma once

#include "platform/foundation/Value.h"
#include "platform/system/CredentialBackend.h"

#include <filesystem>

namespace platform {

// Secrets in a file only the user may read (0600, in a 0700 folder). A damaged file is set
// aside, never deleted, before the next write.
class FileCredentialBackend : public CredentialBackend {
public:
    explicit FileCredentialBackend(std::filesystem::path file) : file_(std::move(file)) {}

    [[nodiscard]] Result<std::optional<Secret>> secretForKey(const std::string& key) const override;
    [[nodiscard]] Status setSecret(const Secret& secret, const std::string& key) override;
    [[nodiscard]] Status removeSecretForKey(const std::string& key) override;
    [[nodiscard]] Result<std::vector<std::string>> keys() const override;
    std::string name() const override { return "file"; }

    const std::filesystem::path& file() const { return file_; }

private:
    Result<Dictionary> read() const;
    Status write(const Dictionary& secrets);

    std::filesystem::path file_;
};

} // namespace platform
