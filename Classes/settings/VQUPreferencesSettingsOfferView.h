/*
 * Declares the offer view together with the delegate interface that reports which of its two
 * choices was made. Each callback passes the view itself, so one delegate can serve several offer
 * views and tell them apart. The view holds its delegate weakly, so whoever sets one must keep it
 * alive elsewhere. Labels, container and buttons are handed out as const references to shared
 * pointers: a caller can configure a subview but cannot swap it for another.
 */
#pragma once

#include "platform/ui/View.h"

#include <memory>

class VQUPreferencesSettingsOfferView;
namespace platform {
class Button;
class Label;
} // namespace platform

// Both optional.
class VQUPreferencesSettingsOfferViewDelegate {
public:
    virtual ~VQUPreferencesSettingsOfferViewDelegate() = default;
    virtual void preferencesSettingsOfferViewDidChooseSignIn(VQUPreferencesSettingsOfferView&) {}
    virtual void preferencesSettingsOfferViewDidChooseRegister(VQUPreferencesSettingsOfferView&) {}
};

// The signed-out user's invitation to create an account or sign in: a title, a subtitle and the
// two buttons centred under them, always 130 points high. Main thread only.
class VQUPreferencesSettingsOfferView : public platform::View {
public:
    static constexpr double kHeight = 130;

    static std::shared_ptr<VQUPreferencesSettingsOfferView> create(platform::Rect frame);
    // Empty tag that the constructor demands. std::make_shared needs a public constructor, and the
    // tag steers callers to create() instead.
    struct Private {};
    VQUPreferencesSettingsOfferView(Private, platform::Rect frame);
    std::string className() const override { return "VQUPreferencesSettingsOfferView"; }

    void setFrame(const platform::Rect& frame) override;
    void setDelegate(std::weak_ptr<VQUPreferencesSettingsOfferViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::View>& buttonContainer() const { return container_; }
    const std::shared_ptr<platform::Button>& createAccountButton() const { return createButton_; }
    const std::shared_ptr<platform::Button>& signInButton() const { return signInButton_; }

private:
    std::weak_ptr<VQUPreferencesSettingsOfferViewDelegate> delegate_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> subtitleLabel_;
    std::shared_ptr<platform::View> container_;
    std::shared_ptr<platform::Button> createButton_;
    std::shared_ptr<platform::Button> signInButton_;
};
