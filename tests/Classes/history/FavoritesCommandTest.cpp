/*
 * Runs the favourites command against a real bookmark store, first to print the list and then to
 * mail it. The bookmark has to be added first, and the text streams show what each run wrote.
 */
#include "HistorySeed.h"

#include "Classes/app/VQFavoritesCommand.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/MailComposeViewController.h"
#include "support/TestClockWaiter.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(FavoritesCommandTest, ListsTheFavouritesAndMailsThemToTheOutbox) {
    platform::TestEnvironment env;
    HistoryStoresForTest stores;
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(historySeedTrack("T1", "Tide")));
    std::ostringstream out, err;
    VQCommandIO io{out, err, testsupport::testClockWaiter(env)};
    EXPECT_EQ(VQFavoritesCommand::run(false, io), 0);
    EXPECT_EQ(out.str().substr(0, 9), "Songs\tT1\t");

    out.str("");
    EXPECT_EQ(VQFavoritesCommand::run(true, io), 0) << err.str();
    // The last line is the message's path. The search starts at size - 2 to skip the final
    // newline: in "a\n/x\n" it starts at 3, finds the newline at 1 and keeps "/x\n".
    const std::string written = out.str().substr(out.str().rfind('\n', out.str().size() - 2) + 1);
    const std::filesystem::path message(written.substr(0, written.size() - 1));
    EXPECT_EQ(message.parent_path(), platform::MailComposeViewController::outboxDirectory());
    auto bytes = platform::FileManager::contentsOfFile(message);
    ASSERT_TRUE(bytes);
    EXPECT_NE(std::string(bytes->begin(), bytes->end()).find("Subject: "), std::string::npos);

    platform::MailComposeViewController::setMailDisabledForTesting(true);
    EXPECT_EQ(VQFavoritesCommand::run(true, io), 2);
}
