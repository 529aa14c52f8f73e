/*
 * Checks with the real player services which items a play button can play under given user
 * settings, and which image and tap behaviour follow. SetUp registers a maker for each service
 * type used, ties the coordinator's hooks to the fixture's premium flag and toast counter, and
 * builds one item per kind. The test then walks a table: enable() applies the row's settings, a
 * host sets whether the application is active, and a new button gets its item, last because the
 * expected image depends on all of these. The coordinator is shared between rows, so a row must
 * write its settings in full and leave no queue behind.
 */
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/player/VQDQueryPlayerService.h"
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "Classes/playerscreens/buttons/VQDQueryPlayerPlayPauseButton.h"
#include "Classes/playerscreens/buttons/VQDYouTubePlayerPlayPauseButton.h"
#include "PlayerSDK/VQDAppleMusicPlayerService.h"
#include "PlayerSDK/VQDAudioMusicAssetPlayer.h"
#include "PlayerSDK/VQDMediaLibrarySong.h"
#include "PlayerSDK/VQDMusicAssetPlayerService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDSpotifyPlayerService.h"
#include "PlayerSDK/VQDStreamPlayerService.h"
#include "PlayerSDK/VQDYouTubePlayerService.h"
#include "support/AudioFixtures.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MediaItem.h"
#include "platform/system/ApplicationHost.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Keys of the items map filled in SetUp; a table row names one to pick what its button is given.
enum class Kind { PreviewTrack, ServiceTrack, LibrarySong, Video, StreamURL, Recording };
// Picks the button class, since the video and query buttons judge and show items in their own way.
enum class ButtonKind { Plain, Video, Query };

// Every back end as the application makes it, each judging the item itself; what the user enabled
// is set per case.
class PlayabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The makers are set before the shared coordinator is first asked for here, so that
        // services it makes come from them.
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypePreview,
                                                    [] { return std::make_shared<VQDStreamPlayerService>(); });
        // The library service gets its player from a maker of its own, which passes the newer flag
        // on to the shared player.
        VQDMusicAssetPlayerService::setPlayerMaker(
            [](bool newer) { return VQDAudioMusicAssetPlayer::sharedPlayer(VQDPlayerServiceTypeLibrary, newer); });
        // Library lookups end at one shared service, while the other makers build a new object per
        // call.
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeLibrary,
                                                    [] { return VQDMusicAssetPlayerService::sharedInstance(); });
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeYouTube,
                                                    [] { return std::make_shared<VQDYouTubePlayerService>(); });
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeQuery,
                                                    [] { return std::make_shared<VQDQueryPlayerService>(); });
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeSpotify,
                                                    [] { return std::make_shared<VQDSpotifyPlayerService>(); });
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeAppleMusic,
                                                    [] { return std::make_shared<VQDAppleMusicPlayerService>(); });
        coordinator = VQDPlayerCoordinator::sharedInstance();
        auto hooks = coordinator->hooks();
        // The hook reads the member when it is called, so enable() can change the account later
        // without setting the hooks again.
        hooks.isPremiumUser = [this] { return premium; };
        hooks.showUnableToPlaySongToast = [this](const std::string&) { ++toasts; };
        coordinator->setHooks(hooks);

        // Builds a track with a title and an artist but no source, so what a test adds afterwards
        // decides which service can play it.
        auto track = [](const std::string& id) {
            return PeravoTrack::initWithTrackId(id, std::string("Song"), std::string("Artist"), std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt);
        };
        auto preview = track("1");
        preview->setPreviewUrl(std::string("http://127.0.0.1/previews/1.m4a"));
        auto onServices = track("2");
        // This track has ids on three services and no preview address, so the preview stream
        // cannot play it even when switched on.
        onServices->setIds(std::vector<platform::Dictionary>{
            {{"type", platform::Value("youTube")}, {"id", platform::Value("dQw4w9WgXcQ")}},
            {{"type", platform::Value("spotify")}, {"id", platform::Value("spotify:track:4uLU6hMCjMI75M1A2tKUQC")}},
            {{"type", platform::Value("applemusic")}, {"id", platform::Value("9001")}}});
        auto media = std::make_shared<platform::MediaItem>();
        media->persistentID = 7;
        media->title = "Own Song";
        media->assetURL = "file:///music/own.wav";
        auto recording = PeravoQuery::initWithDate(platform::Date(1000));
        // The recording gets the bytes of a WAV file written here and read back; value() throws if
        // the file could not be read.
        const auto wav = env.dataRoot() / "recording.wav";
        testsupport::writeToneWav(wav, 440, 16000, 1.0);
        recording->writeAudioData(platform::FileManager::contentsOfFile(wav).value());
        // The casts hand items over under the base type that the player item holds; the address is
        // passed as a plain string.
        items = {
            {Kind::PreviewTrack, std::static_pointer_cast<PeravoItem>(preview)},
            {Kind::ServiceTrack, std::static_pointer_cast<PeravoItem>(onServices)},
            {Kind::LibrarySong, std::static_pointer_cast<VQDPlayerObject>(std::make_shared<VQDMediaLibrarySong>(media))},
            {Kind::Video, std::static_pointer_cast<PeravoItem>(
                              PeravoVideo::initWithAttributes({{"video_id", platform::Value(std::string("V_1-a"))}}, nullptr))},
            {Kind::StreamURL, std::string("https://127.0.0.1/live/harbour.mp3")},
            {Kind::Recording, recording},
        };
    }

    // The user's choices: services switched off, the video site, the streaming account.
    void enable(const std::set<std::int64_t>& off, bool video, bool premiumAccount, bool subscription) {
        // Writes all three switches, on as well as off, so nothing carries over from the row
        // before. With off holding just the preview type, preview is disabled and the library and
        // query services are enabled.
        for (auto type : {VQDPlayerServiceTypePreview, VQDPlayerServiceTypeLibrary, VQDPlayerServiceTypeQuery})
            coordinator->playerServiceOfType(type)->setServiceEnabled(off.count(type) == 0);
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        // The video site and the subscription choice are stored defaults, not service switches, so
        // both are rewritten for every row.
        defaults.setBool(video, "youtube_enabled");
        defaults.setInteger(subscription ? 2 : 0, "streamingServicesUserDefaultsKey");
        premium = premiumAccount;
    }

    static std::string imageName(const VQDPlayerPlayPauseButton& button) {
        auto image = button.playPauseButton()->imageForState(platform::ControlStateNormal);
        if (!image) return "<none>";
        return image->pixelWidth() == 0 ? "<empty>" : image->name();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    platform::TestEnvironment env;
    std::shared_ptr<VQDPlayerCoordinator> coordinator;
    std::map<Kind, VQDPlayerItem> items;
    bool premium = false;
    int toasts = 0;
};

} // namespace

