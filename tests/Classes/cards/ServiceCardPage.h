#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// A page of the local service in a navigation controller in a window, as the app shows it; item
// pages it opens are recorded by id, UI events as "impression type destination".
class ServiceCardPage : public ::testing::Test {
protected:
    ServiceCardPage() {
        auto port = service_.start(0);
        EXPECT_TRUE(port);
        platform::UserDefaults::standardUserDefaults().setObject(
            platform::Value("http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/v2/"), VQServerHosts::kSecureAPIBaseURLKey);
        CardKindsInstaller::install();
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) {
            events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " + e.destination.value_or("-"));
        });
        VQUCardPageHooks hooks;
        hooks.viewControllerForPeravoItem = [this](const std::shared_ptr<PeravoItem>& item) {
            opened_.push_back(item->itemId().value_or(""));
            return std::make_shared<platform::ViewController>();
        };
        hooks.rootNavigationController = [this] { return navigation_; };
        VQUCardPageHooks::install(hooks);
    }
    ~ServiceCardPage() override { service_.stop(); }

    // A given XML stands in for the service's answer. A page whose cards wait on the clock (a
    // fetched answer shown a moment later) settles with the clock moving on by `clockStep`.
    void open(const std::string& name, std::optional<std::string> xml = std::nullopt, double clockStep = 0) {
        show(name, std::move(xml));
        settle(clockStep);
    }
    // The page in its window, its work under way.
    void show(const std::string& name, std::optional<std::string> xml = std::nullopt) {
        page_ = std::make_shared<VQUGenericPageViewController>("", "method=getPage&page=" + name, name);
        if (xml) page_->setOverrideFetchedXMLWith(std::move(xml));
        navigation_ = platform::NavigationController::withRootViewController(page_);
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }
    void settle(double clockStep = 0) {
        const auto idle = [this] {
            window_->layoutIfNeeded();
            return !page_->isBusy();
        };
        ASSERT_TRUE(clockStep > 0 ? testsupport::runUntilAdvancing(env_, idle, clockStep) : env_.runUntil(idle));
        env_.drain();
        window_->layoutIfNeeded();
    }
    template <typename Controller>
    std::shared_ptr<Controller> card(const std::string& name) {
        return std::dynamic_pointer_cast<Controller>(page_->pageController()->cardControllerWithCardName(name));
    }
    bool logged(const std::string& event) const { return std::find(events_.begin(), events_.end(), event) != events_.end(); }

    platform::TestEnvironment env_;
    service::VarnelloService service_;
    std::shared_ptr<VQUGenericPageViewController> page_;
    std::shared_ptr<platform::NavigationController> navigation_;
    std::shared_ptr<platform::Window> window_;
    std::vector<std::string> events_;
    std::vector<std::string> opened_;
};
