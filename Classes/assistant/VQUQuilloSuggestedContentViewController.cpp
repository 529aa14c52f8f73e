/*
 * Shows a full sheet of suggested voice queries with a title, an animation, a voice button and a
 * footer link, and logs what is displayed and tapped. The factory finds the screen the sheet will
 * cover and keeps it, because log events describe that screen's content. Once loaded,
 * `viewDidLoad` makes the views and fills in the texts, and `viewWillLayoutSubviews` places them
 * by hand on each layout pass. Buttons are bound to member functions through weak references, and
 * these end in `logEvent`.
 */
#include "Classes/assistant/VQUQuilloSuggestedContentViewController.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/foundation/FileManager.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

using platform::Rect;

// Face and size classes of the appearance vocabulary.
constexpr long kBoldFace = 8, kRegularFace = 0, kLightFace = 1;
// Size classes for the four kinds of text, passed to the font lookup in `styled`; they are not
// point sizes.
constexpr long kTitleSize = 3, kSubtitleSize = 4, kTipSize = 5, kFooterSize = 6;
// Room kept for the subtitle when there is one; `viewDidLoad` sets it to 0 otherwise.
constexpr double kSubtitleHeight = 56;

// Missing text stays missing, so callers can clear the label or button. The font is the base for
// the simple HTML the text may contain.
std::optional<platform::AttributedString> styled(const std::optional<std::string>& text, long face, long size) {
    if (!text) return std::nullopt;
    return vq_attributedStringFromSimpleHTMLWithBaseFont(*text, VQUIAppearanceFontColorClass::font(face, size));
}

std::shared_ptr<platform::Button> makeButton(Rect frame) {
    return std::make_shared<platform::Button>(frame, platform::ButtonType::Custom);
}

} // namespace

std::shared_ptr<VQUQuilloSuggestedContentViewController> VQUQuilloSuggestedContentViewController::initWithHeaderTitle(
    const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
    const std::optional<std::string>& firstTip, const std::optional<std::string>& secondTip,
    const std::optional<std::string>& footer, const std::optional<std::string>& footerAction) {
    // The sheet needs the screen now on top of the main navigation. A missing link in this chain
    // yields null, and callers get no sheet.
    auto controller = VQSession::sharedInstance()->vqController();
    auto navigation = controller ? controller->navigationController() : nullptr;
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (!top) return nullptr;
    // Made as a shared object because `buildViews` calls `shared_from_this`, which throws on an
    // object that no shared pointer owns.
    return std::make_shared<VQUQuilloSuggestedContentViewController>(title, subtitle, firstTip, secondTip, footer, footerAction,
                                                                     top);
}

// Only stores its inputs and makes the gradient; the other views wait until the view is loaded.
VQUQuilloSuggestedContentViewController::VQUQuilloSuggestedContentViewController(
    std::optional<std::string> title, std::optional<std::string> subtitle, std::optional<std::string> firstTip,
    std::optional<std::string> secondTip, std::optional<std::string> footer, std::optional<std::string> footerURL,
    platform::ViewControllerPtr topViewController)
    : titleString_(std::move(title)), subtitle_(std::move(subtitle)), firstTipQuery_(std::move(firstTip)),
      secondTipQuery_(std::move(secondTip)), footer_(std::move(footer)), footerURL_(std::move(footerURL)),
      gradient_(std::make_shared<platform::GradientView>(Rect{})), topViewController_(std::move(topViewController)) {}

