#pragma once

#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "platform/foundation/DispatchQueue.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <string>

// The card contents of a page document parsed as the app parses it, by card name, with every
// card kind installed; the page is kept for its shared objects.
struct ParsedCards {
    std::shared_ptr<VQFPageContentDataSource> page;
    std::map<std::string, std::shared_ptr<VQFCardContentDataSource>> cards;

    template <typename T>
    std::shared_ptr<T> card(const std::string& name) const {
        auto found = cards.find(name);
        return found == cards.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
    }
};

inline ParsedCards parsedCardContents(std::string_view xml) {
    CardKindsInstaller::install();
    ParsedCards parsed;
    parsed.page = VQFPageContentDataSource::initWithXMLData(testsupport::bytes(xml));
    auto queue = platform::DispatchQueue::create("test.parsed.cards");
    std::promise<bool> done;
    parsed.page->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); },
                                                queue);
    EXPECT_TRUE(done.get_future().get());
    for (const auto& card : parsed.page->cardSpecifiers())
        parsed.cards[card->contentDataSource->cardName().value_or("")] = card->contentDataSource;
    return parsed;
}
