#pragma once

#include "Classes/analytics/VQDPageInfo.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/URL.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Page-flow logging: remembers the page on screen and turns each change of page into exit,
// page-flow and enter events and a screen view; leaving the application is the page
// "outsideApp". Also the shortcuts that log system errors. Instance operations are for the main
// thread only.
class VQDLogHelper {
public:
    static constexpr const char* kOutsideApp = "outsideApp";

    // The identity a page controller reports for itself.
    struct PageIdentity {
        std::optional<std::string> name, itemID, itemIDType;
    };
    // The page at the top of the main navigation stack; the shell installs it at launch.
    using FrontPageProvider = std::function<std::optional<PageIdentity>()>;

    static std::shared_ptr<VQDLogHelper> sharedVQDLogHelper();
    static void setFrontPageProvider(FrontPageProvider provider);
    static void resetForTesting();

    static void logOMRError(const std::string& info);
    // A failure the user did not see and that only says the device is offline is not logged.
    static void logAPIError(const platform::Error& error, bool displayedToUser);
    static void logAPIErrorUserMessage(const std::string& message);
    // Routes the server client's failure reports to logAPIError (the launch does this).
    static void installAPIErrorReporting();
    // Turns an account service's error into the account error the user reads; the account
    // layer, which sits above analytics, is installed by the launch. Other errors pass unchanged.
    using ErrorConverter = std::function<platform::Error(const platform::Error&)>;
    static void setAccountErrorConverter(ErrorConverter converter);
    static bool isString(const std::optional<std::string>& a, const std::optional<std::string>& b);
    static std::string loggingChartsTypeForChartID(const std::optional<std::string>& chartID);

    void enterPage(const std::optional<std::string>& name, const std::optional<std::string>& itemID = std::nullopt,
                   const std::optional<std::string>& itemIDType = std::nullopt,
                   const std::optional<platform::URL>& url = std::nullopt,
                   const std::optional<std::string>& campaignName = std::nullopt);
    // Announces the URL (and campaign) that the next page entry without its own came by.
    void enterURL(const std::optional<platform::URL>& url, const std::optional<std::string>& campaignName = std::nullopt);
    void enterFrontPage();
    void enterBackground();
    void enterForeground();
    void exitToPage(const std::optional<std::string>& name, const std::optional<platform::URL>& url,
                    const std::optional<std::string>& campaignName);

    const std::optional<VQDPageInfo>& pageInfo() const { return pageInfo_; }
    const std::optional<VQDPageInfo>& lastAppPageInfo() const { return lastAppPageInfo_; }
    const std::optional<platform::URL>& activeURL() const { return activeURL_; }
    const std::optional<std::string>& activeCampaignName() const { return activeCampaignName_; }

private:
    platform::SequenceChecker mainThread_;
    std::optional<VQDPageInfo> pageInfo_;
    std::optional<VQDPageInfo> lastAppPageInfo_;
    std::optional<platform::URL> activeURL_;
    std::optional<std::string> activeCampaignName_;
};
