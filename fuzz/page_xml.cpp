// Feeds arbitrary bytes to the page XML parser and walks the whole model it builds: page
// attributes, every card's content, its local objects, the page-level objects and the
// shared-object broadcast; each card's content must survive its keyed archive.
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFImageLink.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFSponsor.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace {

std::size_t walk(const VQFPageObject& object) {
    std::size_t n = 0;
    if (auto item = VQFPageObjectAs<PeravoItem>(object)) n += item->itemId().value_or("").size() + item->itemType();
    if (auto list = VQFPageObjectAs<VQFDataObjectList>(object)) {
        n += list->totalCount() + list->dataType();
        if (const auto* items = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list->dataObjects()))
            n += items->size();
    }
    if (auto link = VQFPageObjectAs<VQFImageLink>(object)) n += link->description().size() + link->browserType();
    if (const auto* items = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(&object)) n += items->size();
    if (const auto* dictionary = std::any_cast<platform::Dictionary>(&object)) n += dictionary->size();
    return n;
}

std::size_t walk(const VQFCardContentDataSource& c) {
    std::size_t n = c.cardType() + c.cardTypeVariant() + c.minSubtitleLines() + c.maxSubtitleLines() + c.headerHeight();
    n += c.title().value_or("").size() + c.subtitle().value_or("").size() + c.cardName().value_or("").size();
    n += c.category().value_or("").size() + c.contentTitle().value_or("").size() + c.showTitleArrow();
    if (auto a = c.appearanceDataSource()) n += a->borderStyle() + (a->cardBackgroundColor() ? 1 : 0);
    if (auto s = c.sponsor()) n += s->text().value_or("").size() + s->imageURL().value_or("").size();
    if (auto ad = c.cardAd()) n += ad->impressionURLStrings().size() + ad->clickURLStrings().size();
    for (const auto& key : c.localObjectsKeys()) n += walk(c.localObjectForKey(key));
    bool local = false;
    n += c.trackInContext(&local) != nullptr;
    n += c.artistInContext(&local) != nullptr;
    n += c.albumInContext(&local) != nullptr;
    return n;
}

// What a card's content may hold in its archive: its own class (the card kinds built in have
// classes of their own), its appearance, and the items, links and browser content it keeps.
platform::KeyedUnarchiver::ClassSet archivableClasses(const VQFCardContentDataSource& content) {
    auto classes = PeravoItemList::archivableClasses();
    classes.insert({content.className(), VQFCardContentDataSource::kClassName, VQFCardAppearanceDataSource::kClassName,
                    PeravoExternalLink::kClassName, PeravoBrowserContent::kClassName});
    return classes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size);

// The parse runs on queues whose worker threads, and what they keep, start on first use: one
// parse before fuzzing starts keeps that lasting state from being taken for a leak of an input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static constexpr char kPage[] = "<page><card type=\"1\"/></page>";
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(kPage), sizeof kPage - 1);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static auto queue = platform::DispatchQueue::create("fuzz.page_xml");
    auto page = VQFPageContentDataSource::initWithXMLData(platform::Data(bytes, bytes + size));
    std::promise<void> done;
    page->parsePageWithCompletionHandler([&done](bool, const std::optional<platform::Error>&) { done.set_value(); }, queue);
    done.get_future().get();
    // The completion task holds the page until it returns; wait it out so the page (and the
    // parse thread it joins) ends here, not on the queue while the next input is checked for leaks.
    queue->sync([] {});

    std::size_t n = 0;
    if (auto attributes = page->pageAttributes())
        n +=
            attributes->pageType() + attributes->pageTitle().value_or("").size() + attributes->pageLayoutId().value_or("").size();
    for (const auto& key : page->sharedObjectKeys()) n += walk(page->sharedObjectForKey(key));
    for (const auto& card : page->cardSpecifiers()) {
        if (!card->contentDataSource) std::abort();
        n += card->cardType + walk(*card->contentDataSource);
        auto archive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(card->contentDataSource));
        auto copy = platform::KeyedUnarchiver::unarchiveObject(archive, archivableClasses(*card->contentDataSource));
        if (!copy.ok()) {
            std::fprintf(stderr, "%s does not survive its archive: %s\n", card->contentDataSource->className().c_str(),
                         copy.error().localizedDescription().c_str());
            std::abort();
        }
    }
    page->setSharedObject(std::make_shared<std::string>("x"), "track");
    page->setSharedObject(VQFPageObject(), "track");
    return n == 0xFFFFFFFF ? 1 : 0;
}
