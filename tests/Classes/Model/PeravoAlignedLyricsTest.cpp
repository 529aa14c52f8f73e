/*
 * Checks timed lyrics read from XML, their archive, and the refusal of an archive that does not
 * fit together. Lines and start times are two lists matched by index, so they must have the same
 * length at all times; a line without a time holds an empty entry in the second list. The tests
 * also separate values that are absent from values that are zero.
 */
#include "Classes/Model/PeravoAlignedLyrics.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

// Parses the document, handing the "aligned_lyrics" element to the lyrics; records the elements
// the outer delegate still sees.
class LyricsOuter : public platform::XMLParserDelegate {
public:
    // Only elements that are not handed over are recorded, so aligned_lyrics itself is missing
    // from the list as well as its children.
    void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
        if (name == "aligned_lyrics")
            lyrics = PeravoAlignedLyrics::initWithAttributes(attributes.dictionary(), &parser);
        else
            seen.push_back(name);
    }
    std::shared_ptr<PeravoAlignedLyrics> lyrics;
    std::vector<std::string> seen;
};

// The parser ends with this call and only the delegate is returned, so the lyrics have to be
// complete once parse() is done. They are null if the document has no such element.
std::shared_ptr<LyricsOuter> parseLyrics(std::string_view xml) {
    auto outer = std::make_shared<LyricsOuter>();
    platform::XMLParser parser(bytes(xml));
    parser.setDelegate(outer);
    EXPECT_TRUE(parser.parse());
    return outer;
}

} // namespace

TEST(PeravoAlignedLyrics, LinesPairWithTheirStartTimes) {
    // Four lyric elements give three lines. The third has a start but no text and is dropped along
    // with its time, so 20 turns up nowhere, while an empty text attribute still counts as a line.
    auto outer = parseLyrics(R"(<r><aligned_lyrics ref="tok" offset="0" duration="201.5" perturbations="0.1,0.25,-0.3,x">
        <lyric text="A" start="12.5"/><lyric text="B"/><lyric start="20"/><lyric text="" start="oops"/>
        </aligned_lyrics><lyric text="outside"/></r>)");
    auto lyrics = outer->lyrics;
    ASSERT_TRUE(lyrics);
    EXPECT_EQ(lyrics->lines(), (std::vector<std::string>{"A", "B", ""}));
    ASSERT_EQ(lyrics->startTimes().size(), 3u);
    EXPECT_EQ(lyrics->startTimes()[0], 12.5f);
    EXPECT_FALSE(PeravoAlignedLyrics::isValidStartTime(lyrics->startTimes()[1]));
    EXPECT_EQ(lyrics->startTimes()[2], 0.0f); // a start that is no number reads as 0, not as no time
    EXPECT_EQ(lyrics->token(), "tok");
    // An offset of "0" is a real value, while the bare element further down has no offset at all.
    // Duration has no such absent state and falls back to 0.
    EXPECT_EQ(lyrics->offset(), 0.0f);
    EXPECT_FALSE(lyrics->expiration());
    EXPECT_EQ(lyrics->duration(), 201.5f);
    // The "x" reads as 0 and keeps its place, so later entries would not shift.
    EXPECT_EQ(lyrics->audioSegmentPerturbations(), (std::vector<float>{0.1f, 0.25f, -0.3f, 0.0f}));
    // Giving perturbations also creates the list of segment start times, empty for now; without
    // them, as in the bare element, that list is absent.
    ASSERT_TRUE(lyrics->audioSegmentStartTimes());
    EXPECT_TRUE(lyrics->audioSegmentStartTimes()->empty());
    EXPECT_EQ(outer->seen, (std::vector<std::string>{"r", "lyric"}));

    auto bare = parseLyrics(R"(<aligned_lyrics/>)")->lyrics;
    EXPECT_FALSE(bare->offset());
    EXPECT_EQ(bare->duration(), 0.0f);
    EXPECT_FALSE(bare->audioSegmentPerturbations());
    EXPECT_FALSE(bare->audioSegmentStartTimes());
}

TEST(PeravoAlignedLyrics, ArchiveKeepsLinesTimesAndAlignmentOnly) {
    auto lyrics = parseLyrics(R"(<aligned_lyrics ref="t" offset="3" duration="9" perturbations="1">
        <lyric text="A" start="12.5"/><lyric text="B"/></aligned_lyrics>)")
                      ->lyrics;
    // These three are set after parsing. The alignment times must survive the archive and the
    // local offset must not. The values are exact in binary, so they can be compared with ==.
    lyrics->setAlignmentStartTime(100.25);
    lyrics->setAlignmentEndTime(300.5);
    lyrics->setLocalOffset(2.0);
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(lyrics));
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(data, {PeravoAlignedLyrics::kClassName});
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<PeravoAlignedLyrics>(*decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->lines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(copy->startTimes(), (std::vector<PeravoAlignedLyrics::StartTime>{12.5f, std::nullopt}));
    EXPECT_EQ(copy->alignmentStartTime(), 100.25);
    EXPECT_EQ(copy->alignmentEndTime(), 300.5);
    // Token, offset, perturbations and a duration of 9 were all present in the source, so finding
    // them absent or 0 shows that the archive leaves them out.
    EXPECT_FALSE(copy->token());
    EXPECT_FALSE(copy->offset());
    EXPECT_FALSE(copy->localOffset());
    EXPECT_FALSE(copy->audioSegmentPerturbations());
    EXPECT_EQ(copy->duration(), 0.0f);
}

TEST(PeravoAlignedLyrics, ArchiveWithUnpairedListsIsRefused) {
    platform::KeyedArchiver archiver;
    PeravoAlignedLyrics lyrics;
    // Two lines against one time cannot be matched by index. The archive is filled by hand with
    // just these lists, and decoding is called directly on an existing object.
    archiver.encodeValue(platform::Value(platform::Array{platform::Value("A"), platform::Value("B")}), "lines");
    archiver.encodeValue(platform::Value(platform::Array{platform::Value(1.0)}), "startTimes");
    platform::KeyedUnarchiver unarchiver(archiver.encodedData(), {});
    lyrics.initWithCoder(unarchiver);
    // Neither list is cut or padded to fit. Both end up empty, which keeps their lengths equal.
    EXPECT_TRUE(lyrics.lines().empty());
    EXPECT_EQ(lyrics.lines().size(), lyrics.startTimes().size());
}
