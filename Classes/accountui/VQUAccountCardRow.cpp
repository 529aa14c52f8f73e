/*
 * Builds and lays out the account card's one row, with an avatar, name and counts when signed in,
 * and a title, subtitle, counts and button when signed out. configure() throws the previous face
 * away and builds a new one in a container view; setCounts() then fills the counts label and lays
 * a tap area over it. layoutSubviews() refits the views from the state that configure() stored.
 * Building, measuring and layout share labelList(), so a label added there reaches all three. Taps
 * are logged through a weakly held controller and lead to the hooks or to the link manager.
 */
#include "Classes/accountui/VQUAccountCardRow.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/accountui/VQUAccountCardController.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUSegmentedLabel.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageEffects.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"

#include <cmath>

using platform::AttributedString;
using platform::FontPtr;
using LabelType = VQUAccountCardRow::LabelType;

namespace {

constexpr double kMargin = 20;
constexpr double kAvatarSize = 65;

FontPtr font(const char* name, double size) { return platform::Font::fontWithName(name, size); }
FontPtr signedOutTitleFont() { return font("HelveticaNeue", 16); }
FontPtr subtitleFont() { return font("HelveticaNeue-Bold", 32); }
FontPtr countsFont() { return font("HelveticaNeue-Light", 16); }
FontPtr nameFont() { return font("HelveticaNeue-Light", 22); }
FontPtr ctaDrawnFont() { return font("HelveticaNeue-Medium", 14); }
FontPtr ctaMeasuredFont() { return font("HelveticaNeue-Bold", 14); }
FontPtr numberFont() { return font("HelveticaNeue-Bold", 16); }

double statusBar() { return platform::Screen::statusBarHeight(); }

// Reads one text of the link through a getter's member pointer. A null link and a missing value
// both give an empty string, so callers test just for empty.
std::string text(const std::shared_ptr<PeravoExternalLink>& link,
                 std::optional<std::string> (PeravoExternalLink::*field)() const) {
    return link ? (link.get()->*field)().value_or("") : std::string();
}

std::string accountName() {
    auto hooks = VQUAccountCardController::hooks();
    return hooks.accountName ? hooks.accountName() : std::string();
}

// The stacked labels of a face, top to bottom, with the texts they are measured by.
struct LabelList {
    // The three vectors run in parallel: entry i of each belongs to the same label. labelOfType()
    // relies on this when it uses a position in the types as an index into the segmented label.
    VQUSegmentedLabel::Attributes attributes;
    std::vector<VQUSegmentedLabel::TextValue> texts;
    std::vector<LabelType> types;
    void add(FontPtr labelFont, long lines, bool shrink, double gap, VQUSegmentedLabel::TextValue measuring, LabelType type) {
        attributes.push_back(std::make_shared<VQUSegmentedLabelAttributes>(std::move(labelFont), lines, shrink, gap));
        texts.push_back(std::move(measuring));
        types.push_back(type);
    }
};

// The order of the add() calls is the order on screen and the index of each label. Signed in there
// are two labels whatever hideCounts says; signed out an empty title or subtitle gets no label, so
// the list can be empty.
LabelList labelList(bool signedIn, bool hideCounts, const std::shared_ptr<PeravoExternalLink>& link) {
    LabelList list;
    if (signedIn) {
        std::string name = text(link, &PeravoExternalLink::title);
        if (name.empty()) name = accountName();
        // With no name from the link or the hook, a space keeps the measured text from being
        // empty.
        if (name.empty()) name = " ";
        list.add(nameFont(), 1, false, 0, name, LabelType::title);
        // The counts are measured by a fixed text, so the height does not depend on the numbers
        // that setCounts() writes later.
        list.add(countsFont(), 1, true, 10, std::string(VQUAccountCardRow::kCountsMeasuringText), LabelType::searchesFavorites);
        return list;
    }
    if (auto title = text(link, &PeravoExternalLink::title); !title.empty())
        list.add(signedOutTitleFont(), 100, true, 0, vq_attributedStringFromSimpleHTMLWithBaseFont(title, signedOutTitleFont()),
                 LabelType::title);
    // The first label in the list has no gap above it. With a title the subtitle gets a gap of 6;
    // without one it starts the stack with 0. The counts below follow the same rule with the
    // status bar's height.
    if (auto subtitle = text(link, &PeravoExternalLink::subtitle); !subtitle.empty())
        list.add(subtitleFont(), 100, true, list.types.empty() ? 0 : 6,
                 vq_attributedStringFromSimpleHTMLWithBaseFont(subtitle, subtitleFont()), LabelType::subtitle);
    if (!hideCounts)
        list.add(countsFont(), 1, true, list.types.empty() ? 0 : statusBar(),
                 std::string(VQUAccountCardRow::kCountsMeasuringText), LabelType::searchesFavorites);
    return list;
}

double stackHeight(const LabelList& list, double width) {
    return VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(list.attributes, list.texts, width);
}

// An empty title counts as none, so configure() builds no button and rowHeight() keeps no room for
// one.
std::optional<std::string> ctaTitle(const std::shared_ptr<PeravoExternalLink>& ctaLink) {
    auto title = text(ctaLink, &PeravoExternalLink::title);
    if (title.empty()) return std::nullopt;
    return title;
}

} // namespace

