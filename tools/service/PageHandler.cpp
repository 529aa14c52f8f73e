/*
 * Turns a page request into an XML document and sends it with the service address filled in.
 * Control splits on the method parameter: catalogue items, an artist's lists and text searches
 * come from itemPages_ and are answered on the spot, while most other branches just settle a file
 * name that the shared ending loads and sends. Names from the request must pass isPlainName before
 * they become part of a path. A missing parameter ends in 400 and an unknown name in 404. A branch
 * that responds must also return, or the shared ending would respond a second time.
 */
#include "tools/service/PageHandler.h"

#include "tools/service/ListHandler.h"
#include "tools/service/ServiceError.h"
#include "tools/service/ServiceRouter.h"

#include <optional>
#include <span>

namespace service {

namespace {
// Page names reach the file system: plain names only.
bool isPlainName(const std::string& name) {
    // The allowed characters include no slash, so a name cannot lead into another directory; "."
    // and ".." are made of allowed characters and need their own test, while "a..b" passes.
    // Refusing the empty name lets callers turn a missing parameter into "" and catch both cases
    // with one check.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") == std::string::npos;
}

// A streaming playlist's URI, "spotify:user:OWNER:playlist:ID", as the card's "OWNER ID"; none
// for any other text. Both parts go into an attribute: plain words of bounded length only.
std::optional<std::string> streamingPlaylistWords(const std::string& uri) {
    const std::string user = "spotify:user:", playlist = ":playlist:";
    const auto marker = uri.find(playlist);
    // The last test covers "spotify:user:playlist:ID", where the final colon of the prefix is also
    // the first of ":playlist:". The marker is then at 12 while the prefix is 13 long, and the
    // unsigned subtraction below would wrap.
    if (uri.rfind(user, 0) != 0 || marker == std::string::npos || marker < user.size()) return std::nullopt;
    // For "spotify:user:dj1:playlist:9x" the marker is at 16, so the owner is the 3 characters
    // from 13, "dj1", and the ID starts at 16 + 10 = 26, "9x".
    const std::string owner = uri.substr(user.size(), marker - user.size()), id = uri.substr(marker + playlist.size());
    const auto plain = [](const std::string& word) {
        // Colons are not allowed, so a URI with further parts after the ID is refused. Spaces are
        // not allowed either, which keeps the joined "OWNER ID" divisible at its single space.
        return !word.empty() && word.size() <= 128 &&
               word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string::npos;
    };
    if (!plain(owner) || !plain(id)) return std::nullopt;
    return owner + " " + id;
}

// This text is inserted into a finished document as it stands, so the ampersand in the address is
// already written as an entity. The address carries the same page and music_source_id values that
// make handle choose the streaming playlists file.
constexpr const char* kStreamingPlaylistsLink = R"(  <card type="text_card" name="streaming_playlists">
    <data_objects>
      <data_object name="link">
        <external_link title="Streaming playlists" subtitle="The playlists of your streaming account" url="varnello://open?page=playlists_page&amp;music_source_id=spotify"/>
      </data_object>
    </data_objects>
  </card>
)";
} // namespace

// An absent method compares unequal to these names and is refused. The last branch of handle
// relies on this list: it treats whatever is not named earlier as getPage, so a method added here
// needs its own branch there.
bool PageHandler::handles(const ServiceRequest& request) const {
    if (request.method != "GET" || (request.path != "/v2/" && request.path != "/v2")) return false;
    const auto method = request.parameter("method");
    return method == "getPage" || method == "getVideos" || method == "getUiConfigurationPage" || method == "getTrackPage" ||
           method == "getArtistPage" || method == "getAlbumPage";
}

