/*
 * Converts searches and bookmarks to and from the attributes of sync records, and brings release
 * dates into one form. The add functions check their required values before they write, so a false
 * result leaves the element untouched; the set functions cannot fail and fill gaps with defaults
 * or none. Both directions share the attribute names and units, seconds since 1970 for the moment
 * and seconds from GMT for the zone, so a change on one side needs the same change on the other.
 */
#include "Classes/Model/VQDDataElement+VQDSyncData.h"

#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDQuery.h"
#include "platform/system/DateFormatter.h"
#include "platform/system/TimeZone.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Process-wide and atomic, so it can be set and read from different threads.
std::atomic<bool> minimal{false};
// Lies outside the year, month and day ranges, so it cannot be mistaken for a parsed value.
constexpr std::int64_t kNoValue = std::numeric_limits<std::int64_t>::max();

// Fixed notation keeps large moments out of exponent form: 1.5 becomes "1.500000".
std::string sixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// Numbers that do not parse read as 0.
double numberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The length must match exactly, so "7" is no month while "07" is 7. Text that does not start with
// a number reads as 0, which is below the lower bounds used here and so gives no value.
std::int64_t boundedNumber(const std::string& text, std::size_t length, std::int64_t low, std::int64_t high) {
    if (text.size() != length) return kNoValue;
    const std::int64_t value = std::strtoll(text.c_str(), nullptr, 10);
    return value >= low && value <= high ? value : kNoValue;
}

int currentOffset() { return platform::TimeZone::local().secondsFromGMT(platform::Date::now()); }

} // namespace

void setMinimalPushData(bool value) { minimal = value; }
bool minimalPushData() { return minimal; }

