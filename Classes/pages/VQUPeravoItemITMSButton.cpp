/*
 * Keeps a store button's enabled state and picture in step with the item or link it stands for.
 * Setting an item derives availability from the item's own store address, while a tap destination
 * can only switch the button on. Both paths end in updateButtonImage, which reads the enabled
 * state, so that state has to be settled first. A destination meant to enable the button is
 * therefore set after the item.
 */
#include "Classes/pages/VQUPeravoItemITMSButton.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/Image.h"

#include <map>

using namespace platform;

VQUPeravoItemITMSButton::VQUPeravoItemITMSButton() : Button({{0, 0}, defaultSize()}, ButtonType::Custom) {
    setAutoresizingMask(AutoresizingFlexibleLeftMargin);
    setContentMode(ContentMode::ScaleAspectFit);
    setAccessibilityLabel(VQULocalizedString::generalITMSButtonAccessibilityLabelStringKey());
    setEnabled(false);
}

std::shared_ptr<VQUPeravoItemITMSButton> VQUPeravoItemITMSButton::button() { return std::make_shared<VQUPeravoItemITMSButton>(); }

Size VQUPeravoItemITMSButton::sizeWithType(unsigned type) {
    switch (type) {
    case 0: return {65, 34};
    case 1: return {100, 50};
    case 2: return {112, 50};
    case 3: return {89, 33};
    case 4: return {44, 44};
    default: return defaultSize();
    }
}

// Types 1 and 2 have separate cache keys but load the same picture, and an unknown type shares
// type 1's entry. A failed load is cached as well, so it is not tried again.
std::shared_ptr<const Image> VQUPeravoItemITMSButton::imageForItunesButtonType(unsigned type) {
    static std::map<std::string, std::shared_ptr<const Image>> cache; // main thread
    const char* key = type == 0   ? "mini_default"
                      : type == 2 ? "full_large"
                      : type == 3 ? "card_toolbar"
                      : type == 4 ? "nav_bar"
                                  : "full_default";
    const char* name = type == 0   ? "ios7_icon-itns_normal"
                       : type == 4 ? "shoppingCartITunesBuyButton"
                                   : "ToolbarActionButtonITunesBuy";
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Image::imageNamed(name)).first;
    return it->second;
}

// A null item fails each cast and so yields no address, which lets setItem(nullptr) disable the
// button.
std::optional<std::string> VQUPeravoItemITMSButton::storeURLForItem(const PeravoItem* item) {
    if (auto track = dynamic_cast<const PeravoTrack*>(item)) return track->itmsUrl();
    if (auto artist = dynamic_cast<const PeravoArtist*>(item)) return artist->itmsUrl();
    if (auto album = dynamic_cast<const PeravoAlbum*>(item)) return album->itmsUrl();
    return std::nullopt;
}

void VQUPeravoItemITMSButton::setItem(std::shared_ptr<PeravoItem> item) {
    item_ = std::move(item);
    setEnabled(storeURLForItem(item_.get()).has_value());
    updateButtonImage();
}

void VQUPeravoItemITMSButton::setTapDestination(std::shared_ptr<PeravoExternalLink> link) {
    tapDestination_ = std::move(link);
    if (tapDestination_ && !tapDestination_->actionURLString().value_or("").empty()) {
        setEnabled(true);
        updateButtonImage();
    }
}

// The handler runs last, so it already sees the new type and image. Setting the current type again
// does not call it. The frame is left alone; callers size the button through sizeWithType.
void VQUPeravoItemITMSButton::setITunesButtonType(unsigned type) {
    if (type == type_) return;
    type_ = type;
    updateButtonImage();
    if (typeDidChange_) typeDidChange_();
}

// A disabled button gets a null image for both states, so it draws no picture.
void VQUPeravoItemITMSButton::updateButtonImage() {
    auto image = isEnabled() ? imageForItunesButtonType(type_) : nullptr;
    setImage(image, 0);
    setImage(image, 1);
}
