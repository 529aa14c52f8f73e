#include "platform/system/SecretServiceCredentialBackend.h"

#include "platform/system/CredentialStore.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace platform {

namespace {

const SecretSchema* schema() {
    static const SecretSchema schema = {SecretServiceCredentialBackend::kSchemaName,
                                        SECRET_SCHEMA_NONE,
                                        {{"scope", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// The service's error text names no secret, only what went wrong.
Error serviceError(long code, GError* error, const char* what) {
    std::string why = std::string(what) + (error && error->message ? std::string(": ") + error->message : std::string());
    g_clear_error(&error);
    return Error(CredentialStore::kErrorDomain, code, why);
}

} // namespace

std::shared_ptr<SecretServiceCredentialBackend> SecretServiceCredentialBackend::connect(std::string scope) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return nullptr;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        g_clear_error(&error);
        return nullptr;
    }
    // Writing into a missing or locked collection would ask the user; with nobody to ask, the
    // file serves instead.
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    g_clear_error(&error);
    const bool usable = collection && !secret_collection_get_locked(collection);
    if (collection) g_object_unref(collection);
    g_object_unref(service);
    if (!usable) return nullptr;
    return std::make_shared<SecretServiceCredentialBackend>(std::move(scope));
}

Result<std::optional<Secret>> SecretServiceCredentialBackend::secretForKey(const std::string& key) const {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "scope", scope_.c_str(), "key", key.c_str(), nullptr);
    if (error) return serviceError(CredentialStore::Unreadable, error, "the keyring cannot be read");
    if (!found) return std::optional<Secret>();
    Secret secret{std::string(found)};
    secret_password_free(found); // wiped before it is freed
    return std::optional<Secret>(std::move(secret));
}

Status SecretServiceCredentialBackend::setSecret(const Secret& secret, const std::string& key) {
    GError* error = nullptr;
    const std::string label = "Varnello: " + key;
    if (!secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.reveal().c_str(), nullptr, &error,
                                    "scope", scope_.c_str(), "key", key.c_str(), nullptr))
        return serviceError(CredentialStore::WriteFailed, error, "the keyring cannot be written");
    return {};
}

Status SecretServiceCredentialBackend::removeSecretForKey(const std::string& key) {
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "scope", scope_.c_str(), "key", key.c_str(), nullptr);
    if (error) return serviceError(CredentialStore::WriteFailed, error, "the keyring cannot be written");
    return {};
}

Result<std::vector<std::string>> SecretServiceCredentialBackend::keys() const {
    GError* error = nullptr;
    GList* items = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error, "scope", scope_.c_str(), nullptr);
    if (error) return serviceError(CredentialStore::Unreadable, error, "the keyring cannot be read");
    std::vector<std::string> keys;
    for (GList* item = items; item; item = item->next) {
        GHashTable* attributes = secret_retrievable_get_attributes(SECRET_RETRIEVABLE(item->data));
        if (auto* key = static_cast<const char*>(g_hash_table_lookup(attributes, "key"))) keys.emplace_back(key);
        g_hash_table_unref(attributes);
    }
    g_list_free_full(items, g_object_unref);
    return keys;
}

} // namespace platform
