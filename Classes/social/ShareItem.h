#pragma once

#include "Classes/account/VQSocialNetwork.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Image;
}
class PeravoItem;

// One row of the custom share sheet: its channel, title, icon, use counter and target.
class ShareItem {
public:
    enum class ShareSheetRow { messages, email, facebook, twitter, fbMessenger, snapchat, whatsApp, line, copyLink, moreApps };

    static std::string rawValue(ShareSheetRow row);
    static std::optional<ShareSheetRow> rowWithRawValue(const std::string& rawValue);
    static const std::vector<ShareSheetRow>& allCases();

    // The row with its title, icon, counter key and target, as the sheet shows it.
    static std::shared_ptr<ShareItem> itemForRow(ShareSheetRow row);
    // The rows a sheet for this item shows, ordered by use (ties keep the default order), copy
    // link and more last.
    static std::vector<std::shared_ptr<ShareItem>> rowsToDisplay(const std::shared_ptr<PeravoItem>& item);

    ShareItem(std::string shareCounterKey, ShareSheetRow shareSheetRow, std::string titleText,
              std::shared_ptr<const platform::Image> image, std::shared_ptr<VQSocialNetwork> networkInstance)
        : shareCounterKey(std::move(shareCounterKey)), shareSheetRow(shareSheetRow), titleText(std::move(titleText)),
          image(std::move(image)), networkInstance(std::move(networkInstance)) {}

    // The row's use counter; 0 for a row without one.
    long count() const;
    // Adds 1 to the counter of a row that has one.
    void countUse() const;

    std::string shareCounterKey;
    ShareSheetRow shareSheetRow;
    std::string titleText;
    std::shared_ptr<const platform::Image> image;
    std::shared_ptr<VQSocialNetwork> networkInstance;
};
