#pragma once

#include "QuilloSDK/QuilloCommon.h"
#include "QuilloSDK/Quillonet.h"

#include "VQQuillo/VQAudioDestination.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The application's one handle on the SDK: its own microphone audio fed in raw mode, the wake
// phrase switch, and the conversation state. Creating it turns on XML answers for every voice
// query from then on.
class VQ_EXPORT VarnelloQuillonet {
public:
    using CompletionHandler = std::function<void(const std::optional<platform::Error>& error)>;
    // Error, the query, the raw answer, its JSON, the request information as the host passed it.
    using TextSearchCompletionHandler = std::function<void(
        const std::optional<platform::Error>& error, const std::string& query, const std::optional<platform::Data>& data,
        const std::optional<platform::Value>& dictionary, const std::optional<platform::Dictionary>& requestInfo)>;
    static constexpr float kVADFrameLength = 150.0f;
    static constexpr float kEndFrameDelay = 150.0f;

    static std::shared_ptr<VarnelloQuillonet> instance();
    VarnelloQuillonet();

    std::optional<platform::Dictionary> conversationState() const;
    void setConversationState(std::optional<platform::Dictionary> state);
    // Sets the listening option; reading answers the engine's own gate.
    void setEnableHotPhrase(bool enable);
    bool enableHotPhrase() const;
    // Stops listening, then listens again in raw mode at the rate (wake phrase back on).
    void setupWithInputSampleRate(double sampleRate, CompletionHandler completion);
    void writeRawAudioData(VQAudioData data);

    // The listening screen over the host's controller; it never starts the microphone itself
    // (the style, when given, is switched so on the host's own object).
    void presentListeningViewControllerInViewControllerFromView(const std::shared_ptr<platform::ViewController>& viewController,
                                                                const std::shared_ptr<platform::View>& fromView,
                                                                const std::shared_ptr<QuillonetStyle>& style,
                                                                std::optional<platform::Dictionary> requestInfo,
                                                                const std::string& endPointURL,
                                                                Quillonet::ResponseHandler responseHandler);
    void presentListeningViewControllerInViewControllerFromPoint(const std::shared_ptr<platform::ViewController>& viewController,
                                                                 platform::Point fromPoint,
                                                                 const std::shared_ptr<QuillonetStyle>& style,
                                                                 std::optional<platform::Dictionary> requestInfo,
                                                                 const std::string& endPointURL,
                                                                 Quillonet::ResponseHandler responseHandler);
    void dismissListeningViewControllerAnimated(bool animated, Quillonet::Completion completion);

    // A typed query; its answer comes on the main queue, the conversation state already taken.
    void searchWithQuery(const std::string& query, const std::optional<platform::Dictionary>& requestInfo,
                         const std::string& endPointURL, TextSearchCompletionHandler completion);
    void cancelTextSearch();
    bool textSearchActive() const;

    // A typed query's headers: the language headers, and over "wss" every request-info entry too.
    static platform::Dictionary typedQueryHeaders(const QuilloCommon::PreparedRequest& prepared, const std::string& endPointURL);
};
