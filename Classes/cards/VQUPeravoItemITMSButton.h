#pragma once

#include "Classes/cards/VQUPeravoItemButton.h"
#include "PlayerSDK/VQDBuyButtonViewProtocol.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class PeravoItem;
class PeravoQuery;
namespace platform {
class View;
}

// The store buy button of headers and rows: available when its item has a store link or a tap
// destination with an address is given; its look (type) picks its size and image. A tap opens
// the store link through a link request, a spinner over the button while it runs; a second tap
// cancels the first request. Main thread.
class VQUPeravoItemITMSButton : public VQUPeravoItemButton, public VQDBuyButtonViewProtocol {
public:
    VQUPeravoItemITMSButton();
    ~VQUPeravoItemITMSButton() override;
    std::string className() const override { return "VQUPeravoItemITMSButton"; }
    static std::shared_ptr<VQUPeravoItemITMSButton> button();

    static platform::Size defaultSize() { return {100, 50}; }
    static platform::Size sizeWithType(unsigned type);
    static std::shared_ptr<const platform::Image> imageForItunesButtonType(unsigned type);
    platform::Rect contentRectForBounds(const platform::Rect& bounds) const override { return bounds; }

    // Takes its own tap handlers again and is available exactly when the item has a store link.
    void setItem(std::shared_ptr<PeravoItem> item) override;
    bool isAvailable() const { return available_; }
    void setIsAvailable(bool available);
    // As a full-screen player's store button.
    bool available() const override { return available_; }
    void setFullscreenPlayer(std::weak_ptr<platform::ViewController> player) override { fullscreenPlayer_ = std::move(player); }
    std::shared_ptr<platform::ViewController> fullscreenPlayer() const { return fullscreenPlayer_.lock(); }
    // A server's link that stands for the item's store link and shows its own image: one with
    // an address makes the button available, one without leaves it as it is.
    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    void setTapDestination(std::shared_ptr<PeravoExternalLink> link);
    unsigned iTunesButtonType() const { return type_; }
    void setITunesButtonType(unsigned type);
    bool loggingEnabled() const { return loggingEnabled_; }
    void setLoggingEnabled(bool value) { loggingEnabled_ = value; }
    // Told after the type changed (the observation of "iTunesButtonType").
    void setTypeDidChangeHandler(std::function<void()> handler) { typeDidChange_ = std::move(handler); }
    // Whether the image darkens while the button is held (only between touch-down and its end).
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }

    // The item's store address: the item's own, none for kinds without one.
    static std::optional<std::string> storeURLForItem(const PeravoItem* item);
    // Where a tap goes: the item's store address, else that of the one result of the stored
    // search when its results are tracks, artists or albums.
    static std::optional<std::string> storeAddress(const PeravoItem* item, const std::shared_ptr<PeravoQuery>& search);
    // A stored search stands in for an item: a tap opens its one result's store.
    const std::shared_ptr<PeravoQuery>& storedSearch() const { return storedSearch_; }
    void setStoredSearch(std::shared_ptr<PeravoQuery> search) { storedSearch_ = std::move(search); }

    void buyButtonTapped();
    void simulateTap() { buyButtonTapped(); }
    void logImpression(const std::string& impression);
    bool isRequestRunning() const { return static_cast<bool>(cancelRequest_); }
    const std::shared_ptr<platform::View>& progressView() const { return progressView_; }

private:
    void updateButtonImage();
    void buyButtonTapStart() { adjustsImageWhenHighlighted_ = true; }
    void buyButtonTapEnd() { adjustsImageWhenHighlighted_ = false; }
    void linkRequestWillBegin();
    void linkRequestDidFinish();

    std::shared_ptr<PeravoExternalLink> tapDestination_;
    std::shared_ptr<PeravoQuery> storedSearch_;
    unsigned type_ = 1;
    bool available_ = false;
    bool loggingEnabled_ = false;
    bool adjustsImageWhenHighlighted_ = false;
    std::function<void()> typeDidChange_;
    std::function<void()> cancelRequest_;
    std::weak_ptr<platform::ViewController> fullscreenPlayer_;
    unsigned requestGeneration_ = 0;
    std::shared_ptr<platform::View> progressView_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
