/*
 * Builds the intro screen when its view loads, fills it from the configuration, places the views
 * by hand on each layout pass and answers three buttons. Fonts are set before the configuration is
 * applied, because the configured texts take them as their base. The two main buttons push a new
 * screen and offer it this screen's delegate, cast to the interface it needs. The close button
 * only reports to the delegate, which has to do the dismissing. The navigation bar is hidden while
 * this screen shows and comes back when it leaves.
 */
#include "Classes/accountui/VQUChooseAccountCreationSignInViewController.h"

#include "Classes/accountui/VQUAccountCreationViewController.h"
#include "Classes/accountui/VQUAccountScreenParts.h"
#include "Classes/accountui/VQUAccountSignInViewController.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUCapsuleStyleButton.h"

#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

using account_screen::logUiEvent;

void VQUChooseAccountCreationSignInViewController::viewDidLoad() {
    setLogGAEventPageIdentity(*this, std::string(kPageIdentity));
    VQUAccountViewControllerHelperFunctions::viewDidLoad();
    // The tap handlers are members of this class, so the pointer is cast back from the base type
    // to match them. The screen must already be owned by a shared pointer here.
    auto self = std::static_pointer_cast<VQUChooseAccountCreationSignInViewController>(shared_from_this());
    backgroundImageView_ = std::make_shared<VQUTransitionImageView>();
    lblTitle_ = account_screen::makeLabel(26, true);
    lblTitle_->setTextAlignment(platform::TextAlignment::Center);
    lblBulletListText_ = account_screen::makeLabel(17);
    btnCreateAccount_ = std::make_shared<VQUCapsuleStyleButton>();
    btnSignIn_ = std::make_shared<VQUCapsuleStyleButton>();
    for (const auto& button : {btnCreateAccount_, btnSignIn_}) {
        // Must precede applyUIConfiguration(), which reads this font as the base of the button's
        // title.
        button->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(17));
        button->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    }
    // Replaces the white that the loop gave to both buttons, so it has to come after the loop.
    btnSignIn_->setTitleColor(platform::Color::blackColor(), platform::ControlStateNormal);
    btnDismiss_ = std::make_shared<platform::Button>();
    btnDismiss_->setImage(platform::Image::imageNamed("icon-navigationbar-x"), platform::ControlStateNormal);
    account_screen::onTap(*btnCreateAccount_, self, &VQUChooseAccountCreationSignInViewController::createButtonTapped);
    account_screen::onTap(*btnSignIn_, self, &VQUChooseAccountCreationSignInViewController::signInButtonTapped);
    account_screen::onTap(*btnDismiss_, self, &VQUChooseAccountCreationSignInViewController::dismissButtonTapped);
    // The order is the stacking order: the background goes in first and lies behind everything,
    // the close button last and on top. The spelled-out vector type brings the different view
    // pointers to one type.
    for (const platform::ViewPtr& v : std::vector<platform::ViewPtr>{backgroundImageView_, lblTitle_, lblBulletListText_,
                                                                     btnCreateAccount_, btnSignIn_, btnDismiss_})
        view()->addSubview(v);
    // Comes last because it uses the views made above without null checks.
    applyUIConfiguration();
}

void VQUChooseAccountCreationSignInViewController::applyUIConfiguration() {
    const auto font = lblBulletListText_->font();
    platform::AttributedString list;
    // A paragraph with any text wins; the bullet items are asked for only when it is missing or
    // empty.
    auto paragraph = uiElementHTML("value_proposition_paragraph", font);
    if (paragraph && !paragraph->empty()) {
        list = std::move(*paragraph);
    } else {
        // Numbered items up to the first missing one.
        for (int n = 1;; ++n) {
            // With items 1, 2 and 4 configured, the loop ends at n = 3 and item 4 is not shown. An
            // empty item ends the list just as a missing one does.
            auto item = uiElementHTML("bullet_list_item_" + std::to_string(n), font);
            if (!item || item->empty()) break;
            // The newline goes before every item but the first, so two items have one break
            // between them and no empty line follows the last.
            if (n > 1) list.append("\n");
            list.append(*item);
        }
        // Each item is a paragraph of its own through the newlines, so paragraph spacing is what
        // sets them apart. The configured paragraph above does not get this spacing.
        platform::TextAttributes spaced;
        spaced.paragraphSpacing = kBulletParagraphSpacing;
        list = list.withDefaults(spaced);
    }
    // With neither a paragraph nor a first item the list is empty, and the label is cleared.
    lblBulletListText_->setAttributedText(list);
    applyLabelConfig(*lblTitle_, "page_title");
    applyBackgroundConfig(backgroundImageView_.get());
    applyButtonConfig(*btnCreateAccount_, "new_acct_button_text", "new_acct_button_background_color");
    applyButtonConfig(*btnSignIn_, "sign_in_button_text", "sign_in_button_background_color");
}

