/*
 * Stores secrets in the desktop keyring through libsecret, whose functions are looked up at run
 * time. connect() decides whether the keyring can be used and returns null if not; after that each
 * operation finds its items by the attributes "scope" and "key". The function table is loaded once
 * and shared by all backends. Errors from libsecret are turned into CredentialStore errors, with
 * one code for reading and another for writing.
 */
#include "platform/system/SecretServiceCredentialBackend.h"

#include "platform/foundation/LazyLibrary.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/SessionBus.h"

#include <libsecret/secret.h>

#include <optional>

namespace platform {

namespace {

// libsecret's calls (and the few of GLib's it hands back objects of), opened when a keyring is
// first looked for instead of linked: a program that keeps no secret maps neither libsecret nor
// GIO and libgcrypt, which it needs.
struct SecretLibrary {
    // Each pointer takes its type from the library's header, so calls are checked by the compiler
    // although nothing is linked. decltype does not evaluate its operand and leaves no reference
    // to the symbol.
    decltype(&secret_service_get_sync) serviceGetSync = nullptr;
    decltype(&secret_collection_for_alias_sync) collectionForAliasSync = nullptr;
    decltype(&secret_collection_get_locked) collectionGetLocked = nullptr;
    decltype(&secret_password_lookup_sync) passwordLookupSync = nullptr;
    decltype(&secret_password_free) passwordFree = nullptr;
    decltype(&secret_password_store_sync) passwordStoreSync = nullptr;
    decltype(&secret_password_clear_sync) passwordClearSync = nullptr;
    decltype(&secret_password_search_sync) passwordSearchSync = nullptr;
    decltype(&secret_retrievable_get_attributes) retrievableGetAttributes = nullptr;
    decltype(&g_clear_error) clearError = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_hash_table_lookup) hashTableLookup = nullptr;
    decltype(&g_hash_table_unref) hashTableUnref = nullptr;
    decltype(&g_list_free_full) listFreeFull = nullptr;
};

std::optional<SecretLibrary> loadSecret() {
    // Static, so the library object is not destroyed on return while the pointers bound from it
    // remain in use.
    static LazyLibrary library("libsecret-1.so.0");
    if (!library.open()) return std::nullopt;
    SecretLibrary c;
    // All or nothing: the chain stops at the first name that cannot be bound and the table is
    // discarded, so no caller has to test single pointers.
    const bool complete =
        library.bind(c.serviceGetSync, "secret_service_get_sync") &&
        library.bind(c.collectionForAliasSync, "secret_collection_for_alias_sync") &&
        library.bind(c.collectionGetLocked, "secret_collection_get_locked") &&
        library.bind(c.passwordLookupSync, "secret_password_lookup_sync") &&
        library.bind(c.passwordFree, "secret_password_free") && library.bind(c.passwordStoreSync, "secret_password_store_sync") &&
        library.bind(c.passwordClearSync, "secret_password_clear_sync") &&
        library.bind(c.passwordSearchSync, "secret_password_search_sync") &&
        library.bind(c.retrievableGetAttributes, "secret_retrievable_get_attributes") &&
        library.bind(c.clearError, "g_clear_error") && library.bind(c.objectUnref, "g_object_unref") &&
        library.bind(c.hashTableLookup, "g_hash_table_lookup") && library.bind(c.hashTableUnref, "g_hash_table_unref") &&
        library.bind(c.listFreeFull, "g_list_free_full");
    if (!complete) return std::nullopt;
    return c;
}

// Null when the library or a call is missing: then there is no keyring.
const SecretLibrary* library() {
    static const std::optional<SecretLibrary> loaded = loadSecret(); // made once, whichever thread asks first
    // A failed load is remembered as well; later calls return null without trying again.
    return loaded ? &*loaded : nullptr;
}

// Once library() has given them (a backend checks before each call).
const SecretLibrary& calls() { return *library(); }

// The caller passes the code, so the same cause counts as Unreadable in a lookup and as
// WriteFailed in a change.
Error missingLibrary(long code) { return Error(CredentialStore::kErrorDomain, code, "the keyring's library cannot be opened"); }

const SecretSchema* schema() {
    // Static because callers receive its address. The entry with a null name ends the attribute
    // list, and with SECRET_SCHEMA_NONE libsecret also matches on the schema name, which keeps
    // items of other schemas out of the results.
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
    // The message is copied before the error is freed below. A null error is accepted and leaves
    // just the description.
    std::string why = std::string(what) + (error && error->message ? std::string(": ") + error->message : std::string());
    // Takes over the caller's error and frees it; the caller's own pointer is stale afterwards and
    // must not be used.
    calls().clearError(&error);
    return Error(CredentialStore::kErrorDomain, code, why);
}

} // namespace

