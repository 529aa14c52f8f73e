#pragma once

namespace platform {
class ViewController;
}

// The flow's owner: told when a screen's close button is tapped.
class VQUAccountViewControllerDelegate {
public:
    virtual ~VQUAccountViewControllerDelegate() = default;
    virtual void dismissBarButtonTappedWithViewController(platform::ViewController& screen) = 0;
};
