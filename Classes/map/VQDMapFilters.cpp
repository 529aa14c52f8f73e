/*
 * Holds the genre filter list, which starts with built-in entries and is rewritten from a server
 * document. The base class is given the request name, and a document reaches the parser through
 * updateFromDataDocument. Listeners are told once per document, after the whole of it has been
 * read.
 */
#include "Classes/map/VQDMapFilters.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/SharedInstance.h"

VQDMapFilters::VQDMapFilters() : VQDMapServerList("getMapFilters") {
    filters_.push_back(VQDMapFilter::allFilter());
    for (const auto& [name, key] : {std::pair{"urban", "mapFilterNameUrbanStringKey"},
                                    {"rock", "mapFilterNameRockStringKey"},
                                    {"country", "mapFilterNameCountryStringKey"},
                                    {"latin", "mapFilterNameLatinStringKey"}})
        filters_.push_back(VQDMapFilter::mapFilterWithName(name, VQULocalizedString::localizedStringForKey(key)));
}

std::shared_ptr<VQDMapFilters> VQDMapFilters::sharedVQDMapFilters() {
    return platform::SharedInstance<VQDMapFilters>::get([] {
        auto filters = std::make_shared<VQDMapFilters>();
        filters->observeApplication();
        return filters;
    });
}

void VQDMapFilters::resetForTesting() { platform::SharedInstance<VQDMapFilters>::reset(); }

void VQDMapFilters::updateFiltersFromDataDocument(const VQDDataDocument& document) {
    sequence_.checkCalledOnValidSequence();
    const auto& root = document.rootElement();
    if (!root) return;
    bool appended = false;
    for (const auto& child : root->elements()) {
        if (!child || child->name() != "filters") continue;
        // Cleared for each "filters" element, so with several the last one decides the content. A
        // document without such an element leaves the current list alone.
        filters_.clear();
        for (const auto& element : child->elements()) {
            if (!element || element->name() != "filter" || !element->attributes()) continue;
            const auto& a = *element->attributes();
            auto type = attributeText(a, "type"), name = attributeText(a, "name"), image = attributeText(a, "image_url");
            if (!type || type->empty() || !name || name->empty()) continue;
            // The type becomes the filter's name and the name its label. For "all" the shared
            // filter is used instead, so the server's label and image are ignored, though an empty
            // name still skips the entry.
            filters_.push_back(
                *type == "all" ? VQDMapFilter::allFilter()
                               : VQDMapFilter::mapFilterWithName(*type, *name, image && !image->empty() ? image : std::nullopt));
            appended = true;
        }
    }
    if (!appended) return;
    // Reached when, say, a first element gave rock and a second was empty: appended is true, yet
    // the list was cleared again.
    if (filters_.empty()) filters_.push_back(VQDMapFilter::allFilter());
    platform::NotificationCenter::defaultCenter().postOnMainQueue({kVQDMapFiltersChangedNotification, this, {}});
}
