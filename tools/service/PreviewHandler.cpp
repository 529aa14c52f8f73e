/*
 * Serves short sound clips, a video file and a JSON card describing a video, under three path
 * prefixes. The constructor loads the lists of known names, and handle answers 404 for names
 * outside them. The names decide whether there is an answer, not what is heard: one melody,
 * encoded once as WAV and MP3, stands behind each clip, and one file behind each picture. Both are
 * prepared on first use under call_once, so concurrent first requests wait for the same result.
 * Sound and picture leave through respondRanges, which cuts out the part a Range header asks for.
 */
#include "tools/service/PreviewHandler.h"

#include "tools/service/ServiceRouter.h"

#include <sndfile.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace service {

namespace {

constexpr const char* kPreviewPrefix = "/preview/";
constexpr const char* kCataloguePrefix = "/catalogue/";
constexpr const char* kEmbedPrefix = "/embed/";

// libsndfile's virtual I/O over a growing byte vector.
struct ClipBuffer {
    // The position may lie beyond the end after a seek; a later write then grows the vector, which
    // fills the gap with zeros.
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;
};

// libsndfile takes plain C function pointers, so the lambdas capture nothing and reach their
// buffer through the user pointer.
SF_VIRTUAL_IO clipIO() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t {
        return static_cast<sf_count_t>(static_cast<ClipBuffer*>(user)->bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        auto* file = static_cast<ClipBuffer*>(user);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? file->position
                                                     : static_cast<sf_count_t>(file->bytes.size());
        // With 100 bytes, an offset of -44 from the end gives 56; a result below zero is held at
        // 0.
        file->position = std::max<sf_count_t>(0, base + offset);
        return file->position;
    };
    io.read = [](void* out, sf_count_t count, void* user) -> sf_count_t {
        auto* file = static_cast<ClipBuffer*>(user);
        const auto size = static_cast<sf_count_t>(file->bytes.size());
        // With 100 bytes and the position at 90, a request for 20 yields 10. Beyond the end the
        // difference is negative, and the clamp turns it into 0.
        const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - file->position));
        std::memcpy(out, file->bytes.data() + file->position, static_cast<std::size_t>(n));
        file->position += n;
        return n;
    };
    io.write = [](const void* in, sf_count_t count, void* user) -> sf_count_t {
        auto* file = static_cast<ClipBuffer*>(user);
        // The vector grows only when the write passes its end, so going back to rewrite a header
        // keeps the data after it.
        const auto end = static_cast<std::size_t>(file->position + count);
        if (end > file->bytes.size()) file->bytes.resize(end);
        std::memcpy(file->bytes.data() + file->position, in, static_cast<std::size_t>(count));
        file->position += count;
        return count;
    };
    io.tell = [](void* user) -> sf_count_t { return static_cast<ClipBuffer*>(user)->position; };
    return io;
}

// Encodes mono samples in memory. An empty result stands for failure, such as a format libsndfile
// cannot write, and callers test for it with empty().
std::vector<std::uint8_t> encodeClip(const std::vector<short>& samples, int rate, int format) {
    ClipBuffer file;
    SF_VIRTUAL_IO io = clipIO();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!out) return {};
    const auto frames = static_cast<sf_count_t>(samples.size());
    const bool written = sf_write_short(out, samples.data(), frames) == frames;
    // Closing flushes the encoder and completes the header, so the bytes must not be taken before
    // this.
    sf_close(out);
    return written ? std::move(file.bytes) : std::vector<std::uint8_t>{};
}

