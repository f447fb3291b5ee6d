#pragma once

// The component classes a form description may name, by class name.

#include "SysUtils.h"

class TComponent;

using TComponentFactory = TComponent* (*)(TComponent* owner);
void RegisterClass(const String& className, TComponentFactory factory);
// The factory of a registered class (the library's standard controls always are); null for others.
TComponentFactory FindClass(const String& className);

template <class T>
void RegisterClass(const String& className) {
    RegisterClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
