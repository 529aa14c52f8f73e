#pragma once

class VQDExternalLinkRequest;

// Told on the main thread when a submitted link request starts and when it has finished.
class VQDExternalLinkRequestDelegate {
public:
    virtual ~VQDExternalLinkRequestDelegate() = default;
    virtual void linkRequestWillBegin(VQDExternalLinkRequest& request) = 0;
    virtual void linkRequestDidFinish(VQDExternalLinkRequest& request) = 0;
};