// from_chars accepts no sign or leading space for an unsigned value and reports overflow; the end
// test refuses trailing text such as "12x".
std::optional<std::uint64_t> rangeNumber(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

// Both ends of the result are inclusive. An empty body has no last byte, and size - 1 would wrap,
// so it is refused first. respondRanges turns each refusal into a 416.
std::optional<ByteRange> parseByteRange(const std::string& header, std::uint64_t size) {
    constexpr std::string_view unit = "bytes=";
    std::string_view spec(header);
    if (!spec.starts_with(unit) || size == 0) return std::nullopt;
    spec.remove_prefix(unit.size());
    const auto dash = spec.find('-');
    if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return std::nullopt;
    const auto first = spec.substr(0, dash), last = spec.substr(dash + 1);
    // "bytes=-500" of 2000 bytes gives 1500 to 1999; of 300 bytes it gives 0 to 299, because the
    // count is cut to the size before the subtraction.
    if (first.empty()) { // the last n bytes
        auto count = rangeNumber(last);
        if (!count || *count == 0) return std::nullopt;
        return ByteRange{size - std::min(*count, size), size - 1};
    }
    auto from = rangeNumber(first);
    if (!from || *from >= size) return std::nullopt;
    if (last.empty()) return ByteRange{*from, size - 1};
    auto to = rangeNumber(last);
    if (!to || *to < *from) return std::nullopt;
    // An end past the body is cut back: "bytes=100-5000" of 2000 bytes gives 100 to 1999.
    return ByteRange{*from, std::min(*to, size - 1)};
}

PreviewHandler::PreviewHandler(ResultFixtures fixtures) : fixtures_(std::move(fixtures)) {
    // The pointers let one loop fill both sets. A missing file leaves its set empty, so names
    // under that prefix get 404. Empty lines and lines starting with "#" are skipped.
    for (auto [file, ids] : {std::pair{"previews.txt", &tracks_}, std::pair{"catalogue.txt", &catalogue_}}) {
        auto list = fixtures_.file(file);
        if (!list) continue;
        std::istringstream lines(*list);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.front() != '#') ids->insert(line);
    }
    if (auto list = fixtures_.file("videos.txt")) {
        std::istringstream lines(*list);
        for (std::string line; std::getline(lines, line);) {
            // The first tab separates ID from title, so a title may contain tabs. If an ID occurs
            // twice, the later title wins.
            const auto tab = line.find('\t');
            if (line.empty() || line.front() == '#' || tab == std::string::npos) continue;
            videos_[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
}

bool PreviewHandler::handles(const ServiceRequest& request) const {
    return (request.path.starts_with(kPreviewPrefix) || request.path.starts_with(kCataloguePrefix) ||
            request.path.starts_with(kEmbedPrefix)) &&
           request.method == "GET";
}

// Both formats are made in the same call, whichever is asked for. If the melody cannot be opened,
// both stay empty and later calls do not try again.
const std::vector<std::uint8_t>& PreviewHandler::clip(bool mp3) {
    std::call_once(encoded_, [this] {
        const auto melody = fixtures_.directory().parent_path() / "samples" / "melody.wav";
        SF_INFO info{};
        SNDFILE* in = sf_open(melody.c_str(), SFM_READ, &info);
        if (!in) return;
        // A frame holds one sample per channel, hence the multiplication for the buffer size. A
        // shorter melody returns fewer frames, and the mono clip is sized from what was read.
        const auto frames = static_cast<sf_count_t>(kClipSeconds * info.samplerate);
        std::vector<short> interleaved(static_cast<std::size_t>(frames * info.channels));
        const sf_count_t read = sf_readf_short(in, interleaved.data(), frames);
        sf_close(in);
        std::vector<short> mono(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)));
        // Keeps the first channel: for stereo, samples 0, 2, 4 and so on.
        for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = interleaved[i * static_cast<std::size_t>(info.channels)];
        wav_ = encodeClip(mono, info.samplerate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        mp3_ = encodeClip(mono, info.samplerate, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    });
    return mp3 ? mp3_ : wav_;
}

void PreviewHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    if (request.path.starts_with(kEmbedPrefix)) {
        const std::string name = request.path.substr(std::strlen(kEmbedPrefix));
        const bool sound = name.ends_with(".wav"), picture = name.ends_with(".webm");
        // "abc.wav" and "abc.webm" both lead to the video "abc"; a name without either ending asks
        // for the card.
        const std::string video = sound ? name.substr(0, name.size() - 4) : picture ? name.substr(0, name.size() - 5) : name;
        // The sound must exist for all three forms, the picture just for its own. The name is
        // tested first, so unknown names do not start the encoding.
        if (!videos_.contains(video) || clip(false).empty() || (picture && this->video().empty())) {
            exchange.respond(404, "text/plain", asBytes("No video\n"));
            return;
        }
        if (sound)
            respondClip(exchange, false);
        else if (picture)
            respondRanges(exchange, asBytes(this->video()), "video/webm");
        else
            respondEmbed(exchange, video);
        return;
    }
    const bool catalogue = request.path.starts_with(kCataloguePrefix);
    const std::string name = request.path.substr(std::strlen(catalogue ? kCataloguePrefix : kPreviewPrefix));
    // Splitting at the last dot allows dots in a track name: "a.b.mp3" is track "a.b". Without a
    // dot the extension is empty and the request ends in 404.
    const auto dot = name.rfind('.');
    const std::string track = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot);
    const bool mp3 = extension == ".mp3";
    if ((!mp3 && extension != ".wav") || !(catalogue ? catalogue_ : tracks_).contains(track) || clip(mp3).empty()) {
        exchange.respond(404, "text/plain", asBytes("No preview\n"));
        return;
    }
    respondClip(exchange, mp3);
}

// A missing file leaves the string empty, which the callers read as having no picture.
const std::string& PreviewHandler::video() {
    std::call_once(videoRead_, [this] {
        if (auto file = fixtures_.file("videos/stand-in.webm")) video_ = std::move(file.value());
    });
    return video_;
}

// The video's card: its sound and picture are named relative to the embed answer. The sound
// stays for players that play no picture; the duration is the picture's when there is one.
void PreviewHandler::respondEmbed(ServiceExchange& exchange, const std::string& id) {
    // handle has already found the ID in videos_, which at() below needs, as it throws for an
    // unknown key. The duration loses any fraction in the cast to int.
    const bool picture = !video().empty();
    const double seconds = picture ? kVideoSeconds : kClipSeconds;
    std::string body = "{\"title\":" + jsonString(videos_.at(id)) + ",\"duration\":" + std::to_string(static_cast<int>(seconds)) +
                       ",\"audio\":" + jsonString(std::string(kEmbedPrefix) + id + ".wav");
    if (picture) body += ",\"video\":" + jsonString(std::string(kEmbedPrefix) + id + ".webm");
    exchange.respond(200, "application/json", asBytes(body + "}"));
}

void PreviewHandler::respondClip(ServiceExchange& exchange, bool mp3) {
    respondRanges(exchange, clip(mp3), mp3 ? "audio/mpeg" : "audio/wav");
}

void PreviewHandler::respondRanges(ServiceExchange& exchange, std::span<const std::uint8_t> body, const std::string& type) {
    const auto& request = exchange.request();
    streamwire::HeaderList extra;
    // Added before the range is examined, so the 416 reply carries it as well.
    extra.add("Accept-Ranges", "bytes");
    std::span<const std::uint8_t> bytes(body);
    int status = 200;
    if (auto range = request.headers.get("Range")) {
        auto wanted = parseByteRange(*range, body.size());
        if (!wanted) {
            // The refusal still states the full size, which tells the client what it may ask for.
            extra.add("Content-Range", "bytes */" + std::to_string(body.size()));
            exchange.respond(416, "text/plain", {}, extra);
            return;
        }
        status = 206;
        extra.add("Content-Range", "bytes " + std::to_string(wanted->first) + "-" + std::to_string(wanted->last) + "/" +
                                       std::to_string(body.size()));
        // The last position is inclusive, hence the + 1: 100 to 1999 is 1900 bytes.
        bytes = bytes.subspan(wanted->first, wanted->last - wanted->first + 1);
    }
    exchange.respond(status, type, bytes, extra);
}

} // namespace service
