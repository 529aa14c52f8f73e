// Arbitrary JSON through the platform reader, bound as a voice answer eagerly and lazily with
// every list read: binding must neither crash nor read out of bounds, whatever the types.
#include "QuilloCommandParser/QuilloDataArray.h"
#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataDynamicResponse.h"
#include "QuilloCommandParser/QuilloDataHints.h"
#include "QuilloCommandParser/QuilloDataHintsWritten.h"
#include "QuilloCommandParser/QuilloDataHintsWrittenHintsArray.h"
#include "QuilloCommandParser/QuilloDataInformationNugget.h"
#include "QuilloCommandParser/QuilloDataInformationNuggetArray.h"
#include "QuilloCommandParser/QuilloDataNumberArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguation.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceDataArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDomainUsageArray.h"
#include "QuilloCommandParser/QuilloDataStringArray.h"
#include "VQQuillo/VQResponseParser.h"

#include "platform/foundation/JSONSerialization.h"

#include <cstddef>
#include <cstdint>

namespace {

// Declared ahead because the two functions recurse into each other: readField steps down one level
// and readLists fans out again.
void readLists(const QuilloObject& object, int depth);

// Accepts a pointer to any model type that converts to QuilloObject, so callers can pass a
// getter's result directly. An absent field is null and is skipped here, which spares each call
// site the test.
template <class T>
void readField(const std::shared_ptr<T>& object, int depth) {
    // Nesting comes from the input, so this limit bounds the stack. A list met at depth 63 is
    // still read as level 64, but nothing below that is followed.
    if (object && depth < 64) readLists(*object, depth + 1);
}

void readHints(const std::shared_ptr<QuilloDataHints>& hints, int depth) {
    // The hints object and its written part can each be absent. Depth is passed on unchanged
    // because readField adds the one level.
    if (hints && hints->written()) readField(hints->written()->hints(), depth);
}

// Walks the bound model through its lists: reading each resolves its deferred JSON.
void readLists(const QuilloObject& object, int depth) {
    // The three casts are separate tests on the dynamic type. An object matching none of them ends
    // this branch of the walk.
    if (auto* list = dynamic_cast<const QuilloDataArray*>(&object)) {
        for (const auto& element : *list->array())
            if (auto* held = std::get_if<std::shared_ptr<QuilloObject>>(&element)) readField(*held, depth);
    }
    if (auto* result = dynamic_cast<const QuilloDataCommandResult*>(&object)) {
        readField(result->additionalInformation(), depth);
        readField(result->viewType(), depth);
        readField(result->requiredFeatures(), depth);
        readField(result->domainUsage(), depth);
        readHints(result->hints(), depth);
        for (const auto& dynamic : {result->clientActionSucceededResult(), result->clientActionFailedResult(),
                                    result->requiredFeaturesSupportedResult()}) {
            // Skips just this absent result, so the remaining ones are still walked.
            if (!dynamic) continue;
            readField(dynamic->viewType(), depth);
            readHints(dynamic->hints(), depth);
        }
    }
    if (auto* nugget = dynamic_cast<const QuilloDataInformationNugget*>(&object)) readHints(nugget->hints(), depth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto read = platform::JSONSerialization::JSONObjectWithData(platform::Data(bytes, bytes + size));
    // Input the JSON reader rejects never reaches the binder.
    if (!read.ok()) return 0;
    // Both passes bind one shared tree, const so that the first cannot change what the second
    // sees.
    auto json = std::make_shared<const platform::Value>(std::move(*read));
    for (unsigned mode : {0u, 2u}) {
        auto server = VQResponseParser::objectWithClass<QuilloDataQuilloServer>(json, mode);
        // A null server ends this mode only; the other still gets its turn.
        if (!server) continue;
        // Naming the base pointer type lets lists of different element types share one loop.
        for (const std::shared_ptr<QuilloDataArray>& list :
             {std::shared_ptr<QuilloDataArray>(server->allResults()), std::shared_ptr<QuilloDataArray>(server->resultsAreFinal()),
              std::shared_ptr<QuilloDataArray>(server->domainUsage())})
            if (list) readLists(*list, 0);
        // This list enters through readField, so it starts at depth 1 where the three above start
        // at 0.
        if (server->disambiguation()) readField(server->disambiguation()->choiceData(), 0);
    }
    return 0;
}
