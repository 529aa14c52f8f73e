#pragma once

#include <cstdint>

class MediaRepresentative;

// Hears each change of a representative's lookup state.
class MediaRepresentativeDelegate {
public:
    virtual ~MediaRepresentativeDelegate() = default;
    virtual void mediaRepresentativeStateDidChangeTo(MediaRepresentative& representative, std::uint64_t state) {}
};
