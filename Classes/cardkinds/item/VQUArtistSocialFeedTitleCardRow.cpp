/*
 * Lays out a title over a subtitle with up to two tab buttons on the right, and passes taps on to
 * a delegate. setUp builds the labels once; setTabs throws away the buttons and rebuilds them with
 * the horizontal constraint chain, and setActiveTab colours them. New buttons come without a
 * background colour, so setActiveTab has to follow each setTabs. A tap runs from the button's
 * closure through the row's tapped method to the delegate, and then the tabs are recoloured.
 */
#include "Classes/cardkinds/item/VQUArtistSocialFeedTitleCardRow.h"

#include "Classes/cardkinds/item/VQUSocialFeedDelegate.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

VQUSegmentedLabelAttributesPtr VQUArtistSocialFeedTitleCardRow::titleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(8, 6), 1, true, 0);
    return attributes;
}

VQUSegmentedLabelAttributesPtr VQUArtistSocialFeedTitleCardRow::subtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(0, 7), 1, true, -1);
    return attributes;
}

void VQUArtistSocialFeedTitleCardRow::setUp() {
    VQUCardRow::setUp();
    // The order here fixes the indexes: the title is label 0 and the subtitle label 1, which the
    // colours below, titleLabel and subtitleLabel rely on.
    labels_ = VQUSegmentedLabel::create(bounds(), std::make_shared<const VQUSegmentedLabel::Attributes>(
                                                      VQUSegmentedLabel::Attributes{titleAttributes(), subtitleAttributes()}));
    labels_->labelAtIndex(0)->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowSmallTitle());
    labels_->labelAtIndex(1)->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowDate());
    addSubview(labels_);
    // Added directly and not through install, so it is not recorded in tabConstraints_ and setTabs
    // does not remove it.
    platform::addConstraints(*this,
                             platform::LayoutConstraint::constraintsWithVisualFormat("V:|[labels]|", {{"labels", labels_}}));
}

std::shared_ptr<platform::Label> VQUArtistSocialFeedTitleCardRow::titleLabel() const { return labels_->labelAtIndex(0); }

std::shared_ptr<platform::Label> VQUArtistSocialFeedTitleCardRow::subtitleLabel() const { return labels_->labelAtIndex(1); }

// Needs the row to be owned by a shared_ptr already, because it calls shared_from_this; a button
// can't be made from the row's constructor.
std::shared_ptr<platform::Button> VQUArtistSocialFeedTitleCardRow::makeTabButton(const char* image, const char* accessibilityKey,
                                                                                 bool facebook) {
    auto button = platform::Button::buttonWithType(platform::ButtonType::Custom);
    button->setImage(platform::Image::imageNamed(image), platform::ControlStateNormal);
    button->setAccessibilityLabel(VQULocalizedString::localizedStringForKey(accessibilityKey));
    // The row owns the button and the button keeps the closure, so a strong pointer here would
    // form a cycle and neither would be freed.
    std::weak_ptr<VQUArtistSocialFeedTitleCardRow> weakSelf =
        std::static_pointer_cast<VQUArtistSocialFeedTitleCardRow>(shared_from_this());
    button->addTarget(
        this,
        [weakSelf, facebook](platform::Control& sender) {
            auto self = weakSelf.lock();
            if (!self) return;
            auto* tapped = dynamic_cast<platform::Button*>(&sender);
            facebook ? self->facebookBtnTapped(tapped) : self->twitterBtnTapped(tapped);
        },
        platform::ControlEventTouchUpInside);
    return button;
}

const std::shared_ptr<platform::Button>& VQUArtistSocialFeedTitleCardRow::facebookBtn() {
    if (!facebookBtn_) {
        facebookBtn_ = makeTabButton("social-icon-facebook-artist-social-feed-title-row", "facebookServiceNameStringKey", true);
        facebookBtn_->setContentEdgeInsets({0, 2, 0, 0});
    }
    return facebookBtn_;
}

const std::shared_ptr<platform::Button>& VQUArtistSocialFeedTitleCardRow::twitterBtn() {
    if (!twitterBtn_) twitterBtn_ = makeTabButton("social-icon-small-twitter", "twitterServiceNameStringKey", false);
    return twitterBtn_;
}

