/*
 * Gives picture cards a usable picture size before the real one is known, and builds the store
 * button with its tap logging. decidePictureSize has to run before the size getters or
 * watchPicture are used, since it sets the flag they branch on. When the size is missing, a
 * watched picture reports its download here, and the card reloads with the image's proportions.
 */
#include "Classes/cardkinds/feed/VQUFeedCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"

VQUFeedCardController::VQUFeedCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

void VQUFeedCardController::decidePictureSize() {
    // One missing side is enough: content of 600 by 0 is treated as unknown and gets both default
    // sides, not a mix.
    needsCardReloading_ = contentImageWidth() == 0 || contentImageHeight() == 0;
    if (!needsCardReloading_) return;
    imageWidth_ = kDefaultImageWidth;
    imageHeight_ = kDefaultImageHeight;
}

double VQUFeedCardController::pictureRowHeight(double rowWidth) const {
    const double width = imageWidth();
    // A 1080 by 520 picture in a 320-point row gives 320 * 520 / 1080, about 154. The test keeps a
    // zero width out of the division.
    return width > 0 ? rowWidth * imageHeight() / width : 0;
}

std::weak_ptr<VQUTransitionImageViewDelegate> VQUFeedCardController::weakPictureDelegate() {
    // The pointer shares the card's ownership but points at its delegate part, so it expires with
    // the card. The card must already be held by a shared_ptr, or shared_from_this throws.
    return std::shared_ptr<VQUTransitionImageViewDelegate>(shared_from_this(), this);
}

void VQUFeedCardController::watchPicture(VQUTransitionImageView& picture) {
    if (needsCardReloading_) picture.setDelegate(weakPictureDelegate());
}

void VQUFeedCardController::imageViewDidDownloadImage(VQUTransitionImageView& view,
                                                      const std::shared_ptr<const platform::Image>& image, const std::string&,
                                                      bool) {
    if (!needsCardReloading_ || !image) return;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    std::weak_ptr<platform::View> weakView = view.weak_from_this();
    const auto size = image->size();
    // The new size is stored inside the reload block, so row heights change together with the
    // reload. The flag stays set: clearing it would send the size getters back to the content's
    // missing size.
    setNeedsReloadDataWithDataBlock([weak, weakView, size] {
        auto card = std::static_pointer_cast<VQUFeedCardController>(weak.lock());
        if (!card) return;
        // Dropping the delegate stops this picture from reporting later downloads and reloading
        // the card again.
        if (auto picture = std::static_pointer_cast<VQUTransitionImageView>(weakView.lock())) picture->setDelegate({});
        card->imageWidth_ = size.width;
        card->imageHeight_ = size.height;
    });
}

std::shared_ptr<VQUPeravoItemITMSButton> VQUFeedCardController::storeButton(const std::shared_ptr<PeravoItem>& item,
                                                                            const std::shared_ptr<PeravoExternalLink>& link) {
    auto button = VQUPeravoItemITMSButton::button();
    button->setITunesButtonType(3);
    const auto size = VQUPeravoItemITMSButton::sizeWithType(3);
    button->setFrame({0, 0, size.width, size.height});
    button->setItem(item);
    button->setTapDestination(link);
    // The button may outlive the card, so its tap handler holds the card weakly; the link is held
    // strongly.
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    button->addTarget(
        this,
        [weak, link](platform::Control&) {
            if (auto card = std::static_pointer_cast<VQUFeedCardController>(weak.lock())) card->buy(link);
        },
        platform::ControlEventTouchUpInside);
    return button;
}

void VQUFeedCardController::buy(const std::shared_ptr<PeravoExternalLink>& link) {
    logSponsorshipTap();
    // Without a link just this event is left out; the sponsor's tap and the "buy" event are still
    // logged. A missing lifetime manager makes the value 0.
    if (link) logExternalRowItemTap(link, "buy");
    auto lifetime = LifeTimeValueManager::sharedInstance();
    const auto value =
        lifetime ? lifetime->LTValue(LifeTimeValueManager::LTVType::store, "itunes", LifeTimeValueManager::LTVAction::t) : 0;
    logItemEvent("buy", "tap", logGAEventItemIDType(), logGAEventItemID(),
                 platform::Dictionary{{"buyStoreName", platform::Value("iTunes")},
                                      {"value", platform::Value(static_cast<long long>(value))}});
}
