#pragma once

#include "Classes/net/VQDDataElement.h"

#include <cstdint>

class VQDBookContent;
class VQDQuery;

// The record of each search and bookmark type. A builder fills the "content" element of a new
// record from an entry and its blob (setting "type" and making the "search" or "bookmark" child);
// a setter fills a new entry from the "search" or "bookmark" element of a received record and,
// when asked, writes the rebuilt items as the entry's blob. Both answer whether they succeeded;
// a failed setter leaves what it wrote in the entry, which the caller then deletes.

bool buildOMRSyncDataFromQuery(VQDDataElement& content, VQDQuery& query);
bool buildOMRPlusOSRSyncDataFromQuery(VQDDataElement& content, VQDQuery& query);
bool buildSingSyncDataFromQuery(VQDDataElement& content, VQDQuery& query);
bool buildSaySyncDataFromQuery(VQDDataElement& content, VQDQuery& query);
bool buildTextSyncDataFromQuery(VQDDataElement& content, VQDQuery& query);
bool buildStationSyncDataFromQuery(VQDDataElement& content, VQDQuery& query);
bool buildSiteSyncDataFromQuery(VQDDataElement& content, VQDQuery& query);

bool setOMRSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t version, bool storeBlob);
bool setOMRPlusOSRSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t version, bool storeBlob);
bool setSingSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t version, bool storeBlob);
bool setSaySyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t version, bool storeBlob);
bool setTextSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t version, bool storeBlob);
bool setStationSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t version, bool storeBlob);
bool setSiteSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t version, bool storeBlob);

bool buildTrackSyncDataFromBookContent(VQDDataElement& content, VQDBookContent& bookmark);
bool buildArtistSyncDataFromBookContent(VQDDataElement& content, VQDBookContent& bookmark);
bool buildAlbumSyncDataFromBookContent(VQDDataElement& content, VQDBookContent& bookmark);
bool buildStationSyncDataFromBookContent(VQDDataElement& content, VQDBookContent& bookmark);

bool setTrackSyncDataToBookContent(const VQDDataElement& element, VQDBookContent& bookmark, std::int64_t version, bool storeBlob);
bool setArtistSyncDataToBookContent(const VQDDataElement& element, VQDBookContent& bookmark, std::int64_t version,
                                    bool storeBlob);
bool setAlbumSyncDataToBookContent(const VQDDataElement& element, VQDBookContent& bookmark, std::int64_t version, bool storeBlob);
bool setStationSyncDataToBookContent(const VQDDataElement& element, VQDBookContent& bookmark, std::int64_t version,
                                     bool storeBlob);
