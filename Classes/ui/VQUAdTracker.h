#pragma once

#include <memory>

class VQFAdTracking;

// What a page does with the ad records of the rows it shows: reports each shown and tapped
// record. The ad layer, above this one, implements it; pages make theirs through VQUPageLogging.
class VQUAdTracker {
public:
    virtual ~VQUAdTracker() = default;
    virtual void trackAdForDisplay(const std::shared_ptr<VQFAdTracking>& ad) = 0;
    virtual void trackAdForTap(const std::shared_ptr<VQFAdTracking>& ad) = 0;
};
