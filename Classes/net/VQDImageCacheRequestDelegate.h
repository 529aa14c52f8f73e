#pragma once

class VQDImageCacheRequest;

// Told when an image request has its result (which may be no image).
class VQDImageCacheRequestDelegate {
public:
    virtual ~VQDImageCacheRequestDelegate() = default;
    virtual void imageCacheRequestDidComplete(VQDImageCacheRequest& request) {}
};
