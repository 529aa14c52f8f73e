/*
 * Lays out one table row and checks where its icons, text and status view land, then checks that
 * clearing the icons drops their views. The cases share one loop: a fresh row is filled, laid out
 * twice and compared after both passes, because the text's start can depend on the frame that the
 * pass before left behind.
 */
#include "Classes/ui/VQUTaskProgressTableCell.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(VQUTaskProgressTableCellTest, TextStartsAfterTheIconsAndEndsBeforeTheStatus) {
    TestEnvironment env;
    auto icon = Image::imageNamed("disclosureDefault");
    struct Case {
        std::size_t icons;
        bool status;
        double firstX, laterX, end;
    } cases[] = {
        // Without icons the text's own first frame (10 wide) counts once.
        {0, false, 20, 10, 300},
        {1, false, 40, 40, 300},
        {2, true, 70, 70, 285},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icons);
        auto row = VQUTaskProgressTableCell::initWithStyle(TableViewCellStyle::Default, "row");
        row->setFrame({0, 0, 320, 44});
        row->setProgressImages(std::vector<std::shared_ptr<const Image>>(c.icons, icon));
        if (c.status) row->setProgressStatusView(std::make_shared<View>());
        row->progressTextLabel()->setText("Adding to favourites");
        row->layoutIfNeeded();
        const auto& text = row->progressTextLabel();
        EXPECT_EQ(text->superview().get(), row.get()) << "on the row, beside the content view";
        EXPECT_EQ(text->frame().x(), c.firstX);
        EXPECT_NEAR(text->frame().y(), 0.618, 1e-9);
        EXPECT_EQ(text->frame().maxX(), c.end);
        // Without this mark layoutIfNeeded has nothing to do. The second pass moves the text from
        // 20 to 10 when there are no icons; with icons both passes give 10 + 30 * icons, so two
        // icons give 70.
        row->setNeedsLayout();
        row->layoutIfNeeded();
        EXPECT_EQ(text->frame().x(), c.laterX);
        for (std::size_t i = 0; i < c.icons; ++i)
            EXPECT_EQ(row->progressImageViews()[i]->frame(), (Rect{10 + 30.0 * double(i), 12, 20, 20}));
        if (c.status) {
            EXPECT_EQ(row->progressStatusView()->frame(), (Rect{290, 12, 20, 20}));
        }
    }
    auto row = VQUTaskProgressTableCell::initWithStyle(TableViewCellStyle::Default, "row");
    row->setProgressImages({icon, icon});
    row->setProgressImages({});
    EXPECT_TRUE(row->progressImageViews().empty());
}
