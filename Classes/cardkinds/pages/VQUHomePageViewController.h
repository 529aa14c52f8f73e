#pragma once

#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "platform/ui/Button.h"

// The home page: its template at once, then the page fetched with its query. It is the root of
// the application's navigation, at launch and as the Home tab's page; the magnifying glass at the
// left of its title bar opens the text search. Main thread only.
class VQUHomePageViewController : public VQUGenericPageViewController {
public:
    static constexpr const char* kClassName = "VQUHomePageViewController";

    VQUHomePageViewController(std::string templatePath, std::optional<std::string> fetchURL)
        : VQUGenericPageViewController(std::move(templatePath), std::move(fetchURL), std::string("home")) {}
    std::string className() const override { return kClassName; }
    bool canShowGDPRConsent() const override { return false; }
    void viewDidLoad() override;

    const std::shared_ptr<platform::Button>& searchButton() const { return searchButton_; }

    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);

private:
    std::shared_ptr<platform::Button> searchButton_;
};
