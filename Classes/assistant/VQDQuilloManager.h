#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParserDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class View;
class ViewController;
} // namespace platform

// How a voice search was started.
enum class QuilloActivationType : std::int64_t { keyword = 0, button = 1, deepLink = 2 };

// The application's one voice-assistant manager: configures the SDK, mirrors the server's switch,
// starts voice and typed queries with the context of the page on screen and opens the page each
// answer names. Main thread, except creation.
class VQDQuilloManager : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQDQuilloManager> {
public:
    static constexpr const char* kQuilloListeningScreenShownNotification = "kQuilloListeningScreenShownNotification";
    static constexpr const char* kQuilloEnabledByServerStateChangedNotification = "quillo_enabled_by_server_state_changed";
    static constexpr const char* kVQLDefaultKeyQuillonetClientID = "kQuillonetClientID";
    static constexpr const char* kVQLDefaultKeyQuillonetClientKey = "kQuillonetClientKey";
    static constexpr const char* vadMaxSilenceSeconds = "Max Silence Seconds";
    static constexpr const char* vadMaxSilenceSecondsAfterPartialQuery = "Max Silence After Partial Query Seconds";
    static constexpr const char* vadMaxSilenceSecondsAfterFullQuery = "Max Silence After Full Query Seconds";
    static constexpr const char* kEnabledByServerKey = "quillo_enabled_by_server";
    static constexpr const char* kSpokenResponseEnabledKey = "spoken_response_enabled";
    static constexpr const char* kTipTitlesKey = "quillo_tip_titles";
    static constexpr const char* kTipSubtitlesKey = "quillo_tip_subtitles";
    static constexpr const char* kCurrentHintIndexKey = "quillo_current_hint_index";
    static constexpr const char* kLastUsedKey = "quillonet_last_used";
    static constexpr const char* kNumberOfUsesKey = "quillonet_number_of_uses";
    // The cookies of the maker's web services that every query carries.
    static constexpr const char* kCookieDomain = ".varnello.net";
    static constexpr const char* kWakeUpPattern = R"([["OK"].("Varn"|"Varnquillo"|"Varn Quillo"|"Quillo")])";
    static constexpr const char* kVoiceHost = "voice.varnello.net";
    // The progress record's kind while a typed query runs.
    static constexpr unsigned long kTextSearchTaskProgressType = 10;

    static std::shared_ptr<VQDQuilloManager> sharedInstance();
    static void resetForTesting();
    // The client ID and key the SDK is given, as the settings hold them (registered from the
    // application's resources); QUILLO_CLIENT_ID and QUILLO_CLIENT_KEY in the environment replace
    // them (a local service's test client).
    static std::string quillonetClientID();
    static std::string quillonetClientKey();

    VQDQuilloManager();
    ~VQDQuilloManager() override = default;

    const std::string& quilloEndPointURLString() const { return endPointURLString_; }
    const std::string& quilloVoiceQueryEndPointURL() const { return endPointURLString_; }
    const std::string& quilloTextQueryEndPointURL() const { return textEndPointURLString_; }

    bool quilloEnabledByServer() const;
    void setQuilloEnabledByServer(bool enabled);
    bool spokenResponseEnabled() const;
    void setSpokenResponseEnabled(bool enabled);

    const std::optional<platform::Dictionary>& latestConversationState() const { return latestConversationState_; }
    void setLatestConversationState(std::optional<platform::Dictionary> state) { latestConversationState_ = std::move(state); }

    static bool quilloInitiatedMusicSearch();
    static void setQuilloInitiatedMusicSearch(bool initiated);
    static bool shouldResumePrimaryAudioPlaybackAfterSpokenResponse();
    static void setShouldResumePrimaryAudioPlaybackAfterSpokenResponse(bool resume);
    static std::string quillonetDeepLinkSourceForLogging();
    static void setQuillonetDeepLinkSourceForLogging(std::string source);

    // Stores the hint texts; none removes them.
    void setHints(const std::optional<std::vector<std::string>>& titles,
                  const std::optional<std::vector<std::string>>& subtitles);
    // The hint for the next listening screen ("title", "subtitle"); each call moves to the next.
    std::optional<platform::Dictionary> nextHint();

    // A voice query from the tapped view (none: from the bottom centre of the presenting screen).
    void startSearchFromView(const std::shared_ptr<platform::View>& view, QuilloActivationType activation);
    // The start event's extra parameters for an activation.
    static platform::Dictionary startEventParameters(QuilloActivationType activation);
    // Dismisses the listening screen, then opens the help page.
    void listeningScreenHelpButtonTapped();

    // A typed query with the context of the page on screen; none does nothing. `finished` (may be
    // empty) runs after the answer has been handled.
    using TextQueryFinished =
        std::function<void(const std::optional<platform::Error>& error, const std::optional<platform::Value>& answer)>;
    void startTextSearchWithTextQuery(const std::optional<std::string>& text, TextQueryFinished finished = {});
    // Identifiers of the progress records of typed queries still running.
    std::vector<std::string> runningTextSearchTaskIdentifiers() const { return textSearchTasks_; }

    // What every query sends: the context of the page on screen (the full-screen player when it
    // is up). Hands the page's conversation state to the SDK.
    platform::Dictionary requestInformation();
    // "name=value" of the maker's cookies, joined by "; ".
    std::string cookiesString() const;
    // The start event's silence value: the text as a whole decimal number, else -1.
    static float startEventSilence(const platform::Value& stored);

    // An answer from either kind of query: errors, the conversation state, then the page.
    void handleAnswer(const std::string& pageName, const std::optional<platform::Error>& error,
                      const std::optional<platform::Value>& answer, const std::optional<platform::Value>& response);
    // Reads the data as a page document and opens the page it names.
    void processResults(const platform::Data& data);

    // What the last reading of a page document found, kept until the page is opened.
    struct PageReading {
        std::optional<std::string> pageName;
        std::optional<std::string> itemType;
        std::optional<std::string> itemID;
    };
    // Reads a page document as the answer handling does; the reading is cleared first.
    PageReading readPageDocument(const std::string& text);
    // The page the last answer named, with its parameters; its controller is none when the page
    // map made none.
    struct OpenedPage {
        std::string name;
        platform::Dictionary parameters;
        std::shared_ptr<platform::ViewController> controller;
    };
    const std::optional<OpenedPage>& lastOpenedPage() const { return lastOpenedPage_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;

private:
    void configure();
    void startVoiceRequest(const std::shared_ptr<platform::View>& view, QuilloActivationType activation,
                           const std::shared_ptr<platform::ViewController>& target, bool fromSuggestions, bool wasPlaying);
    void voiceResponse(const std::string& pageName, bool wasPlaying, const std::optional<platform::Error>& error,
                       const std::optional<platform::Value>& answer, const std::optional<platform::Value>& response);
    void applyServerSwitch(bool enabled);
    // The message that goes by itself after 1.5 s, titled with the text of a localised key.
    void showErrorAlert(const std::string& titleKey);
    void showNoConnectionAlert();
    void openPage(const std::string& text);

    std::string endPointURLString_;
    std::string textEndPointURLString_;
    std::vector<std::string> textSearchTasks_;
    PageReading reading_;
    std::optional<OpenedPage> lastOpenedPage_;
    std::optional<platform::Dictionary> latestConversationState_;
    std::recursive_mutex lock_;
    bool quilloEnabled_ = true;
    platform::ScopedObserver hotPhraseObserver_;
};
