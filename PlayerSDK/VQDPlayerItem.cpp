/*
 * Finds what a player item offers by testing which alternative the variant holds, then casting at
 * run time.
 */
#include "PlayerSDK/VQDPlayerItem.h"

#include "Classes/Model/PeravoTrack.h"
#include "PlayerSDK/VQDReverseLookupID.h"

std::shared_ptr<PeravoTrack> VQDPlayerItemTrack(const VQDPlayerItem& item) {
    if (auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&item)) return std::dynamic_pointer_cast<PeravoTrack>(*peravo);
    return nullptr;
}

// The pointer is borrowed from the object the item holds, so it must not outlive that object.
// Queries and texts give null.
const VQDNowPlayingInfo* VQDPlayerItemNowPlayingInfo(const VQDPlayerItem& item) {
    if (auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&item))
        return dynamic_cast<const VQDNowPlayingInfo*>(peravo->get());
    if (auto object = std::get_if<std::shared_ptr<VQDPlayerObject>>(&item))
        return dynamic_cast<const VQDNowPlayingInfo*>(object->get());
    return nullptr;
}

std::shared_ptr<VQDReverseLookupID> VQDPlayerItemReverseLookupID(const VQDPlayerItem& item) {
    if (auto object = std::get_if<std::shared_ptr<VQDPlayerObject>>(&item))
        return std::dynamic_pointer_cast<VQDReverseLookupID>(*object);
    return nullptr;
}

bool VQDPlayerItemIsSame(const VQDPlayerItem& a, const VQDPlayerItem& b) {
    // The alternative is compared first, so a text never equals an object; two null pointers of
    // the same alternative are equal.
    return a == b; // shared pointers compare by address
}
