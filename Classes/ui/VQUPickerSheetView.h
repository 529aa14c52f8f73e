#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

// Four characters read as a big-endian 32-bit number, as the toolbar's tags are made.
constexpr long vqu_fourCharCode(const char (&code)[5]) {
    return static_cast<long>((static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                             (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                             (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                             static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

// The rows' source and the choice's listener of a picker sheet: one object is both.
class VQUPickerSheetViewDelegate : public platform::PickerViewDataSource, public platform::PickerViewDelegate {};

// A one-wheel picker under a toolbar with a done button and, optionally, previous and next
// buttons, 260 points high and as wide as the screen. It presents nothing itself: the caller
// puts it in a sheet, wires the toolbar buttons by their tags and serves the rows. Main thread only.
class VQUPickerSheetView : public platform::View {
public:
    static constexpr long kToolbarTag = vqu_fourCharCode("tool");
    static constexpr long kPreviousTag = vqu_fourCharCode("prev");
    static constexpr long kNextTag = vqu_fourCharCode("next");
    static constexpr long kDoneTag = vqu_fourCharCode("done");
    static constexpr long kNotFound = std::numeric_limits<long>::max();
    static constexpr double kToolbarHeight = 44;
    static constexpr double kPickerHeight = 216;

    using ToolbarAction = std::function<void()>;

    // The initial index selects that row and the delegate hears it at once; kNotFound, or an
    // index outside the rows, selects row 0.
    static std::shared_ptr<VQUPickerSheetView>
    pickerSheetViewWithTag(long tag, long initialPickerIndex, bool showPrevNext,
                           const std::shared_ptr<VQUPickerSheetViewDelegate>& delegateDataSource);
    VQUPickerSheetView();
    ~VQUPickerSheetView() override;
    std::string className() const override { return "VQUPickerSheetView"; }

    static double totalPickerHeight() { return kToolbarHeight + kPickerHeight; }

    // Declared for callers; the view neither reads nor sets it.
    std::shared_ptr<VQUPickerSheetViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUPickerSheetViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::PickerView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<platform::Toolbar>& toolbar() const { return toolbar_; }

    // Every item with the tag runs the action and is enabled exactly when both target and action
    // are given. An unknown tag changes nothing.
    void setTargetActionForToolbarItemTag(const void* target, ToolbarAction action, long tag);
    // The first item with the tag, or none.
    std::shared_ptr<platform::BarButtonItem> toolbarItemForTag(long tag) const;
    // The picker's tag (the caller's), 0 without a picker.
    long tag() const override;

private:
    void build(long tag, long initialPickerIndex, bool showPrevNext, const std::shared_ptr<VQUPickerSheetViewDelegate>& delegate);

    std::weak_ptr<VQUPickerSheetViewDelegate> delegate_;
    std::shared_ptr<platform::PickerView> pickerView_;
    std::shared_ptr<platform::Toolbar> toolbar_;
};
