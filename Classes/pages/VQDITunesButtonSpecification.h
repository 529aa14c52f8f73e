#pragma once

#include <memory>

// The size and place of the store buy button that the session document asks for: size 0 to 4
// from its "xs", "s", "m", "l", "xl". Immutable.
class VQDITunesButtonSpecification {
public:
    VQDITunesButtonSpecification(unsigned size, unsigned location) : size_(size), location_(location) {}
    static std::shared_ptr<const VQDITunesButtonSpecification> iTunesButtonSpecificationWithSize(unsigned size,
                                                                                                 unsigned location) {
        return std::make_shared<const VQDITunesButtonSpecification>(size, location);
    }

    unsigned size() const { return size_; }
    unsigned location() const { return location_; }

private:
    const unsigned size_;
    const unsigned location_;
};
