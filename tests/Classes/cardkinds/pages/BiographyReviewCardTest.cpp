/*
 * Builds artists and albums from plain attribute dictionaries, has the biography and review
 * controllers turn them into HTML, and searches the result for the fragments that matter. The
 * first test checks the text helpers by themselves; the later ones look for the same effects in
 * finished pages. Expected labels are read from VQULocalizedString, so their wording can change
 * without touching the tests. The last test also passes an album through a card's data source to
 * see when the card may be shown.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/cardkinds/item/VQFAlbumCardContentDataSource.h"
#include "Classes/cardkinds/pages/VQUAlbumReviewCardController.h"
#include "Classes/cardkinds/pages/VQUArtistBioCardController.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQUItemTextHTML.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace biography_review_test {

platform::Dictionary attrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    platform::Dictionary out;
    for (const auto& [key, value] : pairs) out[key] = platform::Value(value);
    return out;
}

std::shared_ptr<PeravoArtist> artist(platform::Dictionary a) {
    return PeravoArtist::initWithAttributes(a, std::nullopt, nullptr);
}

// Members get the ids M0, M1 and so on, which lets a test count them in a page by searching for
// artist_id=M. The band's own id is B, so a link to it can't add to that count.
std::shared_ptr<PeravoArtist> withMembers(std::size_t count) {
    auto band = artist(attrs({{"artist_id", "B"}, {"artist_name", "Band"}, {"artist_type", "G"}}));
    std::vector<std::shared_ptr<PeravoItem>> members;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string id = "M" + std::to_string(i);
        members.push_back(artist(attrs({{"artist_id", id.c_str()}, {"artist_name", ("Member " + id).c_str()}})));
    }
    band->setMembers(PeravoItemList::initWithArrayContentType(members, 2));
    return band;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class BiographyReviewTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
};

TEST_F(BiographyReviewTest, TemplatesFillInOrderAndLinksBecomeOwnOnlyInLinkValues) {
    using H = VQUItemTextHTML;
    // Inserted text is not scanned again: the %@ inside the first argument survives and "100%"
    // still lands in the second slot.
    EXPECT_EQ(H::filledTemplate("<%@|%@|%@>", {"a%@", "100%", "c"}), "<a%@|100%|c>");
    EXPECT_EQ(H::filledTemplate("%@ and %@", {"one"}), "one and ");
    EXPECT_EQ(H::escapedText("<b>\"R&B\" 'x'</b>"), "&lt;b&gt;&quot;R&amp;B&quot; &#39;x&#39;&lt;/b&gt;");
    EXPECT_EQ(H::percentEncoded("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    // A short link is rewritten where it begins an href value, whether that value is in double
    // quotes, single quotes or none. The plain "?then" starts like a ?t link but is text, and
    // "/x?ar=1" does not begin with the question mark, so both stay as they are.
    EXPECT_EQ(
        H::withOwnLinks("<a href=\"?ar=12\">x</a> ?then <a href='?t=5'>t</a> <a href=?al=3>al</a> <a href=\"/x?ar=1\">k</a>"),
        "<a href=\"varnello://www.varnello.net/?artist_id=12\">x</a> ?then "
        "<a href='varnello://www.varnello.net/?track_id=5'>t</a> <a href=varnello://www.varnello.net/?album_id=3>al</a> "
        "<a href=\"/x?ar=1\">k</a>");
    EXPECT_FALSE(H::templateNamed("artist").empty());
    // Slots are filled by position and missing arguments vanish silently, so a change to a
    // template's slot count must go with a change to the arguments passed for it.
    EXPECT_EQ(countOf(H::templateNamed("artist"), "%@"), 5u);
    EXPECT_EQ(countOf(H::templateNamed("album"), "%@"), 4u);
}

TEST_F(BiographyReviewTest, BiographyLabelsDatesAndPeople) {
    const std::string born = VQULocalizedString::artistBornDateLabelStringKey();
    const std::string died = VQULocalizedString::artistDiedDateLabelStringKey();
    struct Case {
        const char* start;
        const char* end;
        bool startShown, endShown;
    } cases[] = {{"1940-01-01", "1980-06-01", true, true},
                 {"1940-01-01", nullptr, true, false},
                 {nullptr, "1980-06-01", false, true},
                 {nullptr, nullptr, false, false}};
    for (const auto& c : cases) {
        auto a = attrs({{"artist_id", "A1"}, {"artist_name", "Solo <One>"}, {"birth_place", "Port & Town"}});
        if (c.start) a["birth_date"] = platform::Value(c.start);
        if (c.end) a["death_date"] = platform::Value(c.end);
        const auto html = VQUArtistBioCardController::biographyHTMLForArtist(*artist(a), false);
        EXPECT_EQ(html.find(born + " ") != std::string::npos, c.startShown) << (c.start ? c.start : "-");
        EXPECT_EQ(html.find(died + " ") != std::string::npos, c.endShown) << (c.end ? c.end : "-");
        // The age needs both dates. From January 1940 to June 1980 is 40 full years, the extra
        // months being dropped.
        EXPECT_EQ(html.find("(40 years)") != std::string::npos, c.startShown && c.endShown);
        EXPECT_NE(html.find("Solo &lt;One&gt;"), std::string::npos);
        EXPECT_NE(html.find("Port &amp; Town"), std::string::npos);
    }
    // Age 1 is singular; a group has its own labels.
    auto baby = artist(attrs({{"artist_id", "A"},
                              {"artist_name", "G"},
                              {"artist_type", "G"},
                              {"birth_date", "1990-01-01"},
                              {"death_date", "1991-06-01"}}));
    const auto babyHtml = VQUArtistBioCardController::biographyHTMLForArtist(*baby, false);
    // January 1990 to June 1991 counts as one year, which selects the singular wording.
    EXPECT_NE(babyHtml.find("(" + VQULocalizedString::relativeDurationYearsSingularLongStringKey() + ")"), std::string::npos);
    EXPECT_NE(babyHtml.find(VQULocalizedString::artistBandFormedLabelStringKey() + " "), std::string::npos);

    // Seven members show five and put two behind the see-more control, while six are shown in
    // full, so no control appears just to hide one name.
    for (auto [members, lines, seeMore] : {std::tuple{7u, 5u, true}, {6u, 6u, false}, {5u, 5u, false}}) {
        const auto page = VQUArtistBioCardController::biographyHTMLForArtist(*withMembers(members), false);
        const auto body = page.substr(page.find("<body>"));
        // When there is no hidden block, find returns npos and substr takes the whole body, so the
        // same count works for five and six members.
        const auto visible = body.substr(0, body.find("id='invisibleMembers'"));
        EXPECT_EQ(countOf(visible, "artist_id=M"), lines) << members;
        EXPECT_EQ(body.find("id='seeMore'") != std::string::npos, seeMore) << members;
        EXPECT_EQ(countOf(body, "artist_id=M"), members);
    }

    // The name as a link, short links made the application's own, and "?t" in text left alone.
    auto linked = artist(attrs({{"artist_id", "A 1"},
                                {"artist_name", "Linked"},
                                {"biography_short_links", "<p>See <a href=\"?ar=12\">them</a> ?then</p>"}}));
    const auto html = VQUArtistBioCardController::biographyHTMLForArtist(*linked, true);
    EXPECT_NE(html.find("<a href=\"varnello://www.varnello.net/?artist_id=A%201\">Linked</a>"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"biography\">See <a href=\"varnello://www.varnello.net/?artist_id=12\">them</a> ?then</p>"),
              std::string::npos);
}

TEST_F(BiographyReviewTest, ReviewPageAndCardPresence) {
    auto album = PeravoAlbum::initWithAttributes(attrs({{"album_id", "AL1"},
                                                        {"album_name", "Night & Day"},
                                                        {"artist_id", "A1"},
                                                        {"artist_name", "The Lanterns"},
                                                        {"review", "<p>Fine.</p>"}}),
                                                 std::nullopt, nullptr);
    const auto html = VQUAlbumReviewCardController::reviewHTMLForAlbum(*album, true);
    EXPECT_NE(html.find("<a href=\"varnello://www.varnello.net/?album_id=AL1\">Night &amp; Day</a>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"varnello://www.varnello.net/?artist_id=A1\">The Lanterns</a>"), std::string::npos);
    // The attributes hold no release date, yet the label is expected all the same.
    EXPECT_NE(html.find(VQULocalizedString::albumReviewReleasedDateLabelStringKey() + " "), std::string::npos);
    EXPECT_NE(html.find("<p class=\"review\">Fine.</p>"), std::string::npos);
    EXPECT_EQ(VQUAlbumReviewCardController::reviewHTMLForAlbum(*album, false).find("?album_id"), std::string::npos);

    auto content = std::make_shared<VQFAlbumCardContentDataSource>();
    auto card = std::make_shared<VQUAlbumReviewCardController>(content);
    // The card is made before its data source has an album, and the same card object must change
    // its answer once the data arrives.
    EXPECT_FALSE(card->canBePresented());
    auto object = VQFDataObject::initWithXMLAttributes(attrs({{"name", "album"}}));
    object->setParsedDataType(VQFDataObjectDataTypeAlbums);
    object->setParsedDataObject(std::static_pointer_cast<platform::Archivable>(album));
    content->setParsedDataObject(object);
    EXPECT_TRUE(card->canBePresented());
    // The quoted text is the review as it came, without the class that the page adds to its
    // paragraph.
    EXPECT_EQ(card->quotedText(), "<p>Fine.</p>");
}

} // namespace biography_review_test
