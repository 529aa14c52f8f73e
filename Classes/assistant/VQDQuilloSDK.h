#pragma once

#include "QuilloSDK/VarnelloQuillonet.h"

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

    static VQDQuilloSDK& current();
    static void setForTesting(VQDQuilloSDK sdk);
    static void resetForTesting(); // back to the SDK itself
    static VQDQuilloSDK facade();
};