void PageHandler::handle(ServiceExchange& exchange) {
    const ServiceRequest& request = exchange.request();
    std::string fileName;
    const auto method = request.parameter("method").value_or("");
    if (method == "getTrackPage" || method == "getArtistPage" || method == "getAlbumPage") {
        const std::string kind = method == "getTrackPage" ? "track" : method == "getArtistPage" ? "artist" : "album";
        const auto id = request.parameter(kind + "_id");
        if (!id) {
            const std::string body = errorDocument(method + " needs a " + kind + "_id");
            exchange.respond(400, kXmlContentType, asBytes(body));
            return;
        }
        // Each item of the catalogue has its own page; a song heard on a station has the station's banner.
        const auto itemKind = kind == "track"    ? ItemPages::Kind::Track
                              : kind == "artist" ? ItemPages::Kind::Artist
                                                 : ItemPages::Kind::Album;
        // A badly formed ID becomes an error of the same kind as an unknown one, so both reach the
        // single 404 below. For station_id just its presence counts, not its value.
        auto page = isPlainName(*id) ? itemPages_.page(itemKind, *id, request.parameter("station_id").has_value())
                                     : serviceError(ServiceErrorCode::MissingFixture, "no such item");
        if (!page) {
            exchange.respond(404, kXmlContentType, asBytes(errorDocument("No such " + kind)));
            return;
        }
        exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(std::move(*page), request)));
        return;
    }
    if (request.parameter("method") == "getVideos") {
        // An artist_id satisfies this check but does not influence which file is chosen; a
        // track_id can.
        if (!request.parameter("track_id") && !request.parameter("artist_id")) {
            const std::string body = errorDocument("getVideos needs a track_id or an artist_id");
            exchange.respond(400, kXmlContentType, asBytes(body));
            return;
        }
        fileName = "pages/videos.xml";
        // A track with videos of its own has them; any other has the catalogue's.
        const auto track = request.parameter("track_id");
        // The name test comes first so that an odd ID is not built into a path. Failing either
        // test is no error here: the request keeps the shared videos page.
        if (track && isPlainName(*track) && fixtures_.file("pages/videos_" + *track + ".xml"))
            fileName = "pages/videos_" + *track + ".xml";
    } else if (request.parameter("method") == "getUiConfigurationPage") {
        const std::string page = request.parameter("page_id").value_or("");
        if (!isPlainName(page)) {
            const std::string body = errorDocument("getUiConfigurationPage needs a page_id");
            exchange.respond(400, kXmlContentType, asBytes(body));
            return;
        }
        fileName = "pages/ui-configuration-" + page + ".xml";
    } else {
        const std::string page = request.parameter("page").value_or("");
        if (!isPlainName(page)) {
            const std::string body = errorDocument("getPage needs a page name");
            exchange.respond(400, kXmlContentType, asBytes(body));
            return;
        }
        // The full lists of one artist's songs and albums are the artist's own.
        if (page == "top_track_list_page" || page == "album_list_page") {
            const auto artist = request.parameter("artist_id");
            if (!artist) {
                exchange.respond(400, kXmlContentType, asBytes(errorDocument(page + " needs an artist_id")));
                return;
            }
            // The page name is one of the two literals tested above, so the artist ID is the part
            // that still needs checking.
            auto list = isPlainName(*artist) ? itemPages_.pageFrom("pages/" + page + ".xml", ItemPages::Kind::Artist, *artist)
                                             : serviceError(ServiceErrorCode::MissingFixture, "no such artist");
            if (!list) {
                exchange.respond(404, kXmlContentType, asBytes(errorDocument("No such artist")));
                return;
            }
            exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(std::move(*list), request)));
            return;
        }
        // Songs recommended after a track, else after an artist: the item must be the catalogue's.
        if (page == "recommended_track_list_page") {
            const auto track = request.parameter("track_id");
            const auto artist = request.parameter("artist_id");
            if (!track && !artist) {
                exchange.respond(400, kXmlContentType, asBytes(errorDocument(page + " needs a track_id or an artist_id")));
                return;
            }
            // With both parameters present the track decides, and an unknown track gives 404 even
            // if the artist is known.
            const auto kind = track ? ItemPages::Kind::Track : ItemPages::Kind::Artist;
            const std::string& id = track ? *track : *artist;
            // The item's page is fetched just to learn whether the item exists, and its text is
            // dropped. After the check, control falls through to the common file name, so each
            // accepted item gets the same recommendations file.
            if (!isPlainName(id) || !itemPages_.page(kind, id)) {
                exchange.respond(404, kXmlContentType, asBytes(errorDocument(track ? "No such track" : "No such artist")));
                return;
            }
        }
        // A typed search finds the catalogue's songs by title and artist.
        if (page == "text_search_results_page" || page == "text_search_results_list_page") {
            // The query is free text and goes to the search as an argument, not into a file name,
            // so it is not held to isPlainName. A missing query is searched as "". A failure here
            // is answered with 500, since the request named nothing that could be unknown.
            auto results = itemPages_.textSearchPage("pages/" + page + ".xml", "search/text_search_no_results.xml",
                                                     request.parameter("query").value_or(""));
            if (!results) {
                exchange.respond(500, kXmlContentType, asBytes(errorDocument(results.error().localizedDescription())));
                return;
            }
            exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(std::move(*results), request)));
            return;
        }
        fileName = "pages/" + page + ".xml";
        if (page == "playlists_page" && request.parameter("music_source_id") == "spotify")
            fileName = "pages/playlists_page_streaming.xml";
        // One playlist's page: a library playlist is the one the tap hands over; a streaming
        // playlist is named in the card, which loads it from the user's streaming account.
        if (page == "playlist_detail_page") {
            const auto source = request.parameter("music_source_id").value_or("library");
            std::optional<std::string> words;
            if (source == "spotify") words = streamingPlaylistWords(request.parameter("playlist_id").value_or(""));
            auto document = fixtures_.file(fileName);
            // For spotify the URI must have been readable; for other sources the value must be
            // exactly "library", which is also the default. So "youtube" gives 404, as does
            // spotify with a malformed playlist_id.
            if (!document || (source == "spotify" ? !words : source != "library")) {
                exchange.respond(404, kXmlContentType, asBytes(errorDocument("No such playlist")));
                return;
            }
            // The file is written for the library, and words is set just for spotify, so a library
            // request gets it unchanged. For "dj1 9x" the first such attribute becomes
            // music_source_id="spotify" playlist_id="dj1 9x".
            const std::string library = "music_source_id=\"library\"";
            if (auto at = document->find(library); words && at != std::string::npos)
                document->replace(at, library.size(), "music_source_id=\"spotify\" playlist_id=\"" + *words + "\"");
            exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(*document, request)));
            return;
        }
    }
    // Videos, configuration pages and the remaining named pages meet here; a plain name without a
    // file becomes a 404. The link card below goes before the last closing root tag, which keeps
    // it inside the document, and streamingLinked_ is tested before its call because calling an
    // empty std::function throws.
    auto document = fixtures_.file(fileName);
    if (!document) {
        const std::string body = errorDocument("No such page");
        exchange.respond(404, kXmlContentType, asBytes(body));
        return;
    }
    // A user who linked the streaming service finds its playlists beside the library's.
    if (fileName == "pages/history_landing_page.xml" && streamingLinked_ && streamingLinked_(request))
        if (auto end = document->rfind("</corvane>"); end != std::string::npos) document->insert(end, kStreamingPlaylistsLink);
    exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(*document, request)));
}

} // namespace service
