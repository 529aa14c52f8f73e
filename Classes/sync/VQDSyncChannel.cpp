/*
 * Sends the channel's requests and judges their replies. Each request starts from
 * parametersForMethod, takes any fields of its own, becomes a query string in urlForParameters and
 * leaves through fetch, with a body only when there are changes to send. The completion's document
 * and error are what judgeReply takes, and it turns them into either the call's element or one
 * error. The remaining methods derive names from the document type, and keep the date of the last
 * database reset in the user defaults. An unknown document type yields empty text or lists rather
 * than a failure.
 */
#include "Classes/sync/VQDSyncChannel.h"

#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "Classes/net/VQDXMLDocumentParserPX.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdio>

void VQDSyncChannel::enquireUserStatusCompletion(Completion completion) const {
    fetch(parametersForMethod("getUserDataStatus"), nullptr, std::move(completion));
}

void VQDSyncChannel::enquireUserDiffCompletion(Completion completion) const {
    fetch(parametersForMethod("getUserDataDiff"), nullptr, std::move(completion));
}

void VQDSyncChannel::receiveUserDataServerToken(const std::optional<std::string>& serverToken,
                                                std::optional<std::uint64_t> position, std::optional<std::uint64_t> length,
                                                Completion completion) const {
    // The server token travels as "stop" and is sent empty when there is none, while position and
    // length are left out altogether unless given, each independently of the other.
    auto parameters = parametersForMethod("getUserData");
    parameters["stop"] = platform::Value(serverToken.value_or(""));
    if (position) parameters["position"] = platform::Value(std::to_string(*position));
    if (length) parameters["length"] = platform::Value(std::to_string(*length));
    fetch(parameters, nullptr, std::move(completion));
}

void VQDSyncChannel::sendUserData(const std::shared_ptr<VQDDataDocument>& changes, Completion completion) const {
    fetch(parametersForMethod("setUserData"), changes, std::move(completion));
}

platform::Dictionary VQDSyncChannel::parametersForMethod(const std::string& method) const {
    // All three parameters are present in every request; a missing token or an unknown type is
    // sent as empty text.
    return {{"method", platform::Value(method)},
            {"interface", platform::Value(typeURLString().value_or(""))},
            {"key", platform::Value(clientRevisionToken_.value_or(""))}};
}

std::string VQDSyncChannel::urlForParameters(const platform::Dictionary& parameters) const {
    std::string base;
    if (auto local = VQServerHosts::serviceOverride())
        base = "http://" + *local + "/v2/";
    else
        base = "https://" + VQServerHosts::dataHost() + ":443/v2/";
    return stringByAppendingURLQueryParameters_vqf(base, parameters);
}

void VQDSyncChannel::fetch(const platform::Dictionary& parameters, std::shared_ptr<VQDDataDocument> body,
                           Completion completion) const {
    // A reply that is not XML counts as no document, as an empty one does; only the transport's
    // failures travel on as errors.
    auto done = [completion = std::move(completion)](std::shared_ptr<VQDDataDocument> document,
                                                     std::optional<platform::Error> error) {
        if (error && error->domain == VQDXMLDocumentParserPX::ErrorDomain) error.reset();
        // Runs after parser errors are cleared, so what is left is a transport failure; dropping
        // the document here keeps the promise that a completion never gets both.
        if (error) document.reset();
        completion(std::move(document), std::move(error));
    };
    auto fetcher = VQDXMLDocumentFetcher::fetcher();
    if (body)
        fetcher->fetchDocumentFromURLString(urlForParameters(parameters), std::move(body), std::move(done));
    else
        fetcher->fetchDocumentFromURLString(urlForParameters(parameters), std::move(done));
}

std::optional<std::string> VQDSyncChannel::typeURLString() const {
    switch (documentType_) {
    case Searches: return "searches";
    case Bookmarks: return "bookmarks";
    default: return std::nullopt;
    }
}

std::optional<std::string> VQDSyncChannel::stringForDocumentType(unsigned long documentType) {
    // These texts differ from those of typeURLString ("Search History" against "searches") and
    // None has one too, so the two methods are not interchangeable.
    switch (documentType) {
    case None: return "None";
    case Searches: return "Search History";
    case Bookmarks: return "Bookmarks";
    default: return std::nullopt;
    }
}