void VQUAccountCardRow::setUp() {
    VQUCardRow::setUp();
    settingsButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    settingsButton_->setImage(platform::Image::imageNamed("ic_navSettings_Off"), platform::ControlStateNormal);
    settingsButton_->setFrame({0, 0, 50, 50});
    // The row owns the button and the button owns this handler, so a strong pointer would keep the
    // row alive for good. shared_from_this() also needs the row to be held by a shared pointer
    // already, so this cannot run from the constructor.
    std::weak_ptr<VQUAccountCardRow> weak = std::static_pointer_cast<VQUAccountCardRow>(shared_from_this());
    settingsButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->settingsButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    // The background is added here once and stays through each configure(); the content containers
    // are added later and so lie above it.
    bgImgView_ = std::make_shared<VQUTransitionImageView>(bounds());
    bgImgView_->setImageContentMode(platform::ContentMode::ScaleAspectFill);
    bgImgView_->setClipsToBounds(true);
    addSubview(bgImgView_);
    backgroundDarkLayer_ = std::make_shared<platform::View>(bounds());
    backgroundDarkLayer_->setBackgroundColor(platform::Color::colorWithWhite(0, 0.2));
    // As a child of the image view the dark layer covers the picture but not the row's content.
    bgImgView_->addSubview(backgroundDarkLayer_);
}

// Gives null when the current face has no label of that type, for example the subtitle when signed
// in, so callers have to test the result.
std::shared_ptr<platform::Label> VQUAccountCardRow::labelOfType(LabelType type) const {
    if (!segmentLabel_) return nullptr;
    for (std::size_t i = 0; i < labelTypes_.size(); ++i)
        if (labelTypes_[i] == type) return segmentLabel_->labelAtIndex(i);
    return nullptr;
}