// The layout the sheet's interface describes, made in code: header, animation, example
// queries, voice button and footer, top to bottom.
void VQUQuilloSuggestedContentViewController::buildViews() {
    // Falls back to the controller's own view when there is no separate content view. The same
    // choice is made in the loading and layout steps, so views are added to and measured against
    // the same parent.
    const auto& content = contentView() ? contentView() : view();
    // Frames start empty here and below, since `viewWillLayoutSubviews` sets them.
    topViewContainer_ = std::make_shared<platform::View>(Rect{});
    headerTitle_ = std::make_shared<platform::Label>(Rect{});
    headerSubtitle_ = std::make_shared<platform::Label>(Rect{});
    for (const auto& label : {headerTitle_, headerSubtitle_}) {
        label->setTextAlignment(platform::TextAlignment::Center);
        // Zero lines means no limit, so long texts wrap.
        label->setNumberOfLines(0);
        label->setTextColor(platform::Color::whiteColor());
        topViewContainer_->addSubview(label);
    }
    // Serves as the stored subtitle height: `viewDidLoad` may set its constant to 0, and the
    // manual layout reads it back.
    subtitleHeightConstraint_ =
        platform::LayoutConstraint::constraintWithItem(headerSubtitle_, platform::LayoutConstraint::Attribute::Height, nullptr,
                                                       platform::LayoutConstraint::Attribute::NotAnAttribute, 1, kSubtitleHeight);
    webViewContainer_ = std::make_shared<platform::View>(Rect{});
    vSquiggleImageView_ = std::make_shared<platform::View>(Rect{});
    vSquiggleImageView_->setBackgroundColor(appearanceColorCache()->colorWithRGBAHex("3B6E95"));
    firstTip_ = makeButton({});
    secondTip_ = makeButton({});
    moreTips_ = makeButton({});
    quilloListening_ = makeButton({});
    quilloListening_->setImage(platform::Image::imageNamed("icBtnVoiceSearch"), platform::ControlStateNormal);
    close_ = makeButton({});
    close_->setTitle("\u2715", platform::ControlStateNormal);
    close_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    // Later views lie above earlier ones, so the close button, added last, stays on top.
    for (const auto& view : std::initializer_list<platform::ViewPtr>{topViewContainer_, webViewContainer_, vSquiggleImageView_,
                                                                     firstTip_, secondTip_, quilloListening_, moreTips_, close_})
        content->addSubview(view);
    // Connects a button to a member function. The sheet owns its buttons and they own their
    // handlers, so a strong reference here would form a cycle and keep the sheet alive; the weak
    // one is locked for the length of the tap.
    auto bind = [this](const std::shared_ptr<platform::Button>& button,
                       void (VQUQuilloSuggestedContentViewController::*action)()) {
        std::weak_ptr<VQUQuilloSuggestedContentViewController> weak =
            std::static_pointer_cast<VQUQuilloSuggestedContentViewController>(shared_from_this());
        button->addTarget(
            this,
            [weak, action](platform::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            platform::ControlEventTouchUpInside);
    };
    bind(close_, &VQUQuilloSuggestedContentViewController::closeButtonTapped);
    bind(moreTips_, &VQUQuilloSuggestedContentViewController::moreTipsTapped);
    bind(quilloListening_, &VQUQuilloSuggestedContentViewController::quilloListeningTapped);
    bind(firstTip_, &VQUQuilloSuggestedContentViewController::firstTipTapped);
    bind(secondTip_, &VQUQuilloSuggestedContentViewController::secondTipTapped);
    // The animation shows its first frame; a button over it takes the touches.
    animationView_ = std::make_shared<platform::ImageView>(Rect{});
    animationView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    animationView_->setBackgroundColor(platform::Color::clearColor());
    webViewContainer_->addSubview(animationView_);
    imageButton_ = makeButton({});
    imageButton_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // Added after the animation so that it lies over it and gets the touches.
    webViewContainer_->addSubview(imageButton_);
    bind(imageButton_, &VQUQuilloSuggestedContentViewController::imageButtonTappedWithButton);
}

void VQUQuilloSuggestedContentViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    setPageName(kPageIdentity);
    // Has to come before the lines below, which use the labels, buttons and constraint it makes.
    buildViews();
    // Cleared explicitly when there is no title, so the label shows nothing in either case.
    if (auto title = styled(titleString_, kBoldFace, kTitleSize))
        headerTitle_->setAttributedText(*title);
    else
        headerTitle_->setText({});
    if (auto subtitle = styled(subtitle_, kRegularFace, kSubtitleSize))
        headerSubtitle_->setAttributedText(*subtitle);
    else
        headerSubtitle_->setText({});
    // Without a subtitle its space is closed up and what follows moves up by 56 points.
    if (!subtitle_) subtitleHeightConstraint_->constant_ = 0;
    // Both tips share one look, so they are set up as pairs of a button and its text.
    for (const auto& [button, query] : {std::pair{firstTip_, firstTipQuery_}, std::pair{secondTip_, secondTipQuery_}}) {
        button->titleLabel()->setTextColor(appearanceColorCache()->colorWithRGBAHex("999999"));
        button->setAttributedTitle(styled(query, kLightFace, kTipSize), platform::ControlStateNormal);
        button->setCornerRadius(4);
        button->setBackgroundColor(platform::Color::colorWithWhite(1, 0.08));
    }
    moreTips_->titleLabel()->setTextColor(appearanceColorCache()->colorWithRGBAHex("666666"));
    moreTips_->setAttributedTitle(styled(footer_, kLightFace, kFooterSize), platform::ControlStateNormal);
    const auto& content = contentView() ? contentView() : view();
    // Runs from the middle of the top edge to the middle of the bottom edge, from blue down to
    // dark grey. Components are given as 0 to 255 and divided into the range 0 to 1.
    gradient_->setGradient({platform::Color::colorWithRed(34 / 255.0, 87 / 255.0, 128 / 255.0, 1),
                            platform::Color::colorWithRed(34 / 255.0, 34 / 255.0, 34 / 255.0, 1)},
                           {}, {0.5, 0}, {0.5, 1});
    // Index 0 puts the gradient behind the views that `buildViews` has already added.
    content->insertSubview(gradient_, 0);
    const auto path = platform::Bundle::mainBundle()->pathForResource(kAnimationResource, "gif");
    // The animation is optional: if the resource cannot be read or decoded, the view stays clear
    // and the rest of the sheet works. The image is loaded at scale 2.
    if (auto data = platform::FileManager::contentsOfFile(path); data.ok())
        if (auto image = platform::Image::imageWithData(data.value(), 2); image.ok()) animationView_->setImage(image.value());
}

