#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoTrack;

// A streaming service's track that can find its own catalogue track by its partner ID.
class VQDReverseLookupID {
public:
    using Completion = std::function<void(std::shared_ptr<PeravoTrack> track)>;

    virtual ~VQDReverseLookupID() = default;
    // The playerTypeString of the track's service.
    virtual std::string reverseLookupIDType() const = 0;
    virtual std::optional<std::string> reverseLookupID() const = 0;

    // Asks the server for the catalogue track; none when there is no ID or no match. Completes
    // on the main queue, where the play path that waits for it runs.
    void reverseLookupPeravoTrack(Completion completion) const;
};
