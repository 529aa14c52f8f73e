#pragma once

#include "Classes/account/VQSocialNetwork.h"
#include "Classes/social/VQSocialShareManagerLoggingInfo.h"
#include "Classes/ui/VQUCustomViewSheetViewController.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/system/Geocoder.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;

// The one way the application shares: fetches the server's texts for an item, a site or a text,
// shows the share sheet, posts one share to a list of targets in turn, and runs auto-share after
// a recognition with its progress in the global task view. Each share keeps its own item, texts,
// logging information and progress, so a second share never overwrites one still running.
// Main thread only.
class VQSocialShareManager : public VQUCustomViewSheetViewControllerDelegate {
public:
    using Targets = std::vector<std::shared_ptr<VQSocialNetwork>>;
    using ErrorsByType = std::map<int, platform::Error>;
    using StateChangeHandler = std::function<void(int state)>;
    enum AutoshareState : int { AutoshareBegan = 0, AutoshareFailed = 1, AutoshareFinished = 2 };
    // Task progress types and statuses this manager sets.
    enum ProgressType : unsigned long {
        ProgressRecognition = 0,
        ProgressFacebook = 1,
        ProgressTwitter = 2,
        ProgressBoth = 3,
        ProgressSnapchat = 11
    };
    enum ProgressStatus : unsigned long {
        StatusDone = 1,
        StatusFailed = 3,
        StatusFirstNetwork = 4,
        StatusFirstNetworkFailed = 5,
        StatusSecondNetwork = 6,
        StatusSecondNetworkFailed = 7,
        StatusDuplicate = 8
    };
    static constexpr double kProgressRemovalDelay = 1.5;
    static constexpr const char* kDefaultShareTextKey = "default_share_text";
    static constexpr const char* kSharedToTwitterKey = "Shared to Twitter";
    static constexpr std::uint64_t kMaxShareMessagesAnswer = 256 * 1024;
    static constexpr double kShareMessagesTimeout = 30;
    // Whether auto-shares carry the user's place (unset: no).
    static constexpr const char* kLocationShareEnabledKey = "locShareEnabled";

    // One share: what is shared, its texts and where it was started.
    struct Share {
        std::shared_ptr<PeravoItem> item;
        std::string chartGenre;
        std::optional<std::string> siteID;
        std::optional<VQShareObject> shareObject;
        bool showOptions = false;
        VQSocialShareManagerLoggingInfo loggingInfo;
        std::optional<std::string> shareTaskIdentifier;
    };
    using SharePtr = std::shared_ptr<Share>;

    // What the manager reaches above it; the launch installs them.
    struct Hooks {
        // Shows the custom sheet over the root navigation controller.
        std::function<void(const SharePtr&)> presentCustomSheet;
        // Shows the system share sheet; its completion gets the chosen activity type, or none.
        std::function<void(const SharePtr&, std::function<void(std::optional<std::string>)>)> presentSystemSheet;
        // Whether the API host can be reached; unset: unless the network centre says it cannot.
        std::function<bool()> isAPIHostReachable;
        // Shows a self-hiding toast over the root navigation controller.
        std::function<void(const std::string&)> showToast;
    };
    static void setHooks(Hooks hooks);
    static const Hooks& hooks();

    static std::shared_ptr<VQSocialShareManager> instance();
    static void resetForTesting();

    // Starting a share: records it and calls `share`.
    void shareItem(std::shared_ptr<PeravoItem> item, std::optional<VQShareObject> shareObject, bool showOptions,
                   VQSocialShareManagerLoggingInfo loggingInfo);
    // A chart with the genre shown (empty: none); the chart is the share's item.
    void shareChart(std::shared_ptr<PeravoItem> chart, std::string genre, std::optional<VQShareObject> shareObject,
                    bool showOptions, VQSocialShareManagerLoggingInfo loggingInfo);
    void shareSiteID(std::string siteID, std::optional<VQShareObject> shareObject, bool showOptions,
                     VQSocialShareManagerLoggingInfo loggingInfo);
    void shareText(const std::string& text);
    // No network: the network-error toast and nothing more.
    void share();
    void shareWithSystemShareActivity(bool system);
    // The system share sheet over the current share's texts; the completion gets the chosen
    // activity's analytics name, or none.
    void displaySystemNativeShareActivityViewController(std::function<void(std::optional<std::string>)> completion);

