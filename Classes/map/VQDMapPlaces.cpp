/*
 * Holds the list of places the map can jump to, loaded first from a bundled property list and
 * later replaced from a server document. Both routes produce VQDMapPlace objects, but each has its
 * own checks: the bundled list carries typed numbers, the server sends attributes as text. The
 * base class is given the request name, and observers are notified after a document that yielded
 * at least one place.
 */
#include "Classes/map/VQDMapPlaces.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/Bundle.h"

namespace {

// A decimal text; 0 and unreadable text read as 1.0.
double mapPlaceSpan(const std::string& text) {
    // The text "0.25" gives 0.25, while "0" gives 1.0, so a region does not get a zero extent.
    const double span = platform::stringDoubleValue(text);
    return span == 0 ? 1.0 : span;
}

} // namespace

VQDMapPlaces::VQDMapPlaces() : VQDMapServerList("getMapPlaces") {
    const auto path = platform::Bundle::mainBundle()->pathForResource(kResourceName, "plist");
    // Here and at the checks below, a missing or unreadable resource ends construction with an
    // empty list instead of an error; a server document can still fill it.
    if (path.empty()) return;
    auto bytes = platform::FileManager::contentsOfFile(path);
    if (!bytes) return;
    auto root = platform::PropertyList::valueFromData(*bytes);
    if (!root || !root->isDictionary()) return;
    auto it = root->dictionary().find("Places");
    if (it == root->dictionary().end() || !it->second.isArray()) return;
    // Entries are judged one by one: one that is not a dictionary or lacks a required value is
    // left out, and the rest keep their order.
    for (const auto& entry : it->second.array())
        if (entry.isDictionary())
            if (auto place = VQDMapPlace::mapPlaceWithDictionary(entry.dictionary())) places_.push_back(place);
}

// The instance is told to observe the application here, after construction, so this constructor
// does not ask for it when a list is made directly.
std::shared_ptr<VQDMapPlaces> VQDMapPlaces::sharedVQDMapPlaces() {
    return platform::SharedInstance<VQDMapPlaces>::get([] {
        auto places = std::make_shared<VQDMapPlaces>();
        places->observeApplication();
        return places;
    });
}

void VQDMapPlaces::resetForTesting() { platform::SharedInstance<VQDMapPlaces>::reset(); }

void VQDMapPlaces::updatePlacesFromDataDocument(const VQDDataDocument& document) {
    sequence_.checkCalledOnValidSequence();
    const auto& root = document.rootElement();
    if (!root) return;
    bool appended = false;
    for (const auto& child : root->elements()) {
        if (!child || child->name() != "places") continue;
        // Each "places" element starts the list afresh, so places from an earlier one in the same
        // document do not survive.
        places_.clear();
        for (const auto& element : child->elements()) {
            if (!element || element->name() != "place" || !element->attributes()) continue;
            const auto& a = *element->attributes();
            auto key = attributeText(a, "key"), name = attributeText(a, "name"), country = attributeText(a, "country");
            const std::string *lat = attributeString(a, "lat"), *lon = attributeString(a, "lon");
            const std::string *latSpan = attributeString(a, "lat_span"), *lonSpan = attributeString(a, "lon_span");
            // The key, name and country must have content, stricter than for the bundled list,
            // where name and country may be empty. The four coordinate attributes need only be
            // present.
            if (!key || key->empty() || !name || name->empty() || !country || country->empty() || !lat || !lon || !latSpan ||
                !lonSpan)
                continue;
            const std::string* type = attributeString(a, "type");
            // With lat "48.5" and lat_span "0" the region is centred on latitude 48.5 and spans
            // 1.0 degree. A missing or empty type counts as city.
            places_.push_back(
                VQDMapPlace::placeWithKey(*key, *name, *country,
                                          {{platform::stringDoubleValue(*lat), platform::stringDoubleValue(*lon)},
                                           {mapPlaceSpan(*latSpan), mapPlaceSpan(*lonSpan)}},
                                          type && !type->empty() ? VQDMapPlace::typeFromString(*type) : VQDMapPlace::kTypeCity));
            appended = true;
        }
    }
    // Posted once after all elements, so observers do not see a half-read list.
    if (appended) platform::NotificationCenter::defaultCenter().postOnMainQueue({kVQDMapPlacesChangedNotification, this, {}});
}
