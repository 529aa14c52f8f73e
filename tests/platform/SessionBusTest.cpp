/*
 * Checks how the session bus address is chosen from a named address and a runtime folder, and that
 * the mark for no bus counts as naming none. The fixture builds real folders and a real socket
 * file, because the choice depends on what kind of file stands at the folder's bus path. The
 * address cases pass both inputs as arguments, while the last test goes through the process
 * environment and restores it afterwards.
 */
#include "platform/system/SessionBus.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;

namespace {

// A runtime folder with a listening user bus socket, one whose "bus" is a plain file, and an
// empty one.
class SessionBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        root_ = std::filesystem::temp_directory_path() / ("session-bus-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        for (const char* name : {"socket", "file", "empty"}) std::filesystem::create_directories(root_ / name);
        std::ofstream(root_ / "file" / "bus") << "not a socket";
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (root_ / "socket" / "bus").string();
        // sun_path is a fixed array, and the strict comparison leaves room for the terminating NUL
        // that the copy below takes along.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // Binding creates the socket file at the path. Closing the descriptor does not remove it,
        // so TearDown deletes the whole folder.
        ASSERT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override {
        ::close(socket_);
        std::filesystem::remove_all(root_);
    }
    std::string folder(const char* name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
    int socket_ = -1;
};

} // namespace

TEST_F(SessionBusTest, NoBusIsSaidOnlyWhereNoneIsNamedOrRunning) {
    // These strings must outlive the cases, which hold only their c_str() pointers.
    const std::string running = folder("socket"), plainFile = folder("file"), empty = folder("empty");
    struct Case {
        const char* address;
        const char* runtime;
        const char* expected;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", nullptr, nullptr},
        {"unix:path=/run/user/1000/bus", empty.c_str(), nullptr},
        {nullptr, running.c_str(), nullptr},
        {"", running.c_str(), nullptr},
        {nullptr, nullptr, SessionBus::kNoBus},
        {"", "", SessionBus::kNoBus},
        {nullptr, empty.c_str(), SessionBus::kNoBus},
        {nullptr, plainFile.c_str(), SessionBus::kNoBus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address ? c.address : "(unset)") + " / " + (c.runtime ? c.runtime : "(unset)"));
        // Null comes back where a bus is named or its socket exists: a named address wins even
        // over an empty folder, while a plain file called bus counts as no bus.
        const char* address = SessionBus::addressFor(c.address, c.runtime);
        if (c.expected) {
            ASSERT_NE(address, nullptr);
            EXPECT_STREQ(address, c.expected);
        } else {
            EXPECT_EQ(address, nullptr);
        }
    }
}

TEST_F(SessionBusTest, TheNoBusMarkNamesNoBus) {
    const char* saved = std::getenv(SessionBus::kAddressVariable);
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    const std::string kept = saved ? saved : "";
    ::setenv(SessionBus::kAddressVariable, SessionBus::kNoBus, 1);
    EXPECT_FALSE(SessionBus::named());
    ::setenv(SessionBus::kAddressVariable, "unix:path=/tmp/bus", 1);
    EXPECT_TRUE(SessionBus::named());
    if (saved) {
        ::setenv(SessionBus::kAddressVariable, kept.c_str(), 1);
    } else {
        ::unsetenv(SessionBus::kAddressVariable);
    }
}
