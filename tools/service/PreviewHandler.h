#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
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
// id listed in "catalogue.txt". The video site's embed answers, "/embed/<video_id>", give the title,
// duration and sound of each video listed in "videos.txt" (as JSON; the sound,
// "/embed/<video_id>.wav", is the same clip) and, when the stand-in video is bundled, the video
// itself, "/embed/<video_id>.webm" (the same few seconds of moving colour bars for each).
class PreviewHandler : public ServiceHandler {
public:
    static constexpr double kClipSeconds = 2;
    // The bundled video's length (tools/generate/stand_in_video.sh).
    static constexpr double kVideoSeconds = 8;

    explicit PreviewHandler(ResultFixtures fixtures = ResultFixtures());

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The clip, encoded once; empty when the melody cannot be read or encoded.
    const std::vector<std::uint8_t>& clip(bool mp3);
    // The clip as WAV, with byte ranges: what the streaming service's granted sounds play.
    void respondClip(ServiceExchange& exchange, bool mp3);

private:
    // The stand-in video; empty when it is not bundled.
    const std::string& video();
    void respondRanges(ServiceExchange& exchange, std::span<const std::uint8_t> body, const std::string& type);
    void respondEmbed(ServiceExchange& exchange, const std::string& video);

    ResultFixtures fixtures_;
    std::set<std::string> tracks_;
    std::set<std::string> catalogue_;
    std::map<std::string, std::string> videos_; // id -> title
    std::once_flag encoded_;
    std::vector<std::uint8_t> mp3_;
    std::vector<std::uint8_t> wav_;
    std::once_flag videoRead_;
    std::string video_;
};

} // namespace service
