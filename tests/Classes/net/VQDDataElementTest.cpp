#include "Classes/net/VQDDataElement.h"
#include "Classes/net/VQDDataDocument.h"

#include <gtest/gtest.h>

namespace {

using Elements = VQDDataElement::Elements;
using platform::Dictionary;

std::shared_ptr<VQDDataElement> element(std::string name, std::optional<Dictionary> attributes = std::nullopt,
                                        std::optional<std::string> body = std::nullopt,
                                        std::optional<Elements> children = std::nullopt) {
    return VQDDataElement::dataElementWithName(std::move(name), std::move(attributes), std::move(body), std::move(children));
}

std::string compact(const VQDDataElement& e, bool escape = false) {
    return e.xmlStringRepresentationWithLineBreaks(false, "", escape);
}

TEST(VQDDataElementTest, WritesEmptyFormsAsAbsentOnes) {
    struct Case {
        const char* label;
        std::shared_ptr<VQDDataElement> element;
        const char* expected;
    };
    const Case cases[] = {
        {"bare", element("a"), "<a />"},
        {"empty body, map and list", element("a", Dictionary{}, "", Elements{}), "<a />"},
        {"attributes only", element("a", Dictionary{{"x", "1"}}), "<a x=\"1\"/>"},
        {"attributes and empty body", element("a", Dictionary{{"x", "1"}}, ""), "<a x=\"1\"/>"},
        {"body", element("a", std::nullopt, "text"), "<a>text</a>"},
        {"numeric attribute", element("a", Dictionary{{"n", 42}, {"r", 0.5}}), "<a n=\"42\" r=\"0.5\"/>"},
        {"sorted attributes", element("a", Dictionary{{"b", "2"}, {"Z", "0"}, {"a", "1"}}), "<a Z=\"0\" a=\"1\" b=\"2\"/>"},
    };
    for (const auto& c : cases) EXPECT_EQ(compact(*c.element), c.expected) << c.label;
}

TEST(VQDDataElementTest, WritesBodyAndChildrenIndentedByDepth) {
    auto leaf = element("leaf", Dictionary{{"k", "v"}});
    auto child = element("child", std::nullopt, "body", Elements{leaf});
    auto root = element("root", std::nullopt, std::nullopt, Elements{child, element("other")});

    EXPECT_EQ(root->xmlStringRepresentation(), "<root>\n"
                                               "    <child>\n"
                                               "body\n"
                                               "        <leaf k=\"v\"/>\n"
                                               "    </child>\n"
                                               "    <other />\n"
                                               "</root>\n");
    // A subtree keeps the indentation of its place in the whole tree.
    EXPECT_EQ(child->xmlStringRepresentationWithLineBreaksSpacedIndent(true, 2, false),
              "  <child>\nbody\n    <leaf k=\"v\"/>\n  </child>\n");
}

TEST(VQDDataElementTest, EscapesBodiesAndValuesOnlyWhenAsked) {
    auto e = element("a", Dictionary{{"q", "\"x\" & 'y'"}}, "<b> & c");
    EXPECT_EQ(compact(*e), "<a q=\"\"x\" & 'y'\"><b> & c</a>");
    EXPECT_EQ(compact(*e, true), "<a q=\"&quot;x&quot; &amp; &apos;y&apos;\">&lt;b&gt; &amp; c</a>");
}

TEST(VQDDataElementTest, SpaceIndentComponentIsCapped) {
    EXPECT_EQ(VQDDataElement::spaceIndentComponentWithWidth(0), "");
    EXPECT_EQ(VQDDataElement::spaceIndentComponentWithWidth(4), "    ");
    EXPECT_EQ(VQDDataElement::spaceIndentComponentWithWidth(21), std::string(21, ' '));
    EXPECT_EQ(VQDDataElement::spaceIndentComponentWithWidth(30), std::string(21, ' '));
}

TEST(VQDDataElementTest, NavigatesThroughContainers) {
    auto leaf = element("leaf");
    auto middle = element("middle", std::nullopt, std::nullopt, Elements{leaf});
    auto root = element("root", std::nullopt, std::nullopt, Elements{middle});
    auto document = VQDDataDocument::documentWithRootElement(root);

    EXPECT_TRUE(root->isRoot());
    EXPECT_FALSE(leaf->isRoot());
    EXPECT_TRUE(leaf->isLeaf());
    EXPECT_FALSE(middle->isLeaf());
    EXPECT_EQ(root->depth(), 0u);
    EXPECT_EQ(leaf->depth(), 2u);
    EXPECT_EQ(leaf->rootElement(), root);
    EXPECT_EQ(leaf->document(), document);
    EXPECT_EQ(leaf->containerElement(), middle);
    EXPECT_EQ(root->containerDocument(), document);

    // Links never own: once the document and the root are gone, what is left is a detached tree.
    document.reset();
    EXPECT_EQ(leaf->document(), nullptr);
    root.reset();
    EXPECT_TRUE(middle->isRoot());
    EXPECT_EQ(leaf->rootElement(), middle);
}

TEST(VQDDataElementTest, ChildListChangesKeepBackLinks) {
    auto a = element("a");
    auto b = element("b");
    auto c = element("c");
    auto parent = element("p", std::nullopt, std::nullopt, Elements{a, b});

    parent->insertObjectInElementsAtIndex(c, 1);
    EXPECT_EQ(parent->objectInElementsAtIndex(1), c);
    EXPECT_EQ(c->containerElement(), parent);
    parent->removeObjectFromElementsAtIndex(0);
    EXPECT_EQ(parent->countOfElements(), 2u);
    EXPECT_TRUE(a->isRoot());

    // Setting the list already held leaves every link alone.
    auto held = parent->elements();
    parent->setElements(held);
    EXPECT_EQ(c->containerElement(), parent);
    EXPECT_EQ(b->containerElement(), parent);

    // A new list detaches the old children and attaches the new ones.
    parent->setElements(Elements{b, a});
    EXPECT_TRUE(c->isRoot());
    EXPECT_EQ(a->containerElement(), parent);
    EXPECT_EQ(b->containerElement(), parent);

    parent->setElements(std::nullopt);
    ASSERT_TRUE(parent->innerElements().has_value());
    EXPECT_TRUE(parent->innerElements()->empty());
    EXPECT_TRUE(a->isRoot());
    EXPECT_TRUE(b->isRoot());

    // The plain constructor has no list until the first child arrives.
    VQDDataElement plain;
    EXPECT_FALSE(plain.innerElements().has_value());
    EXPECT_TRUE(plain.isLeaf());
}

TEST(VQDDataElementTest, FindsChildrenByExactName) {
    auto parent = element("p", std::nullopt, std::nullopt, Elements{element("x"), element("y"), element("x")});
    EXPECT_EQ(parent->indexOfFirstElementWithName("x"), 0u);
    EXPECT_EQ(parent->indexOfFirstElementWithName("y"), 1u);
    EXPECT_EQ(parent->indexOfFirstElementWithName("X"), VQDDataElement::NotFound);
    EXPECT_EQ(parent->indexOfFirstElementWithName(std::nullopt), VQDDataElement::NotFound);
    EXPECT_EQ(element("leaf")->indexOfFirstElementWithName("x"), VQDDataElement::NotFound);
    EXPECT_EQ(parent->indexesOfElementsWithName("x"), (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(parent->indexesOfElementsWithName(std::nullopt).empty());
    EXPECT_EQ(VQDDataElement::NotFound, static_cast<std::size_t>(PTRDIFF_MAX));
}

TEST(VQDDataElementTest, SetAttributeMakesAndEditsTheMap) {
    VQDDataElement e;
    e.setAttribute(std::nullopt, "k");
    EXPECT_FALSE(e.attributes().has_value()); // removing from no map makes none
    e.setAttribute(platform::Value("v"), "k");
    ASSERT_TRUE(e.attributes().has_value());
    EXPECT_EQ((*e.attributes()).at("k"), platform::Value("v"));
    e.setAttribute(std::nullopt, "k");
    ASSERT_TRUE(e.attributes().has_value());
    EXPECT_TRUE(e.attributes()->empty());
}

TEST(VQDDataElementTest, DumpsForDebugging) {
    auto root = element("r", Dictionary{{"a", "1"}}, std::nullopt, Elements{element("c", std::nullopt, "t")});
    EXPECT_EQ(root->stringRepresentationWithSpacedIndent(2), "Name: 'r'\n"
                                                             "Body: '(null)'\n"
                                                             "Attributes (1):\n"
                                                             "'a' = '1'\n"
                                                             "Elements (1):\n"
                                                             "  Name: 'c'\n"
                                                             "  Body: 't'\n"
                                                             "  Attributes (0):\n"
                                                             "  Elements (0):\n"
                                                             "\n");
    EXPECT_EQ(root->objectInElementsAtIndex(0)->stringRepresentationWithTabbedIndent().substr(0, 11), "\tName: 'c'\n");
}

} // namespace

// Freeing a tree must not take a stack frame per level, and a subtree someone else holds stays whole.
TEST(VQDDataElementTest, FreesAnyDepthAndKeepsSubtreesHeldElsewhere) {
    std::shared_ptr<VQDDataElement> kept;
    std::weak_ptr<VQDDataElement> keptChild;
    {
        auto root = VQDDataElement::dataElementWithName("a");
        VQDDataElement* last = root.get();
        for (int level = 1; level < 1'000'000; ++level) {
            auto child = VQDDataElement::dataElementWithName("a");
            if (level == 10) kept = child;
            if (level == 11) keptChild = child;
            VQDDataElement* next = child.get();
            last->addElement(std::move(child));
            last = next;
        }
    }
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->countOfElements(), 1u);
    EXPECT_EQ(kept->elements()[0], keptChild.lock());
    kept.reset();
    EXPECT_TRUE(keptChild.expired());
}
