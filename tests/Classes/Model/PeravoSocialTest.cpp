/*
 * Pins down how a social post is built from a flat dictionary of strings and what a keyed archive
 * keeps of it. One test feeds literal attributes and reads back the getters and the static type
 * helpers; the other sends a post through KeyedArchiver and KeyedUnarchiver and compares the
 * decoded copy with the strings that went in. The object comes back as a base pointer, so its
 * class is checked before its fields.
 */
#include "Classes/Model/PeravoSocial.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

TEST(PeravoSocial, AttributesTable) {
    auto post = PeravoSocial::initWithAttributes({{"type", "twitter"},
                                                  {"uid", "u1"},
                                                  {"title", ""},
                                                  {"url", ""},
                                                  {"post_url", "http://p/"},
                                                  {"text", "hi"},
                                                  {"time", "1500000000.5"},
                                                  {"image", ""}});
    EXPECT_EQ(post->subtype(), PeravoSocial::SubtypeTwitter);
    EXPECT_EQ(post->itemId(), "u1");
    EXPECT_EQ(post->itemType(), 16u);
    EXPECT_FALSE(post->title());
    // An empty url gives way to post_url. With both empty, as in the bare post below, there is no
    // web URL.
    EXPECT_EQ(post->webURL(), "http://p/");
    EXPECT_EQ(post->imageURLString(), ""); // kept even when empty
    // 14 July 2017, 02:40:00.5 UTC
    EXPECT_EQ(post->postedDate(), platform::Date::fromTimeIntervalSince1970(1500000000.5));
    // The reference date is 1 January 2001 UTC, 978307200 seconds after 1970, so 1500000000.5
    // becomes 521692800.5.
    EXPECT_EQ(post->postedDate()->timeIntervalSinceReferenceDate(), 521692800.5);

    // The type is matched by exact case, so a capital T gives the unknown subtype. A missing time
    // gives 1970, not an absent date.
    auto bare = PeravoSocial::initWithAttributes({{"type", "Twitter"}, {"url", ""}, {"post_url", ""}});
    EXPECT_EQ(bare->subtype(), PeravoSocial::SubtypeUnknown);
    EXPECT_FALSE(bare->webURL());
    EXPECT_FALSE(bare->imageURLString());
    EXPECT_EQ(bare->postedDate(), platform::Date::fromTimeIntervalSince1970(0));

    EXPECT_EQ(PeravoSocial::subtypeForString("facebook"), 1u);
    EXPECT_EQ(PeravoSocial::loggingNameForType(1), "tb");
    EXPECT_EQ(PeravoSocial::loggingNameForType(2), "tw");
    // For type 0 the logging name is absent, while the localized name is an empty string.
    EXPECT_FALSE(PeravoSocial::loggingNameForType(0));
    EXPECT_EQ(PeravoSocial::localizedServiceNameForType(0), "");
}

TEST(PeravoSocial, ArchiveKeepsEveryField) {
    auto post = PeravoSocial::initWithAttributes({{"type", "facebook"},
                                                  {"uid", "u"},
                                                  {"title", "T"},
                                                  {"url", "http://w/"},
                                                  {"text", "x"},
                                                  {"time", "1500000000.5"},
                                                  {"image", "http://i/"}});
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(post));
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(data, {PeravoSocial::kClassName});
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<PeravoSocial>(*decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->className(), "PeravoSocial");
    EXPECT_EQ(copy->subtype(), 1u);
    EXPECT_EQ(copy->uIdentifier(), "u");
    EXPECT_EQ(copy->title(), "T");
    EXPECT_EQ(copy->webURL(), "http://w/");
    EXPECT_EQ(copy->text(), "x");
    EXPECT_EQ(copy->postedDate(), post->postedDate());
    EXPECT_EQ(copy->imageURLString(), "http://i/");
}
