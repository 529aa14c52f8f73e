/*
 * Parses a small XML list of artist channels, checks the objects that come out, then archives one
 * channel and reads it back. ArrayRoot is the parser's first delegate and starts the array reader
 * at the list's outer element; channelsOf runs the parse and narrows the reader's items to
 * channels. The parse has to be over before the array's data is asked for.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoSocial.h"
#include "Classes/Model/VQFArrayXMLData.h"
#include "Classes/Model/VQFArtistSocialChannel.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/XMLParser.h"

#include <gtest/gtest.h>

namespace {

// Starts an array reader at the document's array element, as a data object does.
class ArrayRoot : public platform::XMLParserDelegate {
public:
    void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
        if (VQFArrayXMLData::canParseXMLElementWithName(name, nullptr))
            array = VQFArrayXMLData::initWithXMLElementName(name, attributes.dictionary(), parser);
    }
    void parserDidEndElement(platform::XMLParser&, const std::string&, const std::optional<std::string>&,
                             const std::optional<std::string>&) override {}
    // Keeps the reader alive after the callback that made it, so its items can be fetched once the
    // parse ends; stays null when no element name was accepted.
    std::shared_ptr<VQFArrayXMLData> array;
};

std::vector<std::shared_ptr<VQFArtistSocialChannel>> channelsOf(const std::string& xml) {
    platform::XMLParser parser(platform::Data(xml.begin(), xml.end()));
    auto root = std::make_shared<ArrayRoot>();
    parser.setDelegate(root);
    EXPECT_TRUE(parser.parse());
    std::vector<std::shared_ptr<VQFArtistSocialChannel>> channels;
    if (!root->array) return channels;
    // Held in a local because items points into it during the loop. Another alternative of the
    // variant gives an empty list, and an item of another class fails the cast and is left out.
    const VQFArrayData data = root->array->arrayData();
    if (const auto* items = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&data))
        for (const auto& item : *items)
            if (auto channel = std::dynamic_pointer_cast<VQFArtistSocialChannel>(item)) channels.push_back(channel);
    return channels;
}

} // namespace

TEST(ArtistSocialChannelTest, ChannelsReadTheirAccountAndPostsNewestFirst) {
    // The posts stand at times 1000, 3000, 2000, so neither document order nor its reverse would
    // pass: newest first gives p2, p3, p1.
    auto channels = channelsOf(R"(<artistSocialChannels>
      <artistSocialChannel type="facebook" title=" The Lanterns " url="http://fb/lanterns" image="http://img">
        <social_posts>
          <social_post type="facebook" uid="p1" text="old" time="1000"/>
          <social_post type="facebook" uid="p2" text="new" time="3000"/>
          <social_post type="facebook" uid="p3" text="mid" time="2000"/>
        </social_posts>
      </artistSocialChannel>
      <artistSocialChannel type="twitter" title="@lanterns"/>
    </artistSocialChannels>)");
    ASSERT_EQ(channels.size(), 2u);
    const auto& facebook = *channels[0];
    EXPECT_EQ(facebook.channelType(), "facebook");
    EXPECT_EQ(facebook.handle(), " The Lanterns "); // kept as given
    EXPECT_EQ(facebook.URL(), "http://fb/lanterns");
    EXPECT_EQ(facebook.imageURL(), "http://img");
    ASSERT_EQ(facebook.posts().size(), 3u);
    EXPECT_EQ(facebook.posts()[0]->text(), "new");
    EXPECT_EQ(facebook.posts()[2]->text(), "old");
    // The second channel is read after the first handed the parser back.
    EXPECT_EQ(channels[1]->channelType(), "twitter");
    EXPECT_TRUE(channels[1]->posts().empty());

    // The unarchiver is given the class names it may build. The channel is the archive's root
    // object, so its own name is added to those of the item list.
    auto classes = PeravoItemList::archivableClasses();
    classes.insert(VQFArtistSocialChannel::kClassName);
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(
        platform::KeyedArchiver::archivedData(platform::ArchiveNode(channels[0])), classes);
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<VQFArtistSocialChannel>(*decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->handle(), " The Lanterns ");
    ASSERT_EQ(copy->posts().size(), 3u);
    EXPECT_EQ(copy->posts()[0]->text(), "new");
}
