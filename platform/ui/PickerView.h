#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class PickerView;

// Says how many wheels (components) a picker has and how many rows each.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual long numberOfRowsInComponent(PickerView& picker, long component) = 0;
};

// Gives the rows' titles and hears the user's choices; every call optional.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(const PickerView&, long /*row*/, long /*component*/) { return std::nullopt; }
    virtual void didSelectRow(PickerView&, long /*row*/, long /*component*/) {}
};

// Wheels of rows, one selected row each, shown in the middle with its neighbours above and below.
// Neither the data source nor the delegate is retained. Selecting in code tells the delegate
// nothing; the user's drag, wheel or tap on a neighbour does: a drag carries the rows with the
// finger and the delegate hears the row it settles on when the finger lets go. Main thread only.
class PickerView : public View {
public:
    static constexpr double kRowHeight = 32;

    explicit PickerView(Rect frame = {});
    std::string className() const override { return "UIPickerView"; }

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    // Kept for callers; the chosen row is drawn on a band either way.
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows) {
        showsSelectionIndicator_ = shows;
        setNeedsDisplay();
    }

    // As the data source last said (reloadAllComponents asks again).
    long numberOfComponents() const { return static_cast<long>(rowCounts_.size()); }
    long numberOfRowsInComponent(long component) const;
    // -1 for a component without rows or past the components.
    long selectedRowInComponent(long component) const;
    // False, nothing changed, for a row or component that does not exist. Headless, the wheel
    // turns at once.
    bool selectRow(long row, long component, bool animated);
    // Asks the data source again; a selection past a component's new end moves to its last row.
    void reloadAllComponents();
    // The user turns the wheel by steps (negative: up) from the selected row, stopping at the
    // ends; the delegate hears the row it lands on, when it moved.
    void spinComponent(long component, long steps);
    // The mouse wheel over `location` turns that wheel a row a notch (negative: up); parts of a
    // notch add up. False when it took nothing (no rows there).
    bool turnByWheel(Point location, double notches);

    // A title from the delegate, else empty.
    std::string titleForRow(long row, long component) const;

    void drawRect(cairo_t* cr, const Rect& rect) override;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    std::string dumpState() const override;

private:
    Rect componentRect(long component) const;
    long componentAt(Point location) const;

    // The drag under way: the wheel it turns, where it started, the row it started on, how far
    // the rows sit off their places (points, up) and whether it has gone past a touch's slop.
    struct Drag {
        long component = -1;
        double startY = 0;
        long startRow = 0;
        double offset = 0;
        bool moved = false;
    };
    Drag drag_;
    double wheelNotches_ = 0;

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = false;
    std::vector<long> rowCounts_;
    std::vector<long> selected_;
    SequenceChecker sequence_;
};

} // namespace platform
