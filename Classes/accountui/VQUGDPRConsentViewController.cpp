#include "Classes/accountui/VQUGDPRConsentViewController.h"

#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/accountui/VQUAccountScreenParts.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIAlertView+VQU.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQViewController.h"

#include "platform/system/URLHandlers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

using platform::Button;
using platform::Label;
using platform::Rect;

namespace {

constexpr double kTextHeightFloor = 40;
constexpr double kLayoutHeight = 1000;

platform::ColorPtr hex(const std::string& text) { return appearanceColorCache()->colorWithRGBAHex(text); }

std::string withoutBold(std::string text) {
    for (const std::string tag : {"<b>", "</b>"})
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) text.erase(at, tag.size());
    return text;
}

// A measured text's height: at least 40, in whole points.
double textHeight(const std::string& text, double width) {
    auto metrics = platform::TextLayout::measure(text, VQUIAppearanceFactory::cardSystemFontTagLabelRegular(), width);
    return std::ceil(std::max(kTextHeightFloor, metrics.size.height));
}

std::shared_ptr<Label> makeLabel(const platform::FontPtr& font, const platform::ColorPtr& colour) {
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setTextColor(colour);
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<Button> makeButton(VQUGDPRConsentViewController* owner, std::function<void()> action) {
    auto button = Button::buttonWithType(platform::ButtonType::System);
    button->addTarget(
        owner, [action = std::move(action)](platform::Control&) { action(); }, platform::ControlEventTouchUpInside);
    return button;
}

platform::Size fitted(const Label& label, double width) { return label.sizeThatFits({width, kLayoutHeight}); }

} // namespace

std::shared_ptr<VQUGDPRConsentViewController> VQUGDPRConsentViewController::initWithType(GDPRConsentViewControllerType type) {
    return std::make_shared<VQUGDPRConsentViewController>(type);
}

double VQUGDPRConsentViewController::preferredHeightWithWidth(double) {
    return textHeight(withoutBold(VQULocalizedString::gdprConsentViewControllerSubtitle()), 280) + 140 +
           textHeight(VQULocalizedString::gdprConsentCheckboxLabel(), 254) +
           textHeight(VQULocalizedString::emailConsentCheckboxLabel(), 254);
}

double VQUGDPRConsentViewController::preferredHeightWithSignOut() {
    return preferredHeightWithWidth(kPresentedWidth) +
           textHeight(withoutBold(VQULocalizedString::gdprConsentSignOutButtonText()), 280) + 0.5 + 20;
}

