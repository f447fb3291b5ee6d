#pragma once

// Event types: a handler is a bound method of the form, called with the control that fired it.

#include <functional>

#include "Types.h"

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
