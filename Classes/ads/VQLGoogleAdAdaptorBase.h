#pragma once

#include "Classes/ads/VQLAdSourceAgent.h"
#include "Classes/ads/VQLAdTypeSource.h"
#include "platform/foundation/Error.h"
#include "platform/ui/AdServingKit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Lets an agent of the ad layer serve as a custom banner event in the ad-serving kit's own
// mediation: the kit asks for a banner, the adaptor drives the agent and reports its outcome.
// Abstract: a concrete adaptor names its agent class and reads the server's parameters. Main thread.
class VQLGoogleAdAdaptorBase : public VQLAdSourceAgentDelegate,
                               public platform::adserving::CustomEventBanner,
                               public std::enable_shared_from_this<VQLGoogleAdAdaptorBase> {
public:
    static constexpr const char* kErrorDomain = "kVQLGoogleAdAdaptorErrorDomain";
    enum ErrorCode : long { UnsupportedType = 1, LoadNotStarted = 2, NoAd = 3, UnreadableParameters = 4 };

    ~VQLGoogleAdAdaptorBase() override;

    // The agent class the adaptor drives, by name ("VQLAdSourceAgentHouse", "VQLAdSourceAgentAdMob").
    virtual std::string sourceAgentClassName() const = 0;
    // Configures the agent from the parameter string's parts and the request's extras.
    [[nodiscard]] virtual std::optional<platform::Error>
    setUpAdaptorWithParameters(const std::vector<std::string>& parameters, const platform::Dictionary& additionalParameters) = 0;

    static std::string localizedErrorReasonForCode(long code);
    static platform::Error adaptorError(long code, const std::optional<platform::Error>& underlying = std::nullopt);
    // The agent classes an adaptor may name; the ads area installs its agents.
    static void registerAgentClass(const std::string& name, VQLAdTypeSource::AgentClass agentClass);
    static std::optional<VQLAdTypeSource::AgentClass> agentClassNamed(const std::string& name);

    void requestBannerAd(platform::Size adSize, const std::string& parameter, const std::string& label,
                         const platform::adserving::CustomEventRequest& request) override;

    const std::shared_ptr<VQLAdSourceAgent>& sourceAgent() const { return sourceAgent_; }
    const platform::ViewPtr& adView() const { return adView_; }

    // VQLAdSourceAgentDelegate
    void sourceAgentLoadedAdView(VQLAdSourceAgent& agent, const platform::ViewPtr& view) override;
    void sourceAgentFailedToLoadAdView(VQLAdSourceAgent& agent) override;
    void sourceAgentAdViewDidResize(VQLAdSourceAgent&, platform::Size) override {}
    void sourceAgentWillModallyCoverOwningViewController(VQLAdSourceAgent& agent) override;
    void sourceAgentWillModallyUncoverOwningViewController(VQLAdSourceAgent& agent) override;
    void sourceAgentWillLeaveApplication(VQLAdSourceAgent& agent) override;

private:
    void fail(long code, const std::optional<platform::Error>& underlying = std::nullopt);

    std::shared_ptr<VQLAdSourceAgent> sourceAgent_;
    platform::ViewPtr adView_;
};
