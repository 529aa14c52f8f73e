#include "VQLogSchema/LOG_Quillo_AlbumCard.h"
#include "VQLogSchema/LOG_Quillo_Android_EmailCapture.h"
#include "VQLogSchema/LOG_Quillo_ArtistCard.h"
#include "VQLogSchema/LOG_Quillo_CustomWalkthrough.h"
#include "VQLogSchema/LOG_Quillo_EndSession.h"
#include "VQLogSchema/LOG_Quillo_FirstSearchTranscription.h"
#include "VQLogSchema/LOG_Quillo_HintText.h"
#include "VQLogSchema/LOG_Quillo_HomeFeedInteraction.h"
#include "VQLogSchema/LOG_Quillo_HotelBookingCard.h"
#include "VQLogSchema/LOG_Quillo_HotelListInteraction.h"
#include "VQLogSchema/LOG_Quillo_IOS_EmailCapture.h"
#include "VQLogSchema/LOG_Quillo_LocalDetailsInteraction.h"
#include "VQLogSchema/LOG_Quillo_LocalListInteraction.h"
#include "VQLogSchema/LOG_Quillo_MusicList.h"
#include "VQLogSchema/LOG_Quillo_NegativeFeedbackDetail.h"
#include "VQLogSchema/LOG_Quillo_NewInstall.h"
#include "VQLogSchema/LOG_Quillo_Onboarding.h"
#include "VQLogSchema/LOG_Quillo_OnboardingModules.h"
#include "VQLogSchema/LOG_Quillo_PageFirstInteraction.h"
#include "VQLogSchema/LOG_Quillo_ProfileAttributes.h"
#include "VQLogSchema/LOG_Quillo_QualityFeedback.h"
#include "VQLogSchema/LOG_Quillo_ScreenFlow.h"
#include "VQLogSchema/LOG_Quillo_ScriptWalkthrough.h"
#include "VQLogSchema/LOG_Quillo_SmsSendStatus.h"
#include "VQLogSchema/LOG_Quillo_SmsSendTrigger.h"
#include "VQLogSchema/LOG_Quillo_StartSession.h"
#include "VQLogSchema/LOG_Quillo_TextSearchFlow.h"
#include "VQLogSchema/LOG_Quillo_TrackCard.h"
#include "VQLogSchema/LOG_Quillo_UberBooking.h"
#include "VQLogSchema/LOG_Quillo_UberBookingReceipt.h"
#include "VQLogSchema/LOG_Quillo_UberProductEdit.h"
#include "VQLogSchema/LOG_Quillo_UberProductList.h"
#include "VQLogSchema/LOG_Quillo_UiEvent.h"
#include "VQLogSchema/LOG_Quillo_VoiceSearchFlow.h"
#include "VQLogSchema/VQLogger.h"

#include "platform/foundation/TestEnvironment.h"
#include "sdk/VQLogSchema/QuilloSchemaList.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

namespace {

struct Sent {
    std::string event, group;
    platform::Dictionary parameters;
    std::optional<std::vector<std::string>> keys;
};

// Keeps every event that reaches the sink, in order.
class SinkRecorder {
public:
    SinkRecorder() {
        VQLogger::setObserver([this](const std::string& event, const std::string& group, const platform::Dictionary& parameters,
                                     const std::optional<std::vector<std::string>>& keys) {
            std::lock_guard lock(mutex_);
            sent_.push_back({event, group, parameters, keys});
        });
    }
    ~SinkRecorder() { VQLogger::setObserver(nullptr); }
    std::vector<Sent> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(sent_, {});
    }

private:
    std::mutex mutex_;
    std::vector<Sent> sent_;
};

// A class method with its arguments left out (all nil), or given as "a1", "a2", ... in order.
struct EventClass {
    const char* event;
    size_t arguments;
    std::function<void()> withNil, withValues;
};

template <typename... Args, size_t... I>
void callNumbered(void (*method)(Args...), std::index_sequence<I...>) {
    method(platform::Value("a" + std::to_string(I + 1))...);
}

template <typename... Args>
EventClass eventClass(const char* event, void (*method)(Args...)) {
    return {event, sizeof...(Args), [method] { method(std::remove_cvref_t<Args>()...); },
            [method] { callNumbered(method, std::index_sequence_for<Args...>{}); }};
}

