/*
 * Feeds response bodies to the chunk parser in chosen pieces and compares the delegate calls,
 * recorded as text, with the expected sequence. `parse` connects a parser to an `EventLog`,
 * appends each piece as JSON and may then finish the data. Merged logs check what was parsed
 * regardless of how the bytes were split, while unmerged logs also fix the number of data events.
 */
#include "VQQuillo/VQChunkParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records events as text; data events of one object are merged when `merge` is set.
class EventLog : public VQChunkParserDelegate {
public:
    explicit EventLog(bool merge) : merge_(merge) {}
    void chunkParserDidStartChunk(VQChunkParser*, VQResponseDataFormat format) override { add("start" + tag(format)); }
    void chunkParserDidParseData(VQChunkParser*, const platform::Data& data, VQResponseDataFormat format) override {
        const std::string text(data.begin(), data.end());
        // Only the latest event is extended, so a start or end in between keeps the data of two
        // objects apart.
        if (merge_ && !events.empty() && events.back().rfind("data:", 0) == 0)
            events.back() += text;
        else
            add("data:" + text);
        (void)format;
    }
    void chunkParserDidEndChunk(VQChunkParser*, VQResponseDataFormat format) override { add("end" + tag(format)); }
    void chunkParserDidFail(VQChunkParser*) override { add("fail"); }

    std::vector<std::string> events;

private:
    static std::string tag(VQResponseDataFormat format) { return format == VQResponseDataFormatXML ? "/xml" : ""; }
    void add(std::string event) { events.push_back(std::move(event)); }
    bool merge_;
};

std::vector<std::string> parse(const std::vector<std::string>& pieces, bool merge, bool finish = true,
                               VQResponseFormat format = VQResponseFormatHTTP) {
    auto log = std::make_shared<EventLog>(merge);
    VQChunkParser parser(format);
    parser.setDelegate(log);
    for (const auto& piece : pieces) parser.appendData(platform::Data(piece.begin(), piece.end()), VQResponseDataFormatJSON);
    if (finish) parser.finishData();
    return log->events;
}

using Events = std::vector<std::string>;

} // namespace

TEST(VQChunkParserTest, EverySplitOfABodyGivesTheSameObjects) {
    struct Case {
        std::string body;
        Events objects;
    };
    // A counted object is a newline, a decimal length, a newline and that many bytes. A count of
    // 0, or a brace where the newline was expected, makes everything up to the finish one object.
    // Another character in that place, or a carriage return after the count, is a fault.
    const Case cases[] = {
        {"\n3\n{a}\n5\n{bcd}", {"start", "data:{a}", "end", "start", "data:{bcd}", "end"}},
        {"{\"direct\":1}", {"start", "data:{\"direct\":1}", "end"}},
        {"\n2\n{}\n0\nrest of it", {"start", "data:{}", "end", "start", "data:rest of it", "end"}},
        {"\n2\n{}{direct}", {"start", "data:{}", "end", "start", "data:{direct}", "end"}},
        {"\n2\n{}x\n1\n{", {"start", "data:{}", "end", "fail"}},
        {"\n1\r\n{", {"fail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(parse({c.body}, true), c.objects);
        // Cuts fall inside counts, between the newline and the count, and inside objects, so
        // parser state has to survive from one call to the next at each of these points.
        for (std::size_t cut = 1; cut < c.body.size(); ++cut)
            EXPECT_EQ(parse({c.body.substr(0, cut), c.body.substr(cut)}, true), c.objects) << "cut " << cut;
        std::vector<std::string> bytes;
        for (char ch : c.body) bytes.emplace_back(1, ch);
        EXPECT_EQ(parse(bytes, true), c.objects);
    }
}

TEST(VQChunkParserTest, DataEventsFollowThePiecesAndEndsFollowTheFraming) {
    // One byte per call: one data event per byte.
    EXPECT_EQ(parse({"\n", "2", "\n", "a", "b", "\n1\nc"}, false),
              (Events{"start", "data:a", "data:b", "end", "start", "data:c", "end"}));
    // A direct body in three pieces: one start, three data events, the end only on finish.
    EXPECT_EQ(parse({"{a", "b", "c}"}, false, false), (Events{"start", "data:{a", "data:b", "data:c}"}));
    // A direct body carries no length, so only finishing can end it; the same pieces without a
    // finish stop after the last data event.
    EXPECT_EQ(parse({"{a", "b", "c}"}, false), (Events{"start", "data:{a", "data:b", "data:c}", "end"}));
    // Finishing after counted objects adds nothing; before any data it ends without a start.
    EXPECT_EQ(parse({"\n1\na"}, false), (Events{"start", "data:a", "end"}));
    EXPECT_EQ(parse({}, false), (Events{"end"}));
    // An object cut short gets no end.
    EXPECT_EQ(parse({"\n5\nab"}, false), (Events{"start", "data:ab"}));
}

TEST(VQChunkParserTest, AFramingFaultIsReportedOnceAndLaterDataIgnored) {
    // The later pieces would be valid by themselves, yet they add neither a new object nor a
    // second failure.
    EXPECT_EQ(parse({"xyz", "\n1\na", "{more}"}, false, false), (Events{"fail"}));
    EXPECT_EQ(parse({"\n1x"}, false, false), (Events{"fail"}));
    // A count too large for 64 bits is a fault, not a wrapped count.
    EXPECT_EQ(parse({"\n99999999999999999999999\n"}, false, false), (Events{"fail"}));
}

TEST(VQChunkParserTest, WebSocketPiecesAreWholeObjectsWithTheirFormat) {
    auto log = std::make_shared<EventLog>(false);
    VQChunkParser parser(VQResponseFormatWebSocket);
    parser.setDelegate(log);
    const std::string xml = "<r/>";
    parser.appendData(platform::Data(xml.begin(), xml.end()), VQResponseDataFormatXML);
    // Without framing, each append is a complete object, so even an empty piece gets a start, an
    // empty data event and an end, and finishing adds nothing.
    parser.appendData(platform::Data{}, VQResponseDataFormatJSON);
    parser.finishData();
    EXPECT_EQ(log->events, (Events{"start/xml", "data:<r/>", "end/xml", "start", "data:", "end"}));
}
