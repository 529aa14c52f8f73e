/*
 * Carries one upload through a chain of callbacks. resend starts the transaction and the busy
 * alert, the transaction's answer is handed to a result handler, and that handler reports the page
 * to show and its finish or failure. The alert outlives the transaction: it goes when the handler
 * ends, the upload fails or the user cancels. The delegates are weak references to this object, so
 * a shared_ptr has to own it for the callbacks to arrive.
 */
#include "Classes/history/VQUPendingSearchResender.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "Classes/recognition/VQSearchResultPresenter.h"
#include "Classes/ui/VQUIAlertView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"

bool VQUPendingSearchResender::resend(const std::shared_ptr<PeravoQuery>& query, const std::optional<std::string>& syncID) {
    // The check comes before the cancel, so a call that is turned down leaves a running upload
    // alone.
    if (!query || query->numResults() != -1) return false;
    cancelTransaction();
    currentQuery_ = query;
    querySyncID_ = syncID;
    transaction_ = std::make_shared<VQAudioSearchTransaction>();
    transaction_->setUrlStr(VQPendingSearches::resendURLString(*query, VQServerHosts::searchHost()));
    transaction_->setDelegate(weak_from_this());
    // Only a positive stored value is passed on; zero or less leaves the transaction's timeout as
    // it was.
    if (const float timeout =
            platform::UserDefaults::standardUserDefaults().floatForKey(VQPendingSearches::kSearchTimeoutDefaultsKey);
        timeout > 0)
        transaction_->setNetworkTimeout(timeout);
    searchAlert_ = VQUIAlertView::initWithTitle(
        VQULocalizedString::localizedStringForKey("historySearchingBusyAlertTitle"), "", weak_from_this(),
        VQULocalizedString::localizedStringForKey("generalCancelButtonTitleStringKey"), {});
    searchAlert_->show();
    transaction_->startStreamingWithPrerecordedAudioData(query->readAudioData().value_or(platform::Data{}));
    return true;
}

void VQUPendingSearchResender::cancelTransaction() {
    if (!transaction_) return;
    // The delegate is cleared before the cancel, so the abandoned transaction cannot report back
    // here and be taken for the current one.
    transaction_->setDelegate({});
    transaction_->cancel();
    transaction_.reset();
}

void VQUPendingSearchResender::dismissAlert() {
    if (!searchAlert_) return;
    // The member is emptied before the dismissal, which carries the cancel button's index. Should
    // that come back as a click, alertViewClickedButtonAtIndex finds no alert to match and does
    // not take it for the user's cancel.
    auto alert = std::move(searchAlert_);
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), true);
}

void VQUPendingSearchResender::searchTransactionDidReceiveResults(VQAudioSearchTransaction&, const platform::Data& results) {
    // The local reference keeps the transaction alive after the member is reset below. An answer
    // that comes when no transaction is current is dropped.
    auto transaction = transaction_;
    if (!transaction) return;
    resultHandler_ = VQSearchResultHandler::initWithTransaction(*transaction, results);
    // Dated at the answer: the pending record is replaced by a new search of this moment.
    resultHandler_->setCurrentQuery(PeravoQuery::initWithDate(platform::Date::now()));
    resultHandler_->setQuerySyncID(querySyncID_);
    if (historyDelay_) resultHandler_->setHistoryDelay(*historyDelay_);
    resultHandler_->setDelegate(weak_from_this());
    transaction->setDelegate({});
    transaction_.reset();
    resultHandler_->run();
}

void VQUPendingSearchResender::searchTransactionDidFail(VQAudioSearchTransaction& transaction) {
    dismissAlert();
    // The message is read before cancelTransaction, which may release the transaction it comes
    // from.
    VQDLogHelper::logAPIErrorUserMessage(transaction.errorMessage());
    if (const auto& show = VQUHistoryHooks::current().showConnectionErrorAlert) show();
    if (clearSelection_) clearSelection_();
    cancelTransaction();
}

void VQUPendingSearchResender::searchResultHandlerPresentViewController(VQSearchResultHandler& handler,
                                                                        const platform::ViewControllerPtr& page) {
    if (resultShown_) resultShown_(handler.countOfFoundTracks());
    if (auto presenter = VQSearchResultPresenter::installed()) presenter->presentResultPage(page);
}

void VQUPendingSearchResender::searchResultHandlerDidFinish(VQSearchResultHandler&) {
    dismissAlert();
    currentQuery_.reset();
    querySyncID_.reset();
    resultHandler_.reset();
}

void VQUPendingSearchResender::searchResultHandlerDidFail(VQSearchResultHandler&) {
    dismissAlert();
    if (const auto& show = VQUHistoryHooks::current().showConnectionErrorAlert) show();
    if (clearSelection_) clearSelection_();
    currentQuery_.reset();
    querySyncID_.reset();
    resultHandler_.reset();
}

void VQUPendingSearchResender::alertViewClickedButtonAtIndex(platform::AlertView& alert, long) {
    if (searchAlert_ && &alert == searchAlert_.get()) {
        // A handler that already runs is not stopped; only the upload is.
        cancelTransaction();
        searchAlert_.reset();
        if (clearSelection_) clearSelection_();
    }
}
