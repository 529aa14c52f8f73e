#pragma once

#include "platform/ui/KeyEvent.h"
#include "platform/ui/Window.h"

#include <memory>

// Told when a touch lands outside the overlay's panel.
class VQUWrittenResponseViewControllerDelegate {
public:
    virtual ~VQUWrittenResponseViewControllerDelegate() = default;
    virtual void writtenResponseWindowDidReceiveTouchOutside() = 0;
};

// The written-response overlay's window, above the status bar. A touch outside the panel tells
// the delegate and goes on to the windows below, until the overlay is pinned; keys reach it only
// while a view of its own edits text. Main thread.
class VQUWrittenResponseWindow : public platform::Window {
public:
    explicit VQUWrittenResponseWindow(platform::Rect frame) : platform::Window(frame) {}
    std::string className() const override { return "VQUWrittenResponseWindow"; }

    std::shared_ptr<VQUWrittenResponseViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUWrittenResponseViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool allowTouchesToPassthrough() const { return allowTouchesToPassthrough_; }
    void setAllowTouchesToPassthrough(bool allow) { allowTouchesToPassthrough_ = allow; }

    platform::ViewPtr hitTest(platform::Point point) override;
    // While the transcription is edited, the keys are its: the key window is the one below.
    bool takeScreenKey(const platform::KeyEvent& event) override;

private:
    std::weak_ptr<VQUWrittenResponseViewControllerDelegate> delegate_;
    bool allowTouchesToPassthrough_ = true;
};
