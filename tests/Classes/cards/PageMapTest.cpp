/*
 * Checks the page map's whole path: XML text is stripped of comments and cut into page chunks,
 * chunks become entries, entries a map, and the map an archive beside one XML file per page. Some
 * tests call the readers and text passes directly; others run the updater and read the folders
 * back, or load through the manager, which also keeps a map in memory. Version numbers mark the
 * documents, so a version read back tells which one is in force; the resources' map has version 1.
 */
#include "Classes/cards/VQFPageMap.h"
#include "Classes/cards/VQFPageMapEntryWrapper.h"
#include "Classes/cards/VQFPageMapUpdater.h"
#include "Classes/cards/VQFPageMapWrapper.h"
#include "Classes/cards/VQFPath.h"
#include "Classes/cards/VQUPageManager.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;
using platform::FileManager;

namespace {

using testsupport::bytes;

std::string fileText(const fs::path& path) {
    auto data = FileManager::contentsOfFile(path);
    return data ? std::string(data->begin(), data->end()) : std::string("<missing>");
}

// The escaped ampersand stays as it is in the page's file, while the entry's URL template holds
// the decoded character; the installation test checks both.
const std::string kHomePage = R"(<page name="home" type="home" pageUpdateURL="method=getPage&amp;page=home">
      <card type="text_card" name="hello"/>
    </page>)";
const std::string kListPage = R"(<page name="list_page" type="custom_list_page" doServerUpdate="FALSE" show_banner_ad="yes"/>)";

// Puts a page named ghost inside an XML comment, which must not turn up among the entries or
// files. The given pages go in unchanged, so their text can be compared with the installed files.
std::string documentWith(const std::string& version, const std::vector<std::string>& pages) {
    std::string text = "<?xml version=\"1.0\"?>\n<page_map overlayVersion=\"" + version +
                       "\"><!-- <page name=\"ghost\" type=\"home\"/> -->\n<pages>\n";
    for (const auto& page : pages) text += "    " + page + "\n";
    return text + "</pages></page_map>\n";
}

// Sorted, so the comparisons don't depend on the order in which a map returns its entries. Each
// entry needs a name, since it is dereferenced here.
std::vector<std::string> names(const VQFPageMap& map) {
    std::vector<std::string> all;
    for (const auto& entry : map.allEntries()) all.push_back(*entry->pageName());
    std::sort(all.begin(), all.end());
    return all;
}

// Writes an entry or a map with only some of its keys, as an older or foreign archive might.
class PartialEntry : public platform::Archivable {
public:
    // The archive names the real entry class, so decoding builds a VQFPageMapEntry and not a
    // PartialEntry; that is why initWithCoder below has nothing to do.
    std::string className() const override { return VQFPageMapEntry::kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { coder.encodeString("home", "pageName"); }
    void initWithCoder(platform::KeyedUnarchiver&) override {}
};
class PartialMap : public platform::Archivable {
public:
    std::string className() const override { return VQFPageMap::kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        coder.encodeObject(
            platform::ArchiveNode::fromObjects(std::vector<std::shared_ptr<PartialEntry>>{std::make_shared<PartialEntry>()}),
            "pageMapEntriesArray");
    }
    void initWithCoder(platform::KeyedUnarchiver&) override {}
};

} // namespace

class PageMapTest : public ::testing::Test {
protected:
    platform::TestEnvironment env_;
};

