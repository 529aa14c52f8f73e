/*
 * Posts share objects through the Snapchat manager and checks what reaches the fake kit and what
 * the caller hears back. The background picture comes from a local service started for each test,
 * so a track's sending appears only after the environment has been run for a while. The kit's
 * responder decides the answer; without one the sending stays open, which the timeout test uses.
 * One test skips the posting and looks at the picture's layout alone.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/social/SnapchatPhotoSnapView.h"
#include "Classes/social/VQUSocialSnapchatManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/SnapchatKit.h"
#include "platform/ui/Image.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

namespace {

using Kit = platform::SnapchatKit;

// The PNG's size from its header.
std::pair<unsigned, unsigned> snapchatPngSize(const platform::Data& png) {
    // PNG numbers are big-endian. The width starts at byte 16, after the 8-byte signature and the
    // first chunk's 4-byte length and 4-byte type, and the height follows at 20. Bytes 00 00 02 EE
    // give 512 + 238 = 750.
    auto word = [&png](std::size_t at) {
        return (unsigned(png.at(at)) << 24) | (unsigned(png.at(at + 1)) << 16) | (unsigned(png.at(at + 2)) << 8) |
               unsigned(png.at(at + 3));
    };
    return {word(16), word(20)};
}

class SnapchatShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<service::VarnelloService>();
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        background_ = "http://127.0.0.1:" + std::to_string(*port) + "/images/album_sea.png";
    }
    std::shared_ptr<PeravoTrack> track(std::string title) {
        return PeravoTrack::initWithTrackId("1", std::move(title), "The Lanterns", std::nullopt, std::nullopt, std::nullopt,
                                            std::nullopt);
    }
    VQShareObject objectFor(std::shared_ptr<PeravoItem> item) {
        VQShareObject object;
        object.sections["global"] = {{"background_image", platform::Value(background_)}, {"url", platform::Value("https://s")}};
        object.item = std::move(item);
        return object;
    }
    // The outer optional tells whether the callback ran, the inner one whether it carried an
    // error. Empty means no answer yet, and a value holding nullopt means success, so a caller
    // must test the outer level before reading the inner one.
    std::optional<std::optional<platform::Error>> post(const VQShareObject& object, double realTimeout = 10) {
        std::optional<std::optional<platform::Error>> result;
        VQUSocialSnapchatManager::sharedInstance()->postShareObject(
            object, std::nullopt, [&](std::optional<platform::Error> error) { result = error; });
        // Stops at an answer or as soon as the kit holds a sending; the drain after it then
        // delivers what is already queued.
        env_.runUntil([&] { return result.has_value() || !Kit::shared().sendings().empty(); }, realTimeout);
        env_.drain();
        return result;
    }

    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
    std::string background_;
};

TEST_F(SnapchatShareTest, OnlyATrackIsShared) {
    bool answered = false;
    VQUSocialSnapchatManager::sharedInstance()->postShareObject(
        objectFor(PeravoAlbum::initWithId("2", "Album", "Artist", std::nullopt, std::nullopt)), std::nullopt,
        [&](std::optional<platform::Error> error) { answered = error && error->code == 4; });
    // Checked without running the environment, so the refusal has to arrive before postShareObject
    // returns.
    EXPECT_TRUE(answered);
    EXPECT_TRUE(Kit::shared().contents().empty());
}

TEST_F(SnapchatShareTest, ThePictureWithTheGlobalBackgroundGoesToTheKit) {
    Kit::shared().setResponder([](const Kit::Content&) { return Kit::Answer::Sent; });
    auto result = post(objectFor(track("Harbour Lights")));
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    ASSERT_EQ(Kit::shared().contents().size(), 1u);
    const auto& content = Kit::shared().contents()[0];
    EXPECT_EQ(snapchatPngSize(content.photoPNG), (std::pair<unsigned, unsigned>{750, 1334}));
    EXPECT_TRUE(content.stickerAnimated);
    EXPECT_EQ(content.attachmentURL, "https://s");
}

TEST_F(SnapchatShareTest, AWrappingTitleMovesTheTextsUp) {
    auto image = platform::Image::imageNamed("CardSystemButtonChevron");
    auto oneLine = VQUSocialSnapchatManager::layoutPicture(*track("Short"), image);
    ASSERT_TRUE(oneLine);
    EXPECT_EQ(oneLine->trackTopConstraint, SnapchatPhotoSnapView::kDefaultTrackTop);
    auto wrapped = VQUSocialSnapchatManager::layoutPicture(*track("A title long enough that it cannot fit on one line"), image);
    EXPECT_EQ(wrapped->trackTopConstraint, 122);
}

TEST_F(SnapchatShareTest, TenSilentSecondsCancelTheSendingAndALateAnswerIsIgnored) {
    std::vector<std::optional<platform::Error>> answers;
    VQUSocialSnapchatManager::sharedInstance()->postShareObject(
        objectFor(track("T")), std::nullopt, [&](std::optional<platform::Error> error) { answers.push_back(error); });
    // The sending must exist before the clock is moved. The two steps then add up to 10.1 seconds,
    // just past the limit, with a check at 9.9 that nothing was reported early.
    ASSERT_TRUE(env_.runUntil([] { return !Kit::shared().sendings().empty(); }));
    env_.advance(9.9);
    EXPECT_TRUE(answers.empty());
    env_.advance(0.2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->code, 4);
    EXPECT_TRUE(Kit::shared().sendings()[0]->isCancelled());
    // A nullopt answer would report success, so a second entry in answers would show that the late
    // reply got through.
    Kit::shared().sendings()[0]->answer(std::nullopt);
    env_.drain();
    EXPECT_EQ(answers.size(), 1u);
}

} // namespace
