#pragma once

#include <memory>
#include <string>
#include <variant>

class PeravoItem;
class PeravoQuery;
class PeravoTrack;
class VQDNowPlayingInfo;
class VQDReverseLookupID;

// The base of the back ends' own item objects (a streaming service's track, say); such an object
// adopts VQDReverseLookupID or VQDNowPlayingInfo when it can.
class VQDPlayerObject {
public:
    virtual ~VQDPlayerObject() = default;
};

// Anything a player can be given: a catalogue item, a recorded search, a text (a stream URL, a
// video ID, a service URI) or a back end's own object.
using VQDPlayerItem =
    std::variant<std::shared_ptr<PeravoItem>, std::shared_ptr<PeravoQuery>, std::string, std::shared_ptr<VQDPlayerObject>>;

// The catalogue track an item is, or none.
std::shared_ptr<PeravoTrack> VQDPlayerItemTrack(const VQDPlayerItem& item);
// The item's now-playing description, when it offers one.
const VQDNowPlayingInfo* VQDPlayerItemNowPlayingInfo(const VQDPlayerItem& item);
// The item's partner-ID lookup, when it offers one.
std::shared_ptr<VQDReverseLookupID> VQDPlayerItemReverseLookupID(const VQDPlayerItem& item);
// Objects by identity, texts by value.
bool VQDPlayerItemIsSame(const VQDPlayerItem& a, const VQDPlayerItem& b);
