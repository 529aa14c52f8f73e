#pragma once

#include <memory>
#include <optional>
#include <string>

class VQFAdTracking;

// What page logging reads of an external link row: its action address and its ad record with
// that record's campaign fields, taken from the link by the layer that knows links.
struct VQUExternalRowLink {
    std::optional<std::string> actionURLString;
    std::shared_ptr<VQFAdTracking> ad;
    std::optional<std::string> campaignName, campaignID, adID, adPosition;
};
