#pragma once

class VQUKeyboardStateMonitor;

// What a keyboard monitor tells its delegate; both optional.
class VQUKeyboardStateMonitorProtocol {
public:
    virtual ~VQUKeyboardStateMonitorProtocol() = default;
    // Positive when the keyboard rises, negative when it goes down.
    virtual void keyboardMonitorAdjustViewsVerticallyBy(VQUKeyboardStateMonitor& monitor, double offset) {}
    virtual void keyboardMonitorKeyboardStateDidChange(VQUKeyboardStateMonitor& monitor) {}
};
