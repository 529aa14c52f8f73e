/*
 * Checks the gallery's layout arithmetic without any views: how pictures are dealt onto pages,
 * which slot a display index uses, how a picture is cropped and where it lands. The page plan
 * feeds the index lookups, and the frames already placed feed the placement of the next picture.
 */
#include "Classes/pages/VQUImageGalleryLayout.h"

#include <gtest/gtest.h>

using namespace VQUImageGalleryLayout;
using platform::Rect;

TEST(VQUImageGalleryLayoutTest, PlanSlotsAndDisplayOrder) {
    // Reserved page and 11 server images (12 announced, one the header picture).
    const auto pages = planPages(11, true);
    EXPECT_EQ(pages, (std::vector<std::size_t>{1, 5, 5, 1}));
    EXPECT_EQ(planPages(10, false), (std::vector<std::size_t>{5, 5}));
    EXPECT_TRUE(planPages(0, false).empty());

    struct Case {
        std::size_t index, page, start, end;
    };
    // Pages of 1, 5, 5 and 1 cover indexes 0 to 11. Index 6 falls on page 2, which spans 6 to 10;
    // index 12 is one past the end and gives page 4 with itself as start and end.
    for (const auto& c :
         std::vector<Case>{{0, 0, 0, 0}, {1, 1, 1, 5}, {5, 1, 1, 5}, {6, 2, 6, 10}, {11, 3, 11, 11}, {12, 4, 12, 12}}) {
        EXPECT_EQ(pageForIndex(pages, c.index), c.page) << c.index;
        EXPECT_EQ(pageStartIndexForIndex(pages, c.index), c.start) << c.index;
        EXPECT_EQ(pageEndIndexForIndex(pages, c.index), c.end) << c.index;
    }
    EXPECT_EQ(pageForIndex({}, 3), 0u);

    // Page 0 of five: displays 0 and 1 trade slots; page 1 keeps them; the mapping is its own inverse.
    const std::vector<std::size_t> five{5, 5};
    const std::vector<std::size_t> onPage0{1, 0, 2, 3, 4};
    for (std::size_t d = 0; d < 5; ++d) {
        EXPECT_EQ(newIndexFromIndex(five, d, 0), onPage0[d]) << d;
        EXPECT_EQ(newIndexFromIndex(five, newIndexFromIndex(five, d, 0), 0), d) << d;
        EXPECT_EQ(newIndexFromIndex(five, d + 5, 1), d + 5) << d;
    }
    EXPECT_EQ(newIndexFromIndex(pages, 0, 0), 0u) << "a page of one keeps its slot";
}

TEST(VQUImageGalleryLayoutTest, CropKeepsModerateShapes) {
    // The wide picture loses 67 of its 600 columns, split over both sides; the tall one keeps its
    // top 350 rows.
    EXPECT_EQ(croppedRegion({600, 400}), (Rect{34, 0, 533, 400}));
    EXPECT_EQ(croppedRegion({300, 600}), (Rect{0, 0, 300, 350}));
    EXPECT_EQ(croppedRegion({400, 400}), (Rect{0, 0, 400, 400}));
}

TEST(VQUImageGalleryLayoutTest, FivePicturesUnmirroredAtWidth327) {
    const Page page{327, 400, 5, false, false};
    EXPECT_EQ(page.columnWidth(), 107);
    std::vector<Rect> placed;
    // Three columns fill the width: 1 + 107 + 2 + 107 + 2 + 107 + 1 = 327. The primary spans two
    // columns and their gap, 216, so the column beside it starts at 1 + 216 + 2 = 219.
    for (int i = 0; i < 5; ++i) placed.push_back(place(page, {400, 400}, placed).frame);
    EXPECT_EQ(placed[0].width(), 216);
    const std::vector<double> xs{1, 219, 219, 1, 110};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(placed[i].x(), xs[i]) << i;
    EXPECT_GT(placed[3].y(), placed[0].maxY()) << "secondaries 3 and 4 sit under the primary";
    EXPECT_EQ(placed[2].y(), placed[1].maxY() + 2);
}

TEST(VQUImageGalleryLayoutTest, SinglePicturesAndTheReservedPage) {
    // One picture on a mirrored page: not mirrored, full width less the margins, centred.
    const Page single{320, 400, 1, true, false};
    const auto one = place(single, {400, 300}, {});
    EXPECT_EQ(one.frame.x(), 1);
    EXPECT_EQ(one.frame.width(), 318);
    EXPECT_DOUBLE_EQ(one.frame.y(), (400 - one.frame.height()) / 2);

    // The reserved page: uncropped, square at full width, cut to the top when taller than H - 2.
    const Page reserved{320, 400, 1, false, true};
    const auto header = place(reserved, {500, 300}, {});
    EXPECT_EQ(header.frame, (Rect{0, 40, 320, 320}));
    EXPECT_EQ(header.region, (Rect{0, 0, 500, 300}));
    const Page low{320, 200, 1, false, true};
    const auto cut = place(low, {500, 300}, {});
    EXPECT_EQ(cut.frame.height(), 198);
    // The region shrinks by the same factor as the frame, 198 of 320, which keeps the scale:
    // 185.625 of the 300 rows remain.
    EXPECT_DOUBLE_EQ(cut.region.height(), 300 * 198.0 / 320);
}
