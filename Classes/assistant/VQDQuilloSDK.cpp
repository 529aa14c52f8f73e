/*
 * Keeps one process-wide table of SDK calls that the voice front end reaches through `current()`.
 * The table starts as the one `facade()` builds, whose functions forward to the SDK's shared
 * objects, and a test can swap in its own with `setForTesting`. All access goes through a single
 * function-local slot, so a swap is seen by the next caller of `current()`.
 */
#include "Classes/assistant/VQDQuilloSDK.h"

#include "QuilloSDK/QuilloVoiceSearch.h"
#include "platform/foundation/ResetRegistry.h"

namespace {

// Built on first use, so code that runs during static initialisation can already ask for it.
VQDQuilloSDK& quilloSDKSlot() {
    static VQDQuilloSDK sdk = VQDQuilloSDK::facade();
    return sdk;
}

// Exists for its initialiser, which registers the reset when the program loads; the value itself
// is not read.
[[maybe_unused]] const bool kQuilloSDKResetRegistered = platform::ResetRegistry::add(&VQDQuilloSDK::resetForTesting);

} // namespace

VQDQuilloSDK VQDQuilloSDK::facade() {
    VQDQuilloSDK sdk;
    // The shared instance is looked up inside each lambda, when the call is made, so building the
    // table does not touch the SDK.
    sdk.setEnableHotPhrase = [](bool enable) { VarnelloQuillonet::instance()->setEnableHotPhrase(enable); };
    sdk.setConversationState = [](std::optional<platform::Dictionary> state) {
        VarnelloQuillonet::instance()->setConversationState(std::move(state));
    };
    sdk.setupWithInputSampleRate = [](double rate, VarnelloQuillonet::CompletionHandler completion) {
        VarnelloQuillonet::instance()->setupWithInputSampleRate(rate, std::move(completion));
    };
    sdk.writeRawAudioData = [](VQAudioData data) { VarnelloQuillonet::instance()->writeRawAudioData(std::move(data)); };
    sdk.searchWithQuery = [](const std::string& query, const std::optional<platform::Dictionary>& info, const std::string& url,
                             VarnelloQuillonet::TextSearchCompletionHandler completion) {
        VarnelloQuillonet::instance()->searchWithQuery(query, info, url, std::move(completion));
    };
    // Unlike its neighbours this asks `QuilloVoiceSearch`, and it widens the state to a plain
    // integer so callers need no SDK enum.
    sdk.voiceSearchState = [] { return static_cast<std::int64_t>(QuilloVoiceSearch::instance()->state()); };
    sdk.presentListeningViewController = [](const std::shared_ptr<platform::ViewController>& presenter, platform::Point point,
                                            const std::shared_ptr<QuillonetStyle>& style,
                                            std::optional<platform::Dictionary> info, const std::string& url,
                                            Quillonet::ResponseHandler handler) {
        VarnelloQuillonet::instance()->presentListeningViewControllerInViewControllerFromPoint(
            presenter, point, style, std::move(info), url, std::move(handler));
    };
    sdk.dismissListeningViewController = [](bool animated, Quillonet::Completion completion) {
        VarnelloQuillonet::instance()->dismissListeningViewControllerAnimated(animated, std::move(completion));
    };
    return sdk;
}

VQDQuilloSDK& VQDQuilloSDK::current() { return quilloSDKSlot(); }

// Replaces the whole table: a function left unset in `sdk` is empty, and calling it throws
// `std::bad_function_call`.
void VQDQuilloSDK::setForTesting(VQDQuilloSDK sdk) { quilloSDKSlot() = std::move(sdk); }

void VQDQuilloSDK::resetForTesting() { quilloSDKSlot() = facade(); }
