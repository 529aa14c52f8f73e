/*
 * Passes the host's settings, wake-up pattern and log calls on to the shared QuilloCommon object,
 * which does the locking, and keeps no state here. The real work is taking over a dynamic
 * response. The JSON overload binds the dictionary and hands it to the typed overload, which first
 * updates the shared conversation state and then copies the response's fields onto the caller's
 * command result. Requests prepared afterwards pick up the new state.
 */
#include "QuilloSDK/Quillo.h"

#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataDynamicResponse.h"
#include "QuilloCommandParser/QuilloDataHTMLData.h"
#include "VQQuillo/VQResponseParser.h"

QuilloLoggingOption Quillo::loggingOptions() { return QuilloCommon::instance()->loggingOptions(); }
// Turning on the data trace bit also names the log file and starts the cache; text given to
// cacheLogContent before that is dropped.
void Quillo::setLoggingOption(QuilloLoggingOption options) { QuilloCommon::instance()->setLoggingOptions(options); }
void Quillo::cacheLogContent(const std::string& text) { QuilloCommon::instance()->cacheLogContent(text); }
bool Quillo::writeCacheToFile() { return QuilloCommon::instance()->writeCacheToFile(); }

void Quillo::setClientID(const std::string& clientID) { QuilloCommon::instance()->setClientID(clientID); }
void Quillo::setClientKey(const std::string& clientKey) { QuilloCommon::instance()->setClientKey(clientKey); }
void Quillo::setWakeUpPattern(const std::string& pattern) { QuilloCommon::instance()->setWakeUpPattern(pattern); }
std::string Quillo::wakeUpPattern() { return QuilloCommon::instance()->wakeUpPattern(); }
void Quillo::clearConversationState() { QuilloCommon::instance()->setConversationState(std::nullopt); }

void Quillo::handleDynamicResponse(const platform::Value& response, QuilloDataCommandResult& result) {
    if (!response.isDictionary()) return;
    // A dictionary that does not bind leaves the shared state and the result as they were.
    if (auto bound = VQResponseParser::objectWithClass<QuilloDataDynamicResponse>(response))
        handleDynamicResponse(*bound, result);
}

void Quillo::handleDynamicResponse(const QuilloDataDynamicResponse& response, QuilloDataCommandResult& result) {
    const auto& state = response.conversationState();
    // Only a dictionary is kept for later requests. A missing state, or one of another type,
    // clears the stored one, while the result below receives the value just as it came.
    QuilloCommon::instance()->setConversationState(state && state->isDictionary() ? std::optional(state->dictionary())
                                                                                  : std::nullopt);
    result.setSpokenResponse(response.spokenResponse());
    result.setSpokenResponseLong(response.spokenResponseLong());
    result.setWrittenResponse(response.writtenResponse());
    result.setWrittenResponseLong(response.writtenResponseLong());
    result.setAutoListen(response.autoListen());
    result.setUserVisibleMode(response.userVisibleMode());
    result.setConversationState(response.conversationState());
    result.setViewType(response.viewType());
    result.setTemplateName(response.templateName());
    result.setTemplateData(response.templateData());
    // The pages go into the HTML object the result already holds; without one, both are skipped.
    if (const auto& html = result.HTMLData()) {
        html->setSmallScreenHTML(response.smallScreenHTML());
        html->setLargeScreenHTML(response.largeScreenHTML());
    }
    result.setHints(response.hints());
    result.setEmotion(response.emotion());
    result.setIcon(response.icon());
}
