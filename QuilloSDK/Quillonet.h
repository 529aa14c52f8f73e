#pragma once

#include "QuilloSDK/QuilloVoiceSearch.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class View;
class ViewController;
} // namespace platform
class QuillonetStyle;
class QuilloListeningViewController;

// Shows one listening screen at a time over a host's controller, starts its search before it is
// visible, relays its answers to the host (never partial transcripts) and holds back an answer
// that arrives while the screen is still opening. Main thread only.
class VQ_EXPORT Quillonet {
public:
    // Error (then no response or dictionary), the answer, its dictionary, the prepared request info.
    using ResponseHandler = std::function<void(
        const std::optional<platform::Error>& error, const QuilloVoiceSearchResponse& response,
        const std::optional<platform::Value>& dictionary, const std::optional<platform::Dictionary>& requestInfo)>;
    using Completion = std::function<void()>;

    static std::shared_ptr<Quillonet> instance();
    static void resetForTesting();
    Quillonet();

    void presentListeningViewControllerInViewControllerFromView(const std::shared_ptr<platform::ViewController>& viewController,
                                                                const std::shared_ptr<platform::View>& fromView,
                                                                std::shared_ptr<QuillonetStyle> style,
                                                                std::optional<platform::Dictionary> requestInfo,
                                                                const std::string& endPointURL = QuilloVoiceSearchDefaultEndpoint,
                                                                ResponseHandler responseHandler = {});
    void presentListeningViewControllerInViewControllerFromPoint(
        const std::shared_ptr<platform::ViewController>& viewController, platform::Point fromPoint,
        std::shared_ptr<QuillonetStyle> style, std::optional<platform::Dictionary> requestInfo,
        const std::string& endPointURL = QuilloVoiceSearchDefaultEndpoint, ResponseHandler responseHandler = {});
    // With a view, the screen opens from its centre; without one, from the point.
    void presentListeningViewControllerInViewController(const std::shared_ptr<platform::ViewController>& viewController,
                                                        platform::Point fromPoint,
                                                        const std::shared_ptr<platform::View>& fromView,
                                                        std::shared_ptr<QuillonetStyle> style,
                                                        std::optional<platform::Dictionary> requestInfo,
                                                        const std::string& endPointURL, ResponseHandler responseHandler);
    // Cancels the search and removes the screen; with no screen the completion still comes, once,
    // on the main queue.
    void dismissListeningViewControllerAnimated(bool animated, Completion completion);
    void invokeResponseHandler(const ResponseHandler& handler, const std::optional<platform::Error>& error,
                               const QuilloVoiceSearchResponse& response, const std::optional<platform::Value>& dictionary,
                               const std::optional<platform::Dictionary>& requestInfo);

    bool presented() const { return presented_; }
    const std::shared_ptr<QuilloListeningViewController>& listeningViewController() const { return listeningViewController_; }
    bool hasResponseDuringPresentation() const { return responseDuringPresentation_.has_value(); }

private:
    struct HeldResponse {
        std::optional<platform::Error> error;
        QuilloVoiceSearchResponse response;
        std::optional<platform::Value> dictionary;
        std::optional<platform::Dictionary> requestInfo;
    };

    platform::SequenceChecker sequence_;
    bool presented_ = false;
    std::shared_ptr<QuilloListeningViewController> listeningViewController_;
    std::optional<HeldResponse> responseDuringPresentation_;
};
