#include "platform/system/DesktopOpener.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;

namespace {

// PATH holds one folder whose xdg-open runs the given script body, or none, for the test's life.
class FakeOpener {
public:
    explicit FakeOpener(const std::optional<std::string>& body) {
        folder_ = std::filesystem::temp_directory_path() / ("desktop-opener-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (body) {
            const auto opener = folder_ / "xdg-open";
            std::ofstream(opener) << "#!/bin/sh\n" << *body << '\n';
            std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        saved_ = path ? path : "";
        ::setenv("PATH", folder_.c_str(), 1);
    }
    ~FakeOpener() {
        ::setenv("PATH", saved_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
    std::string saved_;
};

} // namespace

// What the opener's caller hears, by what the opener does: an opener that ends in failure (no
// browser took the link) is a failure, not a share handed on.
TEST(DesktopOpener, AnswersOnceByHowTheOpenerEnded) {
    struct Case {
        const char* name;
        std::optional<std::string> opener;
        const char* url;
        double advance;
        std::optional<long> code;
    };
    const Case cases[] = {
        {"ended well", "exit 0", "http://127.0.0.1/a", 0, std::nullopt},
        {"no browser", "exit 3", "http://127.0.0.1/a", 0, DesktopOpener::Failed},
        {"still running", "exec /bin/sleep 1", "https://127.0.0.1/a", DesktopOpener::kHandedOnAfter, std::nullopt},
        {"no opener", std::nullopt, "http://127.0.0.1/a", 0, DesktopOpener::NoOpener},
        {"not a web address", "exit 0", "file:///etc/passwd", 0, DesktopOpener::NotAWebAddress},
        {"a control character", "exit 0", "http://127.0.0.1/a\nb", 0, DesktopOpener::NotAWebAddress},
    };
    for (const auto& c : cases) {
        TestEnvironment env;
        FakeOpener opener(c.opener);
        int answers = 0;
        std::optional<Error> error;
        DesktopOpener::openURL(c.url, [&](std::optional<Error> e) {
            ++answers;
            error = std::move(e);
        });
        if (c.advance > 0) env.advance(c.advance);
        ASSERT_TRUE(env.runUntil([&] { return answers > 0; })) << c.name;
        EXPECT_EQ(error ? std::optional<long>(error->code) : std::nullopt, c.code) << c.name;
        // The opener's end after the deadline, or the deadline after its end, answers no more.
        env.advance(DesktopOpener::kHandedOnAfter);
        env.runUntil([] { return false; }, 0.3);
        EXPECT_EQ(answers, 1) << c.name;
    }
}