void VQUQuilloSuggestedContentViewController::viewWillLayoutSubviews() {
    VQViewController::viewWillLayoutSubviews();
    const auto& content = contentView() ? contentView() : view();
    const Rect bounds = view()->bounds();
    // The gradient takes the bounds of the whole view, while the other frames are measured from
    // the content view.
    gradient_->setFrame(bounds);
    const double width = content->bounds().size.width;
    // A 44-point square kept 10 points from the right edge: at a width of 375 it starts at 321 and
    // ends at 365.
    close_->setFrame({{width - 54, 10}, {44, 44}});
    const double subtitleHeight = subtitleHeightConstraint_->constant();
    // The title takes 40 points and a gap of 4 before the subtitle, which gives the 44 here and
    // the subtitle's offset below.
    topViewContainer_->setFrame({{20, 60}, {width - 40, 44 + subtitleHeight}});
    headerTitle_->setFrame({{0, 0}, {width - 40, 40}});
    headerSubtitle_->setFrame({{0, 44}, {width - 40, subtitleHeight}});
    // The running top edge of what follows, 16 points under the header: 176 with a subtitle, 120
    // without.
    double y = 60 + 44 + subtitleHeight + 16;
    // Fixed in size and centred: at a width of 375 the left edge is at 87.5.
    webViewContainer_->setFrame({{(width - 200) / 2, y}, {200, 120}});
    // Bounds and not the frame, because the children are placed in the container's own
    // coordinates.
    animationView_->setFrame(webViewContainer_->bounds());
    imageButton_->setFrame(webViewContainer_->bounds());
    // The animation's height of 120 plus a gap of 16.
    y += 136;
    vSquiggleImageView_->setFrame({{width / 2 - 1, y}, {2, 16}});
    // The line's 16 points plus a gap of 12. With a subtitle the first tip then starts at 340 and
    // the second, 60 lower, at 400, leaving 12 points between them.
    y += 28;
    firstTip_->setFrame({{20, y}, {width - 40, 48}});
    secondTip_->setFrame({{20, y + 60}, {width - 40, 48}});
    // The footer and voice button are placed from the bottom edge, independent of the header. At a
    // height of 667 the footer spans 611 to 647 and the button 523 to 595, a gap of 16.
    const double bottom = content->bounds().size.height;
    moreTips_->setFrame({{20, bottom - 56}, {width - 40, 36}});
    quilloListening_->setFrame({{(width - 72) / 2, bottom - 56 - 88}, {72, 72}});
}

