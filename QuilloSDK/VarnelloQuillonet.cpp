#include "QuilloSDK/VarnelloQuillonet.h"

#include "QuilloSDK/QuilloCommon.h"
#include "QuilloSDK/QuilloTextSearch.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "VQQuillo/VQCoreTextSearchManager.h"
#include "VQQuillo/VQCoreVoiceSearchManager.h"
#include "platform/foundation/SharedInstance.h"

void VarnelloQuillonet::presentListeningViewControllerInViewControllerFromView(
    const std::shared_ptr<platform::ViewController>& viewController, const std::shared_ptr<platform::View>& fromView,
    const std::shared_ptr<QuillonetStyle>& style, std::optional<platform::Dictionary> requestInfo, const std::string& endPointURL,
    Quillonet::ResponseHandler responseHandler) {
    if (style) style->setDisableAutomaticStartListening(true);
    Quillonet::instance()->presentListeningViewControllerInViewControllerFromView(
        viewController, fromView, style, std::move(requestInfo), endPointURL, std::move(responseHandler));
}

void VarnelloQuillonet::presentListeningViewControllerInViewControllerFromPoint(
    const std::shared_ptr<platform::ViewController>& viewController, platform::Point fromPoint,
    const std::shared_ptr<QuillonetStyle>& style, std::optional<platform::Dictionary> requestInfo, const std::string& endPointURL,
    Quillonet::ResponseHandler responseHandler) {
    if (style) style->setDisableAutomaticStartListening(true);
    Quillonet::instance()->presentListeningViewControllerInViewControllerFromPoint(
        viewController, fromPoint, style, std::move(requestInfo), endPointURL, std::move(responseHandler));
}

void VarnelloQuillonet::dismissListeningViewControllerAnimated(bool animated, Quillonet::Completion completion) {
    Quillonet::instance()->dismissListeningViewControllerAnimated(animated, std::move(completion));
}

std::shared_ptr<VarnelloQuillonet> VarnelloQuillonet::instance() { return platform::SharedInstance<VarnelloQuillonet>::get(); }

VarnelloQuillonet::VarnelloQuillonet() { QuilloCommon::instance()->setXMLResponse(true); }

std::optional<platform::Dictionary> VarnelloQuillonet::conversationState() const {
    return QuilloCommon::instance()->conversationState();
}

void VarnelloQuillonet::setConversationState(std::optional<platform::Dictionary> state) {
    QuilloCommon::instance()->setConversationState(std::move(state));
}

void VarnelloQuillonet::setEnableHotPhrase(bool enable) {
    VQCoreVoiceSearchManager::instance()->setHotPhraseListeningOption(enable);
}

bool VarnelloQuillonet::enableHotPhrase() const { return VQCoreVoiceSearchManager::instance()->enableHotPhrase(); }

void VarnelloQuillonet::setupWithInputSampleRate(double sampleRate, CompletionHandler completion) {
    auto engine = VQCoreVoiceSearchManager::instance();
    engine->stopListeningWithCompletionHandler(
        [engine, sampleRate, completion = std::move(completion)](const std::optional<platform::Error>&) mutable {
            auto initialization = std::make_shared<VQCoreVoiceSearchInitializationOptions>();
            initialization->useRawMode = true;
            initialization->preferredInputSampleRate = static_cast<float>(sampleRate);
            engine->initializeWithOptions(initialization);
            auto listening = std::make_shared<VQCoreVoiceSearchListeningOptions>();
            listening->enableHotPhrase = true;
            listening->VADFrameLength = kVADFrameLength;
            listening->endFrameDelay = kEndFrameDelay;
            engine->startListeningWithOptions(listening, std::move(completion));
        });
}

void VarnelloQuillonet::writeRawAudioData(VQAudioData data) {
    VQCoreVoiceSearchManager::instance()->writeRawAudioData(std::move(data));
}

void VarnelloQuillonet::searchWithQuery(const std::string& query, const std::optional<platform::Dictionary>& requestInfo,
                                        const std::string& endPointURL, TextSearchCompletionHandler completion) {
    auto prepared = QuilloCommon::prepareRequestInfo(requestInfo, false);
    const platform::Dictionary headers = typedQueryHeaders(prepared, endPointURL);
    auto common = QuilloCommon::instance();
    const std::string requestID = platform::Value(prepared.requestInfo)["RequestID"].stringValue().value_or("");
    VQCoreTextSearchManager::instance()->startTextSearch(
        query, endPointURL, headers, requestID, prepared.userID, common->clientID().value_or(""),
        common->clientKey().value_or(""), prepared.timestamp, prepared.JSONData, VQCoreTextSearchSearchOptions{}, nullptr,
        nullptr,
        [completion = std::move(completion), query,
         requestInfo](const std::optional<platform::Error>& error, const std::string&, const std::optional<platform::Data>& data,
                      const std::optional<platform::Value>& JSON, const std::shared_ptr<QuilloDataQuilloServer>& response,
                      const std::shared_ptr<const VQReportingSearchMetrics>&) {
            dispatch_main_queue([completion, error, query, data, JSON, response, requestInfo] {
                if (response) QuilloCommon::updateConversationStateFromResponse(*response);
                if (completion) completion(error, query, data, JSON, requestInfo);
            });
        });
}

platform::Dictionary VarnelloQuillonet::typedQueryHeaders(const QuilloCommon::PreparedRequest& prepared,
                                                          const std::string& endPointURL) {
    platform::Dictionary headers;
    for (const auto& [name, value] : prepared.headers) headers[name] = value;
    // The WebSocket exchange carries the request information in its headers.
    if (endPointURL.rfind("wss:", 0) == 0)
        for (const auto& [name, value] : prepared.requestInfo) headers[name] = value;
    return headers;
}

void VarnelloQuillonet::cancelTextSearch() { QuilloTextSearch::instance()->cancelSearch(); }

bool VarnelloQuillonet::textSearchActive() const { return VQCoreTextSearchManager::instance()->textSearchActive(); }
