#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>

namespace service {

// The paging methods of list cards ("getAlbumList", "getTopTrackList", ...): each answers the
// slice (position, length) of lists/<method>.xml, keeping the list's total_count. Items in a list
// fixture are one element per line. Also the images: "/images/NAME.png" answers images/NAME.png
// (plain names only). "{service}" in any answer becomes the address the client asked.
class ListHandler : public ServiceHandler {
public:
    static constexpr const char* kMethods[] = {"getAlbumList",         "getAlbumAppearances",     "getVideoList",
                                               "getSimilarArtistList", "getRecommendedTrackList", "getTopTrackList"};

    explicit ListHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The document with only the item lines [position, position + length) of its list.
    static std::string slice(const std::string& document, long position, long length);

private:
    ResultFixtures fixtures_;
};

// "{service}" replaced by the address the request was sent to.
std::string withServiceAddress(std::string document, const ServiceRequest& request);

} // namespace service
