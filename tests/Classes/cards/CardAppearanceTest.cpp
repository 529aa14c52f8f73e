/*
 * Pins down the value types that describe how a card looks and how its table is divided. Colours
 * travel as a hex text together with the colour read from it, and many checks look at both halves,
 * since text that cannot be read is kept while its colour is empty. The rest covers the defaults,
 * copying, the corner radius under a stroked border, and a catalog that finds rows by section
 * identifier or by section index.
 */
#include "Classes/cards/VQFTableSectionRowCatalog.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardTableCellAppearanceOverride.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUHexColor.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::ColorPtr;

// The tolerance of 0.001 is below one step of an 8-bit channel (1 / 255, about 0.0039), so a
// channel that is off by one fails. The assertion on the pointer leaves this helper before a null
// colour is dereferenced, but the calling test goes on.
void expectRGBA(const ColorPtr& color, double r, double g, double b, double a) {
    ASSERT_TRUE(color);
    auto c = color->rgba();
    EXPECT_NEAR(c.red, r, 1e-3);
    EXPECT_NEAR(c.green, g, 1e-3);
    EXPECT_NEAR(c.blue, b, 1e-3);
    EXPECT_NEAR(c.alpha, a, 1e-3);
}

TEST(CardAppearanceDescriptor, DefaultsAreAWhiteCardWithAThinBlackBorder) {
    VQUCardAppearanceDescriptor d;
    EXPECT_EQ(d.backgroundColorHexString(), "ffffff");
    expectRGBA(d.backgroundColor(), 1, 1, 1, 1);
    EXPECT_EQ(d.borderColorHexString(), "000000");
    expectRGBA(d.borderColor(), 0, 0, 0, 1);
    // Eight digits end in an alpha pair, so this default is fully transparent, whereas the
    // six-digit defaults above read as opaque.
    EXPECT_EQ(d.outsideBackgroundColorHexString(), "00000000");
    expectRGBA(d.outsideBackgroundColor(), 0, 0, 0, 0);
    EXPECT_EQ(d.gapFromLeftEdge(), 5);
    EXPECT_EQ(d.gapFromRightEdge(), 5);
    EXPECT_EQ(d.borderWidth(), 1);
    EXPECT_TRUE(d.strokeBorder());
    EXPECT_EQ(d.cornerRadius(), 3);
    EXPECT_EQ(d.selectionStyle(), 0u);
    EXPECT_FALSE(d.ignoresLeadingCorners());
}

// The stored text and the readable colour are checked apart. "xyz" and "12345" are kept as text
// but give no colour, and an absent text clears both.
TEST(CardAppearanceDescriptor, ColourSettersLowerCaseKeepUnreadableTextAndClearOnNone) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> storedHex;
        bool hasColour;
    };
    const Case cases[] = {
        {"AB12CD", "ab12cd", true},          {"xyz", "xyz", false}, {"12345", "12345", false}, {"", "", false},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        // A fresh descriptor for each case starts out with the default colours, so an empty colour
        // afterwards proves that the setter removed the old one instead of leaving it alone.
        VQUCardAppearanceDescriptor d;
        d.setBackgroundColorWithHexString(c.text);
        d.setBorderColorWithHexString(c.text);
        d.setOutsideBackgroundColorWithHexString(c.text);
        VQUCardTableCellAppearanceOverride override;
        override.setBackgroundColorWithHexString(c.text);
        EXPECT_EQ(override.backgroundColorHexString(), c.storedHex);
        EXPECT_EQ(bool(override.backgroundColor()), c.hasColour);
        EXPECT_EQ(d.backgroundColorHexString(), c.storedHex);
        EXPECT_EQ(d.borderColorHexString(), c.storedHex);
        EXPECT_EQ(d.outsideBackgroundColorHexString(), c.storedHex);
        EXPECT_EQ(bool(d.backgroundColor()), c.hasColour);
        EXPECT_EQ(bool(d.borderColor()), c.hasColour);
        EXPECT_EQ(bool(d.outsideBackgroundColor()), c.hasColour);
    }
    VQUCardAppearanceDescriptor d;
    d.setBackgroundColorWithHexString("AB12CD80");
    // The fourth pair is the alpha: 0x80 / 255 is about 0.502.
    expectRGBA(d.backgroundColor(), 0xab / 255.0, 0x12 / 255.0, 0xcd / 255.0, 0x80 / 255.0);
}

