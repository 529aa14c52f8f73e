/*
 * Turns the bytes of an answer into fields, a page and a history record. Parsing runs on a global
 * queue, and finish then does the rest on the main queue. The delegate hears of the message first,
 * then the page, the end and last the history. Queued blocks and the history timer hold the
 * handler strongly, so it must be owned by a shared_ptr and outlives a caller that drops it, while
 * the delegate is held weakly. A handler serves one run, because its track count is only ever
 * added to.
 */
#include "Classes/recognition/VQSearchResultHandler.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/Model/VQDPeravoXMLParser.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/recognition/VQSearchResultPresenter.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"

std::shared_ptr<VQSearchResultHandler> VQSearchResultHandler::initWithTransaction(const VQAudioSearchTransaction& transaction,
                                                                                  platform::Data answer) {
    return initWithAnswer(std::move(answer), transaction.prebufferDuration(), transaction.queryStartTime());
}

std::shared_ptr<VQSearchResultHandler> VQSearchResultHandler::initWithAnswer(platform::Data answer, double prebufferDuration,
                                                                             double queryStartTime) {
    auto handler = std::make_shared<VQSearchResultHandler>();
    handler->answer_ = std::move(answer);
    handler->prebufferDuration_ = prebufferDuration;
    handler->queryStartTime_ = queryStartTime;
    return handler;
}

namespace {

// The first track of the list, looking into nested lists.
std::shared_ptr<PeravoTrack> firstTrack(const PeravoItemList& list) {
    // The search goes depth first: for a nested list holding track A followed by track B, A is
    // returned. Null entries fail both casts and are skipped.
    for (std::size_t i = 0; i < list.count(); ++i) {
        auto item = list.objectAtIndex(i);
        if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) return track;
        if (auto inner = std::dynamic_pointer_cast<PeravoItemList>(item))
            if (auto track = firstTrack(*inner)) return track;
    }
    return nullptr;
}

} // namespace

bool VQSearchResultHandler::messageReplacesResult() const { return message_ && messageReplacesResult(*message_); }

bool VQSearchResultHandler::messageReplacesResult(const VQDPeravoServerMessage& message) {
    return message.type() == VQDPeravoServerMessage::Error || message.type() == VQDPeravoServerMessage::ErrorRetry;
}

VQSearchResultAnswer VQSearchResultHandler::answer() const {
    return VQSearchResultAnswer{itemList_, message_, mediaContainer_, currentQuery_};
}

std::optional<std::string> VQSearchResultHandler::searchId() const { return itemList_ ? itemList_->searchId() : std::nullopt; }

// Static, so the worker thread cannot touch the handler's fields from here. An empty answer leaves
// both parts null, which finish reports as a failure.
VQSearchResultHandler::Parsed VQSearchResultHandler::parse(const platform::Data& answer) {
    Parsed parsed;
    if (answer.empty()) return parsed;
    auto object = VQDPeravoXMLParser::parser()->parseClass({}, std::optional<platform::Data>(answer));
    if (object) {
        if (auto* item = std::get_if<std::shared_ptr<PeravoItem>>(&*object))
            parsed.list = std::dynamic_pointer_cast<PeravoItemList>(*item);
    }
    // The message inside the list is preferred. Otherwise the same bytes are read again for a
    // message alone, so an answer without a list can still give one.
    parsed.message = parsed.list && parsed.list->msg() ? parsed.list->msg() : VQDPeravoServerMessage::messageFromData(answer);
    // The list carries the message that came with it: its page shows the inline parts.
    if (parsed.list && !parsed.list->msg() && parsed.message) parsed.list->setMsg(parsed.message);
    return parsed;
}

void VQSearchResultHandler::run() {
    mainSequence_.checkCalledOnValidSequence();
    // The parse may take a while on a long answer: never on the main thread.
    platform::DispatchQueue::global()->async([self = shared_from_this()] {
        // The worker only reads answer_, which does not change after creation; the results are put
        // into the handler on the main queue.
        Parsed parsed = parse(self->answer_);
        platform::DispatchQueue::main()->async([self, parsed = std::move(parsed)]() mutable { self->finish(std::move(parsed)); });
    });
}

namespace {

// A function's static is made on first use, so the hook exists whenever the registration below or
// an early caller needs it, whatever the order of static initialisation.
VQSearchResultHandler::RecognisedTrackHook& recognisedTrackHook() {
    static VQSearchResultHandler::RecognisedTrackHook hook;
    return hook;
}

[[maybe_unused]] const bool kRecognisedTrackHookResetRegistered =
    platform::ResetRegistry::add([] { recognisedTrackHook() = nullptr; });

} // namespace

void VQSearchResultHandler::setRecognisedTrackHook(RecognisedTrackHook hook) { recognisedTrackHook() = std::move(hook); }