void VQUGDPRConsentViewController::viewDidLoad() {
    // Every action runs on the dialog itself: the buttons hold it weakly, through their owner.
    std::weak_ptr<VQUGDPRConsentViewController> weak = std::static_pointer_cast<VQUGDPRConsentViewController>(shared_from_this());
    auto on = [weak](void (VQUGDPRConsentViewController::*method)()) {
        return [weak, method] {
            if (auto self = weak.lock()) (self.get()->*method)();
        };
    };
    const auto grey = hex("999999");
    const auto tagFont = VQUIAppearanceFactory::cardSystemFontTagLabelRegular();
    view()->setBackgroundColor(hex("222222"));
    // The cards of the page behind are nearly this grey: an edge keeps the dialog apart from them.
    view()->setBorderWidth(1);
    view()->setBorderColor(hex("4d4d4d"));
    view()->setCornerRadius(VQUWindowViewController::kAlertCornerRadius);

    titleLabel_ = makeLabel(VQUIAppearanceFactory::drawerMenuItemPlayerSongBoldFont(), grey);
    titleLabel_->setText(VQULocalizedString::gdprConsentViewControllerTitle());
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);

    subtitleLabel_ = makeLabel(tagFont, grey);
    subtitleLabel_->setAttributedText(vq_attributedStringFromSimpleHTMLWithBaseFont(
        account_screen::lighterBold(VQULocalizedString::gdprConsentViewControllerSubtitle()), tagFont));
    subtitleButton_ = makeButton(this, on(&VQUGDPRConsentViewController::subtitleButtonTapped));

    gdprCheckboxImageView_ = std::make_shared<platform::ImageView>();
    gdprCheckboxImageView_->setBorderWidth(1);
    gdprCheckboxImageView_->setBorderColor(hex("fb6134"));
    gdprCheckboxButton_ = makeButton(this, on(&VQUGDPRConsentViewController::gdprCheckboxTapped));
    gdprLabel_ = makeLabel(tagFont, grey);
    gdprLabel_->setText(VQULocalizedString::gdprConsentCheckboxLabel());

    emailCheckboxImageView_ = std::make_shared<platform::ImageView>();
    emailCheckboxImageView_->setBorderWidth(1);
    emailCheckboxImageView_->setBorderColor(platform::Color::lightGrayColor());
    emailCheckboxButton_ = makeButton(this, on(&VQUGDPRConsentViewController::emailCheckboxTapped));
    emailLabel_ = makeLabel(tagFont, grey);
    emailLabel_->setText(VQULocalizedString::emailConsentCheckboxLabel());

    okButton_ = makeButton(this, on(&VQUGDPRConsentViewController::okButtonTapped));
    okButton_->setTitle(VQULocalizedString::generalOKButtonTitleStringKey(), platform::ControlStateNormal);
    okButton_->setTitleColor(grey, platform::ControlStateNormal);
    okButton_->titleLabel()->setTextAlignment(platform::TextAlignment::Right);

    std::vector<platform::ViewPtr> views = {titleLabel_,         subtitleLabel_, subtitleButton_,         gdprCheckboxImageView_,
                                            gdprCheckboxButton_, gdprLabel_,     emailCheckboxImageView_, emailCheckboxButton_,
                                            emailLabel_,         okButton_};
    if (consentType_ == GDPRConsentViewControllerType::withCancel) {
        cancelButton_ = makeButton(this, on(&VQUGDPRConsentViewController::cancelButtonTapped));
        cancelButton_->setTitle(VQULocalizedString::generalCancelButtonTitleStringKey(), platform::ControlStateNormal);
        cancelButton_->setTitleColor(grey, platform::ControlStateNormal);
        cancelButton_->titleLabel()->setTextAlignment(platform::TextAlignment::Left);
        views.push_back(cancelButton_);
    } else {
        separatorLine_ = std::make_shared<platform::View>();
        separatorLine_->setBackgroundColor(platform::Color::colorWithRed(0.4, 0.4, 0.4, 0.75));
        signOutButton_ = makeButton(this, on(&VQUGDPRConsentViewController::signOutButtonTapped));
        signOutButton_->titleLabel()->setNumberOfLines(0);
        signOutButton_->titleLabel()->setFont(tagFont);
        signOutButton_->setTitleColor(grey, platform::ControlStateNormal);
        signOutButton_->setAttributedTitle(
            vq_attributedStringFromSimpleHTMLWithBaseFont(
                account_screen::lighterBold(VQULocalizedString::gdprConsentSignOutButtonText()), tagFont),
            platform::ControlStateNormal);
        views.push_back(separatorLine_);
        views.push_back(signOutButton_);
    }
    for (const auto& v : views) view()->addSubview(v);
}

void VQUGDPRConsentViewController::viewWillLayoutSubviews() {
    if (!titleLabel_) return;
    const Rect bounds = view()->bounds();
    const double x0 = bounds.x(), y0 = bounds.y(), W = bounds.width();
    titleLabel_->setFrame({x0 + 10, y0 + 10, W - 20, 40});
    auto subtitle = fitted(*subtitleLabel_, W - 20);
    subtitleLabel_->setFrame({x0 + 10, titleLabel_->frame().maxY() + 10, subtitle.width, std::max(40.0, subtitle.height)});
    subtitleButton_->setFrame(subtitleLabel_->frame());

    auto checkBox = [&](platform::ImageView& box, Label& label, Button& button, double top) {
        box.setFrame({x0 + 10, top, 16, 16});
        auto size = fitted(label, W - 46);
        label.setFrame({box.frame().x() + 26, box.frame().y(), size.width, size.height});
        button.setFrame({box.frame().x(), box.frame().y(), size.width + 26, std::max(40.0, size.height)});
    };
    checkBox(*gdprCheckboxImageView_, *gdprLabel_, *gdprCheckboxButton_, subtitleLabel_->frame().maxY() + 10);
    checkBox(*emailCheckboxImageView_, *emailLabel_, *emailCheckboxButton_, gdprCheckboxButton_->frame().maxY() + 10);
    okButton_->setFrame({W - 120, emailCheckboxButton_->frame().maxY() + 10, 100, 50});
    if (cancelButton_) cancelButton_->setFrame({x0 + 10, okButton_->frame().y(), 100, 50});
    if (separatorLine_) {
        separatorLine_->setFrame({x0, okButton_->frame().maxY(), W, 0.5});
        auto size = fitted(*signOutButton_->titleLabel(), W - 20);
        signOutButton_->setFrame({x0 + 10, separatorLine_->frame().maxY() + 10, W - 20, size.height});
    }
}

void VQUGDPRConsentViewController::gdprCheckboxTapped() {
    gdprChecked_ = !gdprChecked_;
    gdprCheckboxImageView_->setImage(gdprChecked_ ? platform::Image::imageNamed("checkMarkLightGray") : nullptr);
}

