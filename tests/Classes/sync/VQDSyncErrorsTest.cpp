/*
 * Checks the fixed mappings of the sync layer, mostly through tables: sync ID to checksum, action
 * code to text and back, server text to error code, and error to readable detail. No server or run
 * loop is involved, since each call returns its result directly. The tables pair ordinary values
 * with absent, empty and unknown ones, because those decide what a caller gets for unexpected
 * input.
 */
#include "Classes/sync/VQDSyncErrors.h"
#include "Classes/sync/VQDSyncItem.h"
#include "Classes/sync/VQDSyncQueue.h"

#include <gtest/gtest.h>

namespace {

TEST(VQDSyncQueueTest, ChecksumIsTheSumOfASCIIBytes) {
    struct Case {
        std::string syncID;
        std::int64_t checksum;
    };
    // "abc" is 97 + 98 + 99 = 294. One byte above 0x7f makes the whole sum 0, not just its own
    // share: the third ID does not give 97 + 98. 0x7f itself still counts.
    const Case cases[] = {{"abc", 294}, {"", 0}, {"ab\xc3\xa9", 0}, {"\x7f", 127}, {"0", 48}};
    for (const auto& c : cases) EXPECT_EQ(VQDSyncQueue::checksumFromSyncID(c.syncID), c.checksum) << c.syncID;
}

TEST(VQDSyncItemTest, ActionTextsRoundTripAndUnknownsAreNone) {
    struct Case {
        long code;
        const char* wire;
        const char* display;
    };
    // The wire and display texts are separate: code 3 is sent as "remove" but shown as "Delete".
    // An unknown code has an empty wire text, yet its display text keeps the number.
    const Case cases[] = {
        {0, "", "None"}, {1, "add", "Add"}, {2, "update", "Update"}, {3, "remove", "Delete"}, {7, "", "Unknown type 7"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VQDSyncItem::stringForSyncActionType(c.code), c.wire) << c.code;
        EXPECT_EQ(VQDSyncItem::localizedStringForSyncActionType(c.code), c.display) << c.code;
        // Only 1 to 3 can make the round trip. Codes 0 and 7 share the empty text, which reads
        // back as None.
        if (c.code >= 1 && c.code <= 3) {
            EXPECT_EQ(VQDSyncItem::syncActionTypeForString(c.wire), c.code);
        }
    }
    // Matching is case-sensitive, so the display text is not accepted as a wire text.
    EXPECT_EQ(VQDSyncItem::syncActionTypeForString("Add"), VQDSyncItem::None);
    EXPECT_EQ(VQDSyncItem::syncActionTypeForString(std::nullopt), VQDSyncItem::None);
    EXPECT_EQ(VQDSyncItem::syncActionTypeForString(""), VQDSyncItem::None);
}

TEST(VQDSyncErrorsTest, ServerErrorNamesAndDescriptions) {
    struct Case {
        std::optional<std::string> text;
        long code;
    };
    // No text or an empty one means no server error, while any text that is not recognized counts
    // as the generic error 1. That includes "RESET_DB", as case matters here too.
    const Case cases[] = {{std::nullopt, 0},  {"", 0},         {"generic", 1},  {"auth_fail", 2},
                          {"out_of_date", 3}, {"reset_db", 4}, {"whatever", 1}, {"RESET_DB", 1}};
    for (const auto& c : cases) EXPECT_EQ(VQDSyncErrors::serverErrorFromString(c.text), c.code) << c.text.value_or("<none>");
    EXPECT_EQ(VQDSyncErrors::localizedServerErrorStringForErrorCode(2), "The client failed authentication");
    EXPECT_EQ(VQDSyncErrors::localizedServerErrorStringForErrorCode(5), "Unknown server error code 5");
    EXPECT_EQ(VQDSyncErrors::localizedErrorStringForErrorCode(12), "Batch push failed to send all batches");
    // 12 is the last code with a text of its own; numbers outside the range get a text that holds
    // the number, so lookups never come back empty here.
    EXPECT_EQ(VQDSyncErrors::localizedErrorStringForErrorCode(13), "Unknown client error code 13");
    EXPECT_EQ(VQDSyncErrors::localizedErrorStringForErrorCode(-1), "Unknown client error code -1");
}

TEST(VQDSyncErrorsTest, ErrorCarriesOnlyTheFieldsGiven) {
    auto plain = VQDSyncErrors::syncErrorForDocumentType(0, VQDSyncErrorStatusServer, std::nullopt);
    EXPECT_EQ(plain.domain, kVQDSyncErrorDomain);
    EXPECT_EQ(plain.userInfo.size(), 1u); // the description alone
    EXPECT_EQ(VQDSyncErrors::serverErrorCodeOfError(plain), 0);

    auto full = VQDSyncErrors::syncErrorForDocumentType(2, VQDSyncErrorSetDataServer, "s1", 3, "set_user_data", "success",
                                                        platform::Error("NSURLErrorDomain", -1001, "timed out"));
    EXPECT_EQ(VQDSyncErrors::serverErrorCodeOfError(full), 3);
    for (const char* key : {kVQDSyncErrorDocumentTypeKey, kVQDSyncErrorSyncIDKey, kVQDSyncErrorServerErrorKey,
                            kVQDSyncErrorXMLElementNameKey, kVQDSyncErrorXMLAttributeNameKey, "NSUnderlyingError"})
        EXPECT_TRUE(full.userInfo.count(key)) << key;
}

TEST(VQDSyncErrorsTest, ChecksumMismatchCodes) {
    // Goes through every code from 0 to 12, so a new mismatch code in that range has to be added
    // to the expected set.
    for (long code = 0; code <= 12; ++code) {
        bool mismatch = code == 3 || code == 5 || code == 7 || code == 9;
        EXPECT_EQ(VQDSyncErrors::isChecksumMismatch(VQDSyncErrors::syncErrorForDocumentType(1, code, std::nullopt)), mismatch)
            << code;
    }
    // Code 9 is a mismatch only within the sync error domain.
    EXPECT_FALSE(VQDSyncErrors::isChecksumMismatch(platform::Error("Other", 9)));
}

TEST(VQDSyncErrorsTest, DetailTextListsPresentFieldsInOrder) {
    auto error = VQDSyncErrors::syncErrorForDocumentType(1, VQDSyncErrorStatusServer, std::nullopt, 2, std::nullopt, std::nullopt,
                                                         std::nullopt);
    // Only present fields get a line. No break follows the headline; each field starts with two
    // spaces and ends with a carriage return.
    EXPECT_EQ(VQDSyncErrors::syncDetailString(error), "Sync error: The server reported an error when getting sync status"
                                                      "  Doc type: Search History\r"
                                                      "  Server error: The client failed authentication\r");

    auto all =
        VQDSyncErrors::syncErrorForDocumentType(2, VQDSyncErrorDataServer, "id9", 0, "get_user_data", "success", std::nullopt);
    // A server error of 0 counts as absent and gets no line, though it was passed in. The sync ID
    // comes last, whatever the order of the arguments.
    EXPECT_EQ(VQDSyncErrors::syncDetailString(all), "Sync error: The server reported an error when getting sync data"
                                                    "  Doc type: Book\r"
                                                    "  Element: get_user_data\r"
                                                    "  Attribute: success\r"
                                                    "  SyncID: id9\r");
    // An error from another domain is reduced to its description, without field lines.
    EXPECT_EQ(VQDSyncErrors::syncDetailString(platform::Error("Other", 1, "boom")), "Sync error: boom");
}

} // namespace
