/*
 * Drives one recognition through a chain of callbacks: the transaction delivers an answer, a
 * result handler reads it, and the handler's callbacks decide the outcome. Live and resend runs
 * share this path but differ in the source of the audio, the date of the new query and what a
 * failure keeps. Every ending goes through settle, which accepts only the first. The result
 * handler and the capture observer reach the run through weak pointers, so its owner must hold it
 * until it has settled.
 */
#include "Classes/recognition/VQRecognitionRun.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "Classes/recognition/VQSearchResultPresenter.h"
#include "platform/foundation/UserDefaults.h"

#include <utility>

std::shared_ptr<VQRecognitionRun> VQRecognitionRun::live(std::shared_ptr<VQDAudioManager> manager, const std::string& searchHost,
                                                         std::string networkString) {
    auto run = std::make_shared<VQRecognitionRun>();
    run->manager_ = std::move(manager);
    run->networkString_ = std::move(networkString);
    run->transaction_ = std::make_shared<VQAudioSearchTransaction>();
    run->transaction_->setUrlStr(VQAudioSearchTransaction::searchURLString(searchHost));
    return run;
}

std::shared_ptr<VQRecognitionRun> VQRecognitionRun::resend(std::shared_ptr<PeravoQuery> pending, const std::string& searchHost) {
    auto run = std::make_shared<VQRecognitionRun>();
    run->isResend_ = true;
    run->transaction_ = std::make_shared<VQAudioSearchTransaction>();
    run->transaction_->setUrlStr(VQPendingSearches::resendURLString(*pending, searchHost));
    // An unset or zero time-out would give up at once: the transaction's own one stands then.
    const float timeout =
        platform::UserDefaults::standardUserDefaults().floatForKey(VQPendingSearches::kSearchTimeoutDefaultsKey);
    if (timeout > 0) run->transaction_->setNetworkTimeout(timeout);
    // The record is moved in last because the URL above is still built from it.
    run->pending_ = std::move(pending);
    return run;
}

void VQRecognitionRun::start() {
    mainSequence_.checkCalledOnValidSequence();
    // The delegate is set before any streaming starts, so even an early callback finds this run.
    transaction_->setDelegate(weak_from_this());
    if (!isResend_) {
        // A capture that ran out (a file's end) ends the search's recording now, not at its
        // maximum length.
        auto& center = platform::NotificationCenter::defaultCenter();
        // The observer hears only this run's manager. It captures the run weakly because the run
        // owns the observer, and a strong capture would keep both alive.
        captureEndObserver_ = platform::ScopedObserver(
            center, center.addObserver(VQDAudioManager::kVQDAudioManagerCaptureDidEndNotification, manager_.get(),
                                       [weak = weak_from_this()](const platform::Notification&) {
                                           if (auto self = weak.lock()) self->stopRecording();
                                       }));
        transaction_->startStreamingWithAudioManager(manager_, networkString_);
        // A unit that ended before the observer was in place (a very short file) is seen here.
        if (!manager_->audioIO()->isCapturing()) stopRecording();
        return;
    }
    // A resend without audio fails before anything is streamed. The pending record stays in the
    // history, since only a stored answer removes it.
    auto audio = pending_->readAudioData();
    if (!audio || audio->empty()) {
        fail("the pending search has no recorded audio");
        return;
    }
    transaction_->startStreamingWithPrerecordedAudioData(*audio);
}

// Only passes the request on. The outcome changes through a later callback, not here.
void VQRecognitionRun::cancel() {
    if (transaction_) transaction_->cancel();
}

void VQRecognitionRun::stopRecording() {
    // The capture observer and the check in start can both get here for the same end; once the
    // transaction has stopped recording, a further call does nothing.
    if (transaction_ && transaction_->isRecording()) transaction_->stopRecording();
}

void VQRecognitionRun::searchTransactionDidReceiveResults(VQAudioSearchTransaction& transaction, const platform::Data& results) {
    mainSequence_.checkCalledOnValidSequence();
    handler_ = VQSearchResultHandler::initWithTransaction(transaction, results);
    if (isResend_) {
        // The answer makes a new search dated now; the pending record goes once it is stored.
        handler_->setCurrentQuery(PeravoQuery::initWithDate(platform::Date::now()));
        // The sync ID tells the handler which record to remove after the new search is stored. A
        // live run sets none, so nothing is removed for it.
        handler_->setQuerySyncID(pending_->syncID());
    } else {
        auto query = PeravoQuery::initWithDate(platform::Date(transaction.queryStartTime()));
        query->setPrebufferDuration(static_cast<float>(transaction.prebufferDuration()));
        handler_->setCurrentQuery(std::move(query));
    }
    // With no delay the handler writes the history in the same pass that reports its end, instead
    // of from a timer.
    handler_->setHistoryDelay(0);
    handler_->setDelegate(weak_from_this());
    handler_->run();
}

