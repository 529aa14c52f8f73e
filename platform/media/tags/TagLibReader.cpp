#include "platform/media/MediaTagReader.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <cstdlib>

namespace platform {
namespace {

std::optional<std::string> text(const TagLib::String& value) {
    if (value.isEmpty()) return std::nullopt;
    return value.to8Bit(true);
}

std::optional<std::string> property(const TagLib::PropertyMap& properties, const char* key) {
    auto found = properties.find(key);
    if (found == properties.end() || found->second.isEmpty()) return std::nullopt;
    return text(found->second.front());
}

std::optional<Data> embeddedArtwork(TagLib::File* file) {
    auto bytes = [](const TagLib::ByteVector& picture) { return Data(picture.begin(), picture.end()); };
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file); mpeg && mpeg->ID3v2Tag()) {
        for (auto* frame : mpeg->ID3v2Tag()->frameListMap()["APIC"])
            if (auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame)) return bytes(picture->picture());
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        for (auto* picture : flac->pictureList()) return bytes(picture->data());
    }
    return std::nullopt;
}

bool readTags(const std::filesystem::path& file, MediaItem& item) {
    // Read-only: by name the tag library opens for writing, and closing such a file is a change
    // the library's own watch reports, so every scan would announce a change of the library.
    TagLib::FileStream stream(file.c_str(), true);
    TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Average);
    const bool tagged = !ref.isNull() && ref.file()->isValid();
    if (tagged) {
        if (auto* tag = ref.tag()) {
            item.title = text(tag->title());
            item.artist = text(tag->artist());
            item.albumTitle = text(tag->album());
            item.genre = text(tag->genre());
            if (tag->track() > 0) item.albumTrackNumber = tag->track();
        }
        const auto properties = ref.file()->properties();
        item.albumArtist = property(properties, "ALBUMARTIST");
        item.composer = property(properties, "COMPOSER");
        if (!item.albumTrackNumber) {
            if (auto number = property(properties, "TRACKNUMBER")) item.albumTrackNumber = std::atoll(number->c_str());
        }
        // A WAV file's tag is its ID3 one; audio tools write the names into the INFO list instead,
        // with the track number as "ITRK".
        if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(ref.file()); wav && wav->hasInfoTag()) {
            auto* info = wav->InfoTag();
            if (!item.title) item.title = text(info->title());
            if (!item.artist) item.artist = text(info->artist());
            if (!item.albumTitle) item.albumTitle = text(info->album());
            if (!item.genre) item.genre = text(info->genre());
            if (auto number = text(info->fieldText("ITRK")); !item.albumTrackNumber && number && std::atoll(number->c_str()) > 0)
                item.albumTrackNumber = std::atoll(number->c_str());
        }
        if (auto* audio = ref.audioProperties()) item.playbackDuration = audio->lengthInMilliseconds() / 1000.0;
        item.artwork = embeddedArtwork(ref.file());
    }
    return tagged && ref.audioProperties() && ref.audioProperties()->lengthInMilliseconds() > 0;
}

// The media library opens this library for its first song.
[[maybe_unused]] const bool readerInstalled = [] {
    MediaTagReader::install(readTags);
    return true;
}();

} // namespace
} // namespace platform
