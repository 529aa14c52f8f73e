#pragma once

#include "library/VQFoundation/VQFRevision.h"
#include "platform/foundation/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
class NavigationController;
}

class VarnelloController;
class VQDExternalLinkRequest;

// Posted on the main thread, no object, when the reachability flags of the default host change
// (never for the first report); the flags are under the flags key as an unsigned 32-bit number.
inline constexpr const char* kVarnelloNetworkReachabilityDidChangeNotification =
    "kVarnelloNetworkReachabilityDidChangeNotification";
inline constexpr const char* kVarnelloNetworkReachabilityDidChangeFlagsKey = "kVarnelloNetworkReachabilityDidChangeFlagsKey";

class VarnelloControllerDelegate {
public:
    virtual ~VarnelloControllerDelegate() = default;
    // The user chose a new search.
    virtual void varnelloControllerDidRequestNewSearch(VarnelloController& controller) = 0;
};

// The central controller: the root navigation controller, the network facts of the default
// host and the new-search action.
class VarnelloController {
public:
    static std::shared_ptr<VarnelloController> sharedInstance();
    static void resetForTesting();

    // Listens to the network centre's reachability reports of the default host.
    VarnelloController();

    // The root navigation controller: none before launch builds it.
    std::shared_ptr<platform::NavigationController> navigationController() const;
    void setNavigationController(std::shared_ptr<platform::NavigationController> controller);

    std::shared_ptr<VarnelloControllerDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VarnelloControllerDelegate> delegate);

    // A reachability report for the default host. Main thread.
    void reachabilityFlagsChanged(std::uint32_t flags);
    std::optional<std::uint32_t> reachabilityFlags() const;
    // "&network=cell" on a cellular route, "&network=wifi" when the host is reachable without a
    // connection to set up first, else empty.
    std::string networkString() const;

    bool isPad() const;
    VQFRevision revisionFromAppBundle() const;
    // Whether the bundle's revision is a development build.
    bool isTypeDevelopment() const;

    // Tells the delegate that a new search was chosen.
    void doNewSearchAction();

    // Submits a link request for a mail link, a link to the social-network relay or one of the
    // application's own links, and answers YES; any other link is left alone (NO). A mail link
    // that cannot be sent answers NO.
    bool handleUrlStr(const std::string& urlStr) { return submitRequestForUrlStr(urlStr) != nullptr; }
    // handleUrlStr's work: the request it submitted, or none.
    std::shared_ptr<VQDExternalLinkRequest> submitRequestForUrlStr(const std::string& urlStr);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<platform::NavigationController> navigationController_;
    std::weak_ptr<VarnelloControllerDelegate> delegate_;
    std::optional<std::uint32_t> flags_;
    platform::ScopedObserver networkObserver_;
};
