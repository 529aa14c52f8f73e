#include "Classes/itempages/VQUItemPageChoreography.h"

#include <gtest/gtest.h>

using C = VQUItemPageChoreography;

TEST(ItemPageChoreographyTest, HeaderInsetFollowsTheStatusBar) {
    EXPECT_EQ(C::headerInsetForStatusBarHeight(44), 280);
    // Heights 20 and 40 share one inset and 44 gets a larger one, so the inset is not proportional
    // to the height.
    EXPECT_EQ(C::headerInsetForStatusBarHeight(20), 236);
    EXPECT_EQ(C::headerInsetForStatusBarHeight(40), 236);
}

TEST(ItemPageChoreographyTest, BarAndHeaderPortionsFollowTheOffset) {
    const double I = 236, h = 64;
    struct Case {
        double y;
        bool gallery;
        double bar;
    };
    // The portion rises from 0 at rest to 1 where the cards reach the bar: (h + y) / (I - h) + 1,
    // held within 0 and 1. For y = -150 that is -86 / 172 + 1 = 0.5. In gallery mode the same
    // offset gives 0.
    for (const Case& c : {Case{-236, false, 0}, Case{-150, false, 0.5}, Case{-64, false, 1}, Case{-30, false, 1},
                          Case{120, false, 1}, Case{-300, false, 0}, Case{-150, true, 0}})
        EXPECT_DOUBLE_EQ(C::barPortion(c.y, h, I, c.gallery), c.bar) << c.y << " gallery " << c.gallery;
    // This one grows when the table is pulled below rest, by the extra distance over the inset:
    // -354 is 118 points past -236, and 118 / 236 = 0.5. It stays at 1 beyond twice the inset.
    for (auto [y, portion] : {std::pair{-236.0, 0.0}, {-354.0, 0.5}, {-472.0, 1.0}, {-600.0, 1.0}, {-100.0, 0.0}})
        EXPECT_DOUBLE_EQ(C::headerPortionForOffset(y, I), portion) << y;
}

TEST(ItemPageChoreographyTest, ParallaxMovesTheHeaderAtHalfSpeedAndRestsBelowTheInset) {
    const double I = 236;
    // The arguments are the new offset, the previous one, the inset, the header's current position
    // and its resting place. From -236 to -200 is 36 points, so the header moves 18, from 300 to
    // 282.
    EXPECT_DOUBLE_EQ(C::parallaxPosition(-200, -236, I, 300, 300), 282) << "cards up: header up by half";
    EXPECT_DOUBLE_EQ(C::parallaxPosition(-220, -200, I, 282, 300), 292) << "cards down: header back by half";
    // Half of the 100 points would give 290 + 50 = 340, which is capped at 300.
    EXPECT_DOUBLE_EQ(C::parallaxPosition(-200, -100, I, 290, 300), 300) << "never below its resting place";
    EXPECT_DOUBLE_EQ(C::parallaxPosition(-240, -230, I, 250, 300), 300) << "pulled past rest it rests";
}

TEST(ItemPageChoreographyTest, TakeOverStartsOnADraggedPullPastSixtyPointsOnly) {
    const double I = 236;
    struct Case {
        long state;
        double y;
        bool decelerating, canTakeOver, enters;
    };
    // Rest is -236, so -296 is exactly 60 points of pull and not enough, while -297 is. The other
    // rows each break one further condition: still decelerating, take-over not allowed, or a state
    // other than 0.
    for (const Case& c :
         {Case{0, -297, false, true, true}, Case{0, -296, false, true, false}, Case{0, -297, true, true, false},
          Case{0, -297, false, false, false}, Case{1, -320, false, true, false}, Case{2, -320, false, true, false}})
        EXPECT_EQ(C::shouldEnterTakeOver(c.state, c.y, I, c.decelerating, c.canTakeOver), c.enters)
            << "state " << c.state << " y " << c.y << " decelerating " << c.decelerating;
    // The scroll target is the first whole point that passes the threshold, so scrolling there by
    // code can start the take-over too.
    EXPECT_EQ(C::takeOverScrollOffset(I), -297);
}

