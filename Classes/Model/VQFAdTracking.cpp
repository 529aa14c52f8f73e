/*
 * Collects an advertisement's campaign attributes and tracking URLs from XML and converts them to
 * and from an archive. During parsing each URL goes into a pooled block on a linked list, and the
 * first access to either URL list copies the blocks into two string vectors and frees them.
 * Encoding goes through the same accessors, so it triggers that step too, and decoding forces it
 * before replacing the lists.
 */
#include "Classes/Model/VQFAdTracking.h"

#include "Classes/Model/PeravoAttributeSlots.h"
#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoObjectPool.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstring>

using namespace std::string_view_literals;

namespace {
// Registration runs during static initialisation, which ties the class name found in an archive to
// this type.
const bool kVQFAdTrackingRegistered = platform::ArchivableRegistry::registerClass<VQFAdTracking>(VQFAdTracking::kClassName);

platform::Value strings(const std::vector<std::string>& list) {
    platform::Array array(list.begin(), list.end());
    return platform::Value(std::move(array));
}

// Items that are not strings are skipped, so the list may be shorter than the archived array.
std::vector<std::string> stringsFrom(const platform::Value& value) {
    std::vector<std::string> list;
    for (const platform::Value& item : value.array())
        if (item.isString()) list.push_back(item.string());
    return list;
}
} // namespace

std::shared_ptr<VQFAdTracking> VQFAdTracking::initWithXMLAttributes(const platform::Dictionary& attributes,
                                                                    platform::XMLParser* parser) {
    return initWithXMLAttributes(platform::XMLAttributes::of(attributes), parser);
}

std::shared_ptr<VQFAdTracking> VQFAdTracking::initWithXMLAttributes(const platform::XMLAttributes& attributes,
                                                                    platform::XMLParser* parser) {
    auto ad = PeravoObjectPool::make<VQFAdTracking>();
    // The enumerators index the texts read below, so their order must match the names given to
    // kKeys; KeyCount, being last, is their number.
    enum Key : std::size_t { CampaignName, CampaignId, Id, Position, KeyCount };
    static const PeravoAttributeSlots<KeyCount> kKeys{"campaign_name", "campaign_id", "id", "position"};
    const auto texts = kKeys.read(attributes);
    if (texts[CampaignName]) ad->campaignName_ = *texts[CampaignName];
    if (texts[CampaignId]) ad->campaignId_ = *texts[CampaignId];
    if (texts[Id]) ad->adId_ = *texts[Id];
    // Position alone goes through the trimming helper; the other three attributes are kept exactly
    // as written.
    if (texts[Position]) ad->position_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*texts[Position]);
    // Without a parser the object consists of its attributes and has no URLs.
    if (parser) ad->handOver_.take(*parser, ad);
    return ad;
}

VQFAdTracking::~VQFAdTracking() { freeReadURLs(); }

// Leaves the list empty but usable, with the end pointer back at the head, so the destructor may
// run this again after listReadURLs has done so.
void VQFAdTracking::freeReadURLs() const noexcept {
    for (ReadURL* url = readURLs_; url;) {
        // The link is read before the block that holds it is released.
        ReadURL* next = url->next;
        // The size has to equal the one allocated: the header plus the text. With a 24-byte header
        // and a 30-character URL that is 54 bytes.
        PeravoObjectPool::deallocate(url, sizeof(ReadURL) + url->length);
        url = next;
    }
    readURLs_ = nullptr;
    readURLsEnd_ = &readURLs_;
}

void VQFAdTracking::listReadURLs() const {
    // Threads that arrive during the first call wait until it is done, so none of them sees
    // half-filled lists.
    std::call_once(listed_, [this] {
        for (ReadURL* url = readURLs_; url; url = url->next)
            (url->click ? clickURLStrings_ : impressionURLStrings_).emplace_back(url->text(), url->length);
        freeReadURLs();
        isListed_ = true;
    });
}

void VQFAdTracking::parserDidStartElement(platform::XMLParser&, const std::string& elementName, const std::optional<std::string>&,
                                          const std::optional<std::string>& qualifiedName,
                                          const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    const bool click = PeravoParserHandOver::named(name, "click_url"sv);
    if (!click && !PeravoParserHandOver::named(name, "impression_url"sv)) return;
    const auto url = attributes.find("url");
    // An element without the attribute is ignored, but one with an empty url is still recorded,
    // with length 0.
    if (!url) return;
    if (isListed_) { // the lists were asked for while the element was still being read
        (click ? clickURLStrings_ : impressionURLStrings_).emplace_back(*url);
        return;
    }
    // Two heap blocks per URL (the list's and the text's) were most of a page's allocations.
    auto* read = static_cast<ReadURL*>(PeravoObjectPool::allocate(sizeof(ReadURL) + url->size()));
    // The block is raw memory on which no constructor has run, so each header field must be set by
    // hand.
    read->next = nullptr;
    read->length = url->size();
    read->click = click;
    // The text sits directly behind the header without a terminating zero, so it can only be read
    // together with its length.
    std::memcpy(read->text(), url->data(), url->size());
    *readURLsEnd_ = read;
    // The end pointer addresses the slot to fill next, so the first URL needs no special case.
    // Appending A sets readURLs_ to A and the end to A's next; appending B then fills A's next,
    // which keeps document order.
    readURLsEnd_ = &read->next;
}

void VQFAdTracking::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                        const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    // End tags of the URL children arrive here too and are ignored; the parser goes back only when
    // the element itself closes.
    if (PeravoParserHandOver::named(PeravoParserHandOver::elementName(elementName, qualifiedName), "ad_tracking"sv))
        handOver_.giveBack(parser);
}

void VQFAdTracking::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(adId_, "id");
    coder.encodeString(campaignName_, "campaignName");
    coder.encodeString(campaignId_, "campaignId");
    coder.encodeString(position_, "position");
    coder.encodeValue(strings(impressionURLStrings()), "impressionURLStrings");
    coder.encodeValue(strings(clickURLStrings()), "clickURLStrings");
}

// Using up the once flag first matters: otherwise a later accessor would append URLs still in the
// pool to the decoded lists.
void VQFAdTracking::initWithCoder(platform::KeyedUnarchiver& coder) {
    listReadURLs(); // the decoded lists are the whole of them
    adId_ = coder.decodeString("id");
    campaignName_ = coder.decodeString("campaignName");
    campaignId_ = coder.decodeString("campaignId");
    position_ = coder.decodeString("position");
    impressionURLStrings_ = stringsFrom(coder.decodeValue("impressionURLStrings"));
    clickURLStrings_ = stringsFrom(coder.decodeValue("clickURLStrings"));
}
