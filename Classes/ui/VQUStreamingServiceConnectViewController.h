#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

// What a streaming-service popup shows: a logo on a coloured field, a title, a subtitle and a
// button area, with a dismiss action for its close button.
struct VQUStreamingServiceConnectViewControllerConfiguration {
    VQUStreamingServiceConnectViewControllerConfiguration(std::shared_ptr<const platform::Image> logo,
                                                          platform::ViewPtr buttonAreaView,
                                                          std::function<void()> dismissButtonTapped)
        : logo(std::move(logo)), buttonAreaView(std::move(buttonAreaView)), dismissButtonTapped(std::move(dismissButtonTapped)) {}

    std::shared_ptr<const platform::Image> logo;
    bool logoIsTemplate = false; // drawn in the tint colour
    platform::ViewPtr buttonAreaView;
    std::function<void()> dismissButtonTapped;
    std::string title;
    std::string subtitle;
    platform::ColorPtr logoBackgroundColor;
    platform::ColorPtr logoTintColor;
};

// The popup itself: logo, texts and the button area stacked in its view.
class VQUStreamingServiceConnectViewController : public platform::ViewController {
public:
    explicit VQUStreamingServiceConnectViewController(VQUStreamingServiceConnectViewControllerConfiguration configuration)
        : configuration_(std::move(configuration)) {}
    std::string className() const override { return "VQUStreamingServiceConnectViewController"; }

    const VQUStreamingServiceConnectViewControllerConfiguration& configuration() const { return configuration_; }
    const std::string& logGAEventPageIdentity() const { return pageIdentity_; }
    void setLogGAEventPageIdentity(std::string identity) { pageIdentity_ = std::move(identity); }
    // The close button's action.
    void dismissButtonTapped() {
        if (configuration_.dismissButtonTapped) configuration_.dismissButtonTapped();
    }

    // Band height and title and subtitle sizes: a tablet's, else a phone's.
    struct Metrics {
        double titleSize;
        double subtitleSize;
        double bandHeight;
    };
    static Metrics metricsForCurrentDevice();

    void viewDidLoad() override;

private:
    VQUStreamingServiceConnectViewControllerConfiguration configuration_;
    std::string pageIdentity_;
};