// Tries the whole path once before a backend exists: a named session bus, the library, the
// service, and an unlocked default collection. Each failure gives null and no reason, which tells
// the caller to use something else.
std::shared_ptr<SecretServiceCredentialBackend> SecretServiceCredentialBackend::connect(std::string scope) {
    // The bus is tested first, so without one the library is not even opened.
    if (!SessionBus::named() || !library()) return nullptr;
    GError* error = nullptr;
    SecretService* service = calls().serviceGetSync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        calls().clearError(&error);
        return nullptr;
    }
    // Writing into a missing or locked collection would ask the user; with nobody to ask, the
    // file serves instead.
    SecretCollection* collection =
        calls().collectionForAliasSync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    // Clearing is harmless when there was no error. The cause is not needed, as a null collection
    // already says enough.
    calls().clearError(&error);
    // The null test comes first because a missing default collection has no lock state to ask for.
    const bool usable = collection && !calls().collectionGetLocked(collection);
    if (collection) calls().objectUnref(collection);
    // The service can be released here: the password functions used later take no service
    // argument, and the backend keeps just its scope.
    calls().objectUnref(service);
    if (!usable) return nullptr;
    return std::make_shared<SecretServiceCredentialBackend>(std::move(scope));
}

// Has three outcomes: an error when the keyring cannot be read, an empty optional when it holds no
// such key, and otherwise the secret.
Result<std::optional<Secret>> SecretServiceCredentialBackend::secretForKey(const std::string& key) const {
    if (!library()) return missingLibrary(CredentialStore::Unreadable);
    GError* error = nullptr;
    // The attributes are a variable list of name and value pairs; the final nullptr ends it and
    // must stay.
    gchar* found = calls().passwordLookupSync(schema(), nullptr, &error, "scope", scope_.c_str(), "key", key.c_str(), nullptr);
    // Tested before the result, since a null result alone could mean either a failure or an absent
    // key.
    if (error) return serviceError(CredentialStore::Unreadable, error, "the keyring cannot be read");
    if (!found) return std::optional<Secret>();
    // Copies the text, because the returned buffer belongs to libsecret and has to go back through
    // its own free function.
    Secret secret{std::string(found)};
    calls().passwordFree(found); // wiped before it is freed
    return std::optional<Secret>(std::move(secret));
}

Status SecretServiceCredentialBackend::setSecret(const Secret& secret, const std::string& key) {
    if (!library()) return missingLibrary(CredentialStore::WriteFailed);
    GError* error = nullptr;
    // The label is readable text shown by keyring tools, so it carries the key and not the secret.
    const std::string label = "Varnello: " + key;
    // An item in the collection with the same scope and key is updated, so setting a key twice
    // leaves one item with the later secret.
    if (!calls().passwordStoreSync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.reveal().c_str(), nullptr, &error,
                                   "scope", scope_.c_str(), "key", key.c_str(), nullptr))
        return serviceError(CredentialStore::WriteFailed, error, "the keyring cannot be written");
    return {};
}

Status SecretServiceCredentialBackend::removeSecretForKey(const std::string& key) {
    if (!library()) return missingLibrary(CredentialStore::WriteFailed);
    GError* error = nullptr;
    // The return value is left aside because it is false also when nothing matched. Removing an
    // absent key therefore succeeds, and only a set error counts as failure.
    calls().passwordClearSync(schema(), nullptr, &error, "scope", scope_.c_str(), "key", key.c_str(), nullptr);
    if (error) return serviceError(CredentialStore::WriteFailed, error, "the keyring cannot be written");
    return {};
}

Result<std::vector<std::string>> SecretServiceCredentialBackend::keys() const {
    if (!library()) return missingLibrary(CredentialStore::Unreadable);
    GError* error = nullptr;
    // Searching by scope alone matches every key in it. Without SECRET_SEARCH_ALL at most one item
    // would come back, and as no flag asks for secrets to be loaded, only the attributes are used.
    GList* items = calls().passwordSearchSync(schema(), SECRET_SEARCH_ALL, nullptr, &error, "scope", scope_.c_str(), nullptr);
    if (error) return serviceError(CredentialStore::Unreadable, error, "the keyring cannot be read");
    std::vector<std::string> keys;
    for (GList* item = items; item; item = item->next) {
        GHashTable* attributes = calls().retrievableGetAttributes(static_cast<SecretRetrievable*>(item->data));
        // The text belongs to the attribute table, so it is copied into the vector before the
        // table is released. An item without a "key" attribute is passed over.
        if (auto* key = static_cast<const char*>(calls().hashTableLookup(attributes, "key"))) keys.emplace_back(key);
        calls().hashTableUnref(attributes);
    }
    // Releases each item and then the list itself. A search without matches gives a null list,
    // which is valid here and leads to an empty result.
    calls().listFreeFull(items, calls().objectUnref);
    return keys;
}

} // namespace platform