void VQUGDPRConsentViewController::emailCheckboxTapped() {
    emailChecked_ = !emailChecked_;
    emailCheckboxImageView_->setImage(emailChecked_ ? platform::Image::imageNamed("checkMarkLightGray") : nullptr);
}

void VQUGDPRConsentViewController::markRequiredBoxRed() {
    gdprLabel_->setTextColor(platform::Color::redColor());
    gdprCheckboxImageView_->setBorderColor(platform::Color::redColor());
}

namespace {
int gAcceptedClosing = 0; // main thread
} // namespace

bool VQUGDPRConsentViewController::acceptedAndClosing() { return gAcceptedClosing > 0; }

void VQUGDPRConsentViewController::okButtonTapped() {
    auto self = std::static_pointer_cast<VQUGDPRConsentViewController>(shared_from_this());
    auto window = vq_parentWindowViewController<VQUWindowViewController>(self);
    if (gdprChecked_) {
        if (!window) return;
        // Counted only while the window holds it, for only then does its closing end here.
        const bool counted = window->isAlertViewControllerPresent(self);
        if (counted) ++gAcceptedClosing;
        window->dismissAlertViewController(self, true, [self, counted] {
            if (counted) --gAcceptedClosing;
            if (self->consentType_ == GDPRConsentViewControllerType::withSignOut)
                VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(self->emailChecked_);
            if (auto delegate = self->delegate_.lock())
                delegate->didFinishConsentWithGdprConsentViewController(*self, self->emailChecked_);
        });
        return;
    }
    if (consentType_ == GDPRConsentViewControllerType::withCancel) {
        markRequiredBoxRed();
        return;
    }
    if (!window) return;
    // The sign-out offer shows only once the user tried to go on without accepting.
    std::weak_ptr<VQUGDPRConsentViewController> weak = self;
    window->resizeAlertViewController(self, {kPresentedWidth, preferredHeightWithSignOut()}, false, true, [weak] {
        if (auto dialog = weak.lock()) dialog->markRequiredBoxRed();
    });
}

void VQUGDPRConsentViewController::cancelButtonTapped() {
    auto self = shared_from_this();
    if (auto window = vq_parentWindowViewController<VQUWindowViewController>(self))
        window->dismissAlertViewController(self, true, {});
}

void VQUGDPRConsentViewController::signOutButtonTapped() {
    std::weak_ptr<VQUGDPRConsentViewController> weak = std::static_pointer_cast<VQUGDPRConsentViewController>(shared_from_this());
    auto signOut = VQUButtonItem::itemWithLabel(VQULocalizedString::generalSignOutButtonTitleStringKey());
    signOut->setAction([weak] {
        auto hooks = VQUGDPRFeatures::accountHooks();
        bool facebook = hooks.isFacebookAuthorized && hooks.isFacebookAuthorized();
        if (hooks.logout) hooks.logout();
        if (facebook && hooks.logoutFacebook) hooks.logoutFacebook();
        auto self = weak.lock();
        if (!self) return;
        if (auto window = vq_parentWindowViewController<VQUWindowViewController>(self))
            window->dismissAlertViewController(self, true, {});
    });
    auto cancel = VQUButtonItem::itemWithLabel(VQULocalizedString::generalCancelButtonTitleStringKey());
    auto alert = initWithTitle_vqu(VQULocalizedString::settingsAlertLogOutTitleVarnello(),
                                   VQULocalizedString::settingsAlertLogOutMessageVarnello(), nullptr, {signOut, cancel});
    alert->show();
}

void VQUGDPRConsentViewController::subtitleButtonTapped() { presentLegalDocumentsSheet(); }

void VQUGDPRConsentViewController::presentLegalDocumentsSheet() {
    auto page = [](const char* url, const char* name) {
        return std::function<void()>([url, name] { openLegalPage(VQServerHosts::makerWebPageURL(url, name)); });
    };
    auto cancel = VQUButtonItem::itemWithLabel(VQULocalizedString::generalCancelButtonTitleStringKey());
    auto privacy = VQUButtonItem::itemWithLabel(VQULocalizedString::accountRegistrationPrivayPolicyButtonTitleStringKey());
    privacy->setAction(page(kPrivacyPolicyURL, "privacy-policy"));
    auto agreement = VQUButtonItem::itemWithLabel(VQULocalizedString::gdprEndUserLicenseAgreement());
    agreement->setAction(page(kEndUserAgreementURL, "end-user-agreement"));
    initWithTitle_vqu("", "", cancel, {privacy, agreement})->show();
}

// The legal pages open in the browser until the application has an in-app web page.
void VQUGDPRConsentViewController::openLegalPage(const std::string& url) { (void)platform::URLHandlers::openURL(url); }