void VQUChooseAccountCreationSignInViewController::viewWillLayoutSubviews() {
    VQUAccountViewControllerHelperFunctions::viewWillLayoutSubviews();
    // A layout pass that came before viewDidLoad had made the views would meet null pointers, so
    // it does nothing.
    if (!lblTitle_) return;
    const auto bounds = view()->bounds();
    const double W = bounds.width(), H = bounds.height(), side = 32;
    backgroundImageView_->setFrame(bounds);
    btnDismiss_->setFrame({8, 28, 44, 44});
    // Measured at the width the label will get, so that a wrapped title has room for its lines. On
    // a 320-point width that is 320 - 2 * 32 = 256.
    const double titleHeight = lblTitle_->sizeThatFits({W - 2 * side, 1000}).height;
    lblTitle_->setFrame({side, 96, W - 2 * side, titleHeight});
    const double listHeight = lblBulletListText_->sizeThatFits({W - 2 * side, 1000}).height;
    // Hangs from the title's lower edge, so a title that wraps pushes the list down.
    lblBulletListText_->setFrame({side, lblTitle_->frame().maxY() + 24, W - 2 * side, listHeight});
    // The buttons are placed from the bottom up. At a height of 568, sign-in starts at 568 - 40 -
    // 48 = 480 and create at 480 - 16 - 48 = 416. This frame must be set first, since the next
    // line reads it.
    btnSignIn_->setFrame({side, H - 40 - 48, W - 2 * side, 48});
    btnCreateAccount_->setFrame({side, btnSignIn_->frame().y() - 16 - 48, W - 2 * side, 48});
    // Half the button height of 48, which makes the ends fully round; change the two together.
    for (const auto& button : {btnCreateAccount_, btnSignIn_}) button->setCornerRadius(24);
}

void VQUChooseAccountCreationSignInViewController::viewWillAppear(bool animated) {
    VQUAccountViewControllerHelperFunctions::viewWillAppear(animated);
    // The bar belongs to the whole navigation stack, so hiding it lasts until viewWillDisappear
    // undoes it.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
}

void VQUChooseAccountCreationSignInViewController::viewWillDisappear(bool animated) {
    VQUAccountViewControllerHelperFunctions::viewWillDisappear(animated);
    // Gives a pushed screen its bar back. Without this, contentTop() there would return 0, as it
    // does for any hidden bar.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void VQUChooseAccountCreationSignInViewController::createButtonTapped() {
    logUiEvent(kPageIdentity, "accountPageRegisterButton", "tap");
    auto next = std::make_shared<VQUAccountCreationViewController>();
    // The cast is checked at run time and gives null when the owner does not implement this
    // interface or is already gone. The next screen then simply has no delegate.
    next->setDelegate(std::dynamic_pointer_cast<VQUAccountCreationViewControllerDelegate>(delegate()));
    // The navigation stack takes over the new screen. Without a navigation controller it is
    // released on return, and the tap has only been logged.
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

void VQUChooseAccountCreationSignInViewController::signInButtonTapped() {
    logUiEvent(kPageIdentity, "accountPageSignInButton", "tap");
    auto next = std::make_shared<VQUAccountSignInViewController>();
    // The same owner object must also implement the sign-in interface to hear the result of that
    // screen.
    next->setDelegate(std::dynamic_pointer_cast<VQUAccountSignInViewControllerDelegate>(delegate()));
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

void VQUChooseAccountCreationSignInViewController::dismissButtonTapped() {
    LOG_GAEvent_UiEvent::logPageName(platform::Value(kPageIdentity), platform::Value("dismiss"), platform::Value("tap"));
    // The screen does not close itself: with no delegate left, the tap is logged and nothing more
    // happens. The locked pointer keeps the owner alive during the call.
    if (auto d = delegate()) d->dismissBarButtonTappedWithViewController(*this);
}
