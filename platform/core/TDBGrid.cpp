#include "TDBGrid.h"

#include <utility>

#include "Exception.h"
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
    titleFont_.OnChange = [this] { UpdateWindowState(); };
}

void TDBGrid::SetOptions(TDBGridOptions options) {
    options_ = options;
    UpdateWindowState();
}

bool TDBGrid::DoMouseWheel(TShiftState, int, TPoint) {
    // Wheel movement steps through the records; with none there is nothing to move, but the event is
    // still the grid's.
    return true;
}

void TDBGrid::FocusChanged(bool) {
    UpdateWindowState();
}

void TDBGrid::ChangeScale(int numerator, int denominator) {
    TWinControl::ChangeScale(numerator, denominator);
    titleFont_.SetHeight(MulDiv(titleFont_.Height(), numerator, denominator));
}

bool TDBGrid::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "Options") {
        SetOptions(SetToBits(TIdentTable<TDBGridOptions>(kOptionNames), value.AsSet(), "grid option"));
        return true;
    }
    if (name == "ImeName") {
        imeName_ = value.AsString();
        return true;
    }
    if (name.rfind("TitleFont.", 0) == 0)
        return titleFont_.SetProperty(name.substr(10), value, reader);
    return TWinControl::SetProperty(name, value, reader);
}