// Adds the constraints and records them, so that the next setTabs can remove exactly these.
void VQUArtistSocialFeedTitleCardRow::install(const platform::LayoutConstraint::List& list) {
    platform::addConstraints(*this, list);
    tabConstraints_.insert(tabConstraints_.end(), list.begin(), list.end());
}

void VQUArtistSocialFeedTitleCardRow::setTabs(const std::vector<std::string>& tabs) {
    // Both buttons go even when the same tabs come again. Each leaves its superview before its
    // pointer is reset, since afterwards the row has no way to reach it.
    for (auto* button : {&facebookBtn_, &twitterBtn_}) {
        if (*button) (*button)->removeFromSuperview();
        button->reset();
    }
    // The labels' vertical span stays; the buttons' constraints and the horizontal chain go.
    platform::removeConstraints(*this, tabConstraints_);
    tabConstraints_.clear();
    bool facebook = false, twitter = false;
    for (const auto& tab : tabs) {
        // The flags let a repeated entry through only once; a second "facebook" would otherwise
        // add the same button's constraints again.
        if (tab == "facebook" && !facebook) {
            facebook = true;
            // The getter makes the button and fills facebookBtn_, which the view map in the next
            // statement reads; in the other order the map would hold a null view.
            addSubview(facebookBtn());
            install(platform::LayoutConstraint::constraintsWithVisualFormat("V:|-0-[facebookBtn]-0-|",
                                                                            {{"facebookBtn", facebookBtn_}}));
        } else if (tab == "twitter" && !twitter) {
            twitter = true;
            addSubview(twitterBtn());
            install(
                platform::LayoutConstraint::constraintsWithVisualFormat("V:|-0-[twitterBtn]-0-|", {{"twitterBtn", twitterBtn_}}));
        }
    }
    if (!facebook && !twitter) {
        setNeedsLayout();
        return;
    }
    const platform::LayoutConstraint::Metrics metrics{{"buttonWidth", kButtonWidth}};
    platform::LayoutConstraint::Views views{{"labels", labels_}};
    if (facebook) views["facebookBtn"] = facebookBtn_;
    if (twitter) views["twitterBtn"] = twitterBtn_;
    // The chain depends on which tabs are present, not on their order, so {"twitter", "facebook"}
    // still puts Facebook on the left. In a row 320 points wide, one tab leaves the labels 320 -
    // 12 - 12 - 44 = 252 points, and two tabs leave 252 - 1 - 44 = 207.
    const char* format = !twitter    ? "H:|-12-[labels]-12-[facebookBtn(==buttonWidth)]|"
                         : !facebook ? "H:|-12-[labels]-12-[twitterBtn(==buttonWidth)]|"
                                     : "H:|-12-[labels]-12-[facebookBtn(==buttonWidth)]-1-[twitterBtn(==buttonWidth)]|";
    install(platform::LayoutConstraint::constraintsWithVisualFormat(format, views, metrics));
    setNeedsLayout();
}

// Goes through the getters, so a button that setTabs did not add is made here and coloured without
// entering the view tree; the next setTabs drops it.
void VQUArtistSocialFeedTitleCardRow::setActiveTab(std::int32_t tab) {
    const auto unselected = VQUIAppearanceFactory::cardSystemColorSocialCardUnselectedTabBackground();
    facebookBtn()->setBackgroundColor(tab == 0 ? VQUIAppearanceFactory::cardSystemColorSocialCardFacebookTabBackground()
                                               : unselected);
    twitterBtn()->setBackgroundColor(tab == 1 ? VQUIAppearanceFactory::cardSystemColorSocialCardTwitterTabBackground()
                                              : unselected);
}

// The delegate hears the tap first, and the colours are set last, on whatever buttons the row
// holds by then. If the delegate is gone, the tab is still recoloured.
void VQUArtistSocialFeedTitleCardRow::facebookBtnTapped(platform::Button* sender) {
    if (auto delegate = delegate_.lock()) delegate->facebookBtnTapped(sender);
    setActiveTab(0);
}

void VQUArtistSocialFeedTitleCardRow::twitterBtnTapped(platform::Button* sender) {
    if (auto delegate = delegate_.lock()) delegate->twitterBtnTapped(sender);
    setActiveTab(1);
}

void VQUArtistSocialFeedTitleCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    platform::layoutWithConstraints(*this);
}
