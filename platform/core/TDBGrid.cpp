/*
 * Keeps the state of a grid without records: its options, its title font, and an indicator and
 * column width that follow the form's text height. Changes to the options, title font, focus or
 * scale end in UpdateWindowState. Values from a form description enter through SetProperty, which
 * hands names it does not know to TWinControl.
 */
#include "TDBGrid.h"

#include <algorithm>
#include <utility>

#include "AccessibleText.h"
#include "Exception.h"
#include "IBackend.h"
#include "TPropertyValue.h"

namespace {
const std::pair<const char*, TDBGridOptions> kOptionNames[] = {
    {"dgEditing", dgEditing},
    {"dgAlwaysShowEditor", dgAlwaysShowEditor},
    {"dgTitles", dgTitles},
    {"dgIndicator", dgIndicator},
    {"dgColumnResize", dgColumnResize},
    {"dgColLines", dgColLines},
    {"dgRowLines", dgRowLines},
    {"dgTabs", dgTabs},
    {"dgRowSelect", dgRowSelect},
    {"dgAlwaysShowSelection", dgAlwaysShowSelection},
    {"dgConfirmDelete", dgConfirmDelete},
    {"dgCancelOnExit", dgCancelOnExit},
    {"dgMultiSelect", dgMultiSelect},
};
}  // namespace

TDBGrid::TDBGrid(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    // TitleFont() hands out the font itself, so a change made through that pointer reaches the
    // window only by this handler.
    titleFont_.OnChange = [this] { UpdateWindowState(); };
}

void TDBGrid::SetOptions(TDBGridOptions options) {
    options_ = options;
    UpdateWindowState();
}

int TDBGrid::TitleRowHeight() const {
    return Backend().TextMetrics(titleFont_.Desc()).Height + 4;
}

std::vector<TRect> TDBGrid::IndicatorArrow(const TRect& row) const {
    // An indicator 22 pixels wide gives 8 columns, the first 15 tall. In a cell 11 wide and 20
    // high, the 4 by 7 arrow starts 3 pixels in and 6 down. The max with 0 keeps the start inside
    // a cell smaller than the arrow.
    const int arrowWidth = std::max(4, indicatorWidth_ * 4 / 11);
    const int arrowHeight = 2 * arrowWidth - 1;
    const int x = row.Left + std::max(0, (row.Width() - arrowWidth) / 2);
    const int y = row.Top + std::max(0, (row.Height() - arrowHeight) / 2);
    std::vector<TRect> columns;
    for (int i = 0; i < arrowWidth; ++i)
        columns.push_back({x + i, y + i, x + i + 1, y + arrowHeight - i});
    return columns;
}

bool TDBGrid::DoMouseWheel(TShiftState, int, TPoint) {
    // Wheel movement steps through the records; with none there is nothing to move, but the event is
    // still the grid's.
    return true;
}

void TDBGrid::FocusChanged(bool) {
    UpdateWindowState();
}

void TDBGrid::ScaleToTextHeight(int textHeight, int designTextHeight) {
    TWinControl::ScaleToTextHeight(textHeight, designTextHeight);
    // Zero means the design height is not kept yet. It has to be taken before SetHeight below
    // overwrites it, so that later scalings start from the design and not from a rounded result.
    if (designTitleFontHeight_ == 0)
        designTitleFontHeight_ = titleFont_.Height();
    titleFont_.SetHeight(MulDiv(designTitleFontHeight_, textHeight, designTextHeight));
    indicatorWidth_ = MulDiv(kDesignIndicatorWidth, textHeight, designTextHeight);
    defaultColumnWidth_ = MulDiv(kDesignColumnWidth, textHeight, designTextHeight);
    // SetHeight has already triggered an update through OnChange, but before the two widths were
    // set; this one covers them.
    UpdateWindowState();
}

bool TDBGrid::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "Options") {
        // The set replaces the options whole: a default it leaves out is switched off.
        SetOptions(SetToBits(TIdentTable<TDBGridOptions>(kOptionNames), value.AsSet(), "grid option"));
        return true;
    }
    if (name == "ImeName") {
        imeName_ = value.AsString();
        return true;
    }
    // The prefix is 10 characters long, so "TitleFont.Height" reaches the font as "Height".
    if (name.rfind("TitleFont.", 0) == 0)
        return titleFont_.SetProperty(name.substr(10), value, reader);
    return TWinControl::SetProperty(name, value, reader);
}

TAccessibleObject TDBGrid::DescribeAccessible() const {
    // Bound to no data source, the grid has no records.
    constexpr int records = 0;
    TAccessibleObject object;
    object.Role = TAccessibleRole::Table;
    object.Name = records == 1 ? AccessibleText(TAccessibleTextId::GridOneRow)
                               : AccessibleText(TAccessibleTextId::GridRows, {records});
    object.Description = AccessibleText(TAccessibleTextId::GridHelp);
    return object;
}
