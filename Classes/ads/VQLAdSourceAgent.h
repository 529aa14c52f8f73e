#pragma once

#include "Classes/ads/VQLAdLogItem.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class ViewController;
}

class VQLAdSourceAgent;

// What an agent reports to the type source that drives it. Main thread.
class VQLAdSourceAgentDelegate {
public:
    virtual ~VQLAdSourceAgentDelegate() = default;
    virtual void sourceAgentLoadedAdView(VQLAdSourceAgent& agent, const platform::ViewPtr& view) = 0;
    virtual void sourceAgentFailedToLoadAdView(VQLAdSourceAgent& agent) = 0;
    virtual void sourceAgentAdViewDidResize(VQLAdSourceAgent& agent, platform::Size size) = 0;
    virtual void adViewCustomDFPDidFinishLoading(VQLAdSourceAgent&) {}
    virtual void sourceAgentWillModallyCoverOwningViewController(VQLAdSourceAgent&) {}
    virtual void sourceAgentWillModallyUncoverOwningViewController(VQLAdSourceAgent&) {}
    virtual void sourceAgentWillLeaveApplication(VQLAdSourceAgent&) {}
    virtual void sourceAgentWillDisplayDeferredAd(VQLAdSourceAgent&) {}
    virtual void sourceAgentWillDisplayNonDeferredAd(VQLAdSourceAgent&) {}
    virtual void sourceAgentCanModallyCoverOwningViewController(VQLAdSourceAgent&) {}
    virtual void sourceAgentCannotModallyCoverOwningViewController(VQLAdSourceAgent&) {}
    virtual void sourceAgentRequestsModalPresentationForView(VQLAdSourceAgent&, const platform::ViewPtr&) {}
    virtual void sourceAgentDismissesModallyPresentedView(VQLAdSourceAgent&) {}
    virtual void sourceAgentRequestsOpenURL(VQLAdSourceAgent&, const std::string& url, bool externally) {
        (void)url;
        (void)externally;
    }
};

// One agent serves one ad spec: it loads the ad its attributes describe and reports through its
// delegate. The stored properties are common to every agent. Main thread.
class VQLAdSourceAgent : public std::enable_shared_from_this<VQLAdSourceAgent> {
public:
    VQLAdSourceAgent(std::weak_ptr<platform::ViewController> owner, platform::Size nominalSize, std::size_t type)
        : owningViewController_(std::move(owner)), nominalSize_(nominalSize), type_(type) {}
    virtual ~VQLAdSourceAgent() = default;
    virtual std::string className() const { return "VQLAdSourceAgent"; }

    virtual void setUp() = 0;
    virtual void setDown() = 0;
    // True when a load is under way or deferred and a result will be reported.
    virtual bool loadAd() = 0;
    virtual void modallyCoverWithAd() = 0;
    virtual bool canModallyCover() const = 0;
    virtual void sendDeferredDisplay() = 0;
    virtual void sendDeferredLoad() = 0;

    // Optional members: an agent that has them answers true to the query.
    virtual bool respondsToGetDFPJsonDict() const { return false; }
    virtual std::optional<platform::Dictionary> getDFPJsonDict() const { return std::nullopt; }
    virtual bool respondsToSimulateDFPTap() const { return false; }
    virtual void simulateDFPTap() {}
    virtual bool respondsToVisibility() const { return false; }
    virtual void adBecameVisible() {}
    virtual void adBecameInvisible() {}
    // A load has started whose outcome is still to be reported (a deferred one has not).
    virtual bool isLoading() const { return false; }

    std::shared_ptr<platform::ViewController> owningViewController() const { return owningViewController_.lock(); }
    virtual void setOwningViewController(std::weak_ptr<platform::ViewController> owner) {
        owningViewController_ = std::move(owner);
    }
    platform::Size nominalSize() const { return nominalSize_; }
    std::size_t type() const { return type_; }
    std::shared_ptr<VQLAdSourceAgentDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQLAdSourceAgentDelegate> delegate) { delegate_ = std::move(delegate); }
    const platform::Dictionary& attributes() const { return attributes_; }
    void setAttributes(platform::Dictionary attributes) { attributes_ = std::move(attributes); }
    const std::shared_ptr<VQLAdLogItem>& logItem() const { return logItem_; }
    void setLogItem(std::shared_ptr<VQLAdLogItem> item) { logItem_ = std::move(item); }
    bool useDeferredDisplay() const { return useDeferredDisplay_; }
    void setUseDeferredDisplay(bool value) { useDeferredDisplay_ = value; }
    bool useDeferredLoad() const { return useDeferredLoad_; }
    void setUseDeferredLoad(bool value) { useDeferredLoad_ = value; }
    bool didSendLoad() const { return didSendLoad_; }
    void setDidSendLoad(bool value) { didSendLoad_ = value; }

    // An attribute is empty when absent, of length 0, or a collection without elements.
    static bool attributeIsEmpty(const platform::Dictionary& attributes, const char* key);

protected:
    std::weak_ptr<platform::ViewController> owningViewController_;
    platform::Size nominalSize_;
    std::size_t type_;
    std::weak_ptr<VQLAdSourceAgentDelegate> delegate_;
    platform::Dictionary attributes_;
    std::shared_ptr<VQLAdLogItem> logItem_;
    bool useDeferredDisplay_ = false;
    bool useDeferredLoad_ = false;
    bool didSendLoad_ = false;
};
