// Feeds arbitrary text to the readers of links the application is asked to open: the URL
// check and the link handlers' parts. A link that reads keeps its scheme and host in lower case,
// and an accepted URL keeps its text.
#include "Classes/app/VQDExternalLinkURL.h"
#include "platform/foundation/URL.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool lowerCase(const std::string& text) {
    for (unsigned char c : text)
        if (std::isupper(c)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    if (auto url = platform::URL::URLWithString(text); url && url->absoluteString() != text) std::abort();
    auto link = VQDExternalLinkURL::parse(text);
    if (!link) return 0;
    if (!lowerCase(link->scheme) || !lowerCase(link->host)) std::abort();
    for (const auto& [name, value] : link->query)
        if (link->parameter(name) != value) std::abort();
    (void)link->isMakerWebHost();
    (void)link->isMakerAPIHost();
    return 0;
}