TEST_F(PageMapTest, EntriesAndMapsRoundTripWithTheirKeysAndDefaults) {
    auto entry = std::make_shared<VQFMutablePageMapEntry>();
    entry->setPageName("home");
    entry->setPageType(VQFPageTypeHome);
    entry->setPageUpdateURLTemplate("method=x");
    // Both flags are set to false because a missing key decodes to true, as the partial archive
    // below shows; a flag lost on the way would otherwise go unnoticed.
    entry->setShouldDoServerUpdate(false);
    entry->setShowBannerAd(false);
    auto second = std::make_shared<VQFMutablePageMapEntry>("home", VQFPageTypeList);
    auto map = std::make_shared<VQFMutablePageMap>(7, std::vector<std::shared_ptr<VQFPageMapEntry>>{entry, second});
    EXPECT_EQ(map->entryWithPageName("home"), second); // the later entry of a name wins
    EXPECT_FALSE(map->entryWithPageName("Home"));
    // Puts the first entry back under the name, so that the archived home entry is the one with
    // all its fields set. Without this the decoded entry would be the list page.
    map->setPageMapEntry(entry, "home");

    auto decoded = platform::KeyedUnarchiver::unarchiveObject(platform::KeyedArchiver::archivedData(platform::ArchiveNode(map)),
                                                              VQFPageMap::archivableClasses());
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<VQFMutablePageMap>(*decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->version(), 7);
    auto home = std::dynamic_pointer_cast<VQFMutablePageMapEntry>(copy->entryWithPageName("home"));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->pageType(), VQFPageTypeHome);
    EXPECT_EQ(home->pageUpdateURLTemplate(), "method=x");
    EXPECT_FALSE(home->shouldDoServerUpdate());
    EXPECT_FALSE(home->showBannerAd());

    // Absent keys are not an error: the version and page type become 0, and both flags become
    // true.
    auto partial = platform::KeyedUnarchiver::unarchiveObject(
        platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::make_shared<PartialMap>())),
        VQFPageMap::archivableClasses());
    ASSERT_TRUE(partial.ok());
    auto bare = std::dynamic_pointer_cast<VQFPageMap>(*partial);
    EXPECT_EQ(bare->version(), 0);
    ASSERT_TRUE(bare->entryWithPageName("home"));
    EXPECT_EQ(bare->entryWithPageName("home")->pageType(), 0u);
    EXPECT_TRUE(bare->entryWithPageName("home")->shouldDoServerUpdate());
    EXPECT_TRUE(bare->entryWithPageName("home")->showBannerAd());
}

TEST_F(PageMapTest, ReadersTakeHeaderAndPageAttributes) {
    EXPECT_EQ(VQFPageMapWrapper::initWithPageMapXML("<page_map overlayVersion=\"12\"><x/></page_map>")->pageMap()->version(), 12);
    EXPECT_EQ(VQFPageMapWrapper::initWithPageMapXML("<page_map/>")->pageMap()->version(), 0);
    EXPECT_FALSE(VQFPageMapWrapper::initWithPageMapXML("<page_map>"));
    struct Case {
        const char* xml;
        bool update;
        bool banner;
    };
    // The two flags read their text differently. Of these values only "FALSE" turns server updates
    // off, so "no" and "0" leave them on. The banner is on for "true", "yes" and "1" and off when
    // the attribute is absent, unlike an absent archive key, which gives true.
    const Case cases[] = {
        {R"(<page name="p" doServerUpdate="FALSE"/>)", false, false}, {R"(<page name="p" doServerUpdate="no"/>)", true, false},
        {R"(<page name="p" doServerUpdate="0"/>)", true, false},      {R"(<page name="p" show_banner_ad="true"/>)", true, true},
        {R"(<page name="p" show_banner_ad="yes"/>)", true, true},     {R"(<page name="p" show_banner_ad="1"/>)", true, true},
        {R"(<page name="p" show_banner_ad="no"/>)", true, false},
    };
    for (const Case& c : cases) {
        auto wrapper = VQFPageMapEntryWrapper::initWithPageXML(c.xml);
        ASSERT_TRUE(wrapper) << c.xml;
        EXPECT_EQ(wrapper->entry()->shouldDoServerUpdate(), c.update) << c.xml;
        EXPECT_EQ(wrapper->entry()->showBannerAd(), c.banner) << c.xml;
        EXPECT_EQ(wrapper->pageXML(), c.xml);
    }
    // Element names compare exactly: a capitalised page sets nothing.
    auto capital = VQFPageMapEntryWrapper::initWithPageXML(R"(<PAGE name="p" type="home"/>)");
    ASSERT_TRUE(capital);
    EXPECT_FALSE(capital->entry()->pageName());
    EXPECT_FALSE(VQFPageMapEntryWrapper::initWithPageXML("<page name='p'>"));
}