void VQRecognitionRun::searchTransactionDidFail(VQAudioSearchTransaction& transaction) {
    const std::string message = transaction.errorMessage();
    fail(message.empty() ? "the search service gave no answer" : message);
}

void VQRecognitionRun::searchResultHandlerPresentViewController(VQSearchResultHandler&, const platform::ViewControllerPtr& page) {
    mainSequence_.checkCalledOnValidSequence();
    // The page is remembered even when no presenter is installed to show it.
    shownPage_ = page;
    if (auto presenter = VQSearchResultPresenter::installed()) presenter->presentResultPage(page);
}

void VQRecognitionRun::searchResultHandlerReceivedServerMessage(VQSearchResultHandler&,
                                                                const std::shared_ptr<VQDPeravoServerMessage>& message) {
    mainSequence_.checkCalledOnValidSequence();
    // Messages that merely accompany a result are passed over here, as they open no screen of
    // their own.
    if (!message || !VQSearchResultHandler::messageReplacesResult(*message)) return;
    auto presenter = VQSearchResultPresenter::installed();
    if (!presenter) return;
    shownPage_ = presenter->messagePageForMessage(message);
    if (shownPage_) presenter->presentResultPage(shownPage_);
}

void VQRecognitionRun::searchResultHandlerDidFinish(VQSearchResultHandler& handler) {
    mainSequence_.checkCalledOnValidSequence();
    // An error message wins over any items. An empty or absent list counts as Message when some
    // message came with it, otherwise as NoResult. With three items and no error, the answer
    // handler hears Found while outcome() still says Running.
    Outcome answered = Outcome::Found; // settled once the history has the search
    if (handler.messageReplacesResult())
        answered = Outcome::Message;
    else if (!handler.itemList() || handler.itemList()->count() == 0)
        answered = handler.serverMessage() ? Outcome::Message : Outcome::NoResult;
    // The answer is shown before the history is written: the user waits for neither.
    if (auto shown = std::exchange(answerHandler_, nullptr)) shown(answered);
    // The handler stores nothing for these outcomes, so no history callback would come to settle
    // them. Found waits for searchResultHandlerDidUpdateHistory.
    if (answered != Outcome::Found) settle(answered);
}

void VQRecognitionRun::searchResultHandlerDidFail(VQSearchResultHandler&) { fail("the answer could not be read"); }

void VQRecognitionRun::searchResultHandlerDidUpdateHistory(VQSearchResultHandler&, bool stored) {
    mainSequence_.checkCalledOnValidSequence();
    // A failed write does not undo the result: the outcome is still Found, and only
    // historyStored() tells the difference.
    historyStored_ = stored;
    settle(Outcome::Found);
}

void VQRecognitionRun::fail(std::string reason) {
    mainSequence_.checkCalledOnValidSequence();
    // The reason, and the kept search below, are in place before settle runs, because the settled
    // handler may read them.
    failureReason_ = std::move(reason);
    // A recording without audio is nothing to send again.
    if (!isResend_ && transaction_ && !transaction_->recordedNoAudio()) {
        // Whatever was recorded is kept so that it can be sent again.
        auto streamer = transaction_->streamer();
        // Without a streamer the data is empty, and then nothing is stored and historyStored_
        // keeps its value.
        const platform::Data audio = streamer ? streamer->streamedFileData() : platform::Data();
        if (!audio.empty()) {
            // The record is dated from the start of the recording, not from the moment of failure.
            auto stored = VQPendingSearches::storeUnsentSearch(platform::Date(transaction_->queryStartTime()), audio,
                                                               static_cast<float>(transaction_->prebufferDuration()));
            if (stored)
                pending_ = *stored;
            else
                historyStored_ = false;
        }
    }
    settle(Outcome::Failed);
}

void VQRecognitionRun::settle(Outcome outcome) {
    // The first outcome stands, so a late failure or history callback can neither change it nor
    // run the settled handler again.
    if (outcome_ != Outcome::Running) return;
    outcome_ = outcome;
    captureEndObserver_.reset();
    // The member is emptied before the call, so the handler runs once and whatever it captured,
    // perhaps this run itself, is released afterwards.
    if (auto handler = std::exchange(settledHandler_, nullptr)) handler();
}
