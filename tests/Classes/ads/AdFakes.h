/*
 * Supplies the ad tests with agents they can steer, recorders that turn delegate calls into
 * strings, and a builder of ad specs. While a FakeAgents object lives, type sources get their
 * agents from it; a test then calls deliver() or fail() on a kept agent, and the outcome travels
 * through the source under test to a recorder. The agent classes are global state, so the object
 * must outlive the sources that load through it.
 */
#pragma once

#include "Classes/ads/VQLAdSource.h"
#include "Classes/ads/VQLAdSourceAgent.h"
#include "Classes/ads/VQLAdTypeSource.h"

#include <memory>
#include <string>
#include <vector>

namespace adtest {

// An agent the test drives: it records what it was asked and reports what the test says.
class FakeAgent : public VQLAdSourceAgent {
public:
    using VQLAdSourceAgent::VQLAdSourceAgent;
    // False makes loadAd() refuse at once, which differs from fail(), where a load that was
    // accepted reports its failure later.
    bool acceptLoad = true;
    int loads = 0, setDowns = 0, deferredLoads = 0;
    void setUp() override {}
    void setDown() override { ++setDowns; }
    bool loadAd() override {
        ++loads;
        return acceptLoad;
    }
    void modallyCoverWithAd() override {}
    bool canModallyCover() const override { return false; }
    void sendDeferredDisplay() override {}
    void sendDeferredLoad() override { ++deferredLoads; }
    void deliver(platform::Size size = {320, 50}) {
        auto view = std::make_shared<platform::View>(platform::Rect(0, 0, size.width, size.height));
        // The log item is written first, so whoever hears of the view already finds the get
        // logged. A log item must have been set before; a missing delegate just drops the report.
        logItem()->logGet();
        if (auto d = delegate()) d->sourceAgentLoadedAdView(*this, view);
    }
    void fail() {
        logItem()->logError();
        if (auto d = delegate()) d->sourceAgentFailedToLoadAdView(*this);
    }
};

// Installs fake agents for both kinds and keeps every agent made.
struct FakeAgents {
    std::vector<std::shared_ptr<FakeAgent>> made;
    std::vector<bool> accept; // per agent made, in order; missing: accept
    FakeAgents() {
        auto agentClass = VQLAdTypeSource::AgentClass{[](std::size_t type) { return type == 0 || type == 2; },
                                                      [this](std::weak_ptr<platform::ViewController> owner, platform::Size size,
                                                             std::size_t type) -> std::shared_ptr<VQLAdSourceAgent> {
                                                          auto agent = std::make_shared<FakeAgent>(std::move(owner), size, type);
                                                          // made.size() is the new agent's index, because the
                                                          // agent is added afterwards. With accept = {false},
                                                          // the first agent finds 0 below 1 and refuses its
                                                          // load, while the second finds 1 not below 1 and
                                                          // keeps acceptLoad at true.
                                                          if (made.size() < accept.size())
                                                              agent->acceptLoad = accept[made.size()];
                                                          made.push_back(agent);
                                                          return agent;
                                                      }};
        VQLAdTypeSource::setAgentClass(VQLAdTypeSource::AgentKind::House, agentClass);
        VQLAdTypeSource::setAgentClass(VQLAdTypeSource::AgentKind::SDK, agentClass);
    }
    // The installed factories capture this, so they are taken out before the object goes.
    ~FakeAgents() { VQLAdTypeSource::resetAgentClassesForTesting(); }
};

// Records what a type source or an ad source reports.
struct TypeSourceRecorder : VQLAdTypeSourceDelegate {
    std::vector<std::string> events;
    std::vector<std::shared_ptr<VQLAdLogItem>> items;
    std::vector<std::string> actions;
    void typeSourceWillLoadAd(VQLAdTypeSource&) override { events.push_back("will"); }
    void typeSourceDidLoadAd(VQLAdTypeSource&) override { events.push_back("did"); }
    void typeSourceFailedToLoadAd(VQLAdTypeSource&) override { events.push_back("failed"); }
    void typeSourceDidLogItem(VQLAdTypeSource&, const std::shared_ptr<VQLAdLogItem>& item) override {
        items.push_back(item);
        // The action is noted as text at once, because the item itself is shared and its action
        // changes with a later log call; items shows the latest state, actions the history.
        actions.push_back(VQLAdLogItem::stringForAction(item->action()));
    }
    void typeSourceNeedsNavigationDisabled(VQLAdTypeSource&) override { events.push_back("nav-off"); }
    void typeSourceNavigationCanBeReenabled(VQLAdTypeSource&) override { events.push_back("nav-on"); }
    void typeSourceRequestsOpenURL(VQLAdTypeSource&, const std::string& url, bool) override { events.push_back("open " + url); }
    void typeSourceAdViewWasClosed(VQLAdTypeSource&) override { events.push_back("closed"); }
};

struct AdSourceRecorder : VQLAdSourceDelegate {
    std::vector<std::string> events;
    void adSourceNeedsNavigationDisabled(VQLAdSource&) override { events.push_back("nav-off"); }
    void adSourceNavigationCanBeReenabled(VQLAdSource&) override { events.push_back("nav-on"); }
    void adSourceWillChangeAdForType(VQLAdSource&, std::size_t t) override { events.push_back("will " + std::to_string(t)); }
    void adSourceDidChangeAdForType(VQLAdSource&, std::size_t t) override { events.push_back("did " + std::to_string(t)); }
    void adSourceDidErrorForType(VQLAdSource&, std::size_t t) override { events.push_back("error " + std::to_string(t)); }
    void adSourceAdViewWasClosed(VQLAdSource&) override { events.push_back("closed"); }
};

// A spec as the package parser makes it.
inline std::shared_ptr<VQLAdSpec> spec(const std::string& id, std::string type = "banner", platform::Dictionary more = {}) {
    // Defaults fill in just what the caller left out, while ad_id is overwritten by id. The type
    // travels in a separate dictionary, as the attribute of the enclosing group.
    if (!more.contains("format")) more["format"] = "5";
    if (!more.contains("source")) more["source"] = "admobsdk";
    more["ad_id"] = id;
    return VQLAdSpec::specWithAdAttributes(more, {{"type", std::move(type)}});
}

} // namespace adtest
