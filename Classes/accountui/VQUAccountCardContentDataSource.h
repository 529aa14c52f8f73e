#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>

class PeravoExternalLink;

// What the page says about the account card: one link per sign-in state (and the call-to-action
// links of the signed-out states), and whether a signed-out user may see the counts.
class VQUAccountCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQUAccountCardContentDataSource";
    std::string className() const override { return kClassName; }

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    const std::shared_ptr<PeravoExternalLink>& loggedInExternalLink() const { return loggedIn_; }
    const std::shared_ptr<PeravoExternalLink>& loggedOutExternalLink() const { return loggedOut_; }
    const std::shared_ptr<PeravoExternalLink>& loggedOutCTAExternalLink() const { return loggedOutCTA_; }
    const std::shared_ptr<PeravoExternalLink>& loggedOutRegisteredExternalLink() const { return loggedOutRegistered_; }
    const std::shared_ptr<PeravoExternalLink>& loggedOutRegisteredCTAExternalLink() const { return loggedOutRegisteredCTA_; }
    bool displaySearchesFavorites() const { return displaySearchesFavorites_; }

private:
    std::shared_ptr<PeravoExternalLink> loggedIn_, loggedOut_, loggedOutCTA_, loggedOutRegistered_, loggedOutRegisteredCTA_;
    bool displaySearchesFavorites_ = true;
};