TEST_F(PageMapTest, TextPassesFindCommentsHeaderAndPageChunks) {
    struct Case {
        const char* text;
        std::vector<std::string> chunks;
    };
    // The chunk search ignores letter case in tag names, unlike the element reader above, and
    // allows a space before the closing bracket. A name that merely starts with page, such as
    // page_map or pagex, is no match. In the fourth row the chunk runs on to the closing page tag
    // although the opening tag ends in a slash.
    const Case cases[] = {
        {"<pages><!-- <page name='a'/> --><page name='b'/></pages>", {"<page name='b'/>"}},
        {"<page_map><page name='a' type='home'>x</page></page_map>", {"<page name='a' type='home'>x</page>"}},
        {"<PAGE name='a'></Page >", {"<PAGE name='a'></Page >"}},
        {"<page name='a' url='x/y'/><card/></page>", {"<page name='a' url='x/y'/><card/></page>"}},
        {"<page name='a'/>\n<page name='b'>\n<card/>\n</page>", {"<page name='a'/>", "<page name='b'>\n<card/>\n</page>"}},
        {"<pages/><page_map/><pagex/>", {}},
    };
    for (const Case& c : cases) {
        auto text = VQFPageMapUpdater::removeCommentsFromXMLString(c.text);
        ASSERT_TRUE(text.ok());
        auto chunks = VQFPageMapUpdater::findPageXMLChunksFromPageMapXML(*text);
        ASSERT_TRUE(chunks.ok());
        EXPECT_EQ(*chunks, c.chunks) << c.text;
    }
    // The cut runs from the first opening to the last closing pages tag, so the text "mid" between
    // the two blocks goes too. A document without a pages element comes back unchanged.
    EXPECT_EQ(*VQFPageMapUpdater::pageMapXMLWithoutPagesFromFullPageMapXML("<m><pages><p/></pages>mid<PAGES></pages ></m>"),
              "<m></m>");
    EXPECT_EQ(*VQFPageMapUpdater::pageMapXMLWithoutPagesFromFullPageMapXML("<m><page/></m>"), "<m><page/></m>");
    // A comment may span lines; one that is never closed is kept as text.
    EXPECT_EQ(*VQFPageMapUpdater::removeCommentsFromXMLString("a<!--x\n-->b<!-- y -->c<!-- open"), "abc<!-- open");
}

TEST_F(PageMapTest, InstallationWritesEveryFileAndTheArchive) {
    const std::string document = documentWith("3", {kHomePage, kListPage});
    auto map = VQFPageMapUpdater(bytes(document)).updatePageMapSynchronously();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->version(), 3);
    EXPECT_EQ(names(*map), (std::vector<std::string>{"home", "list_page"}));
    auto list = map->entryWithPageName("list_page");
    EXPECT_EQ(list->pageType(), VQFPageTypeCustomList);
    EXPECT_FALSE(list->shouldDoServerUpdate());
    EXPECT_TRUE(list->showBannerAd());

    const fs::path current = VQFPath::pathForPageMapCurrentDirectory();
    EXPECT_EQ(current, platform::FileLocations::libraryDirectory() / "vqpagemap" / "current");
    EXPECT_EQ(fileText(current / "home.xml"), kHomePage);
    EXPECT_EQ(fileText(current / "list_page.xml"), kListPage);
    // The stored document keeps its pages and loses only its comments, so a map can be built from
    // it again when the archive is gone.
    EXPECT_EQ(fileText(current / "page_map.xml"), *VQFPageMapUpdater::removeCommentsFromXMLString(document));
    EXPECT_FALSE(FileManager::fileExists(current / "ghost.xml"));
    EXPECT_FALSE(FileManager::fileExists(VQFPath::pathForPageMapTempDirectory()));
    auto archived = VQFPageMapUpdater::createCurrentPageMap();
    ASSERT_TRUE(archived);
    EXPECT_EQ(names(*archived), names(*map));
    EXPECT_EQ(archived->entryWithPageName("home")->pageUpdateURLTemplate(), "method=getPage&page=home");

    // Installing again keeps the first installation as "previous".
    ASSERT_TRUE(VQFPageMapUpdater(bytes(documentWith("4", {kHomePage}))).updatePageMapSynchronously());
    EXPECT_EQ(fileText(VQFPath::pathForPageMapPreviousDirectory() / "list_page.xml"), kListPage);
    // The current folder is replaced as a whole, not merged, so a page that version 4 doesn't list
    // leaves no file behind.
    EXPECT_FALSE(FileManager::fileExists(current / "list_page.xml"));
    EXPECT_EQ(VQFPageMapUpdater::createCurrentPageMap()->version(), 4);
}

