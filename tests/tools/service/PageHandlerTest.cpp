#include "tools/service/PageHandler.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/TestEnvironment.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace service;

namespace {

std::string shippedPageMap() {
    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/resources/page_map.xml");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The answer's body, empty unless it is a 200.
std::string okBody(httplib::Client& client, const std::string& target) {
    auto answer = client.Get(target);
    return answer && answer->status == 200 ? answer->body : std::string();
}

} // namespace

TEST(PageHandlerTest, AnswersEveryPageTheShippedMapFetchesAndTheVideos) {
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);

    // Each fetch template of the shipped map: an artist's or track's placeholder names one of the
    // catalogue, the others are left out.
    const std::string map = shippedPageMap();
    const std::regex templates(R"re(pageUpdateURL="([^"]+)")re");
    int fetches = 0;
    for (auto it = std::sregex_iterator(map.begin(), map.end(), templates); it != std::sregex_iterator(); ++it) {
        std::string query = std::regex_replace((*it)[1].str(), std::regex("&amp;"), "&");
        query = std::regex_replace(query, std::regex(R"(\$artist_id)"), "400011");
        query = std::regex_replace(query, std::regex(R"(\$track_id)"), "200001");
        query = std::regex_replace(query, std::regex(R"(&[a-z_]+=\$[a-z_]+)"), "");
        auto answer = client.Get("/v2/?" + query);
        ASSERT_TRUE(answer) << query;
        EXPECT_EQ(answer->status, 200) << query;
        EXPECT_NE(answer->body.find("<card"), std::string::npos) << query;
        ++fetches;
    }
    EXPECT_GT(fetches, 0);

    struct Case {
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"/v2/?method=getVideos&track_id=T1", 200},
        {"/v2/?method=getVideos&artist_id=A1", 200},
        {"/v2/?method=getVideos", 400},
        {"/v2/?method=getPage&page=nowhere", 404},
        {"/v2/?method=getPage&page=..%2Frecognition-one-track", 400},
        {"/v2/?method=getPage", 400},
        {"/v2/?method=getTrackPage&track_id=T900&station_id=S1&search_id=Q1", 200},
        {"/v2/?method=getTrackPage", 400},
        {"/v2/?method=getArtistPage&artist_id=A1&fb_access_token=tok", 200},
        {"/v2/?method=getArtistPage&track_id=T900", 400},
        {"/v2/?method=getAlbumPage&album_id=", 404},
        {"/v2/?method=getAlbumPage&album_id=AL09", 200},
        {"/v2/?method=getTrackPage&track_id=nosuch", 404},
        {"/v2/?method=getArtistPage&artist_id=..%2Fartists", 404},
        {"/v2/?method=getAlbumPage", 400},
        {"/v2/?method=getPage&page=top_track_list_page", 400},
        {"/v2/?method=getPage&page=recommended_track_list_page", 400},
        {"/v2/?method=getPage&page=recommended_track_list_page&track_id=nosuch", 404},
        {"/v2/?method=getPage&page=recommended_track_list_page&artist_id=A1", 200},
        {"/v2/?method=getPage&page=album_list_page&artist_id=nosuch", 404},
        {"/v2/?method=getArtist&artist_id=nosuch", 404},
        {"/v2/?method=getArtistMembers&artist_id=400011", 404},
    };
    for (const Case& c : cases) {
        auto answer = client.Get(c.target);
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, c.status) << c.target;
    }
    // A track with videos of its own gets them, any other the catalogue's.
    for (const auto& [target, title] : {std::pair{"/v2/?method=getVideos&track_id=T900", "Harbour Lights (music video)"},
                                        std::pair{"/v2/?method=getVideos&track_id=T1", "Night Drive (studio)"},
                                        std::pair{"/v2/?method=getVideos&track_id=..%2Fvideos_T900", "Night Drive (studio)"}}) {
        auto answer = client.Get(target);
        ASSERT_TRUE(answer) << target;
        EXPECT_NE(answer->body.find(std::string("title=\"") + title + "\""), std::string::npos) << target;
    }
    // A song heard on a station has its own page, with the station's banner.
    for (const auto& [target, banner] : {std::pair{"/v2/?method=getTrackPage&track_id=T900&station_id=S1", true},
                                         std::pair{"/v2/?method=getTrackPage&track_id=T900", false}}) {
        auto answer = client.Get(target);
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->body.find("<data_object name=\"banner_ad\">") != std::string::npos, banner) << target;
    }
    server.stop();
}

