/*
 * Picks a request class for a URL text, runs submitted requests one after another on the main
 * queue and asks the system to open addresses. requestForURLStr chooses from a fixed table of
 * classes, and submitRequest keeps the request in pending_ until its run reports back to finished.
 * The mutex guards both pending_ and the remembered can-open answers.
 */
#include "Classes/app/VQDExternalLinkRequestManager.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/app/VQDExternalLinkBrowserLinkRequest.h"
#include "Classes/app/VQDExternalLinkItunesLinkRequest.h"
#include "Classes/app/VQDExternalLinkMailLinkRequest.h"
#include "Classes/app/VQDExternalLinkPeravoAPILinkRequest.h"
#include "Classes/app/VQDExternalLinkTwitterAPIHitLinkRequest.h"
#include "Classes/app/VQDExternalLinkTwitterLinkRequest.h"
#include "Classes/app/VQDExternalLinkUIAppLinkRequest.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/URLHandlers.h"

#include <algorithm>
#include <array>

namespace {

// A table row that stands for a request class: its static priority check can be asked without
// making an object, and make builds one for the chosen link.
struct HandlerClass {
    const char* name;
    int (*priority)(const std::string&);
    std::shared_ptr<VQDExternalLinkRequest> (*make)(const std::string&);
};

template <typename Request>
HandlerClass handler(const char* name) {
    // The lambda captures nothing, which lets it convert to the plain function pointer in
    // HandlerClass. A request class without its own priority check would use the base's and never
    // be chosen.
    return {name, &Request::handlingPriorityForURLStr, [](const std::string& urlStr) -> std::shared_ptr<VQDExternalLinkRequest> {
                return std::make_shared<Request>(urlStr);
            }};
}

// The order matters: among classes that answer FirstChoice for the same link, the earliest here
// gets it, and the same holds for Fallback.
const std::array<HandlerClass, 8>& handlerClasses() {
    static const std::array<HandlerClass, 8> classes = {
        handler<VQDExternalLinkTwitterLinkRequest>("VQDExternalLinkTwitterLinkRequest"),
        handler<VQDExternalLinkTwitterAPIHitLinkRequest>("VQDExternalLinkTwitterAPIHitLinkRequest"),
        handler<VQDExternalLinkVarnelloLinkRequest>("VQDExternalLinkVarnelloLinkRequest"),
        handler<VQDExternalLinkPeravoAPILinkRequest>("VQDExternalLinkPeravoAPILinkRequest"),
        handler<VQDExternalLinkItunesLinkRequest>("VQDExternalLinkItunesLinkRequest"),
        handler<VQDExternalLinkMailLinkRequest>("VQDExternalLinkMailLinkRequest"),
        handler<VQDExternalLinkBrowserLinkRequest>("VQDExternalLinkBrowserLinkRequest"),
        handler<VQDExternalLinkUIAppLinkRequest>("VQDExternalLinkUIAppLinkRequest"),
    };
    return classes;
}

} // namespace

std::shared_ptr<VQDExternalLinkRequestManager> VQDExternalLinkRequestManager::sharedInstance() {
    return platform::SharedInstance<VQDExternalLinkRequestManager>::get();
}

void VQDExternalLinkRequestManager::resetForTesting() { platform::SharedInstance<VQDExternalLinkRequestManager>::reset(); }

std::vector<std::string> VQDExternalLinkRequestManager::handlerClassNames() {
    std::vector<std::string> names;
    for (const HandlerClass& c : handlerClasses()) names.emplace_back(c.name);
    return names;
}

std::shared_ptr<VQDExternalLinkRequest>
VQDExternalLinkRequestManager::requestForURLStr(const std::optional<std::string>& urlStr) {
    if (!urlStr || urlStr->empty()) return nullptr;
    const HandlerClass* fallback = nullptr;
    for (const HandlerClass& c : handlerClasses()) {
        int priority = c.priority(*urlStr);
        if (priority == VQDExternalLinkRequest::FirstChoice) return c.make(*urlStr);
        // Only remembered, since a later class may still answer FirstChoice. A "mailto:" link is
        // made as soon as the mail class is reached, while a web address goes to the browser class
        // only after the whole table gave no FirstChoice. The pointer stays valid because the
        // table is static.
        if (priority == VQDExternalLinkRequest::Fallback && !fallback) fallback = &c;
    }
    return fallback ? fallback->make(*urlStr) : nullptr;
}

std::shared_ptr<VQDExternalLinkRequest>
VQDExternalLinkRequestManager::requestForExternalLink(const std::shared_ptr<PeravoExternalLink>& link) {
    if (!link) return nullptr;
    auto request = requestForURLStr(link->actionURLString());
    // No request is made when no class takes the link's address, and that null is passed on to the
    // caller.
    if (request) request->setLink(link);
    return request;
}

// Returns before the request starts, so the caller can still cancel it. From here until finished,
// pending_ shares ownership of the request.
void VQDExternalLinkRequestManager::submitRequest(const std::shared_ptr<VQDExternalLinkRequest>& request) {
    sequence_.checkCalledOnValidSequence();
    if (!request) return;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(request);
    }
    // Runs in submission order: the main queue is serial.
    std::weak_ptr<VQDExternalLinkRequestManager> weak = weak_from_this();
    // The queued work holds the request but not the manager: if the manager is gone by then, the
    // request is not run.
    platform::DispatchQueue::main()->async([weak, request] {
        auto self = weak.lock();
        if (!self) return;
        // A raw pointer is enough, as finished only compares it; a shared one would make the
        // request own itself through its stored handler.
        request->run([weak, raw = request.get()] {
            if (auto manager = weak.lock()) manager->finished(raw);
        });
    });
}

// A waiting request is not taken out of pending_ here: its turn still comes, run declines it, and
// finished then removes it.
void VQDExternalLinkRequestManager::cancelRequest(const std::shared_ptr<VQDExternalLinkRequest>& request) {
    sequence_.checkCalledOnValidSequence();
    if (request) request->cancel();
}

std::size_t VQDExternalLinkRequestManager::pendingRequestCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void VQDExternalLinkRequestManager::finished(const VQDExternalLinkRequest* request) {
    // Declared before the lock because locals are destroyed in reverse order: the mutex is free
    // again before the request can be destroyed. Moving the pointer out before erase serves the
    // same end.
    std::shared_ptr<VQDExternalLinkRequest> done; // released outside the lock
    std::lock_guard lock(mutex_);
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& r) { return r.get() == request; });
    if (it == pending_.end()) return;
    done = std::move(*it);
    pending_.erase(it);
}

bool VQDExternalLinkRequestManager::canUIAppOpenURLString(const std::optional<std::string>& urlString) {
    if (!urlString) return false;
    // Held during the system query too, so threads asking about the same text at once cause a
    // single query. Answers are kept per exact text, negative ones included.
    std::lock_guard lock(mutex_);
    auto it = canOpenAnswers_.find(*urlString);
    if (it != canOpenAnswers_.end()) return it->second;
    bool answer = platform::URLHandlers::canOpenURL(*urlString);
    canOpenAnswers_.emplace(*urlString, answer);
    return answer;
}

// Goes straight to the system without consulting the remembered answers.
bool VQDExternalLinkRequestManager::openURLWithUIApp(const std::string& url) { return platform::URLHandlers::openURL(url); }
