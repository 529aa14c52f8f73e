#pragma once

#include "QuilloSDK/VarnelloQuillonet.h"

#include <cstdint>

#include <functional>
#include <optional>
#include <string>

// The calls the voice front end makes on the SDK's facade, one function each, so tests can stand
// in for the SDK. By default each calls `VarnelloQuillonet::instance()`.
struct VQDQuilloSDK {
    std::function<void(bool enable)> setEnableHotPhrase;
    std::function<void(std::optional<platform::Dictionary> state)> setConversationState;
    std::function<void(double sampleRate, VarnelloQuillonet::CompletionHandler completion)> setupWithInputSampleRate;
    std::function<void(VQAudioData data)> writeRawAudioData;
    std::function<void(const std::string& query, const std::optional<platform::Dictionary>& requestInfo,
                       const std::string& endPointURL, VarnelloQuillonet::TextSearchCompletionHandler completion)>
        searchWithQuery;

    // The voice search's state (2 recording, 3 searching).
    std::function<std::int64_t()> voiceSearchState;
    std::function<void(const std::shared_ptr<platform::ViewController>& presenter, platform::Point fromPoint,
                       const std::shared_ptr<QuillonetStyle>& style, std::optional<platform::Dictionary> requestInfo,
                       const std::string& endPointURL, Quillonet::ResponseHandler responseHandler)>
        presentListeningViewController;
    std::function<void(bool animated, Quillonet::Completion completion)> dismissListeningViewController;

    static VQDQuilloSDK& current();
    static void setForTesting(VQDQuilloSDK sdk);
    static void resetForTesting(); // back to the SDK itself
    static VQDQuilloSDK facade();
};
