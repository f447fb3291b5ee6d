#pragma once

#include "SysUtils.h"

// The root of the class hierarchy.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    virtual String ClassName() const { return "TObject"; }
};
