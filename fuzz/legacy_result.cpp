// Feeds arbitrary bytes to the legacy result parser and the server message pass, whole and in
// small pieces: both parses must give the same list, and every accessor of the result must be
// safe to call. A list that parsed must survive its keyed archive.
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Flattens an item and everything nested in it into one string, so two parses can be compared as
// text. A null item gives "-", while a list's text contains a bracket, so a parse that yields no
// list never matches one that does.
std::string walk(const std::shared_ptr<PeravoItem>& item) {
    if (!item) return "-";
    std::string out = std::to_string(item->itemType()) + item->itemId().value_or("") + item->searchToken().value_or("");
    if (auto list = std::dynamic_pointer_cast<PeravoItemList>(item)) {
        // The description is built only to exercise its accessor: substr(0, 0) adds none of its
        // text to the comparison.
        out += "[" + std::to_string(list->contentType()) + list->title().value_or("") + list->description().substr(0, 0);
        out += list->nextPageURLString().value_or("") + (list->moreAvailable() ? "+" : "");
        for (const auto& element : *list) out += walk(element) + ",";
        list->enumerateTopItemsUsingBlock(
            [&](const std::string& text, const std::string& id, std::uint64_t, bool&) { out += text + id; });
        out += "]";
    }
    out += VQDPeravoData::logIdOfItem(item.get()) + VQDPeravoData::getPeravoUrlForItem(item.get()).value_or("");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    platform::Data xml(bytes, bytes + size);
    auto whole = VQDPeravoData::peravoListFromXmlData(xml);

    std::size_t next = 0;
    // The first byte sets the piece size but stays part of the document: 9 gives 1 + 9 % 7 = 3
    // bytes. Sizes run from 1 to 7, and empty input never reads bytes[0].
    std::size_t step = size > 0 ? 1 + bytes[0] % 7 : 1;
    auto pieces = VQDPeravoData::peravoListFromXmlStream([&]() -> platform::Data {
        // Ten bytes with a step of 4 come out as 4, 4 and 2; from then on each call returns an
        // empty chunk, since next stops at size.
        std::size_t length = std::min(step, size - next);
        platform::Data chunk(bytes + next, bytes + next + length);
        next += length;
        return chunk;
    });
    if (walk(whole) != walk(pieces)) std::abort();

    if (whole) {
        platform::Data archive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(whole));
        auto decoded = platform::KeyedUnarchiver::unarchiveObject(archive, PeravoItemList::archivableClasses());
        // Only a failed decode aborts; the decoded list is not compared with the one archived.
        if (!decoded.ok()) {
            std::fprintf(stderr, "the list does not survive its archive: %s\n", decoded.error().localizedDescription().c_str());
            std::abort();
        }
    }
    (void)VQDPeravoData::peravoObjectFromXmlData(xml);
    if (auto message = VQDPeravoServerMessage::messageFromData(xml)) (void)message->description();
    return 0;
}