TEST(ItemPageChoreographyTest, TapBandAndTapAcceptance) {
    const double I = 236;
    // The band reaches 10 points to either side of rest, ends included.
    EXPECT_TRUE(C::isInTapBand(-246, I));
    EXPECT_TRUE(C::isInTapBand(-226, I));
    EXPECT_FALSE(C::isInTapBand(-247, I));
    EXPECT_FALSE(C::isInTapBand(-225, I));
    struct Case {
        double touchY;
        long state;
        double tableY;
        bool begins;
    };
    // A touch counts when it lies strictly between -236 and 0, above the first card, while the
    // state is 0 and the table is exactly at rest. One point of scrolling, -235, is already
    // refused although it lies inside the tap band.
    for (const Case& c : {Case{-100, 0, -236, true}, Case{-1, 0, -236, true}, Case{0, 0, -236, false}, Case{-236, 0, -236, false},
                          Case{-100, 0, -235, false}, Case{-100, 3, -236, false}, Case{20, 0, -236, false}})
        EXPECT_EQ(C::takeOverTapMayBegin(c.touchY, c.state, c.tableY, I), c.begins)
            << "touch " << c.touchY << " state " << c.state << " table " << c.tableY;
}

TEST(ItemPageChoreographyTest, TitleAreaLooks) {
    struct Case {
        long state;
        double gallery, page, button, duration;
    };
    // At most one of the three title elements is visible in a state, and state 0 shows none of
    // them.
    for (const Case& c : {Case{0, 0, 0, 0, 0.2}, Case{1, 1, 0, 0, 0.2}, Case{2, 0, 1, 0, 0.1}, Case{3, 0, 0, 1, 0.1}}) {
        const auto look = C::titleAreaLook(c.state);
        EXPECT_EQ(look.galleryTitleAlpha, c.gallery) << c.state;
        EXPECT_EQ(look.pageTitleAlpha, c.page) << c.state;
        EXPECT_EQ(look.galleryButtonAlpha, c.button) << c.state;
        EXPECT_EQ(look.duration, c.duration) << c.state;
    }
}

TEST(ItemPageChoreographyTest, PopFinishesPastFortyPercentOrOnAFlick) {
    // The two limits differ at the edge: progress of exactly 0.40 finishes, while a speed of
    // exactly 500 does not.
    EXPECT_FALSE(C::popShouldFinish(0.39, 0, false));
    EXPECT_TRUE(C::popShouldFinish(0.40, 0, false));
    EXPECT_TRUE(C::popShouldFinish(0.10, 501, false));
    EXPECT_FALSE(C::popShouldFinish(0.10, 500, false));
    EXPECT_FALSE(C::popShouldFinish(0.90, 900, true)) << "a cancelled pan never finishes";
}

TEST(ItemPageChoreographyTest, SameImageComparesParsedHostsExactly) {
    const std::vector<std::string> hosts{"static.peravo.com", "img.varnello.net"};
    struct Case {
        std::string a, b;
        bool same;
    };
    // On a listed host, two addresses match when host and file name agree, whatever the folder,
    // size, scheme, port or letter case of the host. On other hosts the whole address has to be
    // equal. Two different listed hosts do not match, even with the same path.
    for (const Case& c : {
             Case{"http://img.varnello.net/a/300/x.jpg", "http://img.varnello.net/b/1200/x.jpg", true},
             Case{"https://static.peravo.com/one/x.jpg", "http://STATIC.peravo.com:8080/two/x.jpg", true},
             Case{"http://img.varnello.net/a/x.jpg", "http://img.varnello.net/a/y.jpg", false},
             Case{"http://img.varnello.net/a/x.jpg", "http://static.peravo.com/a/x.jpg", false},
             Case{"http://other.example/a/x.jpg", "http://other.example/b/x.jpg", false},
             Case{"http://other.example/a/x.jpg", "http://other.example/a/x.jpg", true},
             // A host that merely contains a static host's name is another host.
             Case{"http://img.varnello.net.evil.example/a/x.jpg", "http://img.varnello.net.evil.example/b/x.jpg", false},
             Case{"http://evil.example/img.varnello.net/x.jpg", "http://evil.example/img.varnello.net/y/x.jpg", false},
         })
        EXPECT_EQ(C::imageURLIsSameAsImageURL(c.a, c.b, hosts), c.same) << c.a << " vs " << c.b;
    // User, port, path and query are dropped and the host is lowercased; text that is not a URL
    // gives no value.
    EXPECT_EQ(C::hostOfURL("https://user@Host.Example:443/p?q"), "host.example");
    EXPECT_FALSE(C::hostOfURL("not a url"));
}