const std::vector<EventClass>& eventClasses() {
    static const std::vector<EventClass> all = {
        eventClass("screenFlow", &LOG_Quillo_ScreenFlow::logScreenName),
        eventClass("voiceSearchFlow", &LOG_Quillo_VoiceSearchFlow::logStartSearchMethod),
        eventClass("textSearchFlow", &LOG_Quillo_TextSearchFlow::logStartSearchMethod),
        eventClass("startSession", &LOG_Quillo_StartSession::logApiVersion),
        eventClass("endSession", &LOG_Quillo_EndSession::log),
        eventClass("uiEvent", &LOG_Quillo_UiEvent::logScreenName),
        eventClass("newInstall", &LOG_Quillo_NewInstall::logReferralString),
        eventClass("pageFirstInteraction", &LOG_Quillo_PageFirstInteraction::logScreenName),
        eventClass("homeFeedInteraction", &LOG_Quillo_HomeFeedInteraction::logScreenName),
        eventClass("hotelBookingCard", &LOG_Quillo_HotelBookingCard::logImpression),
        eventClass("hotelListInteraction", &LOG_Quillo_HotelListInteraction::logImpression),
        eventClass("localListInteraction", &LOG_Quillo_LocalListInteraction::logImpression),
        eventClass("localDetailsInteraction", &LOG_Quillo_LocalDetailsInteraction::logImpression),
        eventClass("uberBooking", &LOG_Quillo_UberBooking::logUiElement),
        eventClass("uberProductEdit", &LOG_Quillo_UberProductEdit::logUiElement),
        eventClass("uberProductList", &LOG_Quillo_UberProductList::logUiElement),
        eventClass("uberBookingReceipt", &LOG_Quillo_UberBookingReceipt::logUiElement),
        eventClass("artistCard", &LOG_Quillo_ArtistCard::logScreenName),
        eventClass("trackCard", &LOG_Quillo_TrackCard::logScreenName),
        eventClass("albumCard", &LOG_Quillo_AlbumCard::logScreenName),
        eventClass("musicList", &LOG_Quillo_MusicList::logUiElement),
        eventClass("onboarding", &LOG_Quillo_Onboarding::logScreenName),
        eventClass("firstSearchTranscription", &LOG_Quillo_FirstSearchTranscription::logStartSearchMethod),
        eventClass("profileAttributes", &LOG_Quillo_ProfileAttributes::logAttributeName),
        eventClass("qualityFeedback", &LOG_Quillo_QualityFeedback::logContentType),
        eventClass("negativeFeedbackDetail", &LOG_Quillo_NegativeFeedbackDetail::logContentType),
        eventClass("smsSendTrigger", &LOG_Quillo_SmsSendTrigger::logScreenName),
        eventClass("smsSendStatus", &LOG_Quillo_SmsSendStatus::logScreenName),
        eventClass("scriptWalkthrough", &LOG_Quillo_ScriptWalkthrough::logScreenName),
        eventClass("onboardingModules", &LOG_Quillo_OnboardingModules::logScreenName),
        eventClass("customWalkthrough", &LOG_Quillo_CustomWalkthrough::logScreenName),
        eventClass("Android_EmailCapture", &LOG_Quillo_Android_EmailCapture::logIdentifiers),
        eventClass("iOS_EmailCapture", &LOG_Quillo_IOS_EmailCapture::logIdentifiers),
        eventClass("hintText", &LOG_Quillo_HintText::logText),
    };
    return all;
}

class QuilloEventClassesTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
    SinkRecorder sink;

    Sent only() {
        auto sent = sink.take();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? Sent{} : sent.front();
    }
};

} // namespace

TEST_F(QuilloEventClassesTest, EachClassSendsEveryParameterInListOrder) {
    const auto listed = testsupport::QuilloSchemaList::read().events;
    ASSERT_EQ(listed.size(), eventClasses().size());
    for (const auto& c : eventClasses()) {
        SCOPED_TRACE(c.event);
        ASSERT_TRUE(listed.contains(c.event));
        const auto& expected = listed.at(c.event);
        ASSERT_EQ(c.arguments + expected.fixed.size(), expected.names.size());

        c.withNil();
        Sent nil = only();
        EXPECT_EQ(nil.event, c.event);
        EXPECT_EQ(nil.group, "Quillo");
        EXPECT_EQ(nil.keys, expected.names);
        ASSERT_EQ(nil.parameters.size(), expected.names.size());
        for (const auto& name : expected.names) {
            auto fixed = expected.fixed.find(name);
            EXPECT_EQ(nil.parameters[name], platform::Value(fixed == expected.fixed.end() ? "" : fixed->second)) << name;
        }

        // Argument n lands on the n-th parameter the class does not fix.
        c.withValues();
        Sent given = only();
        size_t argument = 0;
        for (const auto& name : expected.names) {
            if (!expected.fixed.contains(name)) {
                EXPECT_EQ(given.parameters[name], platform::Value("a" + std::to_string(++argument))) << name;
            }
        }
    }
}

TEST_F(QuilloEventClassesTest, FixedParametersAndUnconvertedValues) {
    LOG_Quillo_UiEvent::logScreenName();
    Sent ui = only();
    ASSERT_EQ(ui.keys->size(), 10u);
    EXPECT_EQ(ui.keys->front(), "screenName");
    EXPECT_EQ(ui.keys->back(), "deviceMotionShort");

    LOG_Quillo_EndSession::log();
    Sent end = only();
    EXPECT_EQ(end.parameters, (platform::Dictionary{{"action", "endSession"}}));
    EXPECT_EQ(end.keys, std::vector<std::string>{"action"});

    LOG_Quillo_StartSession::logApiVersion("3", 1.5);
    Sent start = only();
    EXPECT_EQ(start.keys->size(), 12u);
    EXPECT_EQ(start.keys->front(), "action");
    EXPECT_EQ(start.parameters["action"], platform::Value("startSession"));
    EXPECT_EQ(start.parameters["devmode"], platform::Value(1.5)); // passed on unconverted

    LOG_Quillo_IOS_EmailCapture::logIdentifiers("ids", platform::Value());
    Sent email = only();
    EXPECT_EQ(email.event, "iOS_EmailCapture");
    EXPECT_EQ(email.keys, (std::vector<std::string>{"identifiers", "customer_id", "type"}));
    EXPECT_EQ(email.parameters, (platform::Dictionary{{"identifiers", "ids"}, {"customer_id", ""}, {"type", "string"}}));
}

TEST_F(QuilloEventClassesTest, SinkAcceptsAnythingAndKeepsNothing) {
    VQLogger::logNowWithEvent("notInTheSchema", "NoGroup", {{"n", 4}});
    Sent plain = only();
    EXPECT_EQ(plain.keys, std::nullopt); // the short form sends no key list
    EXPECT_EQ(plain.parameters, (platform::Dictionary{{"n", 4}}));

    VQLogger::setObserver(nullptr);
    LOG_Quillo_HintText::logText("t"); // no observer: the event is simply dropped
    EXPECT_TRUE(sink.take().empty());
}
