#pragma once

#include <memory>

class PeravoGrabber;

// Told when a grabber's request has ended; the outcome is in the grabber's fields.
class PeravoGrabberDelegate {
public:
    virtual ~PeravoGrabberDelegate() = default;
    virtual void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) = 0;
    // Whether the caller will show the failure to the user (for analytics only).
    virtual bool grabberErrorShowsUI(const std::shared_ptr<PeravoGrabber>& grabber) { return false; }
};
