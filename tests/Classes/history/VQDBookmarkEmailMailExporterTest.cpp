/*
 * Drives the mail exporter from stored bookmarks to the composer and on to the message written on
 * disk. The tests call emailAllBookmarks, drain the test environment so that the queued work ends,
 * and then read what the root controller presents. A counting delegate shows that a sent,
 * cancelled or failed export reports its end once. The fixture's stores supply the bookmarks, so
 * what a test adds before the call decides which tables the body holds.
 */
#include "HistorySeed.h"

#include "Classes/Model/VQDPeravoData.h"
#include "Classes/history/VQDBookmarkEmailMailExporter.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Keeps a running total and not a flag, so a second report for the same export would show as a
// wrong count.
class ExportEndCounter : public VQDBookmarkEmailMailExporterDelegate {
public:
    void bookmarkEmailMailExporterDidFinish(VQDBookmarkEmailMailExporter&) override { ++finished; }
    int finished = 0;
};

// Members are built in the order declared: the environment and stores come first and are destroyed
// last, and root must exist before the exporter that is made from it.
class VQDBookmarkEmailMailExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        exporter->setDelegate(end);
    }
    // Null both when nothing is presented and when the presented controller is of another class,
    // such as an alert.
    std::shared_ptr<platform::MailComposeViewController> composer() const {
        return std::dynamic_pointer_cast<platform::MailComposeViewController>(root->presentedViewController());
    }
    // The fixed head of every expected body; with no bookmarks it is the whole body.
    static std::string start() { return VQULocalizedString::localizedStringForKey("historyBookmarksMailBodyStart") + "<br/>"; }

    platform::TestEnvironment env;
    HistoryStoresForTest stores;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::shared_ptr<ExportEndCounter> end = std::make_shared<ExportEndCounter>();
    std::shared_ptr<VQDBookmarkEmailMailExporter> exporter = VQDBookmarkEmailMailExporter::initWithNavigationController(root);
};

} // namespace

TEST_F(VQDBookmarkEmailMailExporterTest, EachKindIsATableOfLinksAndDescriptions) {
    // The ampersand and angle brackets in the title make missing escaping visible in the body.
    auto song = historySeedTrack("T1", "Tide & <Time>");
    song->setItmsUrl(std::string("https://store.example/t1?a=1&b=2"));
    auto scripted = historySeedTrack("T2", "Plain");
    scripted->setItmsUrl(std::string("javascript:alert(1)")); // not a web link: left out
    auto album = PeravoAlbum::initWithId("L1", std::string("Record"), std::string("Singer"), std::nullopt, std::nullopt);
    auto artist = PeravoArtist::initWithId("A1", std::string("Sea & <Sky>"), std::nullopt, std::nullopt);
    // The clock moves on before each add, so no two bookmarks share a time. The songs are expected
    // newest first: scripted was added after song and stands above it.
    for (const auto& item : std::vector<std::shared_ptr<PeravoItem>>{artist, song, album, scripted}) {
        env.advance(1);
        ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(item));
    }
    auto view = [](const std::shared_ptr<PeravoItem>& item) {
        return "<td valign=\"center\" nowrap=\"nowrap\"><a href=\"" + *VQDPeravoData::getPeravoUrlForItem(item.get()) +
               "\">[View]</a></td>";
    };
    auto text = [](const std::string& shown) { return "<td valign=\"center\">" + shown + "</td>"; };
    // Kinds come out as songs, artists, albums, although the artist was added first. A song or
    // album without a store link gets an empty first cell, while artist rows have no such cell. In
    // the artist's name "Sea & <Sky>" the ampersand becomes a plus and the brackets become
    // entities.
    const std::string expected =
        start() + "<br/>Songs:<br/><table border=\"0\">" + "<tr><td></td>" + view(scripted) +
        text(*scripted->HTMLEncodedLocalizedStringRepresentation()) + "</tr>" +
        "<tr><td valign=\"center\" nowrap=\"nowrap\"><a href=\"https://store.example/t1?a=1&amp;b=2\">[iTunes]</a></td>" +
        view(song) + text(escapedXML(*song->HTMLEncodedLocalizedStringRepresentation())) + "</tr></table>" +
        "<br/>Artists:<br/><table border=\"0\"><tr>" + view(artist) + text("Sea + &lt;Sky&gt;") + "</tr></table>" +
        "<br/>Albums:<br/><table border=\"0\"><tr><td></td>" + view(album) +
        text(*album->HTMLEncodedLocalizedStringRepresentation()) + "</tr></table>";

    exporter->emailAllBookmarks();
    // The composer appears only after queued work has run, so it is looked up after the drain.
    ASSERT_TRUE(env.drain());
    auto shown = composer();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isHTML());
    EXPECT_EQ(shown->subject(), VQULocalizedString::localizedStringForKey("historyBookmarksMailSubject"));
    EXPECT_EQ(shown->messageBody(), expected);

    // Sending writes a user-only RFC 5322 message and tells the owner once.
    auto written = shown->send();
    ASSERT_TRUE(written);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(end->finished, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    struct stat info {};
    ASSERT_EQ(::stat(written->c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto bytes = platform::FileManager::contentsOfFile(*written);
    ASSERT_TRUE(bytes);
    const std::string message(bytes->begin(), bytes->end());
    EXPECT_NE(message.find("Content-Type: text/html; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_NE(message.find("Content-Transfer-Encoding: quoted-printable\r\n\r\n"), std::string::npos);
    // Quoted-printable writes an equals sign as =3D, so border="0" must appear in this form.
    EXPECT_NE(message.find("<table border=3D\"0\">"), std::string::npos);
    // Steps from one CRLF to the next, skipping its two characters; 76 is the longest encoded line
    // allowed, not counting the CRLF.
    for (std::size_t at = 0, next; (next = message.find("\r\n", at)) != std::string::npos; at = next + 2)
        EXPECT_LE(next - at, 76u);
}

// The second call comes while the first export still runs: one progress alert is visible, and one
// cancel later gives one finish.
TEST_F(VQDBookmarkEmailMailExporterTest, NoFavouritesStillOpensTheComposerAndQuickRepeatsBuildOneMessage) {
    exporter->emailAllBookmarks();
    exporter->emailAllBookmarks();
    EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(env.drain());
    ASSERT_TRUE(composer());
    // Kinds without bookmarks add neither a heading nor an empty table.
    EXPECT_EQ(composer()->messageBody(), start());
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    composer()->cancel();
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(end->finished, 1);
}

TEST_F(VQDBookmarkEmailMailExporterTest, EveryExportThatEndsWithoutAComposerTellsItsOwnerOnce) {
    // Cancelled while building.
    exporter->emailAllBookmarks();
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    // Button 0 of the progress alert cancels the build; it is tapped before the drain, while the
    // export is still under way.
    platform::AlertView::visibleAlerts().front()->tapButton(0);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(composer(), nullptr);
    EXPECT_EQ(end->finished, 1);

    // No mail on this device.
    platform::MailComposeViewController::setMailDisabledForTesting(true);
    exporter->emailAllBookmarks();
    ASSERT_TRUE(env.drain());
    // The count carries on from the cancelled export above, so 2 means one more report.
    EXPECT_EQ(end->finished, 2);
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    // One alert is left and it carries the failure title, so the progress alert has gone.
    EXPECT_EQ(platform::AlertView::visibleAlerts().front()->title(),
              VQULocalizedString::localizedStringForKey("historyBookmarksMailFailureAlertTitle"));
    EXPECT_EQ(composer(), nullptr);
}
