#include "platform/system/FileCredentialBackend.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/system/CredentialStore.h"

#include <sys/stat.h>

namespace platform {

namespace {

// Larger than any set of tokens the application keeps: a bigger file is not ours.
constexpr std::uintmax_t kMaximumFileSize = 1 << 20;

Error storeError(long code, const std::string& why) { return Error(CredentialStore::kErrorDomain, code, why); }

} // namespace

Result<Dictionary> FileCredentialBackend::read() const {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return Dictionary{};
    if (std::filesystem::file_size(file_, ec) > kMaximumFileSize || ec)
        return storeError(CredentialStore::Unreadable, "the credential store is too large to be ours");
    auto bytes = FileManager::contentsOfFile(file_);
    if (!bytes) return storeError(CredentialStore::Unreadable, "the credential store cannot be read");
    auto value = PropertyList::valueFromData(*bytes);
    if (!value || !value->isDictionary()) return storeError(CredentialStore::Unreadable, "the credential store is damaged");
    return value->dictionary();
}

Status FileCredentialBackend::write(const Dictionary& secrets) {
    const auto folder = file_.parent_path();
    if (auto made = FileManager::createDirectory(folder); !made)
        return storeError(CredentialStore::WriteFailed, "the credential folder cannot be made");
    ::chmod(folder.c_str(), 0700);
    if (auto written = FileManager::writeAtomically(file_, PropertyList::binaryData(Value(secrets)), 0600); !written)
        return storeError(CredentialStore::WriteFailed, "the credential store cannot be written");
    return {};
}

Result<std::optional<Secret>> FileCredentialBackend::secretForKey(const std::string& key) const {
    auto secrets = read();
    if (!secrets) return secrets.error();
    const auto found = secrets->find(key);
    if (found == secrets->end() || !found->second.isString()) return std::optional<Secret>();
    return std::optional<Secret>(Secret(*found->second.stringValue()));
}

Status FileCredentialBackend::setSecret(const Secret& secret, const std::string& key) {
    auto secrets = read();
    if (!secrets) {
        // Kept for whoever can mend it; the store starts again beside it.
        std::error_code ec;
        std::filesystem::rename(file_, file_.string() + ".damaged", ec);
        secrets = Result<Dictionary>(Dictionary{});
    }
    (*secrets)[key] = Value(secret.reveal());
    return write(*secrets);
}

Status FileCredentialBackend::removeSecretForKey(const std::string& key) {
    auto secrets = read();
    if (!secrets) return secrets.error();
    if (secrets->erase(key) == 0) return {};
    return write(*secrets);
}

Result<std::vector<std::string>> FileCredentialBackend::keys() const {
    auto secrets = read();
    if (!secrets) return secrets.error();
    std::vector<std::string> keys;
    for (const auto& [key, value] : *secrets)
        if (value.isString()) keys.push_back(key);
    return keys;
}

} // namespace platform
