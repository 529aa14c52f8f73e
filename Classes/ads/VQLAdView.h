#pragma once

#include "Classes/ui/VQUAdHost.h"

#include <memory>

class VQLAdSourceAgent;

// Everything that shows an ad on a screen: the part of it the host treats as the ad's extent
// (content size and offset, from the banner base) and the agent that fills it.
class VQLAdView : public VQUAdBannerView {
public:
    explicit VQLAdView(platform::Rect frame = {});
    std::string className() const override { return "VQLAdView"; }

    std::shared_ptr<VQLAdSourceAgent> sourceAgent() const { return sourceAgent_.lock(); }
    void setSourceAgent(std::weak_ptr<VQLAdSourceAgent> agent) { sourceAgent_ = std::move(agent); }
    void reloadAd() override;

private:
    std::weak_ptr<VQLAdSourceAgent> sourceAgent_;
};
