#pragma once

#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"

// The home page: its template at once, then the page fetched with its query. It is the root of
// the application's navigation.
class VQUHomePageViewController : public VQUGenericPageViewController {
public:
    static constexpr const char* kClassName = "VQUHomePageViewController";

    VQUHomePageViewController(std::string templatePath, std::optional<std::string> fetchURL)
        : VQUGenericPageViewController(std::move(templatePath), std::move(fetchURL), std::string("home")) {}
    std::string className() const override { return kClassName; }
    bool canShowGDPRConsent() const override { return false; }

    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);
};