TEST_F(PageMapTest, BadDocumentsAndUnsafeNamesInstallNothingOrAreLeftOut) {
    ASSERT_TRUE(VQFPageMapUpdater(bytes(documentWith("1", {kHomePage}))).updatePageMapSynchronously());
    // The first document is cut off inside its root tag. The second has a readable header but a
    // card that is never closed: one malformed page fails the whole installation, whereas an
    // unusable name, further down, only drops its own page. Version 1 has to survive both.
    const std::string failing[] = {"<page_map", documentWith("2", {"<page name='x'><card></page>"})};
    for (const std::string& document : failing) {
        EXPECT_FALSE(VQFPageMapUpdater(bytes(document)).updatePageMapSynchronously());
        EXPECT_EQ(VQFPageMapUpdater::createCurrentPageMap()->version(), 1);
    }

    // Joined to a page folder, "../escape" would place its file one level up and "a/b" in a
    // subfolder. Dots, dashes and underscores within a name are accepted. Skipped names are kept
    // in document order, with an empty string for the page that has no name.
    VQFPageMapUpdater updater(bytes(documentWith(
        "5", {R"(<page name="../escape" type="home"></page>)", R"(<page name="a/b" type="home"></page>)",
              R"(<page name=".." type="home"/>)", R"(<page type="home"/>)", R"(<page name="ok-1.v_2" type="home"/>)"})));
    auto map = updater.updatePageMapSynchronously();
    ASSERT_TRUE(map);
    EXPECT_EQ(names(*map), (std::vector<std::string>{"ok-1.v_2"}));
    EXPECT_EQ(updater.skippedPageNames(), (std::vector<std::string>{"../escape", "a/b", "..", ""}));
    EXPECT_FALSE(FileManager::fileExists(VQFPath::pathForPageMapMainDirectory() / "escape.xml"));
}

TEST_F(PageMapTest, AFailureAtAnyFileOperationLeavesAWholeInstallation) {
    const std::string oldDocument = documentWith("1", {kHomePage});
    const std::string newDocument = documentWith("2", {kHomePage, kListPage});
    bool sawNew = false;
    // Each round lets a later file operation fail, the first in round 1, the second in round 2,
    // and so on, until the new map gets installed. The limit of 100 ends the loop if that never
    // happens.
    for (std::size_t n = 1; !sawNew; ++n) {
        ASSERT_LT(n, 100u);
        // A root of its own for each round, so that nothing left by one failed installation
        // reaches the next.
        platform::FileLocations::setDataRootForTesting(env_.dataRoot() / std::to_string(n));
        ASSERT_TRUE(VQFPageMapUpdater(bytes(oldDocument)).updatePageMapSynchronously());
        // Armed only after the old map is in place and disarmed before loading, so the failure can
        // only hit the second installation.
        FileManager::failNthOperationForTesting(n);
        auto installed = VQFPageMapUpdater(bytes(newDocument)).updatePageMapSynchronously();
        FileManager::failNthOperationForTesting(0);

        // A new manager has no map in memory and must load from disk. The version, page names and
        // page files must then belong to one document, and the updater's result must agree: null
        // whenever the old map is still in force.
        auto map = VQUPageManager().pageMap();
        ASSERT_TRUE(map) << n;
        const bool isNew = map->version() == 2;
        EXPECT_EQ(isNew, installed != nullptr) << n;
        EXPECT_EQ(names(*map), isNew ? (std::vector<std::string>{"home", "list_page"}) : std::vector<std::string>{"home"}) << n;
        for (const auto& entry : map->allEntries())
            EXPECT_TRUE(FileManager::isRegularFile(VQFPath::pathForPageMapCurrentDirectory() / (*entry->pageName() + ".xml")))
                << n;
        sawNew = isNew;
    }
    platform::FileLocations::setDataRootForTesting(env_.dataRoot());
}

