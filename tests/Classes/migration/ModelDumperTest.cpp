/*
 * Checks the text that the dumper prints for old model files, and how it tells a bad file from an
 * empty one. The tests write their data into a temporary Library folder, partly through the shared
 * old-data fixture, dump it and look for exact lines. The model type and the format are passed in
 * by the caller, so the same path can be dumped in different ways.
 */
#include "Classes/migration/PRVModelDumper.h"
#include "OldDataFixture.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// The lines are read only after dumpToString() has done the work; its returned text isn't needed.
// The first line changes with the clock and is removed, so index 0 in the tests is the second line
// of the dump.
std::vector<std::string> dump(const std::filesystem::path& url, unsigned type, unsigned format, bool details = false) {
    PRVModelDumper dumper(url, type, format);
    dumper.includeGeneralDetails = details;
    (void)dumper.dumpToString();
    auto lines = dumper.dumpLines();
    lines.erase(lines.begin()); // "Dump at" and the time
    return lines;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(ModelDumper, PrintsFormat2PackagesSectionBySection) {
    platform::TestEnvironment env;
    const auto lib = platform::FileLocations::libraryDirectory();
    auto pending = olddata::format2Search("0600000300.0000000005", 600000300, platform::Data{'a'});
    // This item stands for a search still waiting for its answer: -1 results and raw bytes as its
    // blob, which the dump has to show as audio. The other item holds an archived list with one
    // track.
    std::dynamic_pointer_cast<PRVHistoryItemMetadata>(pending->metadata)->numResults = -1;
    std::dynamic_pointer_cast<PRVHistoryItemMetadata>(pending->metadata)->sectionKey = "600000000";
    auto found = olddata::format2Search("0600000200.0000000004", 600000200, olddata::answer("sid-4", "t-4"));
    // The two items get different section keys, 600000000 and 500000000, so the dump has two
    // sections whose order can be checked.
    std::dynamic_pointer_cast<PRVHistoryItemMetadata>(found->metadata)->sectionKey = "500000000";
    olddata::writePackage(lib / "History.varnellohistory", "history.data", PRVHistoryItems::kInsertByDate, {pending, found});

    auto lines = dump(lib / "History.varnellohistory", 1, 2);
    EXPECT_EQ(lines[0], std::string(30, '+'));
    EXPECT_TRUE(has(lines, "Sections: 2"));
    EXPECT_TRUE(has(lines, "Total items: 2"));
    // rfind with position 0 matches only at the start of a line. The leading digit is enough to
    // tell the sections apart, and the rest of the line may change freely. The iterators are then
    // compared as positions in the dump.
    auto first = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("Section: 6", 0) == 0; });
    auto second = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("Section: 5", 0) == 0; });
    EXPECT_LT(first, second) << "search-history sections newest first";
    EXPECT_TRUE(has(lines, "Audio data"));
    EXPECT_TRUE(
        has(lines, "UUID: '0600000200.0000000004' (" + PRVModelDumper::dateStringFromUUID("0600000200.0000000004") + ")"));
    EXPECT_TRUE(has(lines, "+Item list 'Blob' with 1 items of type Peravo data type Track"));
    EXPECT_TRUE(has(lines, "++>Track name: 'Song t-4' (t-4)"));

    // Two lines are left once dump() has taken away the one with the time.
    EXPECT_EQ(dump(lib / "History.varnellohistory", 3, 2).size(), 2u) << "an unknown model type stops after its header";
}

TEST(ModelDumper, PrintsFormat1FilesAndStopsAtUnreadableOnes) {
    platform::TestEnvironment env;
    const auto lib = platform::FileLocations::libraryDirectory();
    olddata::writeFormat1(lib);
    auto searches = dump(lib / "searches", 1, 1, true);
    // The fixture writes three searches, but the third is in "oldSearches". This file holds one
    // section with two items.
    EXPECT_TRUE(has(searches, "Sections: 1"));
    EXPECT_TRUE(has(searches, "Total items: 2"));
    EXPECT_TRUE(has(searches, "+Number of results 1"));
    EXPECT_TRUE(
        std::any_of(searches.begin(), searches.end(), [](auto& l) { return l.find("Query results (") != std::string::npos; }));
    auto bookmarks = dump(lib / "bookmarks", 2, 1);
    // Unlike the searches, the bookmarks are split by kind, with one track and one artist in a
    // section each.
    EXPECT_TRUE(has(bookmarks, "Sections: 2"));
    EXPECT_TRUE(has(bookmarks, "+Item list 'Section 'Tracks'' with 1 items of type Peravo data type None"));

    // A missing file gives the same two header lines as an unknown type, so the length alone
    // doesn't tell why a dump stopped.
    EXPECT_EQ(dump(lib / "missing", 1, 1).size(), 2u);
    EXPECT_EQ(PRVModelDumper::stringForQueryType(3), "Text");
    EXPECT_EQ(PRVModelDumper::stringForQueryType(7), "Unknown query type 7");
    EXPECT_EQ(PRVModelDumper::stringFromModelType(2), "Book");
}

// A file the dump cannot read, or that is not what its format holds, is a failure; an empty
// file or package is only empty.
TEST(ModelDumper, TellsAnUnreadableOrDamagedFileFromAnEmptyOne) {
    platform::TestEnvironment env;
    const auto lib = platform::FileLocations::libraryDirectory();
    const auto write = [&lib](const std::string& name, const std::string& bytes) {
        platform::Data data(bytes.begin(), bytes.end());
        // ASSERT_TRUE leaves only this lambda when it fails; the test goes on with the next file.
        ASSERT_TRUE(platform::FileManager::writeAtomically(lib / name, data));
    };
    write("empty", "");
    write("damaged", "not an archive");
    std::filesystem::create_directories(lib / "EmptyPackage");
    std::filesystem::create_directories(lib / "DamagedPackage");
    write("DamagedPackage/history.data", "not an archive");
    std::filesystem::create_directories(lib / "folder");
    // The same file can be fine or bad depending on the format. Format 2 accepts a folder as a
    // package, and without its data file the package is merely empty, while format 1 expects a
    // plain file and fails on a folder. An empty file is accepted in both formats.
    const struct {
        const char* file;
        unsigned format;
        bool fails;
    } cases[] = {
        {"empty", 1, false},  {"empty", 2, false},         {"EmptyPackage", 2, false}, {"damaged", 1, true},
        {"damaged", 2, true}, {"DamagedPackage", 2, true}, {"folder", 1, true},        {"missing", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " format " + std::to_string(c.format));
        // Each case gets a new dumper, so a failure from one can't show up in the next.
        PRVModelDumper dumper(lib / c.file, 1, c.format);
        (void)dumper.dumpToString();
        EXPECT_EQ(dumper.failure().has_value(), c.fails) << dumper.failure().value_or("");
        if (dumper.failure()) {
            // A failure has to say something; an empty text would look much like no failure.
            EXPECT_FALSE(dumper.failure()->empty());
        }
    }
}
