#include "Classes/net/VQDDataDocument.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

namespace {

using Elements = VQDDataElement::Elements;
using platform::Dictionary;

std::shared_ptr<VQDDataDocument> sampleDocument() {
    auto item =
        VQDDataElement::dataElementWithName("item", Dictionary{{"id", "7"}, {"note", "a<b"}}, "Caf\xc3\xa9 & co", std::nullopt);
    auto list = VQDDataElement::dataElementWithName("list", std::nullopt, std::nullopt, Elements{item});
    auto root = VQDDataElement::dataElementWithName("sync", Dictionary{{"v", "1"}}, std::nullopt,
                                                    Elements{list, VQDDataElement::dataElementWithName("end")});
    return VQDDataDocument::documentWithRootElement(root);
}

std::string text(const std::optional<platform::Data>& data) { return data ? std::string(data->begin(), data->end()) : "(none)"; }

TEST(VQDDataDocumentTest, DataFormIsOneEscapedUTF8Line) {
    auto document = sampleDocument();
    EXPECT_EQ(document->encoding(), VQDDataElement::UTF8StringEncoding);
    EXPECT_EQ(text(document->xmlDataRepresentation()),
              "<sync v=\"1\"><list><item id=\"7\" note=\"a&lt;b\">Caf\xc3\xa9 &amp; co</item></list><end /></sync>");

    // Text with no form in the requested encoding gives no data.
    document->setEncoding(VQDDataElement::ASCIIStringEncoding);
    EXPECT_FALSE(document->xmlDataRepresentation().has_value());
    document->setEncoding(VQDDataElement::ISOLatin1StringEncoding);
    ASSERT_TRUE(document->xmlDataRepresentation().has_value());
    EXPECT_NE(text(document->xmlDataRepresentation()).find("Caf\xe9 &amp;"), std::string::npos);
}

TEST(VQDDataDocumentTest, HeaderAndFooterTakeLinesOfTheirOwn) {
    auto document = VQDDataDocument::documentWithRootElement(VQDDataElement::dataElementWithName("r"));
    document->setHeader("<?xml version=\"1.0\"?>");
    document->setFooter("<!-- end -->");
    EXPECT_EQ(document->xmlStringRepresentationWithLineBreaksSpacedIndent(false, 0, true),
              "<?xml version=\"1.0\"?>\n<r /><!-- end -->\n");
    EXPECT_EQ(document->stringRepresentation(),
              "<?xml version=\"1.0\"?>\nName: 'r'\nBody: '(null)'\nAttributes (0):\nElements (0):\n\n<!-- end -->\n");
}

TEST(VQDDataDocumentTest, ReplacingTheRootMovesTheBackLink) {
    auto first = VQDDataElement::dataElementWithName("a");
    auto second = VQDDataElement::dataElementWithName("b");
    auto document = VQDDataDocument::documentWithRootElement(first);
    document->setRootElement(second);
    EXPECT_EQ(first->document(), nullptr);
    EXPECT_EQ(second->document(), document);
    EXPECT_EQ(document->rootElement()->depth(), 0u);
}

TEST(VQDDataDocumentTest, ArchiveRoundTripKeepsTreeAndLinks) {
    auto document = sampleDocument();
    document->setHeader("head");
    document->rootElement()->objectInElementsAtIndex(1)->setInnerElements(std::nullopt);
    platform::Data archive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(document));

    auto restored = platform::KeyedUnarchiver::unarchiveObject(archive, {"VQDDataDocument", "VQDDataElement"});
    ASSERT_TRUE(restored.ok()) << restored.error().description;
    auto copy = std::dynamic_pointer_cast<VQDDataDocument>(*restored);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->xmlStringRepresentation(), document->xmlStringRepresentation());
    EXPECT_EQ(text(copy->xmlDataRepresentation()), text(document->xmlDataRepresentation()));
    EXPECT_EQ(copy->header(), "head");
    EXPECT_FALSE(copy->footer().has_value());
    EXPECT_EQ(copy->encoding(), VQDDataElement::UTF8StringEncoding);

    auto item = copy->rootElement()->objectInElementsAtIndex(0)->objectInElementsAtIndex(0);
    EXPECT_EQ(item->depth(), 2u);
    EXPECT_EQ(item->document(), copy);
    EXPECT_FALSE(item->body()->empty());
    // A missing child list comes back as an empty one; absent attributes stay absent.
    auto end = copy->rootElement()->objectInElementsAtIndex(1);
    ASSERT_TRUE(end->innerElements().has_value());
    EXPECT_FALSE(end->attributes().has_value());
}

TEST(VQDDataDocumentTest, ArchivesRevisionOneAndTheNamedKeys) {
    auto document = VQDDataDocument::documentWithRootElement(VQDDataElement::dataElementWithName("r"));
    auto plist = platform::PropertyList::valueFromData(platform::KeyedArchiver::archivedData(platform::ArchiveNode(document)));
    ASSERT_TRUE(plist.ok());
    int documents = 0;
    int elements = 0;
    for (const auto& object : (*plist)["$objects"].array()) {
        if (!object.isDictionary()) continue;
        if (object.contains("rootElement") && object.contains("header") && object.contains("footer")) {
            ++documents;
            EXPECT_EQ(object["revision"].integerValue(), 1);
        }
        if (object.contains("name") && object.contains("attributes") && object.contains("body") && object.contains("elements")) {
            ++elements;
            EXPECT_EQ(object["revision"].integerValue(), 1);
        }
    }
    EXPECT_EQ(documents, 1);
    EXPECT_EQ(elements, 1);
}

} // namespace
