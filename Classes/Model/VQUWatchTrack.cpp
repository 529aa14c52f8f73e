/*
 * Stores a recognised track in a keyed archive, reads it back and decides when its lyrics are too
 * old to show. Encoding and decoding share their key strings, so a key changed in one method must
 * change in the other. The class registers under its name during static initialisation, and
 * archivableClasses() names the classes a reader admits.
 */
#include "Classes/Model/VQUWatchTrack.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {
const bool kVQUWatchTrackRegistered = platform::ArchivableRegistry::registerClass<VQUWatchTrack>(VQUWatchTrack::kClassName);
}

bool VQUWatchTrack::versefallHaveExpired() const {
    if (!lyrics) return true;
    // The limit itself counts as expired: with an alignment end of 1000, the result turns true at
    // 1015.
    return platform::Date::now().timeIntervalSinceReferenceDate() >= lyrics->alignmentEndTime() + kExpiryDelay;
}

platform::KeyedUnarchiver::ClassSet VQUWatchTrack::archivableClasses() {
    (void)kVQUWatchTrackRegistered;
    return {kClassName, PeravoAlignedLyrics::kClassName};
}

void VQUWatchTrack::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(trackId, "trackId");
    coder.encodeString(title, "title");
    coder.encodeString(artistName, "artistName");
    coder.encodeString(albumName, "albumName");
    coder.encodeString(artImageUrl, "artImageUrl");
    // Null lyrics leave the key out of the archive altogether.
    if (lyrics) coder.encodeObject(platform::ArchiveNode(lyrics), "lyrics");
    coder.encodeDate(omrDate, "omrDate");
    coder.encodeString(fullLyrics, "fullLyrics");
}

void VQUWatchTrack::initWithCoder(platform::KeyedUnarchiver& coder) {
    trackId = coder.decodeString("trackId");
    title = coder.decodeString("title");
    artistName = coder.decodeString("artistName");
    albumName = coder.decodeString("albumName");
    artImageUrl = coder.decodeString("artImageUrl");
    lyrics = coder.decodeObjectOfClass<PeravoAlignedLyrics>("lyrics");
    omrDate = coder.decodeDate("omrDate");
    fullLyrics = coder.decodeString("fullLyrics");
}
