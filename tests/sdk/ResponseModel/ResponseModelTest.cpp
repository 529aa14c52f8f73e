#include "ResponseFixtures.h"

#include "QuilloCommandParser/QuilloDataBuildInfo.h"
#include "QuilloCommandParser/QuilloDataCommandError.h"
#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataDynamicResponse.h"
#include "QuilloCommandParser/QuilloDataHTMLData.h"
#include "QuilloCommandParser/QuilloDataHTMLDataHTMLHead.h"
#include "QuilloCommandParser/QuilloDataHints.h"
#include "QuilloCommandParser/QuilloDataHintsSpoken.h"
#include "QuilloCommandParser/QuilloDataHintsWritten.h"
#include "QuilloCommandParser/QuilloDataHintsWrittenHints.h"
#include "QuilloCommandParser/QuilloDataHintsWrittenHintsArray.h"
#include "QuilloCommandParser/QuilloDataInformationNugget.h"
#include "QuilloCommandParser/QuilloDataInformationNuggetArray.h"
#include "QuilloCommandParser/QuilloDataNumberArray.h"
#include "QuilloCommandParser/QuilloDataPreview.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguation.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceData.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceDataArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDomainUsage.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDomainUsageArray.h"
#include "QuilloCommandParser/QuilloDataStringArray.h"
#include "QuilloCommandParser/QuilloDataTemplate.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "VQQuillo/VQResponseParser.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::shared_ptr<QuilloDataQuilloServer> answer(unsigned mode) {
    return VQResponseParser::objectWithClass<QuilloDataQuilloServer>(jsonFixture("voice_answer.json"), mode);
}

std::vector<std::int64_t> numbers(const QuilloDataArray& list) {
    std::vector<std::int64_t> out;
    for (const auto& element : *list.array()) out.push_back(std::get<platform::Value>(element).integerValue());
    return out;
}

bool deferred(const std::shared_ptr<QuilloDataArray>& list) { return list && list->lazyLoadJSONArray() != nullptr; }

TEST(ResponseModelTest, LazyAnswerBindsItsTopLevelAndEachListWhenFirstRead) {
    auto server = answer(2);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->status(), 1u);
    EXPECT_EQ(server->format(), 2u);
    EXPECT_EQ(server->formatVersion(), 1u);
    EXPECT_EQ(server->serverGeneratedId(), "b7c1-44e0-9d2f");
    EXPECT_TRUE(deferred(server->allResults()));
    EXPECT_TRUE(deferred(server->domainUsage()));
    EXPECT_TRUE(deferred(server->resultsAreFinal()));
    EXPECT_TRUE(deferred(server->disambiguation()->choiceData()));

    auto first = server->allResults()->objectAt<QuilloDataCommandResult>(0);
    auto second = server->allResults()->objectAt<QuilloDataCommandResult>(1);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(deferred(server->allResults()));
    // Each result's own lists wait for their first read, and reading one leaves the others.
    EXPECT_TRUE(deferred(first->additionalInformation()));
    EXPECT_TRUE(deferred(first->viewType()));
    EXPECT_TRUE(deferred(first->hints()->written()->hints()));
    EXPECT_TRUE(deferred(first->clientActionSucceededResult()->viewType()));
    EXPECT_EQ(numbers(*first->viewType()), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(first->additionalInformation()->objectAt<QuilloDataInformationNugget>(0)->icon(), 3u);
    EXPECT_TRUE(deferred(second->additionalInformation()));
    EXPECT_TRUE(deferred(second->viewType()));
    EXPECT_TRUE(deferred(second->hints()->written()->hints()));
}

TEST(ResponseModelTest, EagerAndLazyBindingGiveEqualValues) {
    auto eager = answer(0);
    auto lazy = answer(2);
    EXPECT_FALSE(deferred(eager->allResults()));
    ASSERT_EQ(eager->allResults()->count(), 3u);
    ASSERT_EQ(lazy->allResults()->count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto a = eager->allResults()->objectAt<QuilloDataCommandResult>(i);
        auto b = lazy->allResults()->objectAt<QuilloDataCommandResult>(i);
        EXPECT_EQ(a->commandKind(), b->commandKind());
        EXPECT_EQ(a->spokenResponse(), b->spokenResponse());
        EXPECT_EQ(a->emotion(), b->emotion());
        EXPECT_EQ(a->viewType() ? numbers(*a->viewType()) : std::vector<std::int64_t>{},
                  b->viewType() ? numbers(*b->viewType()) : std::vector<std::int64_t>{});
    }
    EXPECT_EQ(numbers(*eager->resultsAreFinal()), numbers(*lazy->resultsAreFinal()));
    EXPECT_EQ(numbers(*eager->resultsAreFinal()), (std::vector<std::int64_t>{1, 0, 1}));
    EXPECT_EQ(eager->domainUsage()->count(), lazy->domainUsage()->count());
}