// Logged on each appearance, so a sheet that is covered and shown again counts as displayed again.
// The positions 1 and 2 match those the tip taps report.
void VQUQuilloSuggestedContentViewController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    logEvent("suggestedContentItem", "display", 1);
    logEvent("suggestedContentItem", "display", 2);
    logEvent("quillonetTipFooter", "display", std::nullopt);
    logEvent("quillonetStart", "display", std::nullopt);
    logEvent("dismiss", "display", std::nullopt);
}

void VQUQuilloSuggestedContentViewController::closeButtonTapped() {
    // The log call after this does not depend on the dismissal having finished, since it reads the
    // stored screen.
    dismissViewControllerAnimated(true);
    logEvent("dismiss", "tap", std::nullopt);
}

void VQUQuilloSuggestedContentViewController::moreTipsTapped() {
    // Without a link, or when no request can be made from it, the sheet stays open and the tap is
    // still logged.
    auto request = footerURL_ && !footerURL_->empty() ? VQDExternalLinkRequestManager::requestForURLStr(footerURL_) : nullptr;
    if (request) {
        // The link's page is pushed on the navigation this sheet covers: it opens once the sheet
        // has gone, or it would open out of sight.
        dismissViewControllerAnimated(true,
                                      [request] { VQSession::sharedInstance()->linkRequestManager()->submitRequest(request); });
    }
    logEvent("quillonetTipFooter", "tap", std::nullopt);
}

// The search starts from this sheet's own view, and the sheet is not dismissed here.
void VQUQuilloSuggestedContentViewController::quilloListeningTapped() {
    VQDQuilloManager::sharedInstance()->startSearchFromView(view(), QuilloActivationType::button);
    logEvent("quillonetStart", "display", std::nullopt, {{"quillonetTrigger", platform::Value("quillonetButton")}});
}

void VQUQuilloSuggestedContentViewController::firstTipTapped() { logEvent("suggestedContentItem", "tap", 1); }

void VQUQuilloSuggestedContentViewController::secondTipTapped() { logEvent("suggestedContentItem", "tap", 2); }

void VQUQuilloSuggestedContentViewController::imageButtonTappedWithButton() { logEvent("image", "tap", std::nullopt); }

// The common route for the sheet's events: it adds the details of the screen underneath and sends
// them with the page, element and impression.
void VQUQuilloSuggestedContentViewController::logEvent(const std::string& element, const std::string& impression,
                                                       std::optional<long> position, const platform::Dictionary& extra) {
    // Copied so that the shared details can be added. They are written afterwards and replace
    // entries of the same name in `extra`.
    platform::Dictionary parameters = extra;
    const auto* top = topViewController_.get();
    // A screen that declares no content type is reported with an empty text, so the key is present
    // in each event.
    parameters["quillonetContentType"] = platform::Value(top ? quillonetContentType(*top).value_or("") : "");
    parameters["quillonetSubContentType"] = platform::Value(top ? quillonetSubContentType(*top).value_or("") : "");
    parameters["quillonetCommandType"] = platform::Value("ShowQuilloSuggestedContent");
    // The empty braces leave fields unset that this sheet has no value for. An event without a
    // position sends an empty value, not 0, so it cannot be taken for a place in the list.
    LOG_GAEvent_UiEvent::logPageName(
        platform::Value(kPageIdentity), platform::Value(element), platform::Value(impression), {}, {}, {}, {}, {}, {},
        position ? platform::Value(static_cast<std::int64_t>(*position)) : platform::Value(), {}, {}, {}, {}, {}, &parameters);
}
