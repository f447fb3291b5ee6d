#pragma once

#include <cstdint>
#include <vector>

#include "TFont.h"
#include "TWinControl.h"

enum TDBGridOption : std::uint32_t {
    dgEditing = 1 << 0,
    dgAlwaysShowEditor = 1 << 1,
    dgTitles = 1 << 2,
    dgIndicator = 1 << 3,
    dgColumnResize = 1 << 4,
    dgColLines = 1 << 5,
    dgRowLines = 1 << 6,
    dgTabs = 1 << 7,
    dgRowSelect = 1 << 8,
    dgAlwaysShowSelection = 1 << 9,
    dgConfirmDelete = 1 << 10,
    dgCancelOnExit = 1 << 11,
    dgMultiSelect = 1 << 12,
};
using TDBGridOptions = std::uint32_t;

// A data grid. Bound to no data source it shows its title row and indicator column with no records,
// and nothing in it can be edited. It uses wheel events itself while it has the focus, and switches
// to its named input method then.
class TDBGrid : public TWinControl {
public:
    explicit TDBGrid(TComponent* owner);
    String ClassName() const override { return "TDBGrid"; }
    TWindowKind WindowKind() const override { return TWindowKind::Grid; }

    static constexpr TDBGridOptions DefaultOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize |
                                                     dgColLines | dgRowLines | dgTabs | dgConfirmDelete |
                                                     dgCancelOnExit;

    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions options);
    const String& ImeName() const { return imeName_; }
    TFont* TitleFont() { return &titleFont_; }
    const TFont* TitleFont() const { return &titleFont_; }

    // The indicator column: a narrow strip left of the rows, as wide on every platform (11 px at the
    // design's text height, scaled with the form).
    int IndicatorWidth() const { return indicatorWidth_; }
    // A column's width when nothing sets it (64 px at the design's text height).
    int DefaultColumnWidth() const { return defaultColumnWidth_; }
    // The height of the title row and of a record's row: the title font's text height with room
    // around it. Asks the platform for the font's metrics, so it is worked out outside painting.
    int TitleRowHeight() const;
    // While the grid has the focus its indicator column marks the current record's row (the first,
    // where a record would show) with a small arrow pointing right, so the user sees which control has
    // the focus, and so takes the wheel: one-pixel columns, each two pixels shorter than the one before
    // down to 1, centred in `row` (the indicator cell of that row). In the design's 11 px indicator the
    // arrow is 4 columns (7, 5, 3, 1 pixels tall); it grows with the indicator.
    std::vector<TRect> IndicatorArrow(const TRect& row) const;

    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void FocusChanged(bool focused) override;
    void ScaleToTextHeight(int textHeight, int designTextHeight) override;
    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

protected:
    // A table, named with its number of records.
    TAccessibleObject DescribeAccessible() const override;

private:
    static constexpr int kDesignIndicatorWidth = 11;
    static constexpr int kDesignColumnWidth = 64;

    TDBGridOptions options_ = DefaultOptions;
    String imeName_;
    TFont titleFont_;
    int designTitleFontHeight_ = 0;  // kept from the first scaling on
    int indicatorWidth_ = kDesignIndicatorWidth;
    int defaultColumnWidth_ = kDesignColumnWidth;
};