// Needs the controller to be set beforehand, or the display of the counts is not logged. The
// labels are new after each call and the counts label has no numbers yet, so setCounts() has to
// follow whenever the counts are shown.
void VQUAccountCardRow::configure(bool signedIn, bool hideCounts, const std::shared_ptr<PeravoExternalLink>& link,
                                  const std::shared_ptr<PeravoExternalLink>& ctaLink) {
    auto controller = cardController_.lock();
    if (!hideCounts && controller) {
        controller->logInternalRowItemDisplayWithType(std::string("searches"));
        controller->logInternalRowItemDisplayWithType(std::string("favorite"));
    }
    // Removing the container takes the old labels, avatar, button and tap area off the screen
    // together. The members are then cleared so that layoutSubviews() and labelOfType() do not
    // work on views that are no longer shown.
    if (previousSubView_) previousSubView_->removeFromSuperview();
    previousSubView_ = std::make_shared<platform::View>(bounds());
    addSubview(previousSubView_);
    segmentLabel_.reset();
    avatar_.reset();
    tapViewSearchFavorites_.reset();
    tapRecognizer_.reset();
    if (ctaButton_) ctaButton_.reset();

    auto colour = vqf_colorFromHexString(link ? link->titleColor() : std::nullopt);
    // White stands in when there is no link or its colour gives no result.
    if (!colour) colour = platform::Color::whiteColor();
    // The settings button is made once in setUp() and moves into each new container.
    previousSubView_->addSubview(settingsButton_);
    settingsButton_->setTintColor(colour);
    // layoutSubviews() builds the label list again from these three values, so they have to be the
    // ones this face was built with.
    isLoggedIn_ = signedIn;
    hideSearchFavorites_ = hideCounts;
    externalLink_ = link;

    const double W = bounds().width(), S = statusBar();
    LabelList list = labelList(signedIn, hideCounts, link);
    labelTypes_ = list.types;
    if (!signedIn) {
        if (!list.types.empty()) {
            // The offset is half of what rowHeight() adds around the stack: 44 of 88 without
            // counts, 20 of 40 with them. With a status bar of 20 and hidden counts the stack
            // starts at 64. The height of 20 is provisional until layoutSubviews() measures the
            // labels.
            segmentLabel_ = VQUSegmentedLabel::create({kMargin, S + (hideCounts ? 44 : 20), W - 2 * kMargin, 20},
                                                      std::make_shared<const VQUSegmentedLabel::Attributes>(list.attributes));
            segmentLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
            for (std::size_t i = 0; i < segmentLabel_->numberOfLabels(); ++i)
                segmentLabel_->labelAtIndex(i)->setTextColor(colour);
            // The label reaches to W - 20 and the settings button starts at W - 50, so they
            // overlap; the button has to lie on top to get its touches.
            previousSubView_->insertSubviewBelow(segmentLabel_, settingsButton_);
        }
        if (auto title = ctaTitle(ctaLink)) {
            ctaButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
            ctaButton_->setTitleColor(appearanceColorCache()->colorWithRGBAHex("000000"), platform::ControlStateNormal);
            ctaButton_->setAttributedTitle(vq_attributedStringFromSimpleHTMLWithBaseFont(*title, ctaDrawnFont()),
                                           platform::ControlStateNormal);
            ctaButton_->setBackgroundImage(platform::Image::imageNamed("ic_vq_account_cta"), platform::ControlStateNormal);
            ctaButton_->setCornerRadius(20);
            ctaButton_->setClipsToBounds(true);
            std::weak_ptr<VQUAccountCardRow> weak = std::static_pointer_cast<VQUAccountCardRow>(shared_from_this());
            ctaButton_->addTarget(
                this,
                [weak](platform::Control&) {
                    if (auto self = weak.lock()) self->ctaButtonTapped();
                },
                platform::ControlEventTouchUpInside);
            auto size = platform::TextLayout::measure(*title, ctaDrawnFont(), W - 2 * kMargin).size;
            // Leaves 20 on the left and right of the text and 10 above and below: a text of 100.3
            // by 16.2 gives a button of 141 by 37.
            const double width = std::ceil(size.width) + 40, height = std::ceil(size.height) + 20;
            ctaButton_->setFrame({kMargin, bounds().height() - height - kMargin, width, height});
            previousSubView_->addSubview(ctaButton_);
            ctaExternalLink_ = ctaLink;
        }
    } else {
        avatar_ = std::make_shared<VQUTransitionImageView>(platform::Rect(kMargin, S + 38, kAvatarSize, kAvatarSize));
        avatar_->setResizeAndAlignImage(true);
        avatar_->setBorderWidth(2);
        avatar_->setBorderColor(appearanceColorCache()->colorWithRGBAHex("cccccc"));
        avatar_->setCornerRadius(kAvatarSize / 2);
        avatar_->setClipsToBounds(true);
        // The local picture is set before any URL is known, so an avatar without a URL still shows
        // something.
        avatar_->setImage(platform::Image::imageNamed("ic_SignedIn"));
        avatar_->setFallbackImage(platform::Image::imageNamed("ic_SignedIn"));
        auto hooks = VQUAccountCardController::hooks();
        bool facebook = hooks.isFacebookAuthorized && hooks.isFacebookAuthorized();
        // The profile picture wins when the account is authorised and the hook exists. If that
        // hook then returns nothing, the link's image is not tried and the local picture stays.
        std::optional<std::string> url = facebook && hooks.profileImageURL ? hooks.profileImageURL()
                                         : link                            ? link->imageURL()
                                                                           : std::nullopt;
        if (url) avatar_->setImageURL(url, long(kAvatarSize));
        previousSubView_->addSubview(avatar_);
        // The text starts at 105, which is the avatar's right edge at 85 plus 20, and stops 20
        // before the row's edge. A row of 320 leaves 195.
        const double width = W - 125;
        segmentLabel_ = VQUSegmentedLabel::create(platform::Rect(105, S + 40, width, stackHeight(list, width)),
                                                  std::make_shared<const VQUSegmentedLabel::Attributes>(list.attributes));
        for (std::size_t i = 0; i < std::min<std::size_t>(2, segmentLabel_->numberOfLabels()); ++i)
            segmentLabel_->labelAtIndex(i)->setTextColor(colour);
        if (segmentLabel_->numberOfLabels() > 1) segmentLabel_->labelAtIndex(1)->setAdjustsFontSizeToFitWidth(true);
        previousSubView_->addSubview(segmentLabel_);
    }

    // Until now the texts served for measuring; here the labels get what they show. The account
    // name is needed just for the signed-in face, since a signed-out title label exists only if
    // the link has a title.
    if (auto title = labelOfType(LabelType::title)) {
        std::string shown = text(link, &PeravoExternalLink::title);
        if (shown.empty() && signedIn) shown = accountName();
        title->setAttributedText(
            vq_attributedStringFromSimpleHTMLWithBaseFont(shown, signedIn ? nameFont() : signedOutTitleFont()));
    }
    if (auto subtitle = labelOfType(LabelType::subtitle))
        subtitle->setAttributedText(
            vq_attributedStringFromSimpleHTMLWithBaseFont(text(link, &PeravoExternalLink::subtitle), subtitleFont()));
    // The layout pass puts the settings button at the right edge and gives the signed-out label
    // its real height.
    setNeedsLayout();
}

