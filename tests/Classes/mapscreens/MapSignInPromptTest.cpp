/*
 * Lays out a sign-in panel at two heights and presses its buttons, checking the resulting frames
 * and the delegate calls. Frames are read only after layoutIfNeeded, and the inner ones are
 * compared in the content view's coordinates.
 */
#include "Classes/mapscreens/VQUMapRequestRegistrationBlockScreenView.h"

#include <gtest/gtest.h>

namespace {

// Keeps the choices in call order, so a single comparison shows which button reported and that
// neither reported twice.
class PromptChoices : public VQUMapRequestRegistrationBlockScreenViewDelegate {
public:
    void mapRequestRegistrationBlockScreenUserChoseCreateAccount(VQUMapRequestRegistrationBlockScreenView&) override {
        choices.push_back("create");
    }
    void mapRequestRegistrationBlockScreenUserChoseSignIn(VQUMapRequestRegistrationBlockScreenView&) override {
        choices.push_back("sign in");
    }
    std::vector<std::string> choices;
};

TEST(MapSignInPromptTest, TallPanelsCentreTheTextShortOnesKeepThePictureInside) {
    for (const double height : {667.0, 260.0}) {
        auto panel = VQUMapRequestRegistrationBlockScreenView::make({0, 0, 375, height});
        panel->registrationAssetImageView()->setFrame({0, 0, 100, 100});
        panel->layoutIfNeeded();
        const platform::Rect content = panel->contentView()->frame();
        // The content view is inset by 10 at the sides and 20 above and below, so a 667 panel
        // leaves 627 and a 260 panel leaves 220.
        EXPECT_EQ(content, (platform::Rect{10, 20, 355, height - 40}));
        const platform::Rect subtitle = panel->registrationSubtitleLabel()->frame();
        const platform::Rect title = panel->registrationTitleLabel()->frame();
        const platform::Rect picture = panel->registrationAssetImageView()->frame();
        EXPECT_LE(subtitle.width(), 300);
        EXPECT_GE(subtitle.height(), 30);
        EXPECT_DOUBLE_EQ(title.y() + title.height() + 10, subtitle.y()) << height;
        EXPECT_DOUBLE_EQ(picture.y() + picture.height() + 10, title.y()) << height;
        if (height > 600) {
            EXPECT_NEAR(subtitle.midY(), content.height() / 2, 1);
        } else {
            // In the 220 content a centred subtitle of at least 30 would start at 95 or higher,
            // too little room for a picture of 100 and its gaps. The column therefore starts at
            // the top edge instead.
            EXPECT_DOUBLE_EQ(picture.y(), 0);
        }
        const platform::Rect signIn = panel->signInButton()->frame();
        const platform::Rect create = panel->createButton()->frame();
        // Buttons stack up from the bottom: with a content height of 627, sign-in starts at 576
        // and create at 520.
        EXPECT_EQ(signIn, (platform::Rect{15, content.height() - 5 - 46, 325, 46}));
        EXPECT_EQ(create, (platform::Rect{15, signIn.y() - 10 - 46, 325, 46}));
    }
}

TEST(MapSignInPromptTest, ButtonsReportToTheDelegateOnly) {
    auto panel = VQUMapRequestRegistrationBlockScreenView::make({0, 0, 375, 600});
    panel->createButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside); // nobody listens
    auto delegate = std::make_shared<PromptChoices>();
    panel->setDelegate(delegate);
    panel->createButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    panel->signInButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(delegate->choices, (std::vector<std::string>{"create", "sign in"}));
}

} // namespace
