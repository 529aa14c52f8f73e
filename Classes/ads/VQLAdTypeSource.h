/*
 * Declares the waterfall object and the interface it reports to. An owner creates the source
 * through the factory, sets a delegate, calls setUp, and then supplies the list and asks for the
 * container in either order. The source is in turn the delegate of its agent and log item, so
 * events travel from agent to source to VQLAdTypeSourceDelegate. setDown ends the cycle and
 * releases the views and the owner.
 */
#pragma once

#include "Classes/ads/VQLAdLogItem.h"
#include "Classes/ads/VQLAdSourceAgent.h"
#include "Classes/ads/VQLAdSpec.h"
#include "Classes/ads/VQLAdView.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Button;
class ViewController;
} // namespace platform

// Named ahead of its definition because the delegate interface below refers to it.
class VQLAdTypeSource;

// What a type source reports to its ad source. Main thread.
class VQLAdTypeSourceDelegate {
public:
    virtual ~VQLAdTypeSourceDelegate() = default;
    // Sent before the ad view is placed; typeSourceDidLoadAd follows within the same call.
    virtual void typeSourceWillLoadAd(VQLAdTypeSource&) {}
    virtual void typeSourceDidLoadAd(VQLAdTypeSource&) = 0;
    // Sent when an attempt fails and no spec is left, not for each spec that fails.
    virtual void typeSourceFailedToLoadAd(VQLAdTypeSource&) = 0;
    virtual void typeSourceDidLogItem(VQLAdTypeSource&, const std::shared_ptr<VQLAdLogItem>& item) = 0;
    virtual void typeSourceNeedsNavigationDisabled(VQLAdTypeSource&) = 0;
    // Follows the dismissal of a modal view, or setDown if navigation is still disabled then.
    virtual void typeSourceNavigationCanBeReenabled(VQLAdTypeSource&) = 0;
    virtual void typeSourceRequestsOpenURL(VQLAdTypeSource&, const std::string& url, bool externally) = 0;
    virtual void typeSourceDidResizeAd(VQLAdTypeSource&) {}
    virtual void typeSourceAdViewWasClosed(VQLAdTypeSource&) {}
    virtual void typeSourceWillModallyCoverOwningViewController(VQLAdTypeSource&) {}
    virtual void typeSourceWillModallyUncoverOwningViewController(VQLAdTypeSource&) {}
    virtual void typeSourceWillLeaveApplication(VQLAdTypeSource&) {}
    virtual void typeSourceWillDisplayDeferredAd(VQLAdTypeSource&) {}
    virtual void typeSourceWillDisplayNonDeferredAd(VQLAdTypeSource&) {}
    // False keeps a ready modal ad from being presented; the default lets it through.
    virtual bool typeSourceShouldModallyCoverOwningViewController(VQLAdTypeSource&) { return true; }
    virtual void typeSourceCustomDFPDidFinishLoading(VQLAdTypeSource&) {}
};

