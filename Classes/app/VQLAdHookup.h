#pragma once

#include <memory>
#include <optional>
#include <string>

class VQUAdBannerView;

// Connects the ad layer to the shell: the session's ad switches, the links ads open, and the
// banners of screens. Main thread.
class VQLAdHookup {
public:
    // Where the ad-serving kit asks for ads: this setting, else the local service; none: the
    // kit's ads fail and the waterfall moves on.
    static constexpr const char* kAdServeBaseURLKey = "ad_serve_base_url";
    static void install();
    // Makes the ad manager, which reads the stored ad switches back, and points the kit at its
    // server: the launch runs it before the session document can change them.
    static void startServingAds();
    static std::optional<std::string> adServeBaseURL();
    // Whether an ad may open one of the application's own links: item pages, pages of the page
    // map and the browser only; permission, settings, listening and account links are not.
    static bool adMayOpenOwnLink(const std::string& url);
    // A screen's banner of its page's own web content (an address, else HTML), 320 x 50.
    static std::shared_ptr<VQUAdBannerView> customBanner(const std::optional<std::string>& urlStr,
                                                         const std::optional<std::string>& html);
};
