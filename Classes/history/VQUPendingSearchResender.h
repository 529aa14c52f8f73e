#pragma once

#include "Classes/recognition/VQAudioSearchTransactionDelegate.h"
#include "Classes/recognition/VQSearchResultHandlerDelegate.h"
#include "platform/ui/AlertView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoQuery;
class VQAudioSearchTransaction;
class VQSearchResultHandler;
class VQUIAlertView;

// Sends a pending search again, as the history page and the pending-searches screen do: the
// stored recording goes up to the search host with the missed text and the search's moment,
// a busy alert shows until the answer is handled, the page of what it found opens, and the
// result handler replaces the pending record by a new search dated at the answer. One resend at a
// time: a new one cancels the running upload. Main thread.
class VQUPendingSearchResender : public VQAudioSearchTransactionDelegate,
                                 public VQSearchResultHandlerDelegate,
                                 public platform::AlertViewDelegate,
                                 public std::enable_shared_from_this<VQUPendingSearchResender> {
public:
    // Told when the screen should deselect its row (a failure or a cancel).
    using ClearSelection = std::function<void()>;
    // Told as the answer's page opens, with the number of tracks found (the screen logs it).
    using ResultShown = std::function<void(std::size_t foundTracks)>;

    explicit VQUPendingSearchResender(ClearSelection clearSelection) : clearSelection_(std::move(clearSelection)) {}

    // Only a search with numResults -1; answers whether a resend started.
    bool resend(const std::shared_ptr<PeravoQuery>& query, const std::optional<std::string>& syncID);

    const std::shared_ptr<PeravoQuery>& currentQuery() const { return currentQuery_; }
    const std::optional<std::string>& querySyncID() const { return querySyncID_; }
    const std::shared_ptr<VQAudioSearchTransaction>& transaction() const { return transaction_; }
    const std::shared_ptr<VQSearchResultHandler>& resultHandler() const { return resultHandler_; }
    const std::shared_ptr<VQUIAlertView>& searchAlert() const { return searchAlert_; }
    // The handler's delay before it writes the history (tests shorten it).
    void setHistoryDelay(std::optional<double> seconds) { historyDelay_ = seconds; }
    void setResultShown(ResultShown shown) { resultShown_ = std::move(shown); }

    void searchTransactionDidReceiveResults(VQAudioSearchTransaction& transaction, const platform::Data& results) override;
    void searchTransactionDidFail(VQAudioSearchTransaction& transaction) override;
    void searchResultHandlerPresentViewController(VQSearchResultHandler& handler,
                                                  const platform::ViewControllerPtr& page) override;
    void searchResultHandlerDidFinish(VQSearchResultHandler& handler) override;
    void searchResultHandlerDidFail(VQSearchResultHandler& handler) override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, long index) override;

private:
    void dismissAlert();
    void cancelTransaction();

    ClearSelection clearSelection_;
    ResultShown resultShown_;
    std::shared_ptr<PeravoQuery> currentQuery_;
    std::optional<std::string> querySyncID_;
    std::shared_ptr<VQAudioSearchTransaction> transaction_;
    std::shared_ptr<VQSearchResultHandler> resultHandler_;
    std::shared_ptr<VQUIAlertView> searchAlert_;
    std::optional<double> historyDelay_;
};