void VQSearchResultHandler::finish(Parsed parsed) {
    mainSequence_.checkCalledOnValidSequence();
    // One strong reference is held for the whole method, so the delegate cannot vanish between two
    // callbacks.
    auto delegate = this->delegate();
    // Either part alone is enough to go on; only an answer with neither is a failure.
    if (!parsed.list && !parsed.message) {
        if (delegate) delegate->searchResultHandlerDidFail(*this);
        return;
    }
    itemList_ = std::move(parsed.list);
    message_ = std::move(parsed.message);
    if (itemList_) {
        // Only the top level is counted. One track beside an item of another type gives 1 and so a
        // media container; two tracks give 2 and none.
        for (const auto& item : *itemList_)
            if (item && item->itemType() == PeravoDataTypeTrack) ++countOfFoundTracks_;
        if (countOfFoundTracks_ == 1)
            if (auto track = firstTrack(*itemList_))
                mediaContainer_ = VQDMediaContainer::initWithTrack(track, queryStartTime_, itemList_->searchId());
        // The latest result's search ID stays until the next result.
        if (auto id = itemList_->searchId())
            platform::UserDefaults::standardUserDefaults().setObject(platform::Value(*id), kOMRSearchIdDefaultsKey);
    }
    if (message_ && delegate) delegate->searchResultHandlerReceivedServerMessage(*this, message_);
    // An error ends the work here, even if items came with it: no page is made and the history is
    // not written.
    if (messageReplacesResult()) {
        if (delegate) delegate->searchResultHandlerDidFinish(*this);
        return;
    }
    // Only notes that the write is due, so that it can follow the page and the end callbacks
    // below.
    bool storeNow = false;
    if (itemList_ && itemList_->count() > 0 && currentQuery_) {
        // A type or prebuffer the caller has already set is kept; the handler fills in only what
        // is missing.
        if (currentQuery_->format3QueryType() == VQDQueryTypeUnknown) currentQuery_->setFormat3QueryType(VQDQueryTypeOMR);
        if (currentQuery_->prebufferDuration() <= 0) currentQuery_->setPrebufferDuration(static_cast<float>(prebufferDuration_));
        // The results go into the query before the page is made, since the presenter receives this
        // same query with the answer.
        currentQuery_->writeResults(itemList_, currentQuery_->when());
        // The default delay of 1.0 starts the timer, while 0 or less writes at the end of this
        // method.
        storeNow = historyDelay_ <= 0;
        if (!storeNow)
            historyTimer_ =
                platform::DispatchQueue::main()->after(historyDelay_, [self = shared_from_this()] { self->storeInHistory(); });
    }
    // A search the server found nothing for is a no-result search to the page that shows it.
    if (itemList_ && itemList_->count() == 0 && currentQuery_ && currentQuery_->format3QueryType() == VQDQueryTypeUnknown)
        currentQuery_->setFormat3QueryType(VQDQueryTypeNoResult);
    auto self = shared_from_this(); // the delegate may let go of this handler
    // A page is made only for a delegate to show.
    if (auto presenter = VQSearchResultPresenter::installed(); presenter && delegate) {
        resultPage_ = presenter->resultPageForAnswer(answer());
        if (resultPage_) delegate->searchResultHandlerPresentViewController(*this, resultPage_);
    }
    if (delegate) delegate->searchResultHandlerDidFinish(*this);
    // A count of 1 can only come from a list, so itemList_ is not null here.
    if (countOfFoundTracks_ == 1 && recognisedTrackHook())
        if (auto track = firstTrack(*itemList_)) recognisedTrackHook()(track);
    if (storeNow) storeInHistory();
}

void VQSearchResultHandler::storeInHistory() {
    mainSequence_.checkCalledOnValidSequence();
    // The timer's block holds this handler and the handler holds the timer; letting go of it
    // breaks that ring. After an immediate write there is no timer and this does nothing.
    historyTimer_.reset();
    VQDSearchHistorySyncRepresentative().addSearchQuery(
        currentQuery_, true, [self = shared_from_this()](const platform::Result<std::string>& added) {
            self->mainSequence_.checkCalledOnValidSequence();
            bool stored = static_cast<bool>(added);
            // The record this search answers (a pending one sent again) goes only once its answer is kept.
            if (stored && self->querySyncID_) {
                // Removing nothing counts as not stored: if the new search was added but 0 records
                // were removed, the delegate hears false although the new search is in the
                // history.
                auto removed = VQDSearchHistorySyncRepresentative().removeSearchWithSyncID(*self->querySyncID_);
                stored = removed && *removed > 0;
            }
            // The delegate is looked up again because it may have gone by the time the write
            // completes.
            if (auto delegate = self->delegate()) delegate->searchResultHandlerDidUpdateHistory(*self, stored);
        });
}
