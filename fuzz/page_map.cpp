// Feeds arbitrary bytes to the page-map text passes and both page-map readers, as an
// installation reads them, without touching the disk.
#include "Classes/cards/VQFPageMapEntryWrapper.h"
#include "Classes/cards/VQFPageMapUpdater.h"
#include "Classes/cards/VQFPageMapWrapper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The passes are chained as comments stripped first, then the header and the page chunks both cut
// from the stripped text, so each size or content check compares a result with its own input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string document(reinterpret_cast<const char*>(bytes), size);
    auto text = VQFPageMapUpdater::removeCommentsFromXMLString(document);
    if (!text) return 0;
    if (text->size() > document.size()) std::abort();
    auto header = VQFPageMapUpdater::pageMapXMLWithoutPagesFromFullPageMapXML(*text);
    // A missing header does not end the run: the page chunks are still looked for in the same
    // text.
    if (header) {
        if (header->size() > text->size()) std::abort();
        if (auto wrapper = VQFPageMapWrapper::initWithPageMapXML(*header)) (void)wrapper->pageMap()->version();
    }
    auto chunks = VQFPageMapUpdater::findPageXMLChunksFromPageMapXML(*text);
    if (!chunks) return 0;
    for (const std::string& chunk : *chunks) {
        // A chunk must be a verbatim piece of the text, not a rebuilt one.
        if (text->find(chunk) == std::string::npos) std::abort();
        auto page = VQFPageMapEntryWrapper::initWithPageXML(chunk);
        if (!page) continue;
        const auto& entry = *page->entry();
        // A name such as "a/b" may be read from a page, but it must not count as installable.
        if (entry.pageName() && VQFPageMapUpdater::isInstallablePageName(*entry.pageName()) &&
            entry.pageName()->find('/') != std::string::npos)
            std::abort();
        (void)entry.pageType();
        (void)entry.pageUpdateURLTemplate();
    }
    return 0;
}
