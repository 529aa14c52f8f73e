#pragma once

#include "Classes/recognition/VQSearchResultAnswer.h"
#include "Classes/recognition/VQSearchResultHandlerDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoItem;
class PeravoItemList;
class PeravoQuery;
class VQAudioSearchTransaction;
class VQDMediaContainer;
class VQDPeravoServerMessage;

// The user default that keeps the search ID of the latest recognition result.
inline constexpr const char* kOMRSearchIdDefaultsKey = "kOMRSearchId";

// Turns a recognition answer into a result: parses it off the main thread, then on the main
// queue reports a failure (empty or unreadable answer), hands over a server message, and with
// results writes them into the current query and, one second later, adds that query to the
// search history and removes the record it replaces. An answer that is not replaced by its
// message gets its page from the installed presenter, handed to the delegate to show. Made, run
// and read on the main thread.
class VQSearchResultHandler : public std::enable_shared_from_this<VQSearchResultHandler> {
public:
    // The history is written this long after the answer, once the result is on screen.
    static constexpr double kHistoryDelay = 1.0;

    // The answer is the body the transaction handed with its results; the transaction gives the
    // recording's prebuffer and start.
    static std::shared_ptr<VQSearchResultHandler> initWithTransaction(const VQAudioSearchTransaction& transaction,
                                                                      platform::Data answer);
    // The same for an answer already in hand.
    // The query start is when the search's recording began, in seconds since 2001.
    static std::shared_ptr<VQSearchResultHandler> initWithAnswer(platform::Data answer, double prebufferDuration = 0,
                                                                 double queryStartTime = 0);

    const std::shared_ptr<PeravoQuery>& currentQuery() const { return currentQuery_; }
    void setCurrentQuery(std::shared_ptr<PeravoQuery> query) { currentQuery_ = std::move(query); }
    const std::optional<std::string>& querySyncID() const { return querySyncID_; }
    void setQuerySyncID(std::optional<std::string> syncID) { querySyncID_ = std::move(syncID); }
    std::shared_ptr<VQSearchResultHandlerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQSearchResultHandlerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The wait between the result and its history record: kHistoryDelay unless set. Zero
    // writes the record at once, after the delegate heard of the end (no screen waits for it).
    double historyDelay() const { return historyDelay_; }
    void setHistoryDelay(double seconds) { historyDelay_ = seconds; }

    void run();

    // Hears each result that names exactly one track (auto-share); the launch installs it.
    using RecognisedTrackHook = std::function<void(const std::shared_ptr<PeravoItem>& track)>;
    static void setRecognisedTrackHook(RecognisedTrackHook hook);

    // After the delegate heard of the end: what the answer held.
    std::size_t countOfFoundTracks() const { return countOfFoundTracks_; }
    const std::shared_ptr<PeravoItemList>& itemList() const { return itemList_; }
    const std::shared_ptr<VQDPeravoServerMessage>& serverMessage() const { return message_; }
    // For an answer naming one track: the container that pages and lyrics follow it through,
    // carrying the recording's start and the search ID.
    const std::shared_ptr<VQDMediaContainer>& mediaContainer() const { return mediaContainer_; }
    // What the answer named, as handed to the presenter.
    VQSearchResultAnswer answer() const;
    // The page the answer opened; none when it opened none.
    const platform::ViewControllerPtr& resultPage() const { return resultPage_; }
    // A message of type 1 (error) or 2 (error with retry) stands instead of any page.
    bool messageReplacesResult() const;
    static bool messageReplacesResult(const VQDPeravoServerMessage& message);
    std::optional<std::string> searchId() const;

private:
    struct Parsed {
        std::shared_ptr<PeravoItemList> list;
        std::shared_ptr<VQDPeravoServerMessage> message;
    };
    static Parsed parse(const platform::Data& answer);
    void finish(Parsed parsed);
    void storeInHistory();

    platform::Data answer_;
    double prebufferDuration_ = 0;
    double queryStartTime_ = 0;
    std::shared_ptr<VQDMediaContainer> mediaContainer_;
    std::shared_ptr<PeravoQuery> currentQuery_;
    std::optional<std::string> querySyncID_;
    std::weak_ptr<VQSearchResultHandlerDelegate> delegate_;
    std::size_t countOfFoundTracks_ = 0;
    std::shared_ptr<PeravoItemList> itemList_;
    std::shared_ptr<VQDPeravoServerMessage> message_;
    platform::ViewControllerPtr resultPage_;
    double historyDelay_ = kHistoryDelay;
    std::shared_ptr<platform::Timer> historyTimer_;
    platform::SequenceChecker mainSequence_;
};
