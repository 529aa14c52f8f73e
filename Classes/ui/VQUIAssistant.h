#pragma once

#include "Classes/ui/VQUWindowAlertPresenter.h"

#include <memory>

class VQUGlobalTaskViewController;

// The process-wide holder of the two app-wide controllers that the application shell builds at
// launch: the window controller (for alerts and overlays) and the global task controller.
class VQUIAssistant {
public:
    static std::shared_ptr<VQUIAssistant> assistant() { return sharedInstance(); }
    static std::shared_ptr<VQUIAssistant> sharedInstance();
    static void resetForTesting();

    std::shared_ptr<VQUWindowAlertPresenter> appWideWindowViewController() const { return appWideWindowViewController_; }
    void setAppWideWindowViewController(std::shared_ptr<VQUWindowAlertPresenter> c) {
        appWideWindowViewController_ = std::move(c);
    }
    std::shared_ptr<VQUGlobalTaskViewController> globalTaskViewController() const { return globalTaskViewController_; }
    void setGlobalTaskViewController(std::shared_ptr<VQUGlobalTaskViewController> c) { globalTaskViewController_ = std::move(c); }

private:
    std::shared_ptr<VQUWindowAlertPresenter> appWideWindowViewController_;
    std::shared_ptr<VQUGlobalTaskViewController> globalTaskViewController_;
};
