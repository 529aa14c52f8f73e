#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace service {

// The bytes a "Range" header asks for, end inclusive.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};
// One range of "bytes=a-b", "bytes=a-" or "bytes=-n" within a body of the given size; none for a
// header that asks for no byte of it (or for several ranges, which the previews do not serve).
std::optional<ByteRange> parseByteRange(const std::string& header, std::uint64_t size);

// "/preview/<track_id>.mp3" and ".wav" (GET): a two-second clip of the bundled melody for each
// track listed in "previews.txt", with its length and byte ranges; 404 for any other track. The
// subscription catalogue's songs, "/catalogue/<store_id>.wav", are the same clip for each store
// id listed in "catalogue.txt".
class PreviewHandler : public ServiceHandler {
public:
    static constexpr double kClipSeconds = 2;

    explicit PreviewHandler(ResultFixtures fixtures = ResultFixtures());

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The clip, encoded once; empty when the melody cannot be read or encoded.
    const std::vector<std::uint8_t>& clip(bool mp3);

private:
    ResultFixtures fixtures_;
    std::set<std::string> tracks_;
    std::set<std::string> catalogue_;
    std::once_flag encoded_;
    std::vector<std::uint8_t> mp3_;
    std::vector<std::uint8_t> wav_;
};

} // namespace service
