/*
 * Turns the generic tile into a large picture with a play button on it. The button is built on
 * first use, and its tap builds an autoplaying address from the action address, opens it through
 * the page hooks and then reports the tap through the presenter and its card. The action address
 * has to be set beforehand, otherwise the button does nothing.
 */
#include "Classes/cardkinds/sidescrolling/VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewExternalLinksPlayablePresenter.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "platform/foundation/URLComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell::VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell(
    platform::Rect frame)
    : VQUGenericSideScrollingCollectionViewCell(frame) {}

// Builds the overlay and button once, with the button as the marker. It uses shared_from_this, so
// the cell must already be owned by a shared_ptr; calling this from the constructor would throw.
void VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell::buildPlayableIfNeeded() {
    if (playButton_) return;
    const auto& image = itemImageView();
    darkOverlay_ = std::make_shared<platform::View>(platform::Rect{0, 0, 122, 122});
    darkOverlay_->setBackgroundColor(appearanceColorCache()->colorWithRGBAHex("000000"));
    darkOverlay_->setAlpha(0.5);
    // The overlay goes in before the button, so it darkens the picture but not the button above
    // it.
    image->addSubview(darkOverlay_);
    // Centred on the picture: 38.5 + 45 + 38.5 = 122.
    playButton_ = std::make_shared<platform::Button>(platform::Rect{38.5, 38.5, 45, 45});
    playButton_->setImage(platform::Image::imageNamed("ic_audio_play_medium"), platform::ControlStateNormal);
    // The cell owns the button and the button holds the handler, so a strong pointer here would
    // form a cycle and keep the cell alive.
    std::weak_ptr<VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell> weak =
        std::static_pointer_cast<VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell>(shared_from_this());
    playButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->handlePlayButton();
        },
        platform::ControlEventTouchUpInside);
    image->addSubview(playButton_);
}

const std::shared_ptr<platform::Button>& VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell::playButton() {
    buildPlayableIfNeeded();
    return playButton_;
}

std::optional<std::string> VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell::autoplayURLString() const {
    if (!actionURLString_) return std::nullopt;
    auto components = platform::URLComponents::componentsWithString(*actionURLString_);
    if (!components.ok()) return std::nullopt;
    // Existing query items stay: an address ending in "?id=5" ends in "?id=5&autoplay=1".
    components->appendQueryItem("autoplay", "1");
    return components->string();
}

// Opens the autoplaying address, then logs and remembers the tap as a tap on the tile does.
void VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell::handlePlayButton() {
    const auto url = autoplayURLString();
    if (!url) return;
    // The link is made anew with nothing but the address. Without an open hook the tap is still
    // logged below.
    if (const auto& open = VQUCardPageHooks::current().openExternalLink)
        open(PeravoExternalLink::initWithAttributes(platform::Dictionary{{"url", platform::Value(*url)}}), {});
    // The local variable hides the method of the same name, hence the explicit this->.
    auto presenter = std::dynamic_pointer_cast<VQUSideScrollingCollectionViewExternalLinksPlayablePresenter>(this->presenter());
    auto card = presenter ? presenter->cardController() : nullptr;
    if (!card) return;
    const long index = card->indexForSideScrollingCell(*this);
    // A cell the card cannot place has no index to log, so the tap goes unrecorded.
    if (index != VQUPeravoItemsSideScrollingCardController::kNotFound) presenter->logAndRememberTapAtIndex(index);
}

void VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell::layoutSubviews() {
    VQUGenericSideScrollingCollectionViewCell::layoutSubviews();
    buildPlayableIfNeeded();
    itemImageView()->setFrame({0, 0, 122, 122});
    const double width = std::max(0.0, cellContentView()->bounds().width() - 12);
    // The text starts 9 points under the picture. A title 17 high puts the subtitle at 131 + 17 +
    // 3 = 151; an empty title takes no height but still adds the gap of 3.
    double top = 131;
    for (const auto& label : {titleLabel(), subtitleLabel()}) {
        label->setNumberOfLines(1);
        const double height = label->text().empty() ? 0 : label->sizeThatFits({width, 1e6}).height;
        label->setFrame({6, top, width, height});
        top += height + 3;
    }
    tagLabel()->setHidden(true);
}
