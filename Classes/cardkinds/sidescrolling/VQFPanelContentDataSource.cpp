/*
 * Reads a panel card's height from its XML attributes and its panels from the "panels" data
 * object. Both are optional, so a value that cannot be used is absent and not zero or half filled.
 */
#include "Classes/cardkinds/sidescrolling/VQFPanelContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQFPanel.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

#include <charconv>

using namespace std::string_view_literals;

namespace {
// Runs during static initialisation, which puts the class into the archive registry under its
// name; the constant itself is not read.
const bool kVQFPanelContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFPanelContentDataSource>(VQFPanelContentDataSource::kClassName);

std::optional<std::int64_t> wholeNumber(const std::string* text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    auto [at, error] = std::from_chars(text->data(), end, value);
    // The whole text must be digits: "120" gives 120, while "120px" stops before the end and gives
    // nothing, as do "-5" and a number too large for 64 bits.
    if (error != std::errc() || at != end || value < 0) return std::nullopt;
    return value;
}

// The panels of an array holding panels only; none for anything else.
std::optional<VQFPanelContentDataSource::Panels> panelsOf(const VQFPageObject& object) {
    const auto* items = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(&object);
    if (!items) return std::nullopt;
    VQFPanelContentDataSource::Panels panels;
    panels.reserve(items->size());
    for (const auto& item : *items) {
        auto panel = std::dynamic_pointer_cast<VQFPanel>(item);
        // One item that is not a panel discards the whole array. An empty array is different: it
        // gives an empty list, not an absent one.
        if (!panel) return std::nullopt;
        panels.push_back(std::move(panel));
    }
    return panels;
}
} // namespace

void VQFPanelContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    // Panels come from a later data object, so those of an earlier parse are dropped here.
    panels_.reset();
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    height_ = wholeNumber(attributeString(attributes, "panel_height"));
}

void VQFPanelContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    // Objects with other names are ignored and not passed to the base class. A "panels" object of
    // the wrong form replaces earlier panels with none.
    if (dataObject && dataObject->name() == "panels"sv) panels_ = panelsOf(dataObject->dataObject());
}

void VQFPanelContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    panels_.reset();
    height_.reset();
    VQFCardContentDataSource::initWithCoder(coder);
}
