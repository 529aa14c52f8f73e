/*
 * Declares the permissions page and the row record it works on. Taps change the rows in
 * permissionRequests_; requestAvailablePermissions copies the chosen ones into
 * permissionsToRequest_, which is then emptied from the front as the answers come in. The view
 * vectors are filled in loadView and the rows in viewDidLoad, so the accessors are empty or null
 * until the view has been loaded.
 */
#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class ShapeLayer;
}

// One row of the pre-screen: what it asks for and how.
struct VQUPermissionRequest {
    std::shared_ptr<const platform::Image> icon;
    std::optional<std::string> title;
    std::optional<std::string> description;
    // The user's choice for this row, not the system's permission; unset is read as off.
    std::optional<bool> available;
    // Must call its completion when the answer is known, or the rows behind it are never asked.
    std::function<void(std::function<void()> completion)> request;
};

// The first-launch page that explains the microphone, notifications and location, lets the user
// switch off the last two, then has the system ask for each chosen one in turn and closes,
// letting the launch screen go. Main thread only.
class VQUPermissionsAlertViewController : public platform::ViewController {
public:
    static constexpr double kMaxContentOffset = 92;
    // Both side margins together: the button starts at 15 and is 375 - 30 = 345 wide.
    static constexpr double kButtonPadding = 30;
    static constexpr const char* kHasRequestedMicPermKey = "hasRequestedMicPerm";

    VQUPermissionsAlertViewController();
    ~VQUPermissionsAlertViewController() override;
    std::string className() const override { return "VQUPermissionsAlertViewController"; }

    const std::vector<VQUPermissionRequest>& permissionRequests() const { return permissionRequests_; }
    const std::vector<std::shared_ptr<platform::ImageView>>& switches() const { return switches_; }
    const std::vector<std::shared_ptr<platform::Button>>& rowButtons() const { return rowButtons_; }
    const std::shared_ptr<platform::Button>& button() const { return button_; }
    const std::shared_ptr<platform::Label>& header() const { return header_; }
    // Leaves out the request being asked now, which is taken off the queue before it runs.
    std::size_t queuedRequestCount() const { return permissionsToRequest_.size(); }

    void requestAvailablePermissions();
    void permissionTap(long row);
    void applicationDidBecomeActive();
    static std::shared_ptr<platform::ShapeLayer> buttonBorder(platform::Size size);

    void requestMicrophonePermission(std::function<void()> completion);
    void requestNotificationPermission(std::function<void()> completion);
    // May run the completion before returning, when the location question was already answered.
    void requestLocationPermission(std::function<void()> completion);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void requestNextPermission();
    void askNext();

    std::shared_ptr<platform::Label> header_;
    std::shared_ptr<platform::Button> button_;
    std::shared_ptr<platform::ImageView> illustration_;
    platform::ViewPtr contentView_;
    std::vector<std::shared_ptr<platform::Label>> titles_, descriptions_;
    std::vector<std::shared_ptr<platform::ImageView>> switches_, icons_;
    std::vector<std::shared_ptr<platform::Button>> rowButtons_;
    std::vector<VQUPermissionRequest> permissionRequests_;
    std::vector<VQUPermissionRequest> permissionsToRequest_;
    // Set while a location request waits; the next become-active takes it out and runs it.
    std::function<void()> systemPopupCompletionHandler_;
    platform::ScopedObserver becomeActiveObserver_;
    bool asking_ = false;
};
