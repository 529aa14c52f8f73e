#include "platform/net/HTTPCookieStorage.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

using namespace platform;

namespace {

HTTPCookie kept(const std::string& name, const std::string& value) {
    HTTPCookie cookie{name, value, "127.0.0.1", "/", true};
    cookie.expiresDate = Date::fromTimeIntervalSince1970(4102444800); // in 2100 by any clock: the engine reads the real one
    return cookie;
}

// What another process's save leaves in the file: these cookies only.
void saveElsewhere(const std::filesystem::path& file, const std::vector<HTTPCookie>& cookies) {
    std::ofstream out(file, std::ios::trunc);
    out << "# Cookies kept across launches\n";
    for (const auto& cookie : cookies)
        out << "127.0.0.1\tFALSE\t/\tFALSE\t" << static_cast<long long>(cookie.expiresDate->timeIntervalSince1970()) << '\t'
            << cookie.name << '\t' << cookie.value << '\n';
}

std::set<std::string> namesIn(const std::vector<HTTPCookie>& cookies) {
    std::set<std::string> names;
    for (const auto& cookie : cookies) names.insert(cookie.name + "=" + cookie.value);
    return names;
}

} // namespace

TEST(HTTPCookieStorageTest, AWriteKeepsWhatAnotherProcessSavedOrRemovedMeanwhile) {
    TestEnvironment env;
    auto& jar = HTTPCookieStorage::sharedHTTPCookieStorage();
    HTTPCookieStorage::resetForTesting();
    const auto file = env.dataRoot() / "Cookies.txt";
    jar.setPersistentFile(file);
    jar.setCookie(kept("mine", "1"));
    HTTPCookie session{"tab", "x", "127.0.0.1", "/", true};
    jar.setCookie(session);

    // The window signs in meanwhile: its session cookie is in the file, not in this jar.
    saveElsewhere(file, {kept("mine", "1"), kept("session", "window")});
    jar.setCookie(kept("later", "2"));
    EXPECT_EQ(namesIn(jar.cookies()), (std::set<std::string>{"mine=1", "session=window", "later=2", "tab=x"}));

    // The window signs out and drops "mine": neither comes back with this jar's next write.
    saveElsewhere(file, {kept("later", "2")});
    jar.setCookie(kept("later", "3"));
    EXPECT_EQ(namesIn(jar.cookies()), (std::set<std::string>{"later=3", "tab=x"}));

    // What this jar removes goes from the file, and a new jar reads what the file holds.
    saveElsewhere(file, {kept("later", "3"), kept("other", "4")});
    jar.deleteCookie(kept("later", "3"));
    HTTPCookieStorage::resetForTesting();
    jar.setPersistentFile(file);
    EXPECT_EQ(namesIn(jar.cookies()), (std::set<std::string>{"other=4"}));
    HTTPCookieStorage::resetForTesting();
}

TEST(HTTPCookieStorageTest, AJarWritesItsFileOnlyOnceItHasKeptACookie) {
    TestEnvironment env;
    auto& jar = HTTPCookieStorage::sharedHTTPCookieStorage();
    HTTPCookieStorage::resetForTesting();
    const auto file = env.dataRoot() / "Cookies" / "cookies.txt";
    jar.setPersistentFile(file);
    jar.setCookie(HTTPCookie{"tab", "x", "127.0.0.1", "/", true}); // a session cookie is never kept
    EXPECT_TRUE(jar.synchronize());
    EXPECT_FALSE(std::filesystem::exists(file));

    jar.setCookie(kept("mine", "1"));
    EXPECT_TRUE(jar.synchronize());
    ASSERT_TRUE(std::filesystem::exists(file));
    // The last one removed is removed from the file too.
    jar.deleteCookie(kept("mine", "1"));
    EXPECT_TRUE(jar.synchronize());
    HTTPCookieStorage::resetForTesting();
    jar.setPersistentFile(file);
    EXPECT_EQ(namesIn(jar.cookies()), std::set<std::string>{});
    HTTPCookieStorage::resetForTesting();
}
