/*
 * Covers how a picture row decides whether to ask for an image, and how a user row sizes itself to
 * its text. A row subclass counts how often the image address is read, while a local server and an
 * image cache installed through the screen hooks let a request stay in progress long enough to be
 * counted. The user row is built empty and then given a name, so growth from zero height is tested
 * as well.
 */
#include "Classes/pages/VQUImageTextTableCell.h"
#include "Classes/Model/PeravoUser.h"
#include "Classes/pages/UserInfoTableCell.h"

#include "Classes/net/VQDImageCache.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "platform/foundation/TestEnvironment.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Counts reads of the address and otherwise defers to the base class. The overridden method is
// const, so the counter has to be mutable.
class CountingImageTextRow : public VQUImageTextTableCell {
public:
    using VQUImageTextTableCell::VQUImageTextTableCell;
    std::optional<std::string> imageRequestURLString() const override {
        ++asked;
        return VQUImageTextTableCell::imageRequestURLString();
    }
    mutable int asked = 0;
};

} // namespace

TEST(VQUImageTextTableCellTest, TheSameAddressIsRequestedOnceAndNoImageTintsTheRow) {
    TestEnvironment env;
    auto row = VQUDarkTableCell::create<CountingImageTextRow>(std::weak_ptr<PeravoItemListHost>{});
    row->setFrame({0, 0, 320, 61});
    row->setText("Blue", std::optional<std::string>("https://img.example/a.png"));
    // Repeating the same address must not read it again, so the count stays at 1 after two calls.
    row->setText("Blue", std::optional<std::string>("https://img.example/a.png"));
    EXPECT_EQ(row->asked, 1);
    EXPECT_EQ(row->label()->text(), "Blue");
    EXPECT_FALSE(row->isDisclosureImageHidden());

    // The typed null pointer selects the overload that takes an image; a bare nullptr would not
    // say which one is meant.
    row->setText("Red", std::shared_ptr<const Image>());
    ASSERT_TRUE(row->backgroundColor());
    EXPECT_EQ(*row->backgroundColor(), *Color::colorWithWhite(0, 0.2));
    row->layoutIfNeeded();
    // The row is 61 high with a margin of 4, so the picture is 61 - 2 * 4 = 53 square. It ends at
    // 57, and the label starts 10 further on, at 67.
    EXPECT_EQ(row->mainImageView()->frame(), (Rect{4, 4, 53, 53}));
    EXPECT_EQ(row->label()->frame().x(), 67);
}

TEST(VQUImageTextTableCellTest, OnlyWebAddressesAreRequested) {
    TestEnvironment env;
    auto cache = std::make_shared<VQDImageCache>();
    VQUInfoScreenHooks hooks;
    // The hook has to be in place before the row asks for a picture; the lambda's copy of the
    // pointer shares ownership of the cache.
    hooks.imageCache = [cache] { return cache; };
    VQUInfoScreenHooks::install(hooks);
    testsupport::LoopbackServer server;
    // Holding the answer until release() keeps the web request outstanding while it is counted.
    server.hold("/a.png");
    auto row = VQUDarkTableCell::create<CountingImageTextRow>(std::weak_ptr<PeravoItemListHost>{});
    row->setText("Local", std::optional<std::string>("file:///etc/passwd"));
    EXPECT_EQ(row->outstandingImageRequests(), 0u) << "a file address is not requested";
    EXPECT_FALSE(row->imageViewProgress()->isAnimating());
    row->setText("Web", std::optional<std::string>(server.url("/a.png")));
    EXPECT_EQ(row->outstandingImageRequests(), 1u);
    server.release();
}

TEST(UserInfoTableCellTest, GrowsToFitNameAndHomeTown) {
    TestEnvironment env;
    auto nobody = PeravoUser::initWithUsername(std::string(""), std::nullopt);
    auto row = UserInfoTableCell::initWithUser(nobody);
    EXPECT_EQ(row->usernameLabel()->frame().height(), 0);
    EXPECT_EQ(row->frame().height(), 20) << "no text: the margins only";
    EXPECT_FALSE(row->isUserInteractionEnabled());

    auto named = PeravoUser::initWithUsername(std::string("ada"), std::nullopt);
    // Reuses the row whose label had shrunk to zero height, since that earlier layout must not
    // limit the new one.
    row->setUser(named);
    EXPECT_GT(row->usernameLabel()->frame().height(), 0) << "a row once empty still grows";
    EXPECT_EQ(row->frame().height(), row->usernameLabel()->frame().maxY() + 10);
}