// Puts the number in bold where the translation has its placeholder: "You have %1$d items" with 3
// becomes "You have 3 items" with a bold 3. Just the first placeholder is replaced, and a
// translation without one is returned as it is, without the number.
AttributedString VQUAccountCardRow::countPhrase(const std::string& key, long number) {
    const std::string localized = VQULocalizedString::localizedStringForKey(key);
    const std::string placeholder = "%1$d";
    auto at = localized.find(placeholder);
    if (at == std::string::npos) return AttributedString(localized);
    AttributedString phrase(localized.substr(0, at));
    platform::TextAttributes bold;
    bold.font = numberFont();
    phrase.append(std::to_string(number), bold);
    phrase.append(localized.substr(at + placeholder.size()));
    return phrase;
}

void VQUAccountCardRow::setCounts(long searches, long bookmarks) {
    // The singular text is for exactly 1, so 0 takes the plural one.
    AttributedString line = countPhrase(searches == 1 ? "accountCardDiscovery" : "accountCardDiscoveries", searches);
    line.append("  |  ");
    line.append(countPhrase(bookmarks == 1 ? "accountCardFavorite" : "accountCardFavorites", bookmarks));
    auto label = labelOfType(LabelType::searchesFavorites);
    if (!label) return;
    label->setAttributedText(line);
    // Without this, a second call with no configure() in between would leave two tap areas over
    // the label.
    if (tapViewSearchFavorites_) tapViewSearchFavorites_->removeFromSuperview();
    // The tap area is placed by the label's frame, so the stack has to be laid out before the
    // frame is read.
    segmentLabel_->layoutIfNeeded();
    label->setUserInteractionEnabled(true);
    auto fitted = label->sizeThatFits(label->frame().size);
    // As wide as the text rather than the label, because a tap is judged by the half of this view
    // it falls in.
    tapViewSearchFavorites_ =
        std::make_shared<platform::View>(platform::Rect(label->frame().x(), label->frame().y(), fitted.width, 44));
    if (auto parent = label->superview()) {
        parent->addSubview(tapViewSearchFavorites_);
        // Centres the taller tap area on the text line: a label from 60 to 80 has its centre at
        // 70, so the area runs from 48 to 92.
        tapViewSearchFavorites_->setCenter({tapViewSearchFavorites_->center().x, label->center().y});
    }
    tapRecognizer_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap, tapViewSearchFavorites_);
    std::weak_ptr<VQUAccountCardRow> weak = std::static_pointer_cast<VQUAccountCardRow>(shared_from_this());
    tapRecognizer_->setAction([weak](platform::GestureRecognizer& recognizer) {
        // The other states of the gesture are passed over, so the history is not opened before the
        // tap is complete.
        if (recognizer.state() != platform::GestureState::Ended) return;
        if (auto self = weak.lock()) self->tapViewSearchFavoritesTapped(recognizer.locationInView());
    });
    tapViewSearchFavorites_->setAttachedObject("tapRecognizer", tapRecognizer_);
}

