#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>

namespace service {

// The paging methods of list cards ("getAlbumList", "getTopTrackList", ...) and of the image
// gallery ("getImages", pictures this service serves): each answers the
// slice (position, length) of lists/<method>.xml, keeping the list's total_count. Items in a list
// fixture are one element per line. Also the images: "/images/NAME.png" answers images/NAME.png
// (plain names only). "{service}" in any answer becomes the address the client asked.
class ListHandler : public ServiceHandler {
public:
    static constexpr const char* kMethods[] = {
        "getAlbumList",    "getAlbumAppearances", "getVideoList",    "getSimilarArtistList", "getRecommendedTrackList",
        "getTopTrackList", "getTrackListPages",   "getItemKindList", "getChartList",         "getImages"};

    explicit ListHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The document with only the item lines [position, position + length) of its list.
    static std::string slice(const std::string& document, long position, long length);
    // The answer to the request: the page "pageNumber" of "recordsPerPage" items (its
    // current_page set) when asked by page, else the slice of "position" and "length".
    static std::string answer(const std::string& document, const ServiceRequest& request);

private:
    ResultFixtures fixtures_;
};

// "{service}" replaced by the address the request was sent to.
std::string withServiceAddress(std::string document, const ServiceRequest& request);

} // namespace service