TEST(CardAppearanceDescriptor, CopyMatchesItsSourceAndIsIndependent) {
    // Each value set here differs from its default, so a property that copy() forgot would show up
    // as the default.
    VQUCardAppearanceDescriptor d;
    d.setGapFromLeftEdge(10);
    d.setGapFromRightEdge(6);
    d.setBorderWidth(2);
    d.setStrokeBorder(false);
    d.setCornerRadius(8);
    d.setSelectionStyle(1);
    d.setIgnoresLeadingCorners(true);
    d.setBackgroundColorWithHexString("102030");
    d.setBorderColorWithHexString("405060");
    d.setOutsideBackgroundColorWithHexString("708090A0");

    auto copy = d.copy();
    EXPECT_EQ(copy->gapFromLeftEdge(), 10);
    EXPECT_EQ(copy->gapFromRightEdge(), 6);
    EXPECT_EQ(copy->borderWidth(), 2);
    EXPECT_FALSE(copy->strokeBorder());
    EXPECT_EQ(copy->cornerRadius(), 8);
    EXPECT_EQ(copy->selectionStyle(), 1u);
    EXPECT_TRUE(copy->ignoresLeadingCorners());
    EXPECT_EQ(copy->backgroundColorHexString(), "102030");
    EXPECT_EQ(copy->borderColorHexString(), "405060");
    EXPECT_EQ(copy->outsideBackgroundColorHexString(), "708090a0");
    EXPECT_TRUE(platform::sameColor(copy->backgroundColor(), d.backgroundColor()));
    EXPECT_TRUE(platform::sameColor(copy->outsideBackgroundColor(), d.outsideBackgroundColor()));

    // Changes the copy and then reads the source, which must keep its own text and gap.
    copy->setBackgroundColorWithHexString("ffffff");
    copy->setGapFromLeftEdge(1);
    EXPECT_EQ(d.backgroundColorHexString(), "102030");
    EXPECT_EQ(d.gapFromLeftEdge(), 10);
}

// With the border stroked, small radii drop to 0: 1.5 and 0.5 do, while 3 and 8 are kept. Without
// a stroke the width counts as 0 and the radius passes through, as 1.5 and 2 do. The case with
// width 0 and radius 0.5 shows that the stroke flag decides, not a width above zero.
TEST(CardAppearanceDescriptor, StrokeAndEffectiveRadius) {
    struct Case {
        bool stroke;
        double width, radius, strokeWidth, effective;
    };
    const Case cases[] = {
        {true, 1, 3, 1, 3}, {true, 1, 1.5, 1, 0}, {false, 1, 1.5, 0, 1.5},
        {true, 2, 8, 2, 8}, {true, 0, 0.5, 0, 0}, {false, 4, 2, 0, 2},
    };
    for (const Case& c : cases) {
        VQUCardAppearanceDescriptor d;
        d.setStrokeBorder(c.stroke);
        d.setBorderWidth(c.width);
        d.setCornerRadius(c.radius);
        EXPECT_EQ(d.strokeWidth(), c.strokeWidth);
        EXPECT_EQ(d.effectiveCornerRadius(), c.effective) << c.width << " " << c.radius;
    }
}

TEST(HexColor, SettingTextLowerCasesReadsAndSkipsTheTextItHolds) {
    platform::TestEnvironment env;
    VQUHexColor color("CCCCCC");
    EXPECT_EQ(color.colorHexString(), "cccccc");
    // 0xcc is 204, and 204 / 255 = 0.8.
    expectRGBA(color.color(), 0.8, 0.8, 0.8, 1);

    // The text already held, in any case, keeps even a colour given from elsewhere.
    auto red = platform::Color::redColor();
    // With a colour given, the setter stores it even though the text is unchanged. The call
    // without a colour then lower-cases its text, finds it already held and returns early; reading
    // it again would put the grey back in place of red.
    color.setColorWithColorHexString("cccccc", red);
    color.setColorWithColorHexString("CcCcCc");
    EXPECT_EQ(color.color(), red);

    color.setColorWithColorHexString("");
    EXPECT_EQ(color.colorHexString(), "");
    EXPECT_FALSE(color.color());

    color.setColorWithColorHexString("nothex");
    EXPECT_EQ(color.colorHexString(), "nothex");
    EXPECT_FALSE(color.color());

    color.setColorWithColorHexString(std::nullopt);
    EXPECT_FALSE(color.colorHexString());
    EXPECT_FALSE(color.color());
    // No text never counts as the text held.
    color.setColorWithColorHexString("ffffff", red);
    color.setColorWithColorHexString(std::nullopt);
    EXPECT_FALSE(color.color());
}

TEST(HexColor, EqualityComparesTheTexts) {
    VQUHexColor a, b;
    EXPECT_FALSE(a.isEqual(b)); // both empty
    a.setColorWithColorHexString("cccccc");
    b.setColorWithColorHexString("CCCCCC");
    // Equality compares the stored texts exactly. It holds here because the setter without a
    // colour lower-cased both; the setter with a colour does not, which is why the same two
    // spellings differ below.
    EXPECT_TRUE(a.isEqual(b));
    // Given with a colour, the text is kept as it is.
    a.setColorWithColorHexString("cccccc", nullptr);
    b.setColorWithColorHexString("CCCCCC", nullptr);
    EXPECT_FALSE(a.isEqual(b));
    EXPECT_EQ(b.colorHexString(), "CCCCCC");
}

