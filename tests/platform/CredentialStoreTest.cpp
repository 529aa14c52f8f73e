/*
 * Checks where secrets are kept and how they move between a file and a keyring. A CredentialStore
 * passes its calls to one backend, which selectBackend picks: the keyring if there is one, else
 * the file. The tests cover the file backend with its permissions and damage handling, then the
 * move of keys from file to keyring using MemoryBackend, and last a real session keyring where one
 * can be reached. TestEnvironment comes first in each test, before any default path is asked for.
 */
#include "platform/system/CredentialStore.h"
#include "platform/system/FileCredentialBackend.h"
#include "platform/system/SecretServiceCredentialBackend.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

using platform::Secret;

// Keeps only the permission bits. A path that cannot be read gives 0, so a missing file fails the
// mode checks instead of passing them.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// A keyring in memory that can refuse keys.
class MemoryBackend : public platform::CredentialBackend {
public:
    // An unknown key is a success holding an empty optional; an error is kept for a store that
    // cannot be read.
    platform::Result<std::optional<Secret>> secretForKey(const std::string& key) const override {
        auto found = secrets.find(key);
        return found == secrets.end() ? std::optional<Secret>() : std::optional<Secret>(found->second);
    }
    platform::Status setSecret(const Secret& secret, const std::string& key) override {
        // Checked before the map is touched, so a refused key leaves any earlier value in place.
        if (refused.count(key)) return platform::Error(platform::CredentialStore::kErrorDomain, 2, "refused");
        secrets[key] = secret;
        return {};
    }
    platform::Status removeSecretForKey(const std::string& key) override {
        // Erasing a key that is not there does nothing, so removal succeeds either way.
        secrets.erase(key);
        return {};
    }
    platform::Result<std::vector<std::string>> keys() const override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : secrets) keys.push_back(key);
        return keys;
    }
    std::string name() const override { return "memory"; }

    std::map<std::string, Secret> secrets;
    std::set<std::string> refused;
};

TEST(CredentialStoreTest, TheFileKeepsSecretsUserOnlyAndReadsThemBack) {
    platform::TestEnvironment env;
    const auto file = platform::CredentialStore::defaultFile();
    platform::CredentialStore store(file);
    EXPECT_EQ(store.backend().name(), "file");
    auto missing = store.secretForKey("token");
    // Two layers are tested: the read itself succeeded, and the optional inside it is empty.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);

    ASSERT_TRUE(store.setSecret(Secret("s3cr3t-value"), "token"));
    // Octal modes: the file is readable and writable by its owner alone, and the folder can be
    // entered by its owner alone.
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);
    platform::CredentialStore reopened(file);
    EXPECT_EQ(reopened.secretForKey("token").value()->reveal(), "s3cr3t-value");
    ASSERT_TRUE(store.removeSecretForKey("token"));
    // The removal went through the other store, so this one must look at the file again rather
    // than answer from what it read earlier.
    EXPECT_FALSE(*reopened.secretForKey("token"));

    std::ostringstream printed;
    // Streaming a secret prints a fixed marker, so it cannot end up in a log by accident; reveal()
    // is the way to the text.
    printed << Secret("s3cr3t-value");
    EXPECT_EQ(printed.str(), "<redacted>");
}

TEST(CredentialStoreTest, ADamagedFileIsReportedAndSetAsideBeforeTheNextWrite) {
    platform::TestEnvironment env;
    const auto file = platform::CredentialStore::defaultFile();
    platform::CredentialStore store(file);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "not a property list";
    // Damage is an error here, unlike the empty optional of a key that is merely absent. Removal
    // fails too, and neither call may alter the file, since its old content is looked for below.
    EXPECT_FALSE(store.secretForKey("token"));
    EXPECT_FALSE(store.removeSecretForKey("token"));
    ASSERT_TRUE(store.setSecret(Secret("fresh"), "token"));
    EXPECT_EQ(store.secretForKey("token").value()->reveal(), "fresh");
    // The write started a new file, and the unreadable content was kept beside it under an added
    // suffix.
    std::ifstream aside(file.string() + ".damaged");
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not a property list");
}

TEST(CredentialStoreTest, TheKeyringIsPreferredAndTakesOverWhatTheFileHeld) {
    platform::TestEnvironment env;
    const auto file = platform::CredentialStore::defaultFile();
    // A second view of the same file, used to fill it first and later to see what the move left
    // behind.
    platform::FileCredentialBackend left(file);
    for (const char* key : {"streaming", "social", "refused", "held"})
        ASSERT_TRUE(left.setSecret(Secret(key + std::string("-old")), key));

    // Without a keyring the file serves, and keeps what it has.
    auto chosen = platform::CredentialStore::selectBackend(nullptr, file);
    EXPECT_EQ(chosen->name(), "file");
    EXPECT_EQ(left.keys().value().size(), 4u);

    // With one, each key moves once the keyring holds it; one the keyring already has keeps the
    // keyring's value; one it refuses stays in the file.
    auto keyring = std::make_shared<MemoryBackend>();
    // "held" is in both places with different values: the file has "held-old", the keyring
    // "held-new".
    keyring->secrets["held"] = Secret("held-new");
    keyring->refused.insert("refused");
    platform::CredentialStore store(platform::CredentialStore::selectBackend(keyring, file));
    EXPECT_EQ(store.backend().name(), "memory");
    EXPECT_EQ(store.secretForKey("streaming").value()->reveal(), "streaming-old");
    EXPECT_EQ(store.secretForKey("social").value()->reveal(), "social-old");
    EXPECT_EQ(store.secretForKey("held").value()->reveal(), "held-new");
    // The store asks only its chosen backend, so a key left in the file reads as absent.
    EXPECT_FALSE(*store.secretForKey("refused"));
    // "held" is gone from the file too, although its old value was never copied.
    EXPECT_EQ(left.keys().value(), std::vector<std::string>{"refused"});
    EXPECT_EQ(modeOf(file), 0600u);
}

// The real keyring, when the session bus has an unlocked one (CI runs this under a session of
// its own with an unlocked keyring daemon).
TEST(CredentialStoreTest, TheSessionKeyringRoundTripsInItsScope) {
    platform::TestEnvironment env;
    const std::string scope = platform::FileLocations::applicationSupportDirectory().string();
    auto keyring = platform::SecretServiceCredentialBackend::connect(scope);
    if (!keyring) GTEST_SKIP() << "no unlocked Secret Service on a session bus";
    // Same keyring under another scope, to show that a key is visible only in the scope that wrote
    // it.
    platform::SecretServiceCredentialBackend elsewhere(scope + "/other");
    ASSERT_TRUE(keyring->setSecret(Secret("k3yring-value"), "token"));
    ASSERT_TRUE(keyring->setSecret(Secret("replaced"), "token"));
    EXPECT_EQ(keyring->secretForKey("token").value()->reveal(), "replaced");
    EXPECT_FALSE(*elsewhere.secretForKey("token"));
    // Setting "token" twice replaced the item instead of adding a second, so it is listed once.
    EXPECT_EQ(keyring->keys().value(), std::vector<std::string>{"token"});
    ASSERT_TRUE(keyring->removeSecretForKey("token"));
    EXPECT_FALSE(*keyring->secretForKey("token"));
    EXPECT_TRUE(keyring->removeSecretForKey("token")); // nothing left to remove is no failure
    EXPECT_EQ(platform::CredentialStore::shared().backend().name(), "secret-service");
}

} // namespace
