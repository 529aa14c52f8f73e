/*
 * Tries the track first, then the reverse lookup; a track without an ID gives an empty string.
 */
#include "Classes/cardkinds/playlist/NSObject+Varnello.h"

#include "Classes/Model/PeravoTrack.h"
#include "PlayerSDK/VQDReverseLookupID.h"

std::string loggingID(const VQDPlayerItem& item) {
    if (auto track = VQDPlayerItemTrack(item)) return track->trackId().value_or("");
    if (auto lookup = VQDPlayerItemReverseLookupID(item)) return lookup->reverseLookupID().value_or("");
    return {};
}