// Each item has its own page: the recognition answers' items have pages naming them as the answer
// does, and a page shows no other item's facts.
TEST(PageHandlerTest, EachItemHasItsOwnPage) {
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    auto get = [&](const std::string& target) {
        auto answer = client.Get(target);
        return answer && answer->status == 200 ? answer->body : std::string();
    };

    const std::regex items(
        R"re(<(track|artist|album) (?:track|artist|album)_id="([^"]+)" (?:track|artist|album)_name="([^"]+)")re");
    const std::string kinds[] = {"one-track",     "several-tracks",       "lyrics", "one-album", "one-artist",
                                 "station-track", "results-with-messages"};
    for (const std::string& kind : kinds) {
        const std::string answer = service::ResultFixtures().recognitionAnswer(kind).valueOr("");
        ASSERT_FALSE(answer.empty()) << kind;
        for (auto it = std::sregex_iterator(answer.begin(), answer.end(), items); it != std::sregex_iterator(); ++it) {
            const std::string element = (*it)[1], id = (*it)[2], name = (*it)[3];
            const std::string method = element == "track"    ? "getTrackPage"
                                       : element == "artist" ? "getArtistPage"
                                                             : "getAlbumPage";
            const std::string page = get("/v2/?method=" + method + "&" + element + "_id=" + id);
            EXPECT_NE(page.find("page_title=\"" + name + "\""), std::string::npos) << kind << ": " << element << " " << id;
            EXPECT_NE(page.find(element + "_id=\"" + id + "\""), std::string::npos) << kind << ": " << element << " " << id;
        }
        // A track's page replaces the service ids of the stored result: a song the recognition
        // gave a catalogue id keeps it once its page was read, or only its preview plays.
        const std::regex tracks(R"re(<track track_id="([^"]+)"[^>]*>([\s\S]*?)</track>)re"), ids(R"re(<id [^>]*/>)re");
        for (auto it = std::sregex_iterator(answer.begin(), answer.end(), tracks); it != std::sregex_iterator(); ++it) {
            const std::string id = (*it)[1], children = (*it)[2];
            const std::string page = get("/v2/?method=getTrackPage&track_id=" + id);
            for (auto at = std::sregex_iterator(children.begin(), children.end(), ids); at != std::sregex_iterator(); ++at)
                EXPECT_NE(page.find(at->str()), std::string::npos) << kind << ": track " << id << " " << at->str();
        }
    }

    struct Case {
        const char* target;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    const Case cases[] = {
        {"/v2/?method=getTrackPage&track_id=200001",
         {"album_name=\"Night Ferry\"", "album_date=\"2019-05-17\"", "The ferry lights"},
         {"The Lanterns &amp; Mira Vale", "2002-05-01", "{"}},
        {"/v2/?method=getTrackPage&track_id=200020",
         {"page_title=\"Golden Hour\"", "Golden hour on the harbour wall"},
         {"Harbour Lights"}},
        {"/v2/?method=getTrackPage&track_id=200001&station_id=radio-harbour",
         {"<data_object name=\"banner_ad\">", "track_id=\"200001\""},
         {"T900"}},
        {"/v2/?method=getArtistPage&artist_id=400011",
         {"page_title=\"Ada Merrow\"", "track_id=\"200011\"", "track_id=\"200012\"", "total_count=\"2\""},
         {"200013", "The Lanterns", "{"}},
        {"/v2/?method=getArtistPage&artist_id=A1",
         {"track_id=\"T900\"", "track_id=\"T905\"", "track_id=\"AL02T12\"", "total_count=\"19\""},
         {"200001"}},
        // The album carries its tracks, which the tracks' card lists.
        {"/v2/?method=getAlbumPage&album_id=300011",
         {"page_title=\"Small Hours\"", "artist_name=\"Ada Merrow\"", "<tracks>\n          <track track_id=\"200011\"",
          "<card type=\"album_tracks\""},
         {"Night Ferry", "200012", "{"}},
        // The full lists of an artist's songs and albums, and the artist and album the biography and
        // review pages ask for.
        {"/v2/?method=getPage&page=top_track_list_page&artist_id=400011",
         {"page_title=\"Songs by Ada Merrow\"", "track_id=\"200011\"", "track_id=\"200012\"", "total_count=\"2\""},
         {"200013", "The Lanterns", "{"}},
        {"/v2/?method=getPage&page=album_list_page&artist_id=400011",
         {"page_title=\"Albums by Ada Merrow\"", "album_id=\"300011\"", "album_id=\"300012\"", "total_count=\"2\""},
         {"300001", "300013", "{"}},
        {"/v2/?method=getArtist&artist_id=400011", {"<artist artist_id=\"400011\"", "A pianist"}, {"Quartet Ostra"}},
        {"/v2/?method=getAlbum&album_id=300001", {"album_name=\"Night Ferry\"", "review=\"Ten songs"}, {"Small Hours"}},
        {"/v2/?method=getArtist&artist_id=A1", {"associated_members_url="}, {}},
        // A track looked up by ID: its whole element, with its artwork and artist, and no other track.
        {"/v2/?method=getTrack&track_id=200001",
         {"track_name=\"Harbour Lights\"", "album_primary_image=", "<artist artist_id=\"400001\"", "</track>\n</corvane>"},
         {"Golden Hour"}},
    };
    for (const Case& c : cases) {
        const std::string page = get(c.target);
        ASSERT_FALSE(page.empty()) << c.target;
        for (const auto& text : c.shown) EXPECT_NE(page.find(text), std::string::npos) << c.target << ": " << text;
        for (const auto& text : c.notShown) EXPECT_EQ(page.find(text), std::string::npos) << c.target << ": " << text;
    }
    server.stop();
}

// The full list a track page's recommended songs card opens lists the card's own songs, in order.
TEST(PageHandlerTest, TheRecommendedSongsPageListsTheCardsSongs) {
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    auto trackIds = [&](const std::string& target, const std::string& after) {
        auto answer = client.Get(target);
        std::vector<std::string> ids;
        if (!answer || answer->status != 200) return ids;
        const std::string& body = answer->body;
        const auto from = body.find(after);
        if (from == std::string::npos) return ids;
        const std::string card = body.substr(from, body.find("</card>", from) - from);
        const std::regex track(R"re(<track track_id="([^"]+)")re");
        for (auto it = std::sregex_iterator(card.begin(), card.end(), track); it != std::sregex_iterator(); ++it)
            ids.push_back((*it)[1]);
        return ids;
    };
    const auto onCard = trackIds("/v2/?method=getTrackPage&track_id=200001", "<card type=\"recommended_songs\"");
    ASSERT_FALSE(onCard.empty());
    EXPECT_EQ(trackIds("/v2/?method=getPage&page=recommended_track_list_page&track_id=200001",
                       "<card type=\"recommended_track_list_card\""),
              onCard);
    server.stop();
}

// Each song the track page recommends names its artist, in its row and on its own page, under the
// name the row shows: a song without one was mailed and shown "by Unknown artist". The artist's
// page lists the song.
TEST(PageHandlerTest, EachRecommendedSongNamesItsArtistWhosePageListsIt) {
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    const std::regex row(R"re(<track track_id="([^"]+)"[^>]*artist_display_name="([^"]+)"[^>]*>)re");
    const std::regex artist(R"re(<artist artist_id="([^"]+)" artist_name="([^"]+)")re");
    for (const std::string list :
         {"/v2/?method=getTrackPage&track_id=200001", "/v2/?method=getPage&page=recommended_track_list_page&track_id=200001"}) {
        const std::string page = okBody(client, list);
        const auto from = page.find("<card type=\"recommended_");
        ASSERT_NE(from, std::string::npos) << list;
        const std::string card = page.substr(from, page.find("</card>", from) - from);
        int songs = 0;
        for (auto it = std::sregex_iterator(card.begin(), card.end(), row); it != std::sregex_iterator(); ++it, ++songs) {
            const std::string trackId = (*it)[1], shown = (*it)[2], tag = it->str();
            // A row closed in its tag has no children.
            const auto after = static_cast<std::size_t>(it->position() + it->length());
            const std::string children =
                tag.ends_with("/>") ? std::string() : card.substr(after, card.find("</track>", after) - after);
            std::smatch named;
            ASSERT_TRUE(std::regex_search(children, named, artist)) << list << ": " << trackId << " names no artist";
            const std::string artistId = named[1];
            EXPECT_EQ(named[2], shown) << list << ": " << trackId;
            const std::string own = okBody(client, "/v2/?method=getTrackPage&track_id=" + trackId);
            EXPECT_NE(own.find("<artist artist_id=\"" + artistId + "\" artist_name=\"" + shown + "\""), std::string::npos)
                << trackId << "'s page does not name " << artistId;
            const std::string artistPage = okBody(client, "/v2/?method=getArtistPage&artist_id=" + artistId);
            EXPECT_NE(artistPage.find("page_title=\"" + shown + "\""), std::string::npos) << artistId;
            EXPECT_NE(artistPage.find("track_id=\"" + trackId + "\""), std::string::npos) << artistId << " lists no " << trackId;
        }
        EXPECT_GT(songs, 1) << list;
    }
    server.stop();
}

// Every song a page file names, and those the lists page in, opens a page of its own under the
// name the row gives it: a row the catalogue does not hold opened a page that could not load.
TEST(PageHandlerTest, EverySongAPageOrListNamesHasAPageOfItsName) {
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    // The files whose rows are songs, and the rest of the page files.
    const std::vector<std::string> lists = {"pages/home.xml",
                                            "pages/track_page.xml",
                                            "pages/recommended_track_list_page.xml",
                                            "pages/list_cards_page.xml",
                                            "pages/item_cards_page.xml",
                                            "pages/sidescrolling_cards_page.xml",
                                            "pages/chart_list_page.xml",
                                            "lists/getTopTrackList.xml",
                                            "lists/getRecommendedTrackList.xml",
                                            "lists/getChartList.xml"};
    std::vector<std::string> files = lists;
    for (const auto& entry : std::filesystem::directory_iterator(ResultFixtures::defaultDirectory() / "pages")) {
        const std::string file = "pages/" + entry.path().filename().string();
        if (entry.path().extension() == ".xml" && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    const std::regex track(R"re(<track\s[^>]*>)re");
    const std::regex id(R"re(\strack_id="([^"{]+)")re");
    const std::regex name(R"re(\strack_name="([^"]+)")re");
    for (const auto& file : files) {
        const std::string text = ResultFixtures().file(file).valueOr("");
        ASSERT_FALSE(text.empty()) << file;
        int songs = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), track); it != std::sregex_iterator(); ++it) {
            const std::string row = it->str();
            std::smatch found;
            if (!std::regex_search(row, found, id)) continue;
            ++songs;
            const std::string trackId = found[1];
            auto answer = client.Get("/v2/?method=getTrackPage&track_id=" + trackId);
            ASSERT_TRUE(answer) << file << ": " << trackId;
            EXPECT_EQ(answer->status, 200) << file << ": " << trackId;
            if (std::regex_search(row, found, name)) {
                EXPECT_NE(answer->body.find("page_title=\"" + found[1].str() + "\""), std::string::npos)
                    << file << ": " << trackId << " is not " << found[1];
            }
        }
        if (std::find(lists.begin(), lists.end(), file) != lists.end()) {
            EXPECT_GT(songs, 1) << file;
        }
    }
    server.stop();
}

// A playlist's page: the library's relies on the playlist the tap hands over; a streaming one is
// named in the card, from the URI the tap sends; no other text reaches the card. The playlists
// page lists the service asked for.
TEST(PageHandlerTest, APlaylistPageNamesTheStreamingPlaylistItWasAskedFor) {
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    const std::string page = "/v2/?method=getPage&page=playlist_detail_page";
    struct Case {
        std::string query;
        int status;
        std::string card;
    };
    const Case cases[] = {
        {"", 200, R"(<card type="playlist_card" name="playlist" music_source_id="library"/>)"},
        {"&music_source_id=library&playlist_id=", 200, R"(music_source_id="library"/>)"},
        {"&music_source_id=spotify&playlist_id=spotify%3Auser%3Astreamer-u1%3Aplaylist%3Athree", 200,
         R"(<card type="playlist_card" name="playlist" music_source_id="spotify" playlist_id="streamer-u1 three"/>)"},
        {"&music_source_id=spotify", 404, ""},
        {"&music_source_id=spotify&playlist_id=spotify%3Aplaylist%3Athree", 404, ""},
        {"&music_source_id=spotify&playlist_id=spotify%3Auser%3Aa%22%2F%3E%3Ccard%3Aplaylist%3Ax", 404, ""},
        {"&music_source_id=spotify&playlist_id=spotify%3Auser%3Aa%3Aplaylist%3Ab%20c", 404, ""},
        {"&music_source_id=spotify&playlist_id=spotify%3Auser%3Aa%3Aplaylist%3A" + std::string(129, 'x'), 404, ""},
        {"&music_source_id=youTube&playlist_id=x", 404, ""},
    };
    for (const Case& c : cases) {
        auto answer = client.Get(page + c.query);
        ASSERT_TRUE(answer) << c.query;
        EXPECT_EQ(answer->status, c.status) << c.query;
        if (c.status != 200) continue;
        EXPECT_NE(answer->body.find(c.card), std::string::npos) << c.query << ": " << answer->body;
        EXPECT_EQ(answer->body.find("<card", answer->body.find("<card") + 1), std::string::npos) << c.query;
    }
    // The playlists page lists one service's; without a linked account the History tab offers the
    // library's alone.
    for (const auto& [query, source] : {std::pair{"", "library"}, std::pair{"&music_source_id=spotify", "spotify"}}) {
        auto answer = client.Get(std::string("/v2/?method=getPage&page=playlists_page") + query);
        ASSERT_TRUE(answer);
        EXPECT_NE(answer->body.find(std::string("music_source_id=\"") + source + "\""), std::string::npos) << query;
    }
    auto history = client.Get("/v2/?method=getPage&page=history_landing_page");
    ASSERT_TRUE(history);
    EXPECT_NE(history->body.find("page=playlists_page\""), std::string::npos);
    EXPECT_EQ(history->body.find("music_source_id=spotify"), std::string::npos);
    server.stop();
}

// A typed search lists the catalogue's songs where each word of the term begins a word of the title or artist,
// with their artwork; one that finds nothing says so with the term, which never reaches the
// document as markup.
TEST(PageHandlerTest, ATypedSearchFindsTheCataloguesSongsByTitleAndArtist) {
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    struct Case {
        std::string target;
        std::vector<std::string> found;
        std::vector<std::string> notFound;
    };
    const std::string page = "/v2/?method=getPage&page=text_search_results_page&query=";
    const std::string none = "No results for &#8220;";
    const Case cases[] = {
        // A word of the title; an album named for it is no match.
        {page + "harbour", {"track_id=\"200001\"", "track_id=\"T900\"", "total_count=\"2\""}, {"T901", "R004", "500004", none}},
        {page + "HARBOUR%20%20Lights", {"track_id=\"200001\"", "track_id=\"T900\""}, {"200020"}},
        // Words of the title and of the artist together, as a suggestion gives them.
        {page + "Harbour%20Lights%20The%20Lanterns", {"track_id=\"200001\"", "track_id=\"T900\""}, {"T901", "200020"}},
        {page + "mira%20vale", {"track_id=\"T900\"", "track_id=\"R001\"", "total_count=\"2\""}, {"200001"}},
        {page + "paper%20moon",
         {"track_id=\"200011\"", "track_id=\"200012\"", "track_id=\"200013\"", "track_id=\"T904\"", "track_id=\"R002\""},
         {"200001"}},
        {page + "okra", {"track_id=\"R003\"", "album_primary_image=\"http://127.0.0.1:"}, {"{service}"}},
        // Every word must begin a word of the song's, and an entity of the catalogue is no word.
        {page + "lanterns%20tide", {"track_id=\"T903\""}, {"R001", "200001"}},
        {page + "harb", {"track_id=\"200001\""}, {}},
        {page + "slow%20okra", {none + "slow okra&#8221;", "type=\"text_card\""}, {"<track ", "top_track_list_card"}},
        {page + "amp", {none}, {"<track "}},
        {page + "%20%2C%20", {none}, {"<track "}},
        {page, {none}, {"<track "}},
        {page + "%3Czq%3E%22", {none + "&lt;zq&gt;&quot;&#8221;"}, {"<zq>"}},
        // The full list of the same songs.
        {"/v2/?method=getPage&page=text_search_results_list_page&query=golden",
         {"page_title=\"Songs\"", "track_id=\"200020\"", "total_count=\"1\""},
         {"200001", "{tracks}"}},
    };
    for (const Case& c : cases) {
        auto answer = client.Get(c.target);
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, 200) << c.target;
        for (const auto& text : c.found) EXPECT_NE(answer->body.find(text), std::string::npos) << c.target << ": " << text;
        for (const auto& text : c.notFound) EXPECT_EQ(answer->body.find(text), std::string::npos) << c.target << ": " << text;
    }
    // Every suggestion the service offers finds a song.
    std::istringstream suggestions(ResultFixtures().file("text-search-suggestions.txt").valueOr(""));
    for (std::string line; std::getline(suggestions, line);) {
        auto answer = client.Get(page + httplib::detail::encode_query_param(line));
        ASSERT_TRUE(answer) << line;
        EXPECT_NE(answer->body.find("<track "), std::string::npos) << line;
    }
    server.stop();
}
