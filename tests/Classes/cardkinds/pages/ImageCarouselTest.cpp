/*
 * Drives the image carousel by drags and by code and checks which page it rests on and what its
 * delegate hears. Pages are as wide as the carousel, so in a 320 wide frame page n sits at offset
 * 320 times n. The image addresses point at a port where nothing listens, so a cell has a picture
 * only if a test puts one there.
 */
#include "Classes/cardkinds/pages/VQUImageCarousel.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace {

class Listener : public VQUImageCarouselDelegate {
public:
    std::vector<long> pages;
    void activeImageDidChangeWithActiveImageIndex(long index) override { pages.push_back(index); }
};

class ImageCarouselTest : public ::testing::Test {
protected:
    // The delegate is attached before the images, so a notice caused by loading the list would be
    // recorded too and spoil the exact lists expected later.
    ImageCarouselTest() {
        carousel_->setDelegate(listener_);
        carousel_->setImageURLs(
            std::vector<std::string>{"http://127.0.0.1:1/a.png", "http://127.0.0.1:1/b.png", "http://127.0.0.1:1/c.png"});
        carousel_->layoutIfNeeded();
    }
    double offset() const { return carousel_->imageCarousel()->contentOffset().x; }
    std::shared_ptr<VQUTransitionImageView> firstImageView() const {
        auto cells = carousel_->imageCarousel()->visibleCells();
        if (cells.empty()) return nullptr;
        return std::dynamic_pointer_cast<VQUTransitionImageView>(
            cells.front()->contentView()->viewWithTag(VQUImageCarousel::kImageViewTag));
    }

    platform::TestEnvironment env_;
    std::shared_ptr<VQUImageCarousel> carousel_ = VQUImageCarousel::initWithFrame({0, 0, 320, 100});
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

} // namespace

TEST_F(ImageCarouselTest, OnlyASwipeThatSettlesOnAnotherPageTellsTheDelegate) {
    // 100 is less than half a page, so it is the velocity that carries the drag to page 1.
    carousel_->imageCarousel()->dragBy({100, 0}, {1, 0}); // a flick to the next page
    EXPECT_EQ(offset(), 320);
    EXPECT_EQ(carousel_->activeImageIndex(), 1);
    EXPECT_EQ(listener_->pages, std::vector<long>{1});

    carousel_->imageCarousel()->dragBy({60, 0}); // a short drag falls back to the page shown
    EXPECT_EQ(offset(), 320);
    EXPECT_EQ(listener_->pages, std::vector<long>{1});

    carousel_->setActiveImageIndex(2); // from code: silent
    EXPECT_EQ(offset(), 640);
    EXPECT_EQ(listener_->pages, std::vector<long>{1});
}

TEST_F(ImageCarouselTest, AnIndexPastTheEndShowsTheLastPageAndIsKept) {
    // The last of three pages starts at 2 times 320, so the offset stops at 640 while the index
    // stays as asked.
    carousel_->setActiveImageIndexAnimated(7, false);
    EXPECT_EQ(carousel_->activeImageIndex(), 7);
    EXPECT_EQ(offset(), 640);
}

TEST_F(ImageCarouselTest, AnEqualListKeepsThePagesAndAReorderedOneReloadsThem) {
    auto imageView = firstImageView();
    ASSERT_TRUE(imageView);
    // The red picture is a marker: it is still there if the cell was left alone and gone if the
    // cell was reloaded.
    imageView->setImage(platform::Image::filled({2, 2}, 1, 255, 0, 0));
    carousel_->setImageURLs(
        std::vector<std::string>{"http://127.0.0.1:1/a.png", "http://127.0.0.1:1/b.png", "http://127.0.0.1:1/c.png"});
    carousel_->layoutIfNeeded();
    EXPECT_TRUE(firstImageView()->image());

    carousel_->setImageURLs(
        std::vector<std::string>{"http://127.0.0.1:1/b.png", "http://127.0.0.1:1/a.png", "http://127.0.0.1:1/c.png"});
    carousel_->layoutIfNeeded();
    ASSERT_TRUE(firstImageView());
    EXPECT_FALSE(firstImageView()->image()); // a reused cell waits for its own image
}

TEST_F(ImageCarouselTest, PagesFollowTheCarouselsSize) {
    carousel_->setFrame({0, 0, 400, 120});
    carousel_->layoutIfNeeded();
    auto cells = carousel_->imageCarousel()->visibleCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front()->frame().size.width, 400);
    EXPECT_EQ(cells.front()->frame().size.height, 120);
}
