#pragma once

#include "Classes/net/VQDDataElement.h"

#include <cstdint>
#include <optional>
#include <string>

class VQDBookContent;
class VQDQuery;

// History records: the "content" documents that carry a search or a bookmark between devices.

// Identities only: no images, previews, release dates, or station and site details.
void setMinimalPushData(bool minimal);
bool minimalPushData();

// The element's attribute as text; none when missing or empty.
std::optional<std::string> syncAttribute(const VQDDataElement& element, const std::string& key);
// The record's "version" as an integer; missing or not numeric reads as 0.
std::int64_t syncRecordVersion(const VQDDataElement& content);
// The first child of that name, or null.
std::shared_ptr<VQDDataElement> firstSyncChild(const VQDDataElement& element, const std::string& name);

bool addStandardSearchAttributesFromQuery(VQDDataElement& search, VQDQuery& query, const std::optional<std::string>& searchID);
void setStandardSearchHistoryAttributesToQuery(const VQDDataElement& search, VQDQuery& query);
bool addStandardBookAttributesFromBookContent(VQDDataElement& bookmark, VQDBookContent& content);
void setStandardBookmarkAttributesToBookContent(const VQDDataElement& bookmark, VQDBookContent& content);

// Release dates: "May 07, 2004" → "2004-05-07", "2004-05-32" → "2004-05", "1899" → none.
std::optional<std::string> standardizedDateStringFromGeneralDateString(const std::string& text);
// The value, or the largest signed 64-bit integer for "no value".
std::int64_t yearFromYearString(const std::string& text);
std::int64_t monthFromMonthString(const std::string& text);
std::int64_t dayFromDayString(const std::string& text);
