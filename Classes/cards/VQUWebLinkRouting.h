#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

// How a web card hands the links tapped inside it to the application's link handlers (the API
// hit, the store and the application's own links), which live above the cards; the launch
// installs it. Until then no link is handled and every tapped link loads in place.
struct VQUWebLinkRouting {
    // The answer of an API hit: its status, its results and the page's callback name.
    using APIReply = std::function<void(long status, const std::string& results, const std::string& callback)>;
    // A submitted request, cancelled when the card stops.
    struct Request {
        virtual ~Request() = default;
        virtual void cancel() = 0;
    };

    // True when one of the handlers takes the address.
    std::function<bool(const std::string& url)> handles;
    // Submits the address, tapped in the page at origin (none: a page given as HTML), to its
    // handler; an API hit answers through the reply. None when no handler took it.
    std::function<std::shared_ptr<Request>(const std::string& url, const std::optional<std::string>& origin, APIReply reply)>
        submit;

    static const VQUWebLinkRouting& current();
    static void install(VQUWebLinkRouting routing);
    static void resetForTesting();
};
