#pragma once

#include "Classes/net/VQDRequestManagerProtocol.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <set>

// The requests one owner handed to one manager, so that the owner can cancel all of them when it
// goes away. Used on the main thread.
class VQDRequestBookkeeper {
public:
    explicit VQDRequestBookkeeper(std::shared_ptr<VQDRequestManagerProtocol> manager) : cache_(std::move(manager)) {}

    void submitRequest(const std::shared_ptr<VQDRequestProtocol>& request);
    // The owner calls this when the request's callback arrives; the manager is not told.
    void markAsFinished(const std::shared_ptr<VQDRequestProtocol>& request);
    void cancelAll();
    std::size_t numRequests() const { return requests_.size(); }

private:
    std::shared_ptr<VQDRequestManagerProtocol> cache_;
    std::set<std::shared_ptr<VQDRequestProtocol>> requests_;
    platform::SequenceChecker sequence_; // main thread
};
