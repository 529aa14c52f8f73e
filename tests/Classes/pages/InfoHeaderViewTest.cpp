/*
 * Checks the header of an info page: the font chosen for its heading, the layout of the heading
 * strip over the artwork, the store button, the queue of artwork images and the cell that carries
 * the header. Strip and header work together: the strip sizes itself around its text and may grow,
 * then asks the header for a layout, which puts it back in place. Sizes depend on the device type,
 * so the layout tests choose phone or tablet before they build a view.
 */
#include "Classes/pages/InfoHeaderView.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/pages/InfoHeaderViewHeadingView.h"
#include "Classes/pages/KenBurnsImageView.h"
#include "Classes/pages/VQHeaderInfoCell.h"
#include "library/VQFoundation/UIDevice+VQF.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Switches between phone and tablet sizes. The reset follows the change of idiom, so that the
// device type is worked out again from the new value.
void useTablet(bool tablet) {
    Device::setUserInterfaceIdiom(tablet ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone);
    resetDeviceTypeForTesting();
}

} // namespace

TEST(InfoHeaderViewTest, HeadingFontFitsBetweenSixteenAndTheMaximum) {
    TestEnvironment env;
    const Size limit{280, 60};
    // The arguments are the smallest size, the largest size, bold, the space and the text. A short
    // text fits at once and gets the largest size.
    EXPECT_EQ(systemFontWithMinSize(16, 20, true, limit, "Short")->pointSize(), 20);
    EXPECT_EQ(systemFontWithMinSize(16, 22, true, limit, "Short")->pointSize(), 22);
    const std::string endless(400, 'w');
    EXPECT_EQ(systemFontWithMinSize(16, 20, true, {280, 60}, endless + " " + endless)->pointSize(), 16)
        << "a heading that does not fit at 16 keeps 16";
    // A heading that fits only at a middle size gets the largest that fits.
    const std::string words = "Some rather long heading words that wrap onto lines";
    // The exact size depends on how the font measures, so the test checks the rule instead: the
    // result fits within 45, and one point more would not.
    const auto fitted = systemFontWithMinSize(16, 20, true, {200, 45}, words);
    EXPECT_LE(TextLayout::measure(words, fitted, 200).size.height, 45);
    if (fitted->pointSize() < 20) {
        EXPECT_GT(TextLayout::measure(words, Font::boldSystemFontOfSize(fitted->pointSize() + 1), 200).size.height, 45);
    }
    // With both sizes at 20 there is nothing to search, and 20 comes back even for text that can't
    // fit.
    EXPECT_EQ(systemFontWithMinSize(20, 20, false, limit, endless)->pointSize(), 20) << "max not above min";
}

TEST(InfoHeaderViewTest, HeadingStripCentresSmallBlocksAndGrowsForTallOnes) {
    TestEnvironment env;
    useTablet(false);
    auto header = std::make_shared<InfoHeaderView>(Rect{0, 0, 320, InfoHeaderView::preferredHeight()});
    EXPECT_EQ(header->bounds().height(), 264);
    auto heading = header->headingView();
    EXPECT_EQ(heading->frame(), (Rect{0, 12, 320, 52}));

    heading->label()->setText("Title");
    heading->layoutSubviews();
    const Rect title = heading->label()->frame();
    EXPECT_EQ(title.x(), 8);
    EXPECT_EQ(heading->label()->font()->pointSize(), 20);
    // Rounded down to a whole point: a title 25 high would leave 27, half of that is 13.5, and y
    // becomes 13.
    EXPECT_EQ(title.y(), std::floor((52 - title.height()) / 2)) << "a short heading is centred";
    EXPECT_EQ(heading->frame().height(), 52);

    heading->subLabel()->setText(std::string(300, 'x') + " and more words to wrap over several lines of the strip");
    heading->layoutSubviews();
    const double total = heading->subLabel()->frame().maxY();
    // Guards the checks that follow: unless the text passes 60 with its margin of 8, the strip
    // would have no reason to grow and they would prove nothing.
    ASSERT_GT(total + 8, 60);
    EXPECT_EQ(heading->frame().height(), total + 8) << "a tall block grows the strip";
    EXPECT_TRUE(header->needsLayout()) << "and asks its header for a full layout";
    // The strip changes its own height but leaves its position to the header, so this pass has to
    // run before y is read.
    header->layoutIfNeeded();
    EXPECT_EQ(heading->frame().y(), 12) << "the header puts the grown strip back";
    EXPECT_LE(heading->label()->frame().height(), 60);

    // The shades: across the strip behind its text, and down the artwork; each fills its place.
    const auto& strip = heading->gradientLayer()->gradientLayer();
    EXPECT_EQ(strip.locations(), (std::vector<double>{0, 0.7, 1}));
    EXPECT_EQ(strip.startPoint().x, 0);
    EXPECT_EQ(strip.endPoint().x, 1);
    // The shade has to follow the strip's new height, or the grown part would lie outside it.
    EXPECT_EQ(heading->gradientLayer()->frame(), heading->bounds());
    const auto& art = header->gradientLayer()->gradientLayer();
    EXPECT_EQ(art.locations(), (std::vector<double>{0, 0.2, 0.8, 1}));
    EXPECT_EQ(art.startPoint().y, 0);
    EXPECT_EQ(art.endPoint().y, 1);
    EXPECT_EQ(header->gradientLayer()->frame(), header->artView()->frame());
}

