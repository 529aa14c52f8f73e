/*
 * Builds payloads and change sets in memory and checks what they read back or refuse. A one-title
 * record is archived and read again, and archives put together key by key probe the revision and
 * document entries. Change sets are filled by hand and asked about emptiness and repeated sync
 * IDs.
 */
#include "Classes/sync/VQDSyncPayload.h"
#include "Classes/sync/VQDSyncChanges.h"
#include "platform/foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<VQDDataDocument> record() {
    auto content = VQDDataElement::dataElementWithName("content", platform::Dictionary{{"version", platform::Value("1")}});
    // The title holds a two-byte UTF-8 character and an ampersand, so a round trip that breaks
    // encoding or escaping shows in the compared XML.
    content->addElement(VQDDataElement::dataElementWithName("title", std::nullopt, "Caf\xc3\xa9 & co", std::nullopt));
    return VQDDataDocument::documentWithRootElement(content);
}

platform::Data archiveWith(std::optional<platform::Value> revision, bool withDocument) {
    platform::ArchiveNode::Map map;
    if (withDocument) map.emplace("dataDocument", platform::ArchiveNode(record()));
    if (revision) map.emplace("revision", platform::ArchiveNode(*revision));
    return platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::move(map)));
}

TEST(VQDSyncPayloadTest, RoundTripKeepsTheRecord) {
    auto archive = VQDSyncPayload::payloadWithDataDocument(record()).dataArchive();
    ASSERT_TRUE(archive);
    auto document = VQDSyncPayload::payloadWithData(*archive).dataDocument();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->rootElement()->xmlStringRepresentation(), record()->rootElement()->xmlStringRepresentation());
    EXPECT_FALSE(VQDSyncPayload().dataArchive());
    EXPECT_FALSE(VQDSyncPayload().dataDocument());
}

TEST(VQDSyncPayloadTest, OnlyKnownRevisionsWithADocumentRead) {
    struct Case {
        std::optional<platform::Value> revision;
        bool withDocument;
        bool reads;
    };
    // Revisions 0 and 1 read; 2, an absent one and the string "1" do not, so the value's type
    // counts as well as its number. The last row pairs a good revision with no document.
    const Case cases[] = {{platform::Value(1), true, true},    {platform::Value(0), true, true},
                          {platform::Value(2), true, false},   {std::nullopt, true, false},
                          {platform::Value("1"), true, false}, {platform::Value(1), false, false}};
    for (const auto& c : cases) {
        auto payload = VQDSyncPayload::payloadWithData(archiveWith(c.revision, c.withDocument));
        EXPECT_EQ(payload.dataDocument() != nullptr, c.reads) << (c.revision ? c.revision->description() : "none");
    }
    EXPECT_FALSE(VQDSyncPayload::payloadWithData(platform::Data{1, 2, 3}).dataDocument());
}

TEST(VQDSyncChangesTest, HasChangesLooksAtSyncIDsOnly) {
    VQDSyncChanges changes;
    EXPECT_FALSE(changes.hasChanges());
    changes.addBlobs.push_back({1});
    EXPECT_FALSE(changes.hasChanges());
    changes.updateSyncIDs.push_back("u");
    EXPECT_TRUE(changes.hasChanges());
    changes.removeAllObjects();
    EXPECT_FALSE(changes.hasChanges());
    EXPECT_TRUE(changes.addBlobs.empty());
}

TEST(VQDSyncChangesTest, VerifyDuplicates) {
    struct Case {
        std::vector<std::string> adds, deletes, updates;
        bool checkDuplicates, isComplete, result;
    };
    // With checkDuplicates an ID may not stand twice in one list. With isComplete a deleted or
    // updated ID must also be among the adds: adds {x} with deletes {y} fails, while adds {x, y},
    // deletes {y}, updates {x} passes, because one ID in two lists is no duplicate.
    const Case cases[] = {
        {{"x", "x"}, {}, {}, true, false, false},     {{"x", "x"}, {}, {}, false, false, true},
        {{}, {"y", "y"}, {}, true, false, false},     {{"x"}, {"y"}, {}, false, true, false},
        {{"x", "y"}, {"y"}, {"x"}, true, true, true}, {{"x"}, {}, {"z"}, false, true, false},
    };
    for (const auto& c : cases) {
        VQDSyncChanges changes;
        changes.addSyncIDs = c.adds;
        changes.deleteSyncIDs = c.deletes;
        changes.updateSyncIDs = c.updates;
        EXPECT_EQ(changes.verifyDuplicates(c.checkDuplicates, c.isComplete), c.result) << changes.description();
    }
}

} // namespace
