#pragma once

#include "TObject.h"

struct TPropertyValue;
class TReader;

// An object whose properties a form description can set.
class TPersistent : public TObject {
public:
    String ClassName() const override { return "TPersistent"; }

    // Sets the stored property `name`. Returns false when this class has no such property; raises
    // EReadError when the value does not fit it.
    virtual bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader);
};