TEST(CardTitleConfiguration, DefaultsTakeTheCardTitleColours) {
    platform::TestEnvironment env;
    VQUCardTitleConfiguration c;
    EXPECT_EQ(c.titleText(), "");
    EXPECT_EQ(c.subtitleText(), "");
    EXPECT_FALSE(c.titleFont());
    EXPECT_EQ(c.headerHeight(), 0u);
    EXPECT_EQ(c.accessoryType(), 0u);
    EXPECT_EQ(c.titleColor().colorHexString(), "cccccc");
    // Checks that the hex text and the factory's colour describe the same shade, so changing one
    // of them without the other is noticed.
    EXPECT_TRUE(platform::sameColor(c.titleColor().color(), VQUIAppearanceFactory::cardSystemColorCardTitle()));
    EXPECT_EQ(c.subtitleColor().colorHexString(), "999999");
    EXPECT_TRUE(platform::sameColor(c.subtitleColor().color(), VQUIAppearanceFactory::cardSystemColorCardSubtitle()));
    // The background starts with neither text nor colour, which leaves a title without one
    // distinguishable from a title given a colour.
    EXPECT_FALSE(c.backgroundColor().colorHexString());
    EXPECT_FALSE(c.backgroundColor().color());
    // The accessor gives access to the configuration's own colour object, so setting through it
    // changes the configuration itself.
    c.backgroundColor().setColorWithColorHexString("FF0000");
    expectRGBA(c.backgroundColor().color(), 1, 0, 0, 1);
}

TEST(TableSectionRowCatalog, AnswersBySectionIdentifierAndIndex) {
    // The identifiers are far from any valid index, so a lookup that mixed up identifier and index
    // would find nothing.
    const long A = 100, B = 200, Unknown = 300;
    VQFTableSectionRowCatalog catalog({A, B});
    EXPECT_EQ(catalog.numberOfSections(), 2);
    EXPECT_EQ(catalog.numberOfRowsForSectionWithID(A), 0);
    EXPECT_EQ(catalog.numberOfRowsForSectionWithIndex(1), 0);
    EXPECT_EQ(catalog.rowIDForSectionID(Unknown, 0), std::nullopt);
    EXPECT_EQ(catalog.numberOfRowsForSectionWithID(Unknown), 0);

    catalog.setArrayOfRowIDsForSectionID({1, 2, 3}, A);
    // Index 1 is the second section, so the row is stored under B and can be read back by that
    // identifier.
    catalog.setArrayOfRowIDsForSectionWithIndex({7}, 1);
    catalog.setArrayOfRowIDsForSectionID({9}, Unknown); // reachable only by identifier
    // Section 0 holds the rows 1, 2 and 3, so row index 2 answers 3.
    EXPECT_EQ(catalog.rowIDForSectionIndex(0, 2), 3);
    EXPECT_EQ(catalog.rowIDForSectionID(B, 0), 7);
    EXPECT_EQ(catalog.numberOfRowsForSectionWithIndex(0), 3);
    EXPECT_EQ(catalog.rowIDForSectionID(Unknown, 0), 9);
    // Rows filed under an identifier that was not listed at construction add no section.
    EXPECT_EQ(catalog.numberOfSections(), 2);
    EXPECT_EQ(catalog.sectionIDWithSectionIndex(1), B);
    EXPECT_EQ(catalog.arrayOfSectionIDs(), (VQFTableSectionRowCatalog::Identifiers{A, B}));

    // Indices outside the lists answer none or 0.
    EXPECT_EQ(catalog.rowIDForSectionIndex(0, 3), std::nullopt);
    EXPECT_EQ(catalog.rowIDForSectionIndex(0, -1), std::nullopt);
    EXPECT_EQ(catalog.rowIDForSectionIndex(5, 0), std::nullopt);
    EXPECT_EQ(catalog.numberOfRowsForSectionWithIndex(-1), 0);
    EXPECT_EQ(catalog.sectionIDWithSectionIndex(2), std::nullopt);
    // No section has index 9, so there is no identifier to file the row under and the call changes
    // nothing.
    catalog.setArrayOfRowIDsForSectionWithIndex({1}, 9);
    EXPECT_EQ(catalog.numberOfSections(), 2);

    VQFTableSectionRowCatalog empty;
    EXPECT_EQ(empty.numberOfSections(), 0);
    EXPECT_EQ(empty.rowIDForSectionIndex(0, 0), std::nullopt);
}

} // namespace
