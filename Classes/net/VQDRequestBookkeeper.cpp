/*
 * Keeps a set of submitted requests, passing each on to the manager, until its owner marks it
 * finished or cancels the rest.
 */
#include "Classes/net/VQDRequestBookkeeper.h"

#include <vector>

void VQDRequestBookkeeper::submitRequest(const std::shared_ptr<VQDRequestProtocol>& request) {
    sequence_.checkCalledOnValidSequence();
    if (!request) return;
    requests_.insert(request);
    cache_->submitRequest(request);
}

void VQDRequestBookkeeper::markAsFinished(const std::shared_ptr<VQDRequestProtocol>& request) {
    sequence_.checkCalledOnValidSequence();
    if (request) requests_.erase(request);
}

void VQDRequestBookkeeper::cancelAll() {
    sequence_.checkCalledOnValidSequence();
    // Iterates a copy, since a cancel that leads back to markAsFinished would erase from requests_
    // mid-loop.
    std::vector<std::shared_ptr<VQDRequestProtocol>> snapshot(requests_.begin(), requests_.end());
    for (auto& request : snapshot) cache_->cancelRequest(request);
    requests_.clear();
}
