#pragma once

#include <memory>

class VQDMediaCacheRequest;

// Told on the main thread when a matching-cache request has run (not when it was cancelled).
class VQDMediaCacheRequestDelegate {
public:
    virtual ~VQDMediaCacheRequestDelegate() = default;
    virtual void mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) = 0;
};
