#include "ResponseFixtures.h"

#include "QuilloSDK/VQDataVarnelloAlignedLyrics.h"
#include "QuilloSDK/VQDataVarnelloArtist.h"
#include "QuilloSDK/VQDataVarnelloArtistNameGroup.h"
#include "QuilloSDK/VQDataVarnelloArtists.h"
#include "QuilloSDK/VQDataVarnelloCorvane.h"
#include "QuilloSDK/VQDataVarnelloExternalLink.h"
#include "QuilloSDK/VQDataVarnelloExternalLinks.h"
#include "QuilloSDK/VQDataVarnelloId.h"
#include "QuilloSDK/VQDataVarnelloIds.h"
#include "QuilloSDK/VQDataVarnelloLyric.h"
#include "QuilloSDK/VQDataVarnelloLyrics.h"
#include "QuilloSDK/VQDataVarnelloLyricsDetail.h"
#include "QuilloSDK/VQDataVarnelloMessages.h"
#include "QuilloSDK/VQDataVarnelloResyncToken.h"
#include "QuilloSDK/VQDataVarnelloTrack.h"
#include "QuilloSDK/VQDataVarnelloTrackNameGroup.h"
#include "QuilloSDK/VQDataVarnelloTracks.h"
#include "QuilloSDK/VQDataVarnelloTracksGrouped.h"
#include "VQQuillo/VQResponseParser.h"

#include <gtest/gtest.h>

namespace {

TEST(MusicModelTest, AnswerBindsEveryLevel) {
    auto root = VQResponseParser::objectWithClass<VQDataVarnelloCorvane>(jsonFixture("music_answer.json"), 0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->searchID(), "s-901");
    EXPECT_TRUE(root->messageInlineTextAutoShowTop());
    ASSERT_TRUE(root->errorNo());
    EXPECT_EQ(root->errorNo()->integerValue(), 0);
    // Messages have no element class: none bind, the raw dictionary keeps them.
    EXPECT_EQ(root->messages()->count(), 0u);
    EXPECT_EQ((*root)["messages"][0]["text"].string(), "Found one match");

    auto group = root->tracksGrouped()->objectAt<VQDataVarnelloTrackNameGroup>(0);
    EXPECT_EQ(group->trackName(), "Harbour Lights");
    auto track = group->artistNameGroup()->tracks()->objectAt<VQDataVarnelloTrack>(0);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->trackID(), "t-1");
    EXPECT_EQ(track->artistDisplayName(), "The Quays");
    EXPECT_EQ(track->albumPrimaryImage()->absoluteString(), "https://img.example.test/a+1.jpg");
    EXPECT_EQ(track->socialPostsCount(), 12u);
    EXPECT_EQ(track->versefallOffsetMs(), 250u);
    EXPECT_EQ((*track)["chart_position"].integerValue(), 4);
    auto artist = track->artists()->objectAt<VQDataVarnelloArtist>(0);
    EXPECT_EQ(artist->fansCount(), 2048u);
    EXPECT_EQ(artist->externalLinks()->objectAt<VQDataVarnelloExternalLink>(0)->section(), 2u);
    EXPECT_EQ(track->ids()->objectAt<VQDataVarnelloId>(0)->id(), "QZ-0001");
    EXPECT_EQ(track->resyncToken()->value(), "rt-77");
    EXPECT_EQ((*track->lyricsDetail()->lyrics())["lines"].integerValue(), 24);

    // From an array: elements and empty fields; from an object: fields and no elements.
    auto aligned = track->alignedLyrics();
    ASSERT_EQ(aligned->count(), 3u);
    EXPECT_FALSE(aligned->ref());
    EXPECT_FALSE(aligned->offset());
    EXPECT_DOUBLE_EQ(aligned->objectAt<VQDataVarnelloLyric>(1)->start()->doubleValue(), 1.5);
    auto detailed = track->lyricsDetail()->alignedLyrics();
    EXPECT_EQ(detailed->count(), 0u);
    EXPECT_EQ(detailed->ref(), "r-5");
    EXPECT_EQ(detailed->offset()->integerValue(), 120);
    EXPECT_EQ(detailed->duration()->integerValue(), 3000);
    EXPECT_FALSE(detailed->expiration());
}

TEST(MusicModelTest, ElementTreesBindAttributesAndChildren) {
    // The XML response parser's shape: attributes as keys, children under "__children".
    auto tree = jsonText(R"({"__name": "track", "track_id": "t-9", "__text": "ignored",
        "__children": [
          {"__name": "aligned_lyrics", "ref": "r-1", "offset": "40",
           "__children": [{"__name": "lyric", "type": "line", "start": "0", "text": "One"},
                          {"__name": "lyric", "type": "line", "start": "2", "text": "Two"}]},
          {"__name": "resync_token", "value": "v-1"}
        ]})");
    for (unsigned mode : {0u, 2u}) {
        auto track = VQResponseParser::objectWithClass<VQDataVarnelloTrack>(tree, mode);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->trackID(), "t-9");
        EXPECT_EQ(track->resyncToken()->value(), "v-1");
        auto aligned = track->alignedLyrics();
        ASSERT_TRUE(aligned);
        EXPECT_EQ(aligned->ref(), "r-1");
        EXPECT_EQ(aligned->offset()->integerValue(), 40);
        ASSERT_EQ(aligned->count(), 2u);
        EXPECT_EQ(aligned->objectAt<VQDataVarnelloLyric>(1)->text(), "Two");
    }
}

} // namespace
