/*
 * Turns the untyped page object and the text attributes of a tip into typed values, giving none
 * where the input is missing or of the wrong kind.
 */
#include "Classes/assistant/tips/VQFTipContentObjects.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQFString.h"
#include "Classes/assistant/tips/VQFTipNumbers.h"

std::optional<std::vector<std::shared_ptr<VQFString>>> VQFTipContentObjects::strings(const VQFPageObject& object) {
    const auto* list = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(&object);
    if (!list) return std::nullopt;
    std::vector<std::shared_ptr<VQFString>> strings;
    for (const auto& item : *list) {
        auto string = std::dynamic_pointer_cast<VQFString>(item);
        // One item of another kind, or a null one, rejects the whole list; an empty list gives an
        // empty vector, not none.
        if (!string) return std::nullopt;
        strings.push_back(std::move(string));
    }
    return strings;
}

std::optional<long> VQFTipContentObjects::visibleItems(const platform::Dictionary& attributes) {
    const auto text = attributeText(attributes, "num_items_to_display");
    return text ? VQFTipNumbers::wholeDecimalInteger(*text) : std::nullopt;
}
