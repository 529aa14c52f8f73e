#include "Classes/player/VQDEmbeddedVideoSound.h"

#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace {

// The real engine against a server of the test's: a sound plays to its end, and one that is not
// there ends as failed instead of waiting for ever.
TEST(VQDEmbeddedVideoSoundTest, ASoundEndsPlayedAndAMissingOneEndsFailed) {
    platform::TestEnvironment env;
    platform::StreamOutput::setCurrent({platform::StreamOutput::Kind::Null, {}});
    const auto file = env.dataRoot() / "clip.wav";
    testsupport::writeToneWav(file, 440, 8000, 0.5);
    std::ifstream in(file, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testsupport::LoopbackServer server;
    server.respond("/clip.wav", 200, body, "audio/wav");
    server.respond("/missing.wav", 404, "No video\n", "text/plain");

    for (const auto& [path, failed] : {std::pair{"/clip.wav", false}, std::pair{"/missing.wav", true}}) {
        std::optional<bool> ended;
        auto sound = VQDEmbeddedVideoSound::make(server.url(path), false, [&](bool f) { ended = f; });
        ASSERT_TRUE(sound);
        sound->play();
        ASSERT_TRUE(env.runUntil([&] { return ended.has_value(); }, 30)) << path;
        EXPECT_EQ(*ended, failed) << path;
    }
    EXPECT_FALSE(VQDEmbeddedVideoSound::make("file:///etc/passwd", false, [](bool) {}));
}

} // namespace
