#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

class VQUCardRow;

// What the card table asks of a row class before it has a row: its default reuse identifier
// (the class name), its estimated height, whether its height is asked at display time, and how
// to make one. Compared by address: one per class, from cardRowClass<Row>().
struct VQUCardRowClass {
    std::string name;
    double estimatedHeight = 40;
    bool rowHeightNeedsToBeDeterminedInDisplayTime = false;
    std::function<std::shared_ptr<VQUCardRow>(const std::string& reuseIdentifier)> make;
    // For a class whose estimate follows the screen: asked each time instead of estimatedHeight.
    std::function<double()> currentEstimatedHeight;

    const std::string& globalReuseIdentifier() const { return name; }
    double estimatedHeightNow() const { return currentEstimatedHeight ? currentEstimatedHeight() : estimatedHeight; }
};

// The content of one row of a card, hosted in a card table cell; card kinds subclass it.
// Main thread only.
class VQUCardRow : public platform::View {
public:
    static constexpr const char* kClassName = "VQUCardRow";
    static double estimatedHeight() { return 40; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }

    // Rows are made shared first, then set up, because subviews link to them weakly.
    template <typename Row>
    static std::shared_ptr<Row> create(const std::string& reuseIdentifier) {
        auto row = std::make_shared<Row>(reuseIdentifier);
        static_cast<VQUCardRow&>(*row).setUp();
        return row;
    }

    // A row of 320 x 44 until its cell lays it out.
    explicit VQUCardRow(std::string reuseIdentifier);
    std::string className() const override { return kClassName; }

    virtual double requiredHeight() const { return 40; }
    // Called on the row of a reused cell before it is filled again.
    virtual void prepareForReuse() {}
    void setRowSelected(bool selected) { setRowSelected(selected, false); }
    virtual void setRowSelected(bool selected, bool animated) { rowSelected_ = selected; }
    void setRowHighlighted(bool highlighted) { setRowHighlighted(highlighted, false); }
    virtual void setRowHighlighted(bool highlighted, bool animated) { rowHighlighted_ = highlighted; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    bool isRowSelected() const { return rowSelected_; }
    bool isRowHighlighted() const { return rowHighlighted_; }

protected:
    // Adds the subviews; subclasses call their base first.
    virtual void setUp() {}

private:
    std::string reuseIdentifier_;
    bool rowSelected_ = false;
    bool rowHighlighted_ = false;
};

// The class record of a row type, made once from its class-level values.
template <typename Row>
const VQUCardRowClass& cardRowClass() {
    static const VQUCardRowClass rowClass{Row::kClassName,
                                          Row::estimatedHeight(),
                                          Row::rowHeightNeedsToBeDeterminedInDisplayTime(),
                                          [](const std::string& reuseIdentifier) -> std::shared_ptr<VQUCardRow> {
                                              return VQUCardRow::create<Row>(reuseIdentifier);
                                          },
                                          {}};
    return rowClass;
}
