/*
 * Forwards each item element to the class that builds it and hands the result back as a plain
 * PeravoItem, so the list code can store all kinds in one array. The functions further down work
 * the other way: they take a PeravoItem, find its real class with dynamic_cast, and do nothing or
 * return nothing when it does not fit.
 */
#include "Classes/Model/PeravoItemKinds.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoBuyLink.h"
#include "Classes/Model/PeravoChart.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoRecording.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoSocial.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoUser.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/PeravoWebSite.h"

namespace PeravoItemKinds {

std::shared_ptr<PeravoItem> track(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return PeravoTrack::initWithAttributes(a, t, &p);
}
// PeravoItemList passes the parser's attributes for a track as they arrive, which selects this
// overload; for the other kinds it converts them to a dictionary first.
std::shared_ptr<PeravoItem> track(const platform::XMLAttributes& a, const Token& t, platform::XMLParser& p) {
    return PeravoTrack::initWithAttributes(a, t, &p);
}
std::shared_ptr<PeravoItem> lyricsMatch(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return PeravoLyricsMatch::initWithAttributes(a, t, &p);
}
std::shared_ptr<PeravoItem> user(const Attributes& a, platform::XMLParser& p) { return PeravoUser::initWithAttributes(a, &p); }
std::shared_ptr<PeravoItem> artist(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return PeravoArtist::initWithAttributes(a, t, &p);
}
std::shared_ptr<PeravoItem> album(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return PeravoAlbum::initWithAttributes(a, t, &p);
}
std::shared_ptr<PeravoItem> video(const Attributes& a, platform::XMLParser& p) { return PeravoVideo::initWithAttributes(a, &p); }
std::shared_ptr<PeravoItem> searchTerm(const Attributes& a) { return PeravoSearchTerm::initWithAttributes(a); }
std::shared_ptr<PeravoItem> chart(const Attributes& a, platform::XMLParser& p) { return PeravoChart::initWithAttributes(a, &p); }
std::shared_ptr<PeravoItem> site(const Attributes& a, const Token& t) { return PeravoWebSite::initWithAttributes(a, t); }
// A station is a PeravoWebSite too, like a site, but built by a different constructor that also
// takes the parser.
std::shared_ptr<PeravoItem> station(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return PeravoWebSite::initWithStationAttributes(a, t, &p);
}
std::shared_ptr<PeravoItem> socialPost(const Attributes& a) { return PeravoSocial::initWithAttributes(a); }
// The attributes are ignored; the link is built from the parser alone.
std::shared_ptr<PeravoItem> buyLink(const Attributes&, platform::XMLParser& p) { return PeravoBuyLink::initWithParser(p); }

// PeravoItemList::archivableClasses() adds these names to its own, so a new kind that lists can
// hold needs its name here to be part of that set.
std::vector<std::string> archivableClassNames() {
    return {PeravoTrack::kClassName,        PeravoLyricsMatch::kClassName, PeravoArtist::kClassName,
            PeravoAlbum::kClassName,        PeravoUser::kClassName,        PeravoRecording::kClassName,
            PeravoVideo::kClassName,        PeravoSearchTerm::kClassName,  PeravoChart::kClassName,
            PeravoWebSite::kClassName,      PeravoSocial::kClassName,      PeravoExternalLink::kClassName,
            PeravoAlignedLyrics::kClassName};
}

void setTrackSearchId(PeravoItem& item, const std::optional<std::string>& searchId) {
    if (auto* track = dynamic_cast<PeravoTrack*>(&item)) track->setSearchId(searchId);
}

// Both items must be tracks, or nothing changes. The member is only read: its recordings are
// appended behind the head's in their order, with no check for duplicates.
void mergeIntoGroupHead(PeravoItem& headItem, const PeravoItem& memberItem) {
    auto* head = dynamic_cast<PeravoTrack*>(&headItem);
    const auto* member = dynamic_cast<const PeravoTrack*>(&memberItem);
    if (!head || !member) return;
    if (!member->recordings().empty())
        head->recordings().insert(head->recordings().end(), member->recordings().begin(), member->recordings().end());
    // The first preview URL wins. With a head that has none and members carrying none, A and B in
    // turn, the head ends up with A.
    if (!head->previewUrl() && member->previewUrl()) head->setPreviewUrl(member->previewUrl());
}

// The list's content type picks the branch and the cast then confirms the item's class, so an
// artist inside a track list gives nothing.
std::optional<std::pair<std::string, std::string>> topItemTextAndId(const PeravoItem& item, std::uint64_t listContentType) {
    // A missing title or artist shows as "(null)": a track titled "Song" without an artist gives
    // "Song - (null)". Missing IDs, and missing album or artist names, become empty strings
    // instead.
    auto shown = [](const std::optional<std::string>& text) { return text.value_or("(null)"); };
    if (listContentType == PeravoDataTypeTrack || listContentType == PeravoDataTypeLyricsMatch) {
        if (const auto* track = dynamic_cast<const PeravoTrack*>(&item))
            return std::pair(shown(track->title()) + " - " + shown(track->artistName()), track->trackId().value_or(""));
    }
    if (listContentType == PeravoDataTypeAlbum) {
        if (const auto* album = dynamic_cast<const PeravoAlbum*>(&item))
            return std::pair(album->name().value_or(""), album->albumId().value_or(""));
    }
    if (listContentType == PeravoDataTypeArtist) {
        if (const auto* artist = dynamic_cast<const PeravoArtist*>(&item))
            return std::pair(artist->name().value_or(""), artist->artistId().value_or(""));
    }
    return std::nullopt;
}

} // namespace PeravoItemKinds