std::vector<std::string> VQDSyncChannel::modelStoreFilenames() const {
    switch (documentType_) {
    case Searches: return {"SearchHistorySync"};
    case Bookmarks: return {"BookSync"};
    default: return {};
    }
}

std::vector<std::string> VQDSyncChannel::modelStoreFilenamesWithAppendedName(const std::string& name) const {
    // For bookmarks, a name of "-wal" gives "BookSync-wal"; an unknown type has no filenames and
    // the result stays empty.
    auto names = modelStoreFilenames();
    for (auto& each : names) each += name;
    return names;
}

// The type is part of the key, so the two channels keep separate dates: bookmarks use
// "databaseResetDate-bookmarks".
std::string VQDSyncChannel::databaseResetDateKey() const { return "databaseResetDate-" + typeURLString().value_or(""); }

platform::Date VQDSyncChannel::dateDatabaseLastReset() const {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (auto stored = defaults.objectForKey(databaseResetDateKey()).dateValue()) return *stored;
    // A read can therefore write to the defaults. The distant past makes the time since the last
    // reset very long, so a channel that was never reset is not held back by a minimum interval.
    defaults.setObject(platform::Value(platform::Date::distantPast()), databaseResetDateKey());
    return platform::Date::distantPast();
}

void VQDSyncChannel::setDateDatabaseLastReset(platform::Date date) const {
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value(date), databaseResetDateKey());
}

std::string VQDSyncChannel::stringForRevision(long revision) {
    char buffer[48];
    // Revision 7 gives {"r":7}. The longest 64-bit value takes 20 characters with its sign, 26
    // with the text around it, so the buffer has room to spare.
    std::snprintf(buffer, sizeof buffer, "{\"r\":%ld}", revision);
    return buffer;
}

std::optional<std::string> VQDSyncChannel::attribute(const VQDDataElement& element, const std::string& name) {
    const auto& attributes = element.attributes();
    // An element may have no attribute table at all, which counts the same as a table without this
    // name.
    if (!attributes) return std::nullopt;
    auto found = attributes->find(name);
    if (found == attributes->end()) return std::nullopt;
    return found->second.stringValue();
}

// Missing text and false text give the same answer, so a caller that must tell them apart has to
// test for absence first, as judgeReply does.
bool VQDSyncChannel::boolFromText(const std::optional<std::string>& text) { return text && platform::Value(*text).boolValue(); }

std::int64_t VQDSyncChannel::int64FromText(const std::optional<std::string>& text) {
    return text ? platform::Value(*text).integerValue() : 0;
}

VQDSyncChannel::Reply VQDSyncChannel::judgeReply(const std::shared_ptr<VQDDataDocument>& document,
                                                 const std::optional<platform::Error>& fetchError, const std::string& elementName,
                                                 long errorCode) const {
    auto fail = [&](std::optional<std::string> element, std::optional<std::string> attributeName, long serverCode,
                    const std::optional<platform::Error>& underlying) {
        // Every failure carries the caller's error code; the element, attribute, server code and
        // underlying error tell which check failed.
        return Reply{nullptr, VQDSyncErrors::syncErrorForDocumentType(documentType_, errorCode, std::nullopt, serverCode, element,
                                                                      attributeName, underlying)};
    };
    // The checks go from the outside in, and each relies on the one before: transport, root
    // element, the call's element, its "success" attribute, then that attribute's value.
    if (fetchError) return fail(std::nullopt, std::nullopt, 0, fetchError);
    auto root = document ? document->rootElement() : nullptr;
    if (!root || root->name() != "corvane") return fail("corvane", std::nullopt, 0, std::nullopt);
    auto index = root->indexOfFirstElementWithName(elementName);
    if (index == VQDDataElement::NotFound) return fail(elementName, std::nullopt, 0, std::nullopt);
    auto element = root->objectInElementsAtIndex(index);
    auto success = attribute(*element, "success");
    if (!success || success->empty()) return fail(elementName, "success", 0, std::nullopt);
    // Here the reply is well formed but the server refused, so the failure names no element or
    // attribute and carries the code read from "error" instead.
    if (!boolFromText(success))
        return fail(std::nullopt, std::nullopt, VQDSyncErrors::serverErrorFromString(attribute(*element, "error")), std::nullopt);
    return Reply{element, std::nullopt};
}
