#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/account/VQAccountService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <vector>

// A screen's handle on the one service of its account type: forwards the operations and turns
// that service's notifications into calls on its own delegate, so every controller alive hears
// every completion. Holds no state of its own. Main thread only.
class VQAccountController {
public:
    explicit VQAccountController(int type);
    virtual ~VQAccountController();
    VQAccountController(const VQAccountController&) = delete;
    VQAccountController& operator=(const VQAccountController&) = delete;

    int type() const { return type_; }
    const std::shared_ptr<VQAccountService>& service() const { return service_; }
    void setDelegate(std::weak_ptr<VQAccountControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VQAccountControllerDelegate> delegate() const { return delegate_.lock(); }

    bool isLoggedIn() const { return service_ && service_->isLoggedIn(); }
    bool isAuthorized() const { return service_ && service_->isAuthorized(); }
    std::shared_ptr<VQAccount> account() const { return service_ ? service_->account() : nullptr; }

    bool login() { return service_ && service_->login(); }
    virtual bool logout() { return service_ && service_->logout(); }
    virtual bool refresh() { return service_ && service_->refresh(); }
    void saveAccountChanges();

    // Success unless the notification carries an error of a code other than 0; the error the
    // delegate receives is the controller's.
    static std::pair<bool, std::optional<platform::Error>> outcomeOf(const platform::Notification& notification);

protected:
    void observe(const char* name, std::function<void(const platform::Notification&)> handler);
    platform::SequenceChecker sequence_;

private:
    int type_;
    std::shared_ptr<VQAccountService> service_;
    std::weak_ptr<VQAccountControllerDelegate> delegate_;
    std::vector<platform::ScopedObserver> observers_;
};