// Style x item kind x enabled services x application active: the image the button shows, and a
// tap on an item no enabled service can play only says so (the query button's toggle excepted).
TEST_F(PlayabilityTest, EachBackEndJudgesItsKindOfItemWhileEnabled) {
    struct Case {
        const char* name;
        ButtonKind button;
        long style;
        Kind kind;
        // When set, the item is wrapped in a playlist entry of this type and that service alone is
        // judged; when empty, the button goes by the item's own priorities.
        std::optional<std::int64_t> itemType;
        // What is on: v the video site, p a premium streaming account, s the subscription service
        // chosen, a the application active; what is off: P preview stream, L library, Q query player.
        const char* settings;
        const char* image; // the play image when playable, else the cannot-play one
        bool playable;
    };
    // Letters are case-sensitive: in "vpsaP" the small p gives a premium account and the capital P
    // switches the preview stream off, so the preview track shows its cannot-play image. The
    // stream address and the recording play with empty settings, as their services stay on unless
    // P or Q is given and do not need an active application. The video needs both v and a.
    const Case cases[] = {
        {"preview stream", ButtonKind::Plain, 0, Kind::PreviewTrack, {}, "vpsa", "button-preview-play", true},
        {"preview stream off", ButtonKind::Plain, 0, Kind::PreviewTrack, {}, "vpsaP", "ic_btn_no_preview_small", false},
        {"stream address", ButtonKind::Plain, 2, Kind::StreamURL, {}, "", "ic_audio_play_small", true},
        {"library song", ButtonKind::Plain, 1, Kind::LibrarySong, {}, "a", "ic_audio_play_medium", true},
        {"library off", ButtonKind::Plain, 1, Kind::LibrarySong, {}, "vpsaL", "ic_audio_no_preview_medium", false},
        // A track only on the services: the video site is the one of its priorities that can.
        {"video site's track", ButtonKind::Plain, 2, Kind::ServiceTrack, {}, "va", "ic_audio_play_small", true},
        {"video site's track, inactive", ButtonKind::Plain, 2, Kind::ServiceTrack, {}, "vps", "ic_audio_no_preview_small", false},
        {"video site's track, site off", ButtonKind::Plain, 2, Kind::ServiceTrack, {}, "psa", "ic_audio_no_preview_small", false},
        {"streaming track, premium", ButtonKind::Plain, 5, Kind::ServiceTrack, 5, "pa", "playButtonWithProgressRing", true},
        {"streaming track, not premium", ButtonKind::Plain, 5, Kind::ServiceTrack, 5, "vsa", "disabledPlayButtonWithProgressRing",
         false},
        {"subscription track", ButtonKind::Plain, 2, Kind::ServiceTrack, 6, "sa", "ic_audio_play_small", true},
        {"subscription not chosen", ButtonKind::Plain, 2, Kind::ServiceTrack, 6, "vpa", "ic_audio_no_preview_small", false},
        {"video", ButtonKind::Video, 4, Kind::Video, {}, "va", "ic_video_play_medium", true},
        {"video, inactive", ButtonKind::Video, 4, Kind::Video, {}, "v", "<empty>", false},
        {"video, site off", ButtonKind::Video, 3, Kind::Video, {}, "a", "<empty>", false},
        {"recording", ButtonKind::Query, 1, Kind::Recording, {}, "", "button-preview-play", true},
        {"recording, query player off", ButtonKind::Query, 1, Kind::Recording, {}, "vpsaQ", "ic_audio_no_preview_medium", false},
        {"recording on a track's button", ButtonKind::Plain, 2, Kind::Recording, {}, "vpsa", "ic_audio_no_preview_small", false},
    };
    for (const auto& c : cases) {
        const std::string on = c.settings;
        auto has = [&on](char flag) { return on.find(flag) != std::string::npos; };
        std::set<std::int64_t> off;
        // Capital letters collect the services to switch off; a row without any leaves all three
        // on.
        for (auto [flag, type] : {std::pair{'P', VQDPlayerServiceTypePreview}, std::pair{'L', VQDPlayerServiceTypeLibrary},
                                  std::pair{'Q', VQDPlayerServiceTypeQuery}})
            if (has(flag)) off.insert(type);
        enable(off, has('v'), has('p'), has('s'));
        // The host that launched last says whether the application is active.
        platform::ApplicationHost host(std::make_shared<platform::ApplicationDelegate>());
        ASSERT_TRUE(host.launch());
        // A launched host counts as active, so rows without the letter a step back from that. The
        // host lives to the end of the round and so covers the tap as well.
        if (!has('a')) host.resignActive();

        std::shared_ptr<VQDPlayerPlayPauseButton> button;
        switch (c.button) {
        case ButtonKind::Plain: button = VQDPlayerPlayPauseButton::initWithStyle(c.style); break;
        case ButtonKind::Video: button = VQDYouTubePlayerPlayPauseButton::initWithStyle(c.style); break;
        case ButtonKind::Query: button = VQDQueryPlayerPlayPauseButton::initWithStyle(c.style); break;
        }
        // at() throws for a kind missing from the map, where [] would quietly add an empty item.
        const auto& item = items.at(c.kind);
        if (c.itemType)
            button->setPlaylistItem(VQDPlaylistItem::initWithItemType(*c.itemType, item), std::nullopt, std::nullopt);
        else
            button->setPlayerItem(item, std::nullopt, std::nullopt);
        // The button is disabled in looks only: it still takes taps, which is how the toast below
        // can come up.
        EXPECT_EQ(button->fakeDisabled(), !c.playable) << c.name;
        EXPECT_EQ(imageName(*button), c.image) << c.name;
        // The query button's own tap is a plain toggle that does not ask.
        if (c.playable || c.button == ButtonKind::Query) continue;
        // The counter runs on over all rows, so the check compares it with its value just before
        // the tap.
        const int before = toasts;
        button->simulateTap();
        env.drain();
        EXPECT_EQ(toasts, before + 1) << c.name;
        // No queue means that the tap stopped at the toast and did not reach the coordinator's
        // playing.
        EXPECT_FALSE(coordinator->queue()) << c.name;
    }
}
