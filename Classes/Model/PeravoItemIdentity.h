#pragma once

#include <optional>
#include <string>

// The identity of a catalogue item as the bookmark store takes it. The catalogue's item base
// implements it: the catalogue type (1 track, 2 artist, 3 album, 15 site or station ...), the
// item's ID, and the cloud UID that items of older bookmark formats carry.
class PeravoItemIdentity {
public:
    virtual ~PeravoItemIdentity() = default;
    virtual long identityItemType() const = 0;
    virtual std::optional<std::string> identityItemId() const = 0;
    virtual std::optional<std::string> identityCloudUID() const = 0;
};
