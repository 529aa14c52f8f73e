/*
 * Feeds the toolbar a stub delegate with fixed answers and reads the laid-out bar items back as
 * short words, so that one table can cover the layout options. A second test presses the buttons
 * and follows the taps to the delegate or to the callback supplied through the hooks. The delegate
 * has to be set before the items, because the spacing is worked out from its answers while the
 * items are laid out.
 */
#include "Classes/ui/VQUItemActionToolbarView.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Answers only what it is given.
struct Layout : VQUItemActionToolbarViewDelegate {
    // Empty means that the delegate gives no answer; the table expects flexible gaps all round for
    // that, as it does for option 0.
    std::optional<int> option;
    std::optional<double> first, last;
    std::vector<int> rightSide;
    std::vector<int> selected;
    void actionToolbarDidSelectItem(VQUItemActionToolbarView&, int type) override { selected.push_back(type); }
    std::optional<int> actionToolbarLayoutOptionForItems(VQUItemActionToolbarView&) override { return option; }
    std::optional<double> actionToolbarGapBetweenToolbarAndFirstItem(VQUItemActionToolbarView&) override { return first; }
    std::optional<double> actionToolbarGapBetweenToolbarAndLastItem(VQUItemActionToolbarView&) override { return last; }
    std::optional<bool> actionToolbarShouldPlaceItemInLeftSide(VQUItemActionToolbarView&, int type) override {
        // An empty option also differs from 3, so a side is named under option 3 alone. With
        // rightSide {3}, types 0 and 2 go left and 3 goes right.
        if (option != 3) return std::nullopt;
        return std::find(rightSide.begin(), rightSide.end(), type) == rightSide.end();
    }
};

// The toolbar's items as "flex", "fixed N" and the item types.
std::vector<std::string> describe(VQUItemActionToolbarView& view) {
    std::vector<std::string> out;
    for (const auto& item : view.toolbar()->items()) {
        if (item->space() == BarButtonItem::Space::Flexible)
            out.push_back("flex");
        else if (item->space() == BarButtonItem::Space::Fixed)
            out.push_back("fixed " + std::to_string(static_cast<int>(item->width())));
        else if (item->customView() == view.previewPlayView())
            out.push_back("play");
        else if (item->customView() == view.bookmarkButton())
            out.push_back("bookmark");
        else if (item->customView() == view.shareButton())
            out.push_back("share");
        else
            out.push_back("basic play");
    }
    return out;
}

} // namespace

TEST(VQUItemActionToolbarViewTest, GapsFollowTheLayoutOption) {
    TestEnvironment env;
    // A requested outer gap comes out 16 smaller: first 20 gives "fixed 4" and last 16 gives
    // "fixed 0". Options 1 and 2 put -10 between the buttons, option 7 puts nothing there. The
    // unknown type 9 adds neither a button nor a second gap.
    const struct {
        std::optional<int> option;
        std::optional<double> first, last;
        std::vector<int> rightSide;
        std::vector<int> items;
        std::vector<std::string> expected;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, {}, {0, 2, 3}, {"flex", "play", "flex", "bookmark", "flex", "share", "flex"}},
        {1, 20, std::nullopt, {}, {0, 2, 3}, {"fixed 4", "play", "fixed -10", "bookmark", "fixed -10", "share", "flex"}},
        {2, std::nullopt, 16, {}, {0, 2, 3}, {"flex", "play", "fixed -10", "bookmark", "fixed -10", "share", "fixed 0"}},
        {3, std::nullopt, std::nullopt, {3}, {0, 2, 3}, {"flex", "play", "fixed -10", "bookmark", "flex", "share", "flex"}},
        // The first item stays in the leading group; after the first on the right, all follow it.
        {3, std::nullopt, std::nullopt, {0, 2}, {0, 2, 3}, {"flex", "play", "flex", "bookmark", "fixed -10", "share", "flex"}},
        {7, std::nullopt, std::nullopt, {}, {2, 3}, {"flex", "bookmark", "share", "flex"}},
        {0, std::nullopt, std::nullopt, {}, {2, 9, 3}, {"flex", "bookmark", "flex", "share", "flex"}},
    };
    for (const auto& c : cases) {
        auto layout = std::make_shared<Layout>();
        layout->option = c.option;
        layout->first = c.first;
        layout->last = c.last;
        layout->rightSide = c.rightSide;
        auto view = VQUItemActionToolbarView::create({0, 0, 320, 50});
        view->setDelegate(layout);
        view->setItems(c.items);
        // A -1 in the failure text marks the row without an option.
        EXPECT_EQ(describe(*view), c.expected) << (c.option ? *c.option : -1);
    }
}

TEST(VQUItemActionToolbarViewTest, ButtonsTellTheDelegateAndPlayWaitsForMedia) {
    TestEnvironment env;
    auto layout = std::make_shared<Layout>();
    int previewTaps = 0;
    // Set before the view is created. The hook hands over the preview view together with the tap
    // callback, which is how a press on the play button can be counted here.
    VQUItemActionToolbarView::setHooks(
        {[&](VQUItemActionToolbarView&) {
             return VQUItemActionToolbarView::PreviewPlayButton{std::make_shared<View>(), [&] { ++previewTaps; }, nullptr};
         },
         {}});
    auto view = VQUItemActionToolbarView::create({0, 0, 320, 50});
    view->setDelegate(layout);
    view->setItems({1, 2, 3});
    // A copy of the list, so the second setItems cannot alter what it is compared with.
    const auto before = view->toolbar()->items();
    view->setItems({1, 2, 3});
    EXPECT_EQ(view->toolbar()->items(), before) << "the same list is not laid out again";

    view->bookmarkButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    view->shareButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(layout->selected, (std::vector<int>{2, 3}));
    // Until media is there the image is half transparent, and the press below must not reach the
    // callback.
    EXPECT_EQ(view->playButtonImage()->alpha(), 0.5);
    view->basicPlayButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(previewTaps, 0);
    view->enableAudioPlaybackForListener();
    view->enableAudioPlaybackForListener();
    // The new order makes this a different list, so it is laid out again; together with the
    // doubled enable call this would show a tap action attached more than once.
    view->setItems({2, 1, 3});
    EXPECT_EQ(view->playButtonImage()->alpha(), 1);
    view->basicPlayButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(previewTaps, 1) << "one tap however often media came and the items were laid out";

    // Disabled by hand so that the player's state change is seen to enable it again. That change
    // also reports type 0 to the delegate, although the list holds type 1.
    view->basicPlayButton()->setEnabled(false);
    view->didChangeAudioPlayerState(*view->previewPlayView());
    EXPECT_EQ(layout->selected.back(), 0);
    EXPECT_TRUE(view->basicPlayButton()->isEnabled());
}
