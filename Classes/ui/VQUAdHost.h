#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class ViewController;
}

// A banner as a screen hosts it: the part of it that pushes the screen's content (the height of
// the content size, the y of the content offset) and a way to load its ad again. The ad layer's
// container view is one.
class VQUAdBannerView : public platform::View {
public:
    explicit VQUAdBannerView(platform::Rect frame = {}) : View(frame), contentSize_(frame.size) {}
    platform::Size contentSize() const { return contentSize_; }
    void setContentSize(platform::Size size) { contentSize_ = size; }
    platform::Point contentOffset() const { return contentOffset_; }
    void setContentOffset(platform::Point offset) { contentOffset_ = offset; }
    // Asks the ad's agent to load again; nothing when there is none.
    virtual void reloadAd() {}

private:
    platform::Size contentSize_;
    platform::Point contentOffset_;
};

class VQUAdHost;

// What a banner-hosting screen hears from its ad source. Main thread.
class VQUAdHostDelegate {
public:
    virtual ~VQUAdHostDelegate() = default;
    virtual void adHostAdViewWasClosed(VQUAdHost&) {}
    virtual void adHostNeedsNavigationDisabled(VQUAdHost&) {}
    virtual void adHostNavigationCanBeReenabled(VQUAdHost&) {}
    virtual void adHostAdViewDidResize(VQUAdHost&) {}
};

// The ad source as a screen of the user-interface layer sees it; the ad layer implements it and
// the launch installs the makers (VQUAdHooks). Main thread.
class VQUAdHost {
public:
    using Targets = std::vector<std::pair<std::string, platform::Value>>;
    virtual ~VQUAdHost() = default;
    virtual void setHostDelegate(std::weak_ptr<VQUAdHostDelegate> delegate) = 0;
    virtual void setOwningViewController(std::weak_ptr<platform::ViewController> owner) = 0;
    virtual void setZone(std::optional<std::string> zone) = 0;
    virtual void setTargets(Targets targets) = 0;
    virtual void setIncludeCloseButtonTopLeft(bool include) = 0;
    virtual void setUp() = 0;
    virtual void setDown() = 0;
    virtual std::shared_ptr<VQUAdBannerView> bannerViewForType(std::size_t type, platform::Size nominalSize) = 0;
    virtual void adBecameVisibleForType(std::size_t type) = 0;
    virtual void adBecameInvisibleForType(std::size_t type) = 0;
    // The ads are being fetched, or the type's ad is on its way.
    virtual bool isLoadingType(std::size_t) const { return false; }
};

// How screens reach the ads: the zone switch, a new ad source, and the shell's facts a banner
// needs. Empty until the launch installs them (no ads then).
struct VQUAdHooks {
    std::function<bool(const std::string& zone)> adsAreEnabledForZone{};
    std::function<std::shared_ptr<VQUAdHost>()> makeAdSource{};
    std::function<bool()> isPad{};
    std::string willEnterForegroundNotification{};
    // A banner of a page's own web content (an address, else HTML).
    std::function<std::shared_ptr<VQUAdBannerView>(const std::optional<std::string>& urlStr,
                                                   const std::optional<std::string>& html)>
        makeCustomBanner{};

    static void install(VQUAdHooks hooks);
    static VQUAdHooks current();
};
