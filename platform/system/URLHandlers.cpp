/*
 * Decides whether a URL can be opened by looking its scheme up in a set, and keeps two histories.
 * A request with a completion is recorded first, then goes through the plain open, which records
 * it again only if the scheme is registered. The set and both histories share one mutex that is
 * not recursive, so no function here may call another that locks while it holds the lock.
 */
#include "platform/system/URLHandlers.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <set>

namespace platform {

namespace {

// The system settings open the application's own page for "app-settings:".
std::set<std::string, std::less<>> defaultSchemes() { return {"http", "https", "mailto", "app-settings"}; }

std::mutex& schemesMutex() {
    static std::mutex m;
    return m;
}

std::set<std::string, std::less<>>& schemes() {
    static std::set<std::string, std::less<>> s = defaultSchemes();
    return s;
}

std::vector<std::string>& opened() {
    static std::vector<std::string> o;
    return o;
}

std::vector<std::string>& requested() {
    static std::vector<std::string> r;
    return r;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The scheme of a URL text: a letter, then letters, digits, "+", "-" or ".", up to the first ":".
std::optional<std::string> schemeOf(std::string_view text) {
    auto colon = text.find(':');
    // Text without a colon, or starting with one, has no scheme. In "a/b:c" the slash before the
    // colon rules it out below.
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    // A URL holds no white space or control characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    return lowered(text.substr(0, colon));
}

[[maybe_unused]] const bool kURLHandlersResetRegistered = ResetRegistry::add(&URLHandlers::resetForTesting);

} // namespace

bool URLHandlers::canOpenURL(std::string_view urlText) {
    auto scheme = schemeOf(urlText);
    if (!scheme) return false;
    std::lock_guard lock(schemesMutex());
    return schemes().count(*scheme) > 0;
}

void URLHandlers::registerScheme(std::string scheme) {
    std::lock_guard lock(schemesMutex());
    schemes().insert(lowered(scheme));
}

void URLHandlers::unregisterScheme(std::string_view scheme) {
    std::lock_guard lock(schemesMutex());
    auto it = schemes().find(lowered(scheme));
    // Removing a scheme that is not registered does nothing.
    if (it != schemes().end()) schemes().erase(it);
}

bool URLHandlers::openURL(std::string_view urlText) {
    // Must come before the lock, since canOpenURL takes the same mutex.
    if (!canOpenURL(urlText)) return false;
    std::lock_guard lock(schemesMutex());
    // Bounded: a long run that opens many links keeps only the latest.
    if (opened().size() == 64) opened().erase(opened().begin());
    opened().emplace_back(urlText);
    return true;
}

std::vector<std::string> URLHandlers::openedURLs() {
    std::lock_guard lock(schemesMutex());
    // The return by value copies the list while the lock is held, so the caller's copy is
    // unaffected by later opens.
    return opened();
}

void URLHandlers::openURL(std::string urlText, std::function<void(bool)> completion) {
    {
        std::lock_guard lock(schemesMutex());
        // At 64 entries the oldest goes before the new one is added, so the list never grows
        // beyond 64.
        if (requested().size() == 64) requested().erase(requested().begin());
        requested().push_back(urlText);
    }
    // The block above has released the mutex by now; openURL locks it again.
    const bool success = openURL(std::string_view(urlText));
    // The completion is queued for failures as well, with false, and may be empty.
    DispatchQueue::main()->async([success, completion = std::move(completion)] {
        if (completion) completion(success);
    });
}

std::vector<std::string> URLHandlers::requestedURLs() {
    std::lock_guard lock(schemesMutex());
    return requested();
}

void URLHandlers::resetForTesting() {
    // One lock covers all three changes, so no other thread sees default schemes beside old
    // histories.
    std::lock_guard lock(schemesMutex());
    schemes() = defaultSchemes();
    opened().clear();
    requested().clear();
}

} // namespace platform