// Has to agree with the positions used in configure() and layoutSubviews(). Signed in the height
// is fixed: the avatar ends at S + 103, which leaves 22 below it. Signed out with S = 20, a stack
// of 100, hidden counts and no button, it is 20 + 100 + 88 + 20 = 228.
double VQUAccountCardRow::rowHeight(bool signedIn, bool hideCounts, const std::shared_ptr<PeravoExternalLink>& link,
                                    const std::shared_ptr<PeravoExternalLink>& ctaLink, double width) {
    const double S = statusBar();
    if (signedIn) return S + 125;
    double height = S + stackHeight(labelList(false, hideCounts, link), width - 2 * kMargin) + (hideCounts ? 88 : 40);
    if (auto title = ctaTitle(ctaLink)) {
        auto markup = vq_attributedStringFromSimpleHTMLWithBaseFont(*title, ctaMeasuredFont());
        // The 40 is the button's own padding of 20 plus the margin of 20 below it, so a text 17
        // high adds 57.
        height +=
            std::ceil(platform::TextLayout::measure(markup.string(), ctaMeasuredFont(), width - 2 * kMargin, 1).size.height) + 40;
    } else {
        height += 20;
    }
    return height;
}

void VQUAccountCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    bgImgView_->setFrame(bounds());
    // The picture is requested for a given width, so layout passes at an unchanged width do not
    // ask for it again. The signed-out picture is set by the controller instead.
    if (isLoggedIn_ && W != bgImgViewCurrentWidth_) {
        auto hooks = VQUAccountCardController::hooks();
        bool facebook = hooks.isFacebookAuthorized && hooks.isFacebookAuthorized();
        std::optional<std::string> url = facebook && hooks.profileImageURL ? hooks.profileImageURL()
                                         : externalLink_                   ? externalLink_->fallbackImageURL()
                                                                           : std::nullopt;
        // Points become pixels here: a width of 320 at scale 2 asks for 640. The view's frame was
        // set above, so its width is already the new one.
        if (url) requestDarkenedBackground(*url, long(bgImgView_->bounds().width() * platform::Screen::scale()));
    }
    bgImgViewCurrentWidth_ = W;
    // The layer lives inside the image view, so it takes that view's bounds and not its frame.
    backgroundDarkLayer_->setFrame(bgImgView_->bounds());
    if (previousSubView_) previousSubView_->setFrame(bounds());
    if (ctaButton_) {
        // The size from configure() is kept; the button just follows the row's bottom edge when
        // the height changes.
        auto frame = ctaButton_->frame();
        ctaButton_->setFrame({kMargin, H - frame.height() - kMargin, frame.width(), frame.height()});
    }
    settingsButton_->setFrame(
        {W - settingsButton_->frame().width(), statusBar(), settingsButton_->frame().width(), settingsButton_->frame().height()});
    if (segmentLabel_) {
        LabelList list = labelList(isLoggedIn_, hideSearchFavorites_, externalLink_);
        // Signed in the label starts at 105, so the width is W - 125 as in configure(); signed out
        // it is the width that rowHeight() measures with.
        const double width = isLoggedIn_ ? W - segmentLabel_->frame().x() - kMargin : W - 2 * kMargin;
        segmentLabel_->setFrame(
            platform::Rect(segmentLabel_->frame().x(), segmentLabel_->frame().y(), width, stackHeight(list, width)));
    }
}

