/*
 * Checks users and their recordings as read from streamed XML, from attribute values and from
 * element trees, and what their archives keep. In the streamed form the user or recording takes
 * the parser over until its element closes, and the holder's list of seen elements shows whether
 * it was handed back. The tree helpers return absent when the list element is missing and skip
 * entries without a name or ID.
 */
#include "Classes/Model/PeravoRecording.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoUser.h"
#include "Classes/net/VQDDataElement.h"

#include "ItemKindFixtures.h"

#include <gtest/gtest.h>

using namespace itemfixtures;

// The primary image comes first, then each image element in order. " U " is trimmed and dropped as
// a duplicate, an image without a URL is skipped, and the one nested in another element still
// counts, which leaves U, V and W.
TEST(PeravoUser, LegacyElementImagesAndHomePage) {
    auto outer = parse<PeravoUser>(
        R"(<r><user username=" u1 " first_name="F" user_primary_image="U" homepage_url="http://h.example/x"
        fans_count="12" playlist_count="-2"><image url="V"/><image url=" U "/><image/><other><image url="W"/></other></user>
        <after/></r>)",
        "user", [](const platform::XMLAttributes& a, platform::XMLParser& p) {
            return PeravoUser::initWithAttributes(a.dictionary(), &p);
        });
    ASSERT_EQ(outer->items.size(), 1u);
    EXPECT_EQ(outer->seen, (std::vector<std::string>{"r", "after"}));
    const auto& user = *outer->items[0];
    EXPECT_EQ(user.username(), "u1");
    EXPECT_EQ(user.userImages(), (std::vector<std::string>{"U", "V", "W"}));
    EXPECT_EQ(user.homepageUrl(), "http://h.example/x");
    EXPECT_EQ(user.fansCount(), 12);
    // Counts are signed, and a negative value is kept as given.
    EXPECT_EQ(user.playlistCount(), -2);
    EXPECT_EQ(user.itemType(), 4u);
    EXPECT_EQ(user.GALoggerItemString(), "user_u1");

    struct Case {
        const char* homepage;
        bool kept;
    } homepages[] = {{"http://example.org", true}, {"https://a.b/c?d", true}, {"example.org", false},
                     {"mailto:x@y", false},        {"http:///path", false},   {"not a url", false}};
    // Both kept addresses have an http or https scheme and a host. The rejected ones lack a
    // scheme, use mailto, have an empty host, or are no URL at all.
    for (const auto& c : homepages)
        EXPECT_EQ(PeravoUser::initWithAttributes({{"homepage_url", c.homepage}}, nullptr)->homepageUrl().has_value(), c.kept)
            << c.homepage;
}

TEST(PeravoUser, ArchiveMergeAndTreeList) {
    auto user = PeravoUser::initWithAttributes({{"username", "u"}, {"friends_count", "3"}, {"biography", "b"}}, nullptr);
    user->setCloudUID("c");
    // Set only to show that it is gone from the copy. The cloud ID set just above must survive.
    user->setSearchToken("never archived");
    platform::Data archive;
    auto copy = roundTrip(user, &archive);
    ASSERT_TRUE(copy);
    auto root = rootEntry(archive);
    EXPECT_EQ(root.className, "PeravoUser");
    // Most of these fields were never given a value, yet their keys are in the archive. The set is
    // compared whole, so adding or renaming a key fails here.
    EXPECT_EQ(root.keys,
              (std::set<std::string>{"username", "firstName", "lastName", "primaryImage", "userImages", "homepageUrl", "hometown",
                                     "profile", "favoriteArtists", "friendsCount", "fansCount", "favoritesCount", "groupsCount",
                                     "recordingsCount", "playlistCount", "cloudUID"}));
    EXPECT_EQ(copy->friendsCount(), 3);
    EXPECT_EQ(copy->profile(), "b");
    EXPECT_EQ(copy->cloudUID(), "c");
    EXPECT_FALSE(copy->searchToken());

    // Merging a user takes everything from the other one, the username included, and resets what
    // it lacks: the profile disappears and the friends count drops from 3 to 0. A track, by
    // contrast, keeps its own ID when merged.
    user->mergeWithItem(*PeravoUser::initWithUsername("v", "img"));
    EXPECT_EQ(user->username(), "v");
    EXPECT_FALSE(user->profile());
    EXPECT_EQ(user->friendsCount(), 0);

    auto holder = VQDDataElement::dataElementWithName("recording");
    // No users element gives an absent result, which callers can tell apart from a list.
    EXPECT_FALSE(peravoUsersFromUsersElement(*holder));
    auto users = VQDDataElement::dataElementWithName("users");
    users->addElement(
        VQDDataElement::dataElementWithName("user", platform::Dictionary{{"username", "a"}, {"user_primary_image", ""}}));
    users->addElement(VQDDataElement::dataElementWithName("user", platform::Dictionary{{"username", ""}}));
    users->addElement(
        VQDDataElement::dataElementWithName("user", platform::Dictionary{{"username", "b"}, {"user_primary_image", "p"}}));
    holder->addElement(users);
    auto list = peravoUsersFromUsersElement(*holder);
    ASSERT_TRUE(list);
    // The user with the empty name is left out, so two of three remain. An empty image on a kept
    // user reads as none.
    ASSERT_EQ(list->size(), 2u);
    EXPECT_FALSE((*list)[0]->primaryImage());
    EXPECT_EQ((*list)[1]->primaryImage(), "p");
}

