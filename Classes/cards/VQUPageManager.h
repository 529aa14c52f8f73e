#pragma once

#include "Classes/cards/VQFPageMap.h"
#include "Classes/cards/VQUPageRequest.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ViewController;
}

// The factory of server-driven pages: looks a page name up in the page map, works out its
// template file and fetch query, and builds the page through the builder its controller class
// registered. Holds the current page map, loading it at first use or ahead of it on a global
// queue. Main thread only.
class VQUPageManager {
public:
    VQUPageManager() = default;
    // Waits for a load ahead still running, which writes the page map's folders.
    ~VQUPageManager();
    VQUPageManager(const VQUPageManager&) = delete;
    VQUPageManager& operator=(const VQUPageManager&) = delete;

    using PageBuilder = std::function<std::shared_ptr<platform::ViewController>(const VQUPageRequest&)>;

    static std::shared_ptr<VQUPageManager> sharedPageManager();
    static void resetForTesting();

    // Page kinds install the builder of their controller class; none removes it.
    static void registerPageBuilder(const std::string& controllerClassName, PageBuilder builder);
    // The controller class of each page type; none for 0 and unknown numbers.
    static std::optional<std::string> controllerClassNameWithPageType(VQFPageType type);

    // Loads it when needed: the installed archive, else the installed document again, else the
    // resources' document. Waits for a load ahead.
    std::shared_ptr<VQFPageMap> pageMap();
    // Starts that load on a global queue (a first launch installs some forty files), so the home
    // page finds the map ready while the window opens. Does nothing once a map is loaded or a load
    // is under way; every call below that installs a map waits for it first.
    void loadPageMapAhead();
    bool updatePageMapImmediatelyWithPageMapXML(const platform::Data& data);
    // Installs the resources' page map; run at the first launch after an update.
    bool purgeCachedPageMapIfNeeded();
    // Installs the page map again from its installed document, else the resources' one: every
    // cached page template is written anew (for one found damaged).
    bool reinstallPageMap();

    // The request for a page, or none for an unknown name, page type 0 or a missing identifier.
    std::optional<VQUPageRequest> pageRequestFromPageMapWithPageName(const std::string& name,
                                                                     const platform::Dictionary& parameters);
    // The parameter an item's page (track, artist, album) cannot open without, else none.
    static std::optional<std::string> itemParameterOfPageType(VQFPageType type);
    // The values the page's update address names (as "$name") that the parameters do not give.
    std::vector<std::string> missingAddressParameters(const std::string& name, const platform::Dictionary& parameters);
    // None also when the page's controller class has no builder yet.
    std::shared_ptr<platform::ViewController> pageViewControllerFromPageMapWithPageName(const std::string& name,
                                                                                        const platform::Dictionary& parameters);

    std::optional<std::string> pageFetchURLWithPageName(const std::string& name, const platform::Dictionary& parameters);
    // Placeholder values are percent-encoded; a bare "$key" and "extra_update_url_params" add
    // pairs, whose names and values are encoded one by one.
    static std::optional<std::string> pageFetchURLWithTemplateURL(const std::optional<std::string>& templateURL,
                                                                  const platform::Dictionary& parameters);
    // The analytics page identity the manager sets on what it builds.
    static std::string pageIdentity(const VQUPageRequest& request, const std::string& mapPageName,
                                    const platform::Dictionary& parameters);

    const std::shared_ptr<VQFPageMap>& currentPageMap() const { return currentPageMap_; }
    void setCurrentPageMap(std::shared_ptr<VQFPageMap> map);

    static VQFPageType pageTypeWithPageTypeString(const std::optional<std::string>& text);

private:
    // Takes the load ahead's map, if one was started and no map was set meanwhile.
    void settleLoadAhead();

    std::shared_ptr<VQFPageMap> currentPageMap_;
    std::future<std::shared_ptr<VQFPageMap>> loadAhead_;
    platform::SequenceChecker sequence_;
};
