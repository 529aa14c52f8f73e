#pragma once

#include "Classes/app/VQDExternalLinkRequest.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

// The application's own links ("varnello://", its edition schemes and the maker's web site):
// opens the screen the link names, by its "page" parameter or the item it carries. Screens
// install their routes (VQDExternalLinkRoutes); the home page is always there.
class VQDExternalLinkVarnelloLinkRequest : public VQDExternalLinkRequest {
public:
    using VQDExternalLinkRequest::VQDExternalLinkRequest;
    static int handlingPriorityForURLStr(const std::string& urlStr) {
        return handlingPriorityForURLStrShouldHandleWebURLs(urlStr, true);
    }
    static int handlingPriorityForURLStrShouldHandleWebURLs(const std::string& urlStr, bool shouldHandleWebURLs);
    std::string className() const override { return "VQDExternalLinkVarnelloLinkRequest"; }

    // Handed to the page the link opens.
    const platform::Dictionary& dataObjectsToCarryForward() const { return dataObjectsToCarryForward_; }
    void setDataObjectsToCarryForward(platform::Dictionary objects) { dataObjectsToCarryForward_ = std::move(objects); }

    // Names both the parameter that asks the voice landing page for a tutorial and its route.
    static constexpr const char* kShowTutorialRoute = "show_tutorial";
    // The route of any other page of the page map, opened as a card page with the link's parameters.
    static constexpr const char* kPageMapRoute = "page_map_page";

    // The route the link names: "track_page", "artist_page" or "album_page" for an item link
    // ("track_id", "artist_id", "album_id"), "permission_<kind>" for a permission request,
    // "show_tutorial" for a tutorial request, the "page" parameter, else the item page of the web
    // site's short "t", "ar" or "al" ("" for none).
    std::string routeName() const;
    // The item parameter a short key of the web site's item links stands for ("t": "track_id",
    // "ar": "artist_id", "al": "album_id"); none for any other key.
    static std::optional<std::string> itemParameterForShortKey(const std::string& key);
    // The link's parameters but "page", form-encoded, for routes that put them into addresses.
    std::string pageQueryString() const;
    // The page it opens plays its list by itself once loaded: "autoplay" read as a Boolean.
    bool asksForAutoplay() const;

protected:
    void doRequest() override;

private:
    platform::Dictionary dataObjectsToCarryForward_;
};
