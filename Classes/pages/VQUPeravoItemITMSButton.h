#pragma once

#include "platform/ui/Button.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class PeravoItem;

// The store buy button of headers and rows: available exactly when its item has a store link;
// its look (type) picks its size and image. Main thread.
class VQUPeravoItemITMSButton : public platform::Button {
public:
    VQUPeravoItemITMSButton();
    std::string className() const override { return "VQUPeravoItemITMSButton"; }
    static std::shared_ptr<VQUPeravoItemITMSButton> button();

    static platform::Size defaultSize() { return {100, 50}; }
    static platform::Size sizeWithType(unsigned type);
    static std::shared_ptr<const platform::Image> imageForItunesButtonType(unsigned type);

    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    void setItem(std::shared_ptr<PeravoItem> item);
    bool isAvailable() const { return isEnabled(); }
    // A server's link that stands for the item's store link: one with an address makes the
    // button available, one without leaves it as it is.
    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    void setTapDestination(std::shared_ptr<PeravoExternalLink> link);
    unsigned iTunesButtonType() const { return type_; }
    void setITunesButtonType(unsigned type);
    bool loggingEnabled() const { return loggingEnabled_; }
    void setLoggingEnabled(bool value) { loggingEnabled_ = value; }
    // Told after the type changed (the observation of "iTunesButtonType").
    void setTypeDidChangeHandler(std::function<void()> handler) { typeDidChange_ = std::move(handler); }

    // The item's store address: the item's own, none for kinds without one.
    static std::optional<std::string> storeURLForItem(const PeravoItem* item);

private:
    void updateButtonImage();

    std::shared_ptr<PeravoItem> item_;
    std::shared_ptr<PeravoExternalLink> tapDestination_;
    unsigned type_ = 1;
    bool loggingEnabled_ = false;
    std::function<void()> typeDidChange_;
};
