/*
 * Keeps a URL only as text and has libcurl parse it afresh for each operation that needs its
 * parts. Creation stores the text libcurl writes back, queryItems() splits the query it extracts,
 * and appendQueryItem() replaces the text with libcurl's new one.
 */
#include "platform/foundation/URLComponents.h"

#include "platform/net/private/CurlLibrary.h"

#include <memory>

namespace platform {

namespace {

struct URLComponentsHandleFree {
    void operator()(CURLU* handle) const { curl().urlCleanup(handle); }
};
using URLComponentsHandle = std::unique_ptr<CURLU, URLComponentsHandleFree>;

// Without this flag libcurl refuses schemes it has no protocol support for.
constexpr unsigned kURLComponentsParseFlags = CURLU_NON_SUPPORT_SCHEME;

URLComponentsHandle urlComponentsParse(const std::string& text) {
    URLComponentsHandle handle(curl().url());
    if (!handle || curl().urlSet(handle.get(), CURLUPART_URL, text.c_str(), kURLComponentsParseFlags) != CURLUE_OK)
        return nullptr;
    return handle;
}

std::optional<std::string> urlComponentsPart(CURLU* handle, CURLUPart part) {
    char* value = nullptr;
    if (curl().urlGet(handle, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    // The string is libcurl's allocation, so it is copied and then released with libcurl's own
    // free.
    std::string out(value);
    curl().free(value);
    return out;
}

} // namespace

Result<URLComponents> URLComponents::componentsWithString(const std::string& text) {
    auto handle = urlComponentsParse(text);
    if (!handle) return Error(kErrorDomain, 1, "The URL could not be parsed.");
    auto whole = urlComponentsPart(handle.get(), CURLUPART_URL);
    if (!whole) return Error(kErrorDomain, 1, "The URL could not be parsed.");
    return URLComponents(std::move(*whole));
}

std::vector<URLComponents::QueryItem> URLComponents::queryItems() const {
    std::vector<QueryItem> items;
    auto handle = urlComponentsParse(text_);
    const auto query = handle ? urlComponentsPart(handle.get(), CURLUPART_QUERY) : std::nullopt;
    if (!query || query->empty()) return items;
    std::size_t start = 0;
    // For "a=1&&b" the pieces end at 3, 4 and 6: "a=1", an empty one that is skipped, and "b";
    // start then becomes 7 and the loop stops.
    while (start <= query->size()) {
        const std::size_t end = std::min(query->find('&', start), query->size());
        const std::string pair = query->substr(start, end - start);
        if (!pair.empty()) {
            // Only the first equals sign splits: "a=b=c" has the value "b=c", "a=" an empty value
            // and "a" none.
            const auto equals = pair.find('=');
            if (equals == std::string::npos)
                items.push_back({pair, std::nullopt});
            else
                items.push_back({pair.substr(0, equals), pair.substr(equals + 1)});
        }
        start = end + 1;
    }
    return items;
}

void URLComponents::appendQueryItem(const std::string& name, const std::string& value) {
    auto handle = urlComponentsParse(text_);
    if (!handle) return;
    const std::string pair = name + "=" + value;
    // libcurl adds the "&" after an existing query and leaves the first "=" unencoded as the
    // separator. On failure text_ stays as it was.
    if (curl().urlSet(handle.get(), CURLUPART_QUERY, pair.c_str(), CURLU_APPENDQUERY | CURLU_URLENCODE) != CURLUE_OK) return;
    if (auto whole = urlComponentsPart(handle.get(), CURLUPART_URL)) text_ = std::move(*whole);
}

} // namespace platform