TEST_F(PageMapTest, LoadingFallsBackFromArchiveToCachedDocumentToResources) {
    ASSERT_TRUE(VQFPageMapUpdater(bytes(documentWith("9", {kHomePage}))).updatePageMapSynchronously());
    const fs::path current = VQFPath::pathForPageMapCurrentDirectory();
    EXPECT_EQ(VQUPageManager().pageMap()->version(), 9);

    // With the archive gone the map is built from the cached document, still version 9, and the
    // archive is written anew.
    ASSERT_TRUE(FileManager::removeItem(current / VQFPageMapUpdater::kArchiveFileName));
    EXPECT_EQ(VQUPageManager().pageMap()->version(), 9);
    EXPECT_TRUE(FileManager::isRegularFile(current / VQFPageMapUpdater::kArchiveFileName));

    ASSERT_TRUE(FileManager::removeItem(current / VQFPageMapUpdater::kArchiveFileName));
    ASSERT_TRUE(FileManager::removeItem(current / VQFPageMapUpdater::kPageMapFileName));
    auto shipped = VQUPageManager().pageMap();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->version(), 1);
    for (const char* name :
         {"home", "top_track_list_page", "multiple_artist_list_page", "similar_artist_list_page", "video_list_page",
          "biography_page", "album_review_page", "home_simple", "history_landing_page", "play_landing_page"}) {
        ASSERT_TRUE(shipped->entryWithPageName(name)) << name;
        EXPECT_NE(shipped->entryWithPageName(name)->pageType(), 0u) << name;
        EXPECT_TRUE(FileManager::isRegularFile(current / (std::string(name) + ".xml"))) << name;
    }
}

TEST_F(PageMapTest, PurgeInstallsTheResourcesMapOverAnOlderOne) {
    auto manager = VQUPageManager::sharedPageManager();
    // Version 0 is lower than the resources' 1, which makes this the older map that the purge
    // replaces.
    ASSERT_TRUE(manager->updatePageMapImmediatelyWithPageMapXML(bytes(documentWith("0", {kListPage}))));
    EXPECT_FALSE(manager->updatePageMapImmediatelyWithPageMapXML(bytes("<page_map")));
    EXPECT_EQ(manager->pageMap()->version(), 0);
    ASSERT_TRUE(manager->purgeCachedPageMapIfNeeded());
    EXPECT_TRUE(manager->pageMap()->entryWithPageName("home"));
    EXPECT_EQ(VQFPageMapUpdater::createCurrentPageMap()->version(), 1);
}

TEST_F(PageMapTest, ALoadAheadGivesWhatPageMapWouldAndAnInstallAfterItWins) {
    const fs::path current = VQFPath::pathForPageMapCurrentDirectory();
    {
        // A fresh home: the resources' map is installed on the queue, templates included.
        VQUPageManager manager;
        manager.loadPageMapAhead();
        manager.loadPageMapAhead(); // one load, not two installing the same folders
        auto map = manager.pageMap();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->version(), 1);
        EXPECT_TRUE(FileManager::isRegularFile(current / "home.xml"));
    }
    // An install started while the load ahead installs the resources' map waits for it, so
    // neither the folders nor the map in memory end up the resources' afterwards.
    ASSERT_TRUE(FileManager::removeItem(current));
    VQUPageManager manager;
    manager.loadPageMapAhead();
    ASSERT_TRUE(manager.updatePageMapImmediatelyWithPageMapXML(bytes(documentWith("0", {kListPage}))));
    // Version 0 with list_page marks the given document, version 1 with home the resources' map,
    // so whichever was written last shows here, in memory first and then on disk.
    EXPECT_EQ(manager.pageMap()->version(), 0);
    EXPECT_EQ(names(*manager.pageMap()), (std::vector<std::string>{"list_page"}));
    ASSERT_TRUE(VQFPageMapUpdater::createCurrentPageMap());
    EXPECT_EQ(VQFPageMapUpdater::createCurrentPageMap()->version(), 0);
    EXPECT_FALSE(FileManager::fileExists(current / "home.xml"));
}