TEST(ResponseModelTest, AnswerFieldsBindAsDeclared) {
    auto server = answer(0);
    EXPECT_EQ(server->numToReturn(), 3u);
    EXPECT_DOUBLE_EQ(server->audioLength(), 2.48);
    EXPECT_EQ(server->localOrRemote(), 2u);
    EXPECT_EQ(server->buildInfo()->SVNRevision(), "48213");
    EXPECT_TRUE(server->buildInfo()->date());
    auto choice = server->disambiguation()->choiceData()->objectAt<QuilloDataQuilloServerDisambiguationChoiceData>(1);
    EXPECT_EQ(choice->fixedTranscription(), "What is the weather in Boston?");
    EXPECT_EQ(server->domainUsage()->objectAt<QuilloDataQuilloServerDomainUsage>(0)->domainUniqueID(), "weather-7");

    auto first = server->allResults()->objectAt<QuilloDataCommandResult>(0);
    EXPECT_EQ(first->commandKind(), "WeatherCommand");
    ASSERT_TRUE(first->subCommandKind());
    EXPECT_EQ(first->subCommandKind()->string(), "WeatherCommand");
    EXPECT_EQ(first->emotion(), 2u);
    EXPECT_EQ(first->icon(), 5u);
    EXPECT_EQ((*first->conversationState())["LastCity"].string(), "Lisbon");
    EXPECT_EQ(first->hints()->spoken()->priority(), 3u);
    EXPECT_EQ(first->hints()->written()->hints()->objectAt<QuilloDataHintsWrittenHints>(0)->priority(), 1u);
    EXPECT_EQ(first->HTMLData()->HTMLHead()->CSS(), "body{margin:0}");
    EXPECT_EQ(first->HTMLData()->smallScreenURL()->absoluteString(), "https://example.test/weather+card");
    EXPECT_EQ(first->requiredFeatures()->count(), 2u);
    EXPECT_EQ(first->clientActionSucceededResult()->emotion(), 1u);
    EXPECT_EQ(numbers(*first->clientActionSucceededResult()->viewType()), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(first->sendBack()->isArray());
    EXPECT_EQ((*first)["TemperatureUnit"].string(), "celsius");
    // A preview declares nothing: its content is reachable by subscript only.
    EXPECT_EQ((*first->preview())["Temperature"].integerValue(), 21);
    auto nugget = first->additionalInformation()->objectAt<QuilloDataInformationNugget>(0);
    EXPECT_EQ(nugget->subCommandKind()->string(), "Forecast");

    auto error = server->allResults()->objectAt<QuilloDataCommandResult>(2);
    EXPECT_EQ(error->errorData()->subCommandKind()->string(), "NotSupported");
    EXPECT_EQ(error->errorData()->errorMessage(), "cannot do that");
    EXPECT_FALSE(error->hints());
}

TEST(ResponseModelTest, DeferredListResolvesOnceFromManyThreads) {
    for (int round = 0; round < 20; ++round) {
        auto server = answer(2);
        auto results = server->allResults();
        std::vector<std::shared_ptr<QuilloDataCommandResult>> seen(8);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < seen.size(); ++t)
            threads.emplace_back([&, t] { seen[t] = results->objectAt<QuilloDataCommandResult>(0); });
        for (auto& thread : threads) thread.join();
        for (const auto& record : seen) EXPECT_EQ(record, seen[0]);
    }
}

TEST(ResponseModelTest, ElementsSetBeforeTheFirstReadReplaceTheDeferredJSON) {
    auto server = answer(2);
    server->allResults()->setArray({});
    EXPECT_EQ(server->allResults()->count(), 0u);
    EXPECT_FALSE(deferred(server->allResults()));
    EXPECT_EQ(server->allResults()->count(), 0u);
}

TEST(ResponseModelTest, DomainUsageAttachedToEveryResultIsOneList) {
    auto server = answer(2);
    for (const auto& element : *server->allResults()->array()) {
        auto result = std::dynamic_pointer_cast<QuilloDataCommandResult>(std::get<std::shared_ptr<QuilloObject>>(element));
        result->setDomainUsage(server->domainUsage());
    }
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(server->allResults()->objectAt<QuilloDataCommandResult>(i)->domainUsage(), server->domainUsage());
}

TEST(ResponseModelTest, NullElementsAreDroppedInOrder) {
    auto server = VQResponseParser::objectWithClass<QuilloDataQuilloServer>(
        jsonText(R"({"AllResults": [{"CommandKind": "A"}, null, 4, {"CommandKind": "B"}]})"), 0);
    ASSERT_EQ(server->allResults()->count(), 2u);
    EXPECT_EQ(server->allResults()->objectAt<QuilloDataCommandResult>(1)->commandKind(), "B");
}

TEST(ResponseModelTest, PartialTranscriptBinds) {
    auto partial = VQResponseParser::objectWithClass<QuilloDataPartialTranscript>(jsonFixture("partial_transcript.json"), 0);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->format(), "QuilloVoiceQueryPartialTranscript");
    EXPECT_EQ(partial->formatVersion(), "1.0");
    EXPECT_EQ(partial->partialTranscript(), "what is the wea");
    EXPECT_EQ(partial->durationMS(), 16777217u); // whole numbers in text keep every digit
    EXPECT_FALSE(partial->done());
    EXPECT_TRUE(partial->safeToStopAudio());
    EXPECT_DOUBLE_EQ((*partial)["Confidence"].doubleValue(), 0.4);
}

} // namespace