// The nameless user is passed over along with its photo, and the third comes too late, so name and
// photo are both the second user's.
TEST(PeravoRecording, LegacyElementTakesTheFirstNamedSinger) {
    auto outer = parse<PeravoRecording>(R"(<r><recording recording_id=" r1 " full_url="f" matched_url="m">
        <user user_primary_image="nameless"/><user username="second" user_primary_image="p2"/><user username="third"/>
        </recording><recording full_url="x"><user username="lost"/></recording></r>)",
                                        "recording", [](const platform::XMLAttributes& a, platform::XMLParser& p) {
                                            return PeravoRecording::initWithAttributes(a.dictionary(), &p);
                                        });
    ASSERT_EQ(outer->items.size(), 2u);
    ASSERT_TRUE(outer->items[0]);
    EXPECT_EQ(outer->items[0]->recordingId(), "r1");
    EXPECT_EQ(outer->items[0]->username(), "second");
    EXPECT_EQ(outer->items[0]->userPhotoUrl(), "p2");
    EXPECT_FALSE(outer->items[1]); // no ID: no recording, and the parser stays with its holder
    // The single "user" here is the child of the recording without an ID. The users inside the
    // first recording went to that recording and not to the holder.
    EXPECT_EQ(outer->seen, (std::vector<std::string>{"r", "user"}));
    EXPECT_EQ(outer->items[0]->itemType(), 10u);
    EXPECT_EQ(PeravoItem::GALoggerStringForItem(outer->items[0].get()), "unspecified");

    platform::Data archive;
    auto copy = roundTrip(outer->items[0], &archive);
    ASSERT_TRUE(copy);
    auto root = rootEntry(archive);
    EXPECT_EQ(root.className, "PeravoRecording");
    EXPECT_EQ(root.keys, (std::set<std::string>{"recordingId", "fullUrl", "matchedPartUrl", "username", "userPhotoUrl"}));
    EXPECT_EQ(copy->matchedPartUrl(), "m");
    EXPECT_EQ(copy->username(), "second");
}

TEST(PeravoRecording, HistoryRecordsAndTheMatchedAudioURL) {
    auto withBoth = PeravoRecording::initWithRecordingID("r&1", 1.5, 4.25, std::vector<std::string>{"s", "t"});
    // The parameters stand in alphabetical order and the ampersand in the ID is encoded as %26.
    // Both times are needed: the case below without an end has no matched URL.
    EXPECT_EQ(withBoth->matchedPartUrl(),
              "http://api.varnello.com:443/v2/?end=4.25&method=getRecordingAudio&recording_id=r%261&start=1.5");
    EXPECT_EQ(withBoth->username(), "s");
    EXPECT_FALSE(withBoth->fullUrl());
    EXPECT_FALSE(PeravoRecording::initWithRecordingID("r", 1.5, std::nullopt, std::nullopt)->matchedPartUrl());
    // An empty list of names gives no username, so the first entry must not be read unchecked.
    EXPECT_FALSE(PeravoRecording::initWithRecordingID("r", 1.5, 2, std::vector<std::string>{})->username());

    auto holder = VQDDataElement::dataElementWithName("track");
    EXPECT_FALSE(peravoRecordingsFromRecordingsElementIncludeUsers(*holder, true));
    auto recordings = VQDDataElement::dataElementWithName("recordings");
    auto first = VQDDataElement::dataElementWithName(
        "recording", platform::Dictionary{{"recording_id", "a"}, {"matched_audio_start", "2"}, {"matched_audio_end", "3.5"}});
    auto users = VQDDataElement::dataElementWithName("users");
    users->addElement(VQDDataElement::dataElementWithName("user", platform::Dictionary{{"username", "singer"}}));
    first->addElement(users);
    recordings->addElement(first);
    recordings->addElement(VQDDataElement::dataElementWithName("recording", platform::Dictionary{{"recording_id", ""}}));
    // An empty start counts as missing, so this recording is kept but gets no matched URL.
    recordings->addElement(VQDDataElement::dataElementWithName(
        "recording", platform::Dictionary{{"recording_id", "b"}, {"matched_audio_start", ""}, {"matched_audio_end", "1"}}));
    holder->addElement(recordings);
    auto list = peravoRecordingsFromRecordingsElementIncludeUsers(*holder, true);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->username(), "singer");
    // The ampersands pin the ends of the values, so "end=3.5" cannot pass as the beginning of a
    // longer number.
    EXPECT_NE((*list)[0]->matchedPartUrl()->find("end=3.5&"), std::string::npos);
    EXPECT_NE((*list)[0]->matchedPartUrl()->find("&start=2"), std::string::npos);
    EXPECT_FALSE((*list)[1]->matchedPartUrl());
    // Without users the recordings are still listed, only their singer stays unset.
    EXPECT_FALSE((*peravoRecordingsFromRecordingsElementIncludeUsers(*holder, false))[0]->username());

    // Reading a single element has no flag and includes the singer. Without an ID it gives null.
    auto tree = PeravoRecording::initWithSyncDataElement(*first);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->username(), "singer");
    EXPECT_FALSE(PeravoRecording::initWithSyncDataElement(*VQDDataElement::dataElementWithName("recording")));
}
