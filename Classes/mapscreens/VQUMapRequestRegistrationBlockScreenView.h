/*
 * Joins a sign-in prompt to whoever acts on it: the panel turns taps into calls on a weakly held
 * delegate and passes itself along. A working panel comes from make, since the constructor alone
 * leaves the subviews unattached. The accessors hand out the panel's own views, and the constants
 * set the measures its layout uses.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

class VQUMapRequestRegistrationBlockScreenView;

// Both methods have empty bodies, so a delegate overrides just the choices it handles.
class VQUMapRequestRegistrationBlockScreenViewDelegate {
public:
    virtual ~VQUMapRequestRegistrationBlockScreenViewDelegate() = default;
    virtual void mapRequestRegistrationBlockScreenUserChoseCreateAccount(VQUMapRequestRegistrationBlockScreenView&) {}
    virtual void mapRequestRegistrationBlockScreenUserChoseSignIn(VQUMapRequestRegistrationBlockScreenView&) {}
};

// The dark panel over the user's map while nobody is signed in: a map picture, a title, an
// explanation and the create-account and sign-in buttons, which it only reports. Main thread.
class VQUMapRequestRegistrationBlockScreenView : public platform::View {
public:
    // An upper bound: in narrower content the texts take the content's width.
    static constexpr double kTextMaxWidth = 300;
    static constexpr double kTextMinHeight = 30;
    static constexpr double kTextGap = 10;
    // Both buttons with their gap and the bottom padding take 46 + 10 + 46 + 5 = 107 of the
    // content's height.
    static constexpr double kButtonHeight = 46;
    static constexpr double kButtonGap = 10;
    static constexpr double kBottomPadding = 5;
    static constexpr double kButtonInset = 15;

    // Subviews join once the panel is shared.
    static std::shared_ptr<VQUMapRequestRegistrationBlockScreenView> make(platform::Rect frame);
    // Public because std::make_shared has to call it.
    explicit VQUMapRequestRegistrationBlockScreenView(platform::Rect frame);
    std::string className() const override { return "VQUMapRequestRegistrationBlockScreenView"; }

    // The caller must keep the delegate alive; an empty pointer ends the reports.
    void setDelegate(std::weak_ptr<VQUMapRequestRegistrationBlockScreenViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const platform::ViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<platform::ImageView>& registrationAssetImageView() const { return assetView_; }
    const std::shared_ptr<platform::Label>& registrationTitleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& registrationSubtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::Button>& createButton() const { return createButton_; }
    const std::shared_ptr<platform::Button>& signInButton() const { return signInButton_; }
    const std::shared_ptr<platform::ImageView>& backgroundImageView() const { return backgroundImageView_; }

    // Calling a handler directly has the same effect as a tap on its button.
    void handleCreateAccountButton();
    void handleSignInButton();
    void layoutSubviews() override;

private:
    std::weak_ptr<VQUMapRequestRegistrationBlockScreenViewDelegate> delegate_;
    platform::ViewPtr contentView_;
    // Starts without an image, so the panel's own nearly opaque black is what shows until one is
    // set.
    std::shared_ptr<platform::ImageView> backgroundImageView_;
    std::shared_ptr<platform::ImageView> assetView_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> subtitleLabel_;
    std::shared_ptr<platform::Button> createButton_;
    std::shared_ptr<platform::Button> signInButton_;
    // The buttons keep the width the content had when the panel was made.
    double buttonWidth_ = 0;
};