    // Auto-share to the second network when it is switched on and may post; nothing otherwise.
    void autoshareItem(std::shared_ptr<PeravoItem> item, StateChangeHandler handler);
    void autoshareItem(std::shared_ptr<PeravoItem> item, const Targets& targets, StateChangeHandler handler);

    // The texts of a share: a given object with "email_html", or one for targets without
    // e-mail, is used as it is; otherwise the server's are fetched (cancel: error 1).
    void shareObjectForNetworks(const SharePtr& share, const Targets& targets,
                                std::function<void(std::optional<platform::Error>, std::optional<VQShareObject>)> completion);
    // Posts to each target in turn; the completion gets every failure by target type.
    void postShareObject(const SharePtr& share, const std::optional<std::string>& message, const Targets& targets,
                         std::function<void(ErrorsByType)> completion);
    static void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& message,
                                const std::shared_ptr<VQSocialNetwork>& target,
                                std::function<void(int type, std::optional<platform::Error>)> completion);
    // Adds the user's place (when a fix and a placemark come) to the share's texts, then posts;
    // neither a missing fix nor a failed geocoding stops the post.
    void lookupLocationAndShareObject(const SharePtr& share, const std::optional<std::string>& message, const Targets& targets,
                                      std::function<void(ErrorsByType)> completion);
    // One fix reverse-geocoded: found and the first placemark, or not found and none.
    static void
    locationWithCompletionHandler(std::function<void(bool found, std::optional<platform::Value> placemark)> completion);
    // A placemark as the share texts keep it: its "location" (latitude, longitude) and names.
    static platform::Value placemarkValue(const platform::Placemark& placemark);

    // Share texts.
    static std::optional<std::string> shareObjectValueForKey(const VQShareObject& shareObject, std::string_view key,
                                                             std::string_view section);
    static std::string shareMessagesURL(const Share& share);
    // The server's answer read into a share object; the parser's error when it is not XML.
    static platform::Result<VQShareObject> shareObjectFromAnswer(const platform::Data& body);
    static VQShareObject localShareObjectForText(const std::string& text);
    static VQShareObject shareObjectWithPlacemark(const VQShareObject& shareObject, std::optional<platform::Value> placemark);
    static std::string displayAccessoryText(const Share& share);
    static std::string twitterShareMessage(const Share& share, const VQShareObject& shareObject);
    static std::optional<std::string> twitterShareURL(const Share& share);
    static std::string facebookShareMessage(const VQShareObject& shareObject);
    // The text one target of a multi-target post receives.
    static std::string postText(const Share& share, const VQShareObject& shareObject, const std::optional<std::string>& message,
                                int type);
    static std::string logSocialNetworkStringForActivityType(const std::string& activityType);

    // The custom sheet closed without a pick.
    void dismissed(VQUCustomViewSheetViewController& sheet, const std::optional<platform::Value>& returnObject) override;

    // The share last started (its fields as the caller set them), or none.
    const SharePtr& currentShare() const { return current_; }
    // Progress of a background share.
    void beginShareProgress(const SharePtr& share, unsigned long type);
    void endShareProgress(const SharePtr& share, unsigned long status, const ErrorsByType& errors);

private:
    bool apiHostReachable() const;
    void showNetworkErrorToast() const;
    void shareFinishedFetching(const SharePtr& share, bool system, std::optional<platform::Error> error,
                               std::optional<VQShareObject> shareObject);
    static Targets sheetTargets();

    SharePtr current_;
    platform::SequenceChecker sequence_;
};
