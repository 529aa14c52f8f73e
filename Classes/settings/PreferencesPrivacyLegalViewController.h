#pragma once

#include "Classes/settings/PreferencesRowView.h"
#include "Classes/settings/PreferencesViewController.h"

#include <string>

// The two legal documents, privacy policy first; a row opens its document in the browser.
class PreferencesPrivacyLegalViewController : public PreferencesViewController {
public:
    // Both over TLS: a policy fetched in the clear could be altered on the way.
    static constexpr const char* kPrivacyPolicyURL = "https://www.varnello.com/index.php?action=s.privacy_policy";
    static constexpr const char* kEndUserAgreementURL = "https://www.varnello.com/end-user-agreement";
    // The pages opened: the site's, or a local service's copies when the run chose one.
    static std::string privacyPolicyURL();
    static std::string endUserAgreementURL();

    std::string className() const override { return "PreferencesPrivacyLegalViewController"; }

    static long rowIDForIndexPath(const platform::IndexPath& indexPath) { return indexPath.row == 0 ? 0 : 1; }
    std::shared_ptr<PreferencesRowView> createRowViewWithTitle(const std::string& titleKey, const platform::Rect& frame);

    long numberOfSectionsInTableView(platform::TableView&) override { return 1; }
    long numberOfRowsInSection(platform::TableView&, long) override { return 2; }
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 48; }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;

    void viewDidLoad() override;
};
