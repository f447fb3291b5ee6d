#pragma once

#include "SysUtils.h"

// A back end's row of tabs, as TPageControl keeps it in step with its pages.
class ITabRow {
public:
    virtual ~ITabRow() = default;
    virtual int TabCount() const = 0;
    virtual void SetTabText(int index, const String& text) = 0;
    virtual void AddTab(const String& text) = 0;
    virtual void RemoveLastTab() = 0;
    virtual void SetCurrentTab(int index) = 0;
};
