#pragma once

#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "VQQuillo/VQSDKOMRManager.h"
#include "platform/foundation/NotificationCenter.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The host's music queries over the SDK's listening: start, stop and cancel with the SDK's
// credentials; the engine's state changes are posted again as
// QuilloMusicSearchStateChangeNotification. The handler runs on the engine's queue with the
// error and the answer text.
class VQ_EXPORT QuilloMusicSearch {
public:
    using CompletionHandler =
        std::function<void(const std::optional<platform::Error>& error, const std::optional<std::string>& text)>;

    static std::shared_ptr<QuilloMusicSearch> instance();
    QuilloMusicSearch();
    ~QuilloMusicSearch();
    QuilloMusicSearch(const QuilloMusicSearch&) = delete;
    QuilloMusicSearch& operator=(const QuilloMusicSearch&) = delete;

    void startSearchWithCompletionHandler(CompletionHandler completion) {
        startSearchWithEndPointURL(QuilloMusicSearchDefaultEndpoint, std::move(completion));
    }
    void startSearchWithEndPointURL(const std::string& endPointURL, CompletionHandler completion);
    void stopSearch();
    void cancelSearch();
    // 1 recording, 2 searching, else 0.
    QuilloMusicSearchState state() const;

    std::shared_ptr<VQSDKOMRManager> omrManager() const;
    void setOmrManager(std::shared_ptr<VQSDKOMRManager> manager);

private:
    static QuilloMusicSearchState mapped(long long state);

    platform::ObserverToken observer_;
    mutable std::mutex mutex_;
    std::shared_ptr<VQSDKOMRManager> omrManager_;
};