// Empty text counts as missing, so the set functions below store none rather than an empty string.
std::optional<std::string> syncAttribute(const VQDDataElement& element, const std::string& key) {
    if (!element.attributes()) return std::nullopt;
    auto found = element.attributes()->find(key);
    if (found == element.attributes()->end()) return std::nullopt;
    auto text = found->second.stringValue();
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::int64_t syncRecordVersion(const VQDDataElement& content) {
    if (!content.attributes()) return 0;
    const auto found = content.attributes()->find("version");
    return found == content.attributes()->end() ? 0 : found->second.integerValue();
}

std::shared_ptr<VQDDataElement> firstSyncChild(const VQDDataElement& element, const std::string& name) {
    const std::size_t index = element.indexOfFirstElementWithName(name);
    return index == VQDDataElement::NotFound ? nullptr : element.objectInElementsAtIndex(index);
}

bool addStandardSearchAttributesFromQuery(VQDDataElement& search, VQDQuery& query, const std::optional<std::string>& searchID) {
    const auto performed = query.queryPerformedDate();
    const auto offset = query.syncCreatedTimeZone();
    if (!performed || !offset) return false;
    // An absent value leaves its attribute out altogether, which syncAttribute on the reading side
    // turns back into none.
    auto put = [&](const std::optional<std::string>& value, const std::string& key) {
        if (value) search.setAttribute(platform::Value(*value), key);
    };
    if (auto latitude = query.queryLocationLat()) search.setAttribute(platform::Value(*latitude).stringValue(), "location_lat");
    if (auto longitude = query.queryLocationLong())
        search.setAttribute(platform::Value(*longitude).stringValue(), "location_lon");
    put(query.queryLocationString(), "location_text");
    put(query.syncDeviceName(), "device_name");
    put(searchID, "search_id");
    put(query.querySearchToken(), "search_token");
    put(query.syncAppNumber(), "app_number");
    put(query.syncAppVersion(), "app_version");
    put(query.syncOSVersion(), "firmware");
    search.setAttribute(platform::Value(sixDecimals(performed->timeIntervalSince1970())), "created");
    search.setAttribute(platform::Value(std::to_string(*offset)), "created_time_zone");
    return true;
}

// Overwrites the query's fields even where the record has no attribute: texts become none, a
// missing moment becomes now, and a missing zone becomes the device's current offset. The search
// ID is not read here.
void setStandardSearchHistoryAttributesToQuery(const VQDDataElement& search, VQDQuery& query) {
    const auto created = syncAttribute(search, "created");
    query.setQueryPerformedDate(created ? platform::Date::fromTimeIntervalSince1970(numberOf(*created)) : platform::Date::now());
    const auto zone = syncAttribute(search, "created_time_zone");
    query.setSyncCreatedTimeZone(zone ? static_cast<std::int32_t>(std::strtol(zone->c_str(), nullptr, 10)) : currentOffset());
    query.setSyncDeviceName(syncAttribute(search, "device_name"));
    query.setQuerySearchToken(syncAttribute(search, "search_token"));
    query.setSyncAppNumber(syncAttribute(search, "app_number"));
    query.setSyncAppVersion(syncAttribute(search, "app_version"));
    query.setSyncOSVersion(syncAttribute(search, "firmware"));
    const auto latitude = syncAttribute(search, "location_lat");
    const auto longitude = syncAttribute(search, "location_lon");
    // A location needs both coordinates, and 0/0 counts as no location, which also covers two
    // texts that do not parse. 0 and 9.5 together are kept, since one of them is not zero.
    if (latitude && longitude && (numberOf(*latitude) != 0 || numberOf(*longitude) != 0)) {
        query.setQueryLocationLat(numberOf(*latitude));
        query.setQueryLocationLong(numberOf(*longitude));
        query.setQueryLocationString(syncAttribute(search, "location_text"));
    } else {
        // All three are cleared together, so a place name from earlier does not stay behind
        // without coordinates.
        query.setQueryLocationLat(std::nullopt);
        query.setQueryLocationLong(std::nullopt);
        query.setQueryLocationString(std::nullopt);
    }
}

// The moment sent comes from the sync ID, not from the stored creation date, so a bookmark without
// a sync ID cannot be written.
bool addStandardBookAttributesFromBookContent(VQDDataElement& bookmark, VQDBookContent& content) {
    const auto sync = content.syncID();
    const auto offset = content.syncCreatedTimeZone();
    if (!sync || !offset) return false;
    auto put = [&](const std::optional<std::string>& value, const std::string& key) {
        if (value) bookmark.setAttribute(platform::Value(*value), key);
    };
    put(content.syncDeviceName(), "device_name");
    put(content.syncAppNumber(), "app_number");
    put(content.syncAppVersion(), "app_version");
    put(content.syncOSVersion(), "firmware");
    // A sync ID begins with its moment in seconds since 2001; read whole, as a number.
    const double since2001 = numberOf(*sync);
    // Parsing stops at the first character that cannot belong to the number. An ID starting with
    // 100.5 gives 100.5 + 978307200 seconds, written as "978307300.500000".
    bookmark.setAttribute(platform::Value(sixDecimals(platform::Date(since2001).timeIntervalSince1970())), "created");
    bookmark.setAttribute(platform::Value(std::to_string(*offset)), "created_time_zone");
    return true;
}

// The counterpart for bookmarks, with the same defaults as for searches. It fills the creation
// date but leaves the sync ID as it is.
void setStandardBookmarkAttributesToBookContent(const VQDDataElement& bookmark, VQDBookContent& content) {
    const auto created = syncAttribute(bookmark, "created");
    content.setBookcontentCreatedDate(created ? platform::Date::fromTimeIntervalSince1970(numberOf(*created))
                                              : platform::Date::now());
    const auto zone = syncAttribute(bookmark, "created_time_zone");
    content.setSyncCreatedTimeZone(zone ? static_cast<std::int32_t>(std::strtol(zone->c_str(), nullptr, 10)) : currentOffset());
    content.setSyncDeviceName(syncAttribute(bookmark, "device_name"));
    content.setSyncAppNumber(syncAttribute(bookmark, "app_number"));
    content.setSyncAppVersion(syncAttribute(bookmark, "app_version"));
    content.setSyncOSVersion(syncAttribute(bookmark, "firmware"));
}

std::int64_t yearFromYearString(const std::string& text) { return boundedNumber(text, 4, 1900, 2100); }
std::int64_t monthFromMonthString(const std::string& text) { return boundedNumber(text, 2, 1, 12); }
std::int64_t dayFromDayString(const std::string& text) { return boundedNumber(text, 2, 1, 31); }

// A comma selects the written-out form, read by a date formatter; other text is split into year,
// month and day. The first way gives a full date or none, while the second keeps as much as is
// valid, as long as the year is.
std::optional<std::string> standardizedDateStringFromGeneralDateString(const std::string& text) {
    if (text.find(',') != std::string::npos) {
        platform::DateFormatter parser;
        // Parser and writer both use GMT; with different zones, midnight could fall on the
        // neighbouring day.
        parser.setTimeZone(platform::TimeZone::gmt());
        parser.setDateFormat("MMM dd, yyyy");
        auto date = parser.dateFromString(text);
        // The medium display form that albums read from records keep has a one-digit day.
        if (!date) {
            parser.setDateFormat("MMM d, yyyy");
            date = parser.dateFromString(text);
        }
        if (!date) return std::nullopt;
        platform::DateFormatter writer;
        writer.setTimeZone(platform::TimeZone::gmt());
        writer.setDateFormat("yyyy-MM-dd");
        return writer.stringFromDate(*date);
    }
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        // Spaces and hyphens both separate, so "2004 05" and "2004-05" give the same result. Two
        // in a row produce an empty part, which later fails its length check.
        if (c == ' ' || c == '-') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator after it and must be added here. More than three parts, as in
    // "2004-05-07 12", are refused as a whole.
    parts.push_back(part);
    if (parts.empty() || parts.size() > 3) return std::nullopt;
    const std::int64_t year = yearFromYearString(parts[0]);
    if (year == kNoValue) return std::nullopt;
    const std::int64_t month = parts.size() > 1 ? monthFromMonthString(parts[1]) : kNoValue;
    const std::int64_t day = parts.size() > 2 ? dayFromDayString(parts[2]) : kNoValue;
    char out[64]; // room for three 64-bit numbers: no date is cut short
    // A day counts only together with a valid month: "2004-13-07" becomes "2004", not a year with
    // a stray day.
    if (month != kNoValue && day != kNoValue)
        std::snprintf(out, sizeof out, "%04lld-%02lld-%02lld", (long long)year, (long long)month, (long long)day);
    else if (month != kNoValue)
        std::snprintf(out, sizeof out, "%04lld-%02lld", (long long)year, (long long)month);
    else
        std::snprintf(out, sizeof out, "%04lld", (long long)year);
    return std::string(out);
}
