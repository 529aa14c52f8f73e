/*
 * Fills an ad card's content from three places: the page's XML attributes, a newer data source, or
 * an archive. Each path runs the base class's part first and then sets the same four ad fields, so
 * a new field has to be added to all of them and to the encoder. The extra parameters arrive as
 * text in the XML but are archived as an already parsed dictionary, under a different key.
 */
#include "Classes/ads/VQFAdViewCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFAdViewCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFAdViewCardContentDataSource>(VQFAdViewCardContentDataSource::kClassName);

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part, so the
// result is never empty.
std::vector<std::string> adCardSplit(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // For the last part at is npos; npos - start is still at least the length left, and substr
        // stops at the end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}
} // namespace

platform::Dictionary VQFAdViewCardContentDataSource::convertStringToDictionary(const std::optional<std::string>& text) {
    platform::Dictionary pairs;
    if (!text) return pairs;
    for (const std::string& piece : adCardSplit(*text, ';')) {
        auto parts = adCardSplit(piece, '=');
        // In "a=1;b;c=2=3" only a is kept: b splits into one part and c=2=3 into three. The empty
        // piece after a trailing ";" is dropped the same way.
        if (parts.size() == 2) pairs[parts[0]] = platform::Value(parts[1]);
    }
    return pairs;
}

void VQFAdViewCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    zone_ = attributeText(attributes, "zone").value_or("");
    adNumber_ = attributeInteger(attributes, "ad_number");
    adSize_ = attributeText(attributes, "ad_size");
    adsExtraParams_ = convertStringToDictionary(attributeText(attributes, "get_ads_extra_params"));
}

void VQFAdViewCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    auto ad = std::dynamic_pointer_cast<VQFAdViewCardContentDataSource>(other);
    // A source of another kind, or null, leaves the ad fields unchanged; only the base class's
    // update has run.
    if (!ad) return;
    zone_ = ad->zone_;
    adNumber_ = ad->adNumber_;
    adSize_ = ad->adSize_;
    adsExtraParams_ = ad->adsExtraParams_;
}

void VQFAdViewCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    coder.encodeString(zone_, "zone");
    coder.encodeInteger(adNumber_, "ad_number");
    coder.encodeString(adSize_, "ad_size");
    coder.encodeValue(platform::Value(adsExtraParams_), "get_ads_extra_params_dictionary");
}

void VQFAdViewCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    (void)kVQFAdViewCardContentDataSourceRegistered;
    VQFCardContentDataSource::initWithCoder(coder);
    zone_ = coder.decodeString("zone").value_or("");
    adNumber_ = coder.decodeInteger("ad_number");
    adSize_ = coder.decodeString("ad_size");
    platform::Value extra = coder.decodeValue("get_ads_extra_params_dictionary");
    // Anything other than a dictionary under this key gives no extra parameters.
    adsExtraParams_ = extra.isDictionary() ? extra.dictionary() : platform::Dictionary{};
}
