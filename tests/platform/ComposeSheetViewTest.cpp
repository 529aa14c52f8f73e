#include "platform/ui/ComposeSheetView.h"

#include <gtest/gtest.h>

#include <utility>

// An HTML message shows as the text its reader sees: no tags, its breaks and table rows as line
// ends, its table cells apart, entities read.
TEST(ComposeSheetView, AnHTMLMessageShowsItsText) {
    const std::pair<const char*, const char*> cases[] = {
        {"<b>Harbour Lights</b> by <i>The Lanterns</i>", "Harbour Lights by The Lanterns"},
        {"<p>First</p><p>Second</p>", "First\nSecond"},
        {"one<br>two<BR/>three", "one\ntwo\nthree"},
        {"Rock &amp; Roll &lt;live&gt; &quot;Q&quot;", "Rock & Roll <live> \"Q\""},
        {"<a href=\"http://x/?a=1&amp;b=2\">Listen</a>", "Listen"},
        {"line\nend  &unknown;", "line end  &unknown;"},
        {"<pre>kept", "kept"},
        {"Songs:<br/><table border=\"0\"><tr><td><a href=\"s\">[iTunes]</a></td><td><a href=\"v\">[View]</a></td>"
         "<td>Harbour Lights</td></tr><tr><td></td><td><a href=\"v\">[View]</a></td><td>Low Tide</td></tr></table>End",
         "Songs:\n[iTunes] [View] Harbour Lights\n[View] Low Tide\nEnd"},
        {"unclosed <b", "unclosed"},
        {"", ""},
    };
    for (const auto& [html, text] : cases) EXPECT_EQ(platform::ComposeSheetView::textOfHTML(html), text) << html;
}

// The reader sees which words are a link: only an anchor with an address is marked, its text
// whole, and the text around it keeps the sheet's own look.
TEST(ComposeSheetView, AnHTMLMessageMarksItsLinks) {
    platform::TextAttributes link;
    link.underlineStyle = 1;
    const auto text = platform::ComposeSheetView::attributedTextOfHTML(
        "<p>Listen: <a href=\"https://share.example/track/1\">on <b>Varnello</b></a> <a name=\"x\">now</a></p>\n", link);
    EXPECT_EQ(text.string(), "Listen: on Varnello now");
    std::string marked;
    for (const auto& run : text.runs())
        if (run.attributes.underlineStyle) marked += run.text;
    EXPECT_EQ(marked, "on Varnello");
}
