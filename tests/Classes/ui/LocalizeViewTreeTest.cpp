/*
 * Translates view trees whose labels, buttons and fields hold string keys, and checks which texts
 * get replaced. The fixture writes a French strings table to a temporary folder and points the
 * main bundle and the locale at it, so each test builds a tree and calls localizeXIB() on a
 * controller or localizeViewTree() on a root view. Plain, scroll and stack views are walked
 * through; custom views and table cells are not, and a key without an entry stays as it is.
 */
#include "Classes/ui/UIViewController+Varnello.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Bundle.h"
#include "platform/system/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {

// Draws its own subviews: its texts are its own business.
class CustomView : public View {};

std::shared_ptr<Label> label(const std::string& text) {
    auto l = std::make_shared<Label>();
    l->setText(text);
    return l;
}

// A French table next to the English one; the screen is French.
class LocalizeViewTreeTest : public ::testing::Test {
protected:
    LocalizeViewTreeTest() {
        std::filesystem::create_directories(folder_ / "fr.lproj");
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the bundle is pointed at the folder.
        std::ofstream(folder_ / "fr.lproj" / "Localizable.strings")
            << "\"greetingKey\" = \"Bonjour\";\n\"okKey\" = \"D'accord\";\n\"nameKey\" = \"Nom\";\n";
        Bundle::setMainResourcePath(folder_);
        Locale::setCurrent("fr_FR");
    }
    // Bundle and locale settings outlast the fixture object, so both are put back here. The folder
    // goes last, once the bundle no longer points into it.
    ~LocalizeViewTreeTest() override {
        Bundle::resetForTesting();
        Locale::resetForTesting();
        std::filesystem::remove_all(folder_);
    }

    TestEnvironment env_;
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("localize-tree-" + std::to_string(::getpid()));
};

TEST_F(LocalizeViewTreeTest, PlainContainersAreWalkedAndOtherViewsLeftAlone) {
    auto controller = std::make_shared<ViewController>();
    auto scroll = std::make_shared<ScrollView>();
    auto plain = std::make_shared<View>();
    auto inPlain = label("greetingKey");
    plain->addSubview(inPlain);
    scroll->addSubview(plain);
    auto stack = std::make_shared<StackView>();
    auto inStack = label("greetingKey");
    stack->addArrangedSubview(inStack);
    auto custom = std::make_shared<CustomView>();
    auto inCustom = label("greetingKey");
    custom->addSubview(inCustom);
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "cell");
    auto inCell = label("greetingKey");
    cell->contentView()->addSubview(inCell);
    auto untranslated = label("noSuchKey");
    // The vector names ViewPtr because a bare braced list of different pointer types gives the
    // loop no single type to deduce.
    for (const ViewPtr& v : std::vector<ViewPtr>{scroll, stack, custom, cell, untranslated}) controller->view()->addSubview(v);

    localizeXIB(*controller);
    EXPECT_EQ(inPlain->text(), "Bonjour");
    EXPECT_EQ(inStack->text(), "Bonjour");
    EXPECT_EQ(inCustom->text(), "greetingKey");
    EXPECT_EQ(inCell->text(), "greetingKey");
    EXPECT_EQ(untranslated->text(), "noSuchKey");
}

TEST_F(LocalizeViewTreeTest, ButtonsTakeEachStatesTitleAndFieldsOnlyTheirPlaceholder) {
    auto root = std::make_shared<View>();
    auto button = std::make_shared<Button>();
    button->setTitle(std::string("okKey"), ControlStateNormal);
    button->setTitle(std::string("greetingKey"), ControlStateSelected);
    auto field = std::make_shared<TextField>();
    field->setPlaceholder("nameKey");
    // The same key as the placeholder, so a lookup would succeed if the text were translated too.
    field->setText("nameKey");
    root->addSubview(button);
    root->addSubview(field);

    localizeViewTree(root);
    // Disabled and highlighted were given no title of their own and fall back to the normal one,
    // now translated.
    for (unsigned state : {ControlStateNormal, ControlStateDisabled, ControlStateHighlighted})
        EXPECT_EQ(button->titleForState(state), "D'accord") << state;
    EXPECT_EQ(button->titleForState(ControlStateSelected), "Bonjour");
    EXPECT_EQ(field->placeholder(), "Nom");
    EXPECT_EQ(field->text(), "nameKey");
}

} // namespace
