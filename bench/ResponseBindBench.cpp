// A voice answer is parsed by the platform's YAJL reader and then bound onto the response model.
// Binding everything at once should cost at most twice the parse of the same text; binding
// lazily should cost only the top level. Both are reported as a ratio to the parse in one run.
#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataInformationNuggetArray.h"
#include "QuilloCommandParser/QuilloDataNumberArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "VQQuillo/VQResponseParser.h"

#include "platform/foundation/JSONSerialization.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace responsebindbench {

// About 20 KB: a response with results carrying hints, HTML data, previews and nested lists.
const platform::Data& answerText() {
    static const platform::Data text = [] {
        std::string results;
        for (int i = 0; results.size() < 19000; ++i) {
            std::string n = std::to_string(i);
            if (!results.empty()) results += ",";
            results += R"({"CommandKind": "WeatherCommand", "SpokenResponse": "It is sunny in city )" + n +
                       R"(.", "WrittenResponse": "Sunny", "ViewType": ["Native", "HTML"], "Emotion": "Happy", "Icon": "Coffee",
                "ConversationState": {"City": ")" +
                       n + R"(", "Turn": 3}, "RequiredFeatures": ["maps", "units"],
                "Hints": {"Spoken": {"Text": "Ask about tomorrow", "Priority": "High"},
                          "Written": {"Hints": [{"Text": "Tomorrow?", "Priority": "Low"}, {"Text": "Next week?"}]}},
                "HTMLData": {"HTMLHead": {"CSS": "body{margin:0}"}, "SmallScreenHTML": "<p>Sunny</p>",
                             "SmallScreenURL": "https://example.test/card/)" +
                       n + R"("},
                "Preview": {"Title": "City", "Temperature": 21},
                "AdditionalInformation": [{"NuggetKind": "Forecast", "WrittenResponse": "Tomorrow: clouds", "Icon": "Sad"}]})";
        }
        std::string json = R"({"Format": "QuilloQueryResult", "FormatVersion": "1.0", "Status": "OK", "NumToReturn": 3,
            "ServerGeneratedId": "id-1", "AudioLength": 2.5, "DomainUsage": [{"Domain": "Weather", "CreditsUsed": 1}],
            "AllResults": [)" +
                           results + "]}";
        return platform::Data(json.begin(), json.end());
    }();
    return text;
}

// Reads every result and its lists, so eager and lazy binding do the same work in the end.
void readAll(const QuilloDataQuilloServer& server) {
    for (const auto& element : *server.allResults()->array()) {
        auto result = std::dynamic_pointer_cast<QuilloDataCommandResult>(std::get<std::shared_ptr<QuilloObject>>(element));
        benchmark::DoNotOptimize(result->viewType()->count());
        benchmark::DoNotOptimize(result->additionalInformation()->count());
    }
}

void BM_ResponseBind(benchmark::State& state) {
    const unsigned mode = static_cast<unsigned>(state.range(0));
    const platform::Data& text = answerText();
    double parseSeconds = 0;
    double bindSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto read = platform::JSONSerialization::JSONObjectWithData(text);
        auto parsed = std::chrono::steady_clock::now();
        auto server = VQResponseParser::objectWithClass<QuilloDataQuilloServer>(std::move(*read), mode);
        auto bound = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(server.get());
        parseSeconds += std::chrono::duration<double>(parsed - start).count();
        bindSeconds += std::chrono::duration<double>(bound - parsed).count();
        if (state.range(1)) readAll(*server);
    }
    state.counters["bind_to_parse"] = bindSeconds / parseSeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// Arguments: lazy-load mode, and whether every list is then read.
BENCHMARK(BM_ResponseBind)->Args({0, 0})->Args({2, 0})->Args({2, 1});

} // namespace responsebindbench
