#pragma once

#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>

#include <memory>
#include <optional>
#include <string>

class PeravoQuery;
class VQDAudioManager;

// One recognition from start to a settled outcome: the transaction, then the result handler,
// then the history. A live search whose upload fails (or whose answer cannot be read) is kept
// as a pending search with its encoded audio; one whose recording got no audio fails without
// sending or keeping anything. A resend sends a pending search's audio again;
// on a result the new search replaces the pending record, otherwise the record stays.
// A run has no screen to wait for: the history gets the search as soon as the answer is read,
// and a live run's recording ends as soon as the capture unit runs out. Main thread.
class VQRecognitionRun : public VQAudioSearchTransactionDelegate,
                         public VQSearchResultHandlerDelegate,
                         public std::enable_shared_from_this<VQRecognitionRun> {
public:
    enum class Outcome { Running, Found, NoResult, Message, Failed };

    // Records from the manager's microphone and streams to the search host.
    static std::shared_ptr<VQRecognitionRun> live(std::shared_ptr<VQDAudioManager> manager, const std::string& searchHost,
                                                  std::string networkString = {});
    static std::shared_ptr<VQRecognitionRun> resend(std::shared_ptr<PeravoQuery> pending, const std::string& searchHost);

    // Runs once, on the main thread, as soon as the answer is read, with the outcome it gives
    // (found, no result or message); before the history has a found search.
    void setAnswerHandler(std::function<void(Outcome)> handler) { answerHandler_ = std::move(handler); }
    // Runs once, on the main thread, when the outcome is settled.
    void setSettledHandler(std::function<void()> handler) { settledHandler_ = std::move(handler); }

    void start();
    void cancel();
    // The file being recognised ended: stop recording now rather than at the maximum length.
    void stopRecording();

    Outcome outcome() const { return outcome_; }
    bool isDone() const { return outcome_ != Outcome::Running; }
    const std::shared_ptr<VQAudioSearchTransaction>& transaction() const { return transaction_; }
    const std::shared_ptr<VQSearchResultHandler>& handler() const { return handler_; }
    // A live search kept for later after a failure; the record resent otherwise.
    const std::shared_ptr<PeravoQuery>& pendingQuery() const { return pending_; }
    bool isResend() const { return isResend_; }
    // Why it failed, for the user.
    const std::string& failureReason() const { return failureReason_; }
    // The screen the answer opened: its result page, or the screen of a message that stands in
    // place of one; none when it opened none.
    const platform::ViewControllerPtr& shownPage() const { return shownPage_; }
    // False when the history could not be written.
    bool historyStored() const { return historyStored_; }

    void searchTransactionDidReceiveResults(VQAudioSearchTransaction& transaction, const platform::Data& results) override;
    void searchTransactionDidFail(VQAudioSearchTransaction& transaction) override;
    // The page the answer opens goes to the installed presenter, which shows it.
    void searchResultHandlerPresentViewController(VQSearchResultHandler& handler,
                                                  const platform::ViewControllerPtr& page) override;
    // A message that stands in place of a result page opens the presenter's screen for it.
    void searchResultHandlerReceivedServerMessage(VQSearchResultHandler& handler,
                                                  const std::shared_ptr<VQDPeravoServerMessage>& message) override;
    void searchResultHandlerDidFinish(VQSearchResultHandler& handler) override;
    void searchResultHandlerDidFail(VQSearchResultHandler& handler) override;
    void searchResultHandlerDidUpdateHistory(VQSearchResultHandler& handler, bool stored) override;

private:
    void fail(std::string reason);
    void settle(Outcome outcome);

    std::shared_ptr<VQDAudioManager> manager_;
    std::string networkString_;
    std::shared_ptr<PeravoQuery> pending_; // the record resent, or the search kept after a failure
    bool isResend_ = false;
    std::shared_ptr<VQAudioSearchTransaction> transaction_;
    std::shared_ptr<VQSearchResultHandler> handler_;
    platform::ViewControllerPtr shownPage_;
    Outcome outcome_ = Outcome::Running;
    std::string failureReason_;
    bool historyStored_ = true;
    std::function<void(Outcome)> answerHandler_;
    std::function<void()> settledHandler_;
    platform::ScopedObserver captureEndObserver_;
    platform::SequenceChecker mainSequence_;
};