TEST(InfoHeaderViewTest, StoreButtonNarrowsTheTextOnlyWhenTheItemHasALink) {
    TestEnvironment env;
    useTablet(true);
    auto heading = InfoHeaderViewHeadingView::initWithFrame({0, 12, 768, 64});
    heading->label()->setText("Title");
    heading->layoutSubviews();
    EXPECT_EQ(heading->label()->frame().x(), 20);
    // With no button, the text runs from the left margin of 20 to 4 short of the right edge.
    EXPECT_EQ(heading->label()->frame().width(), 768 - 20 - 4);
    EXPECT_EQ(heading->label()->font()->pointSize(), 22);

    auto track = PeravoTrack::initWithTrackId("1", "Song", "Band", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    heading->buyButton()->setItem(track);
    EXPECT_FALSE(heading->buyButton()->isEnabled()) << "no store link";
    track->setItmsUrl(std::string("https://store.example/song"));
    heading->buyButton()->setItem(track);
    ASSERT_TRUE(heading->buyButton()->isEnabled());
    heading->layoutSubviews();
    // A button of 100 by 50 sits at the right edge, 768 - 100 = 668, and in the middle of the
    // strip, (64 - 50) / 2 = 7. The title now ends where the button starts.
    EXPECT_EQ(heading->buyButton()->frame(), (Rect{668, 7, 100, 50}));
    EXPECT_EQ(heading->label()->frame().width(), 668 - 20);
    EXPECT_EQ(heading->subLabelButton()->frame().width(), 768 - 120);
    // The title and the sub label's text are joined with a comma; the second is empty here, which
    // leaves the comma and space at the end.
    EXPECT_EQ(heading->subLabelButton()->accessibilityLabel(), "Title, ");

    heading->buyButton()->setITunesButtonType(0);
    EXPECT_TRUE(heading->needsLayout()) << "a new look lays the strip out again";
    heading->layoutSubviews();
    EXPECT_EQ(heading->buyButton()->frame().size, (Size{65, 34}));
    // The idiom is shared by the whole process, so the phone is put back for the tests after this
    // one.
    useTablet(false);
}

TEST(InfoHeaderViewTest, ArtworkQueueShowsTheFirstAndAnimatesToTheNewest) {
    TestEnvironment env;
    KenBurnsImageView art({0, 0, 100, 100});
    auto placeholder = art.defaultImage();
    auto first = Image::filled({10, 10}, 1, 255, 0, 0);
    auto second = Image::filled({20, 20}, 1, 0, 255, 0);
    art.animateWithTransitionDuration(1);
    EXPECT_EQ(art.defaultImage(), placeholder) << "an empty queue keeps the image";
    // A null image and a repeated one are both ignored, so one image is left in the queue. The
    // first image shows at once in place of the placeholder.
    art.addImageToQueue(nullptr);
    art.addImageToQueue(first);
    art.addImageToQueue(first);
    EXPECT_EQ(art.images().size(), 1u);
    EXPECT_EQ(art.defaultImage(), first);
    // A later image waits in the queue, and the first one stays on show until the next transition.
    art.addImageToQueue(second);
    EXPECT_EQ(art.defaultImage(), first);
    art.animateWithTransitionDuration(1);
    EXPECT_EQ(art.defaultImage(), second);
    art.removeImageFromQueue(first);
    // Null is accepted for removal and lookup as well, and does not count as queued.
    art.removeImageFromQueue(nullptr);
    EXPECT_FALSE(art.doesQueueContainImage(first));
    EXPECT_FALSE(art.doesQueueContainImage(nullptr));
}

TEST(InfoHeaderViewTest, HeaderCellCarriesTheHeader) {
    TestEnvironment env;
    auto header = std::make_shared<InfoHeaderView>(Rect{0, 0, 320, 264});
    auto cell = VQHeaderInfoCell::initWithInfoHeaderView(header);
    EXPECT_EQ(cell->reuseIdentifier(), "VQHeaderInfoCell");
    cell->setFrame({0, 0, 375, 264});
    cell->layoutIfNeeded();
    // The header takes the content view's size, so the width it was built with, 320, does not
    // last.
    EXPECT_EQ(header->frame(), cell->contentView()->bounds());
    // A null header gives a usable cell with nothing in it.
    EXPECT_EQ(VQHeaderInfoCell::initWithInfoHeaderView(nullptr)->contentView()->subviews().size(), 0u);

    // The heading is hidden first and shown by the second call, so the two belong together in this
    // order.
    header->prepareForAnimatedDisplay();
    EXPECT_EQ(header->headingView()->alpha(), 0);
    header->doAnimatedDisplay();
    EXPECT_EQ(header->headingView()->alpha(), 1);
}