// Loads the picture, darkens it and sets it as the background. The global queue is passed for the
// completion, which keeps the darkening off the main thread; the view itself is touched on the
// main queue.
void VQUAccountCardRow::requestDarkenedBackground(const std::string& url, long pixelWidth) {
    std::weak_ptr<VQUAccountCardRow> weak = std::static_pointer_cast<VQUAccountCardRow>(shared_from_this());
    VQFImageManager::instance()->addRequestForURL(
        vqf_imageURLForPixelWidth(url, std::int32_t(pixelWidth)),
        [weak](std::shared_ptr<const platform::Image> image, const std::optional<platform::Error>& error, const std::string&,
               bool) {
            if (error || !image) return; // the background stays as it was
            auto darkened = platform::ImageEffects::applyDarkEffect(*image);
            if (!darkened) return;
            platform::DispatchQueue::main()->async([weak, darkened] {
                auto self = weak.lock();
                // The row may be gone or signed out by the time the picture arrives, and the
                // signed-out face has a background of its own.
                if (self && self->isLoggedIn_) self->bgImgView_->setImage(darkened);
            });
        },
        platform::DispatchQueue::global());
}

void VQUAccountCardRow::ctaButtonTapped() {
    auto controller = cardController_.lock();
    if (!controller) return; // the card has gone: nothing opens, nothing is logged
    auto request = VQDExternalLinkRequestManager::requestForExternalLink(ctaExternalLink_);
    // A link that gives no request is neither followed nor logged.
    if (!request) return;
    VQDExternalLinkRequestManager::sharedInstance()->submitRequest(request);
    controller->logInternalRowItemTapWithType(std::string("vqAccountButton"), ctaExternalLink_->actionURLString().value_or(""),
                                              -1, platform::Dictionary{});
}

void VQUAccountCardRow::settingsButtonTapped() {
    auto controller = cardController_.lock();
    if (!controller) return;
    // The tap is logged even if no hook is installed to open the settings.
    controller->logInternalRowItemTapWithType(std::string("navSettings"), std::string());
    if (auto open = VQUAccountCardController::hooks().openSettings) open();
}

void VQUAccountCardRow::tapViewSearchFavoritesTapped(platform::Point location) {
    auto controller = cardController_.lock();
    if (!controller || !tapViewSearchFavorites_) return;
    // The halves follow the order in which setCounts() writes the line, searches on the left and
    // favourites on the right. In an area 200 wide, x = 120 means favourites, while exactly 100
    // still means searches.
    const bool favourites = location.x > tapViewSearchFavorites_->bounds().width() / 2;
    controller->logInternalRowItemTapWithType(std::string(favourites ? "favorite" : "searches"), std::string());
    if (auto open = VQUAccountCardController::hooks().openHistory) open(favourites);
}