// Turns the ordered ad specs of one ad type into at most one shown ad: tries them one after the
// other (a waterfall), an agent per spec, and places the first ad that arrives in a container
// the screen already shows. Main thread.
class VQLAdTypeSource : public VQLAdSourceAgentDelegate,
                        public VQLAdLogItemDelegate,
                        public std::enable_shared_from_this<VQLAdTypeSource> {
public:
    // An agent kind: which types it serves, and how one is made.
    struct AgentClass {
        std::function<bool(std::size_t type)> capableOfProvidingType;
        // May return null, in which case the spec is passed over. The size is the nominal one, and
        // the last argument is the spec's type.
        std::function<std::shared_ptr<VQLAdSourceAgent>(std::weak_ptr<platform::ViewController>, platform::Size, std::size_t)>
            make;
    };
    enum class AgentKind { House, SDK };
    // The kinds the waterfall uses; the ads area installs its two agents.
    static void setAgentClass(AgentKind kind, AgentClass agentClass);
    static AgentClass agentClass(AgentKind kind);
    static void resetAgentClassesForTesting();

    // Public for make_shared. Create sources through the factory below, since callbacks depend on
    // shared ownership.
    VQLAdTypeSource(std::weak_ptr<platform::ViewController> owner, platform::Size nominalSize);
    ~VQLAdTypeSource() override;
    static std::shared_ptr<VQLAdTypeSource> typeSourceWithOwningViewController(std::weak_ptr<platform::ViewController> owner,
                                                                               platform::Size nominalSize);

    // Has no effect on a source that is already set up, so a restart takes a setDown first.
    void setUp();
    void setDown();
    // The container; starts the waterfall once the list is known.
    std::shared_ptr<VQLAdView> adView();
    // Only the first list counts.
    void setAdList(std::vector<std::shared_ptr<VQLAdSpec>> list);
    void adBecameVisible();
    void adBecameInvisible();
    void closeAd();
    // Both delay checks judge the spec at requestedAdIndex_ and return false when there is none.
    bool tooEarlyToShow() const;
    bool tooLateToShow() const;
    // The waterfall waits for an agent's answer.
    bool isLoading() const { return !adListExhausted_ && sourceAgent_ && sourceAgent_->isLoading(); }

    void setDelegate(std::weak_ptr<VQLAdTypeSourceDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<platform::ViewController> owningViewController() const { return owningViewController_.lock(); }
    void setOwningViewController(std::weak_ptr<platform::ViewController> owner);
    platform::Size nominalSize() const { return nominalSize_; }
    bool includeCloseButtonTopleft() const { return includeCloseButtonTopleft_; }
    void setIncludeCloseButtonTopleft(bool include);
    // The two deferral flags are passed on when an agent is made, so a change reaches the next
    // agent and not the current one.
    void setUseDeferredDisplay(bool value) { useDeferredDisplay_ = value; }
    void setUseDeferredLoad(bool value) { useDeferredLoad_ = value; }
    const std::shared_ptr<VQLAdSourceAgent>& sourceAgent() const { return sourceAgent_; }
    const std::shared_ptr<VQLAdLogItem>& logItem() const { return logItem_; }
    bool adListExhausted() const { return adListExhausted_; }
    bool adSatisfied() const { return adSatisfied_; }
    std::size_t requestedAdIndex() const { return requestedAdIndex_; }
    // The moment the waterfall started, shared by the delays of all its specs.
    const std::optional<platform::Date>& referenceDate() const { return referenceDate_; }
    const platform::ViewPtr& internalAdView() const { return internalAdView_; }
    const platform::ViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }
    bool isSetUp() const { return isSetUp_; }

    // VQLAdSourceAgentDelegate
    void sourceAgentLoadedAdView(VQLAdSourceAgent& agent, const platform::ViewPtr& view) override;
    void sourceAgentFailedToLoadAdView(VQLAdSourceAgent& agent) override;
    void sourceAgentAdViewDidResize(VQLAdSourceAgent& agent, platform::Size size) override;
    void adViewCustomDFPDidFinishLoading(VQLAdSourceAgent& agent) override;
    void sourceAgentWillModallyCoverOwningViewController(VQLAdSourceAgent& agent) override;
    void sourceAgentWillModallyUncoverOwningViewController(VQLAdSourceAgent& agent) override;
    void sourceAgentWillLeaveApplication(VQLAdSourceAgent& agent) override;
    void sourceAgentWillDisplayDeferredAd(VQLAdSourceAgent& agent) override;
    void sourceAgentWillDisplayNonDeferredAd(VQLAdSourceAgent& agent) override;
    void sourceAgentCanModallyCoverOwningViewController(VQLAdSourceAgent& agent) override;
    void sourceAgentCannotModallyCoverOwningViewController(VQLAdSourceAgent& agent) override;
    void sourceAgentRequestsModalPresentationForView(VQLAdSourceAgent& agent, const platform::ViewPtr& view) override;
    void sourceAgentDismissesModallyPresentedView(VQLAdSourceAgent& agent) override;
    void sourceAgentRequestsOpenURL(VQLAdSourceAgent& agent, const std::string& url, bool externally) override;
    // VQLAdLogItemDelegate
    void logItemDidLog(const std::shared_ptr<VQLAdLogItem>& item) override;

private:
    void requestNextAd();
    bool requestCurrentAd();
    void tryNextAd();
    void dropAgent();
    // Compares addresses, which tells the agent in use from one that answers late.
    bool isCurrent(const VQLAdSourceAgent& agent) const { return sourceAgent_.get() == &agent; }
    void addCloseButton();
    void removeCloseButton();
    // The returned pointer keeps the delegate alive for the length of a call and is null once the
    // delegate is gone.
    std::shared_ptr<VQLAdTypeSourceDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<VQLAdTypeSourceDelegate> delegate_;
    // Weak, so the source doesn't keep the screen alive.
    std::weak_ptr<platform::ViewController> owningViewController_;
    platform::Size nominalSize_;
    // No value means the list hasn't arrived; an empty vector means it arrived without ads. adView
    // waits in the first case and exhausts the list in the second.
    std::optional<std::vector<std::shared_ptr<VQLAdSpec>>> adList_;
    // NotFound before the first request, then the position of the spec being tried, and the list
    // size once all have been used.
    std::size_t requestedAdIndex_ = VQLAdSpec::NotFound;
    bool adListExhausted_ = false;
    bool adSatisfied_ = false;
    // Set when adView is called before the list is there, and cleared when setAdList acts on it.
    bool requestAdOnceListIsAvailable_ = false;
    std::optional<platform::Date> referenceDate_;
    std::shared_ptr<VQLAdSourceAgent> sourceAgent_;
    // The agent's own view. It normally sits in contentView_, but can move to the controller's
    // view while it is presented modally.
    platform::ViewPtr internalAdView_;
    std::shared_ptr<VQLAdLogItem> logItem_;
    // Holds contentView_ and, beside it, closeButton_.
    std::shared_ptr<VQLAdView> adContainerView_;
    platform::ViewPtr contentView_;
    // The wish, while closeButton_ is the fact: they differ as long as no container exists.
    bool includeCloseButtonTopleft_ = false;
    std::shared_ptr<platform::Button> closeButton_;
    bool useDeferredDisplay_ = false;
    bool useDeferredLoad_ = false;
    platform::ViewPtr modallyPresentedView_;
    bool navigationDisabled_ = false;
    bool isSetUp_ = false;
    // Guards the set-up, list and load-result methods, which change the shared state without a
    // lock.
    platform::SequenceChecker sequence_;
};
