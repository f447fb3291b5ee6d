#pragma once

// Neither Qt nor a window procedure is exception-safe: every call a back end makes from a toolkit
// callback into the class library goes through CallCore, which reports any failure the way the
// application reports handler failures, so no exception ever crosses the toolkit.

#include <utility>

#include "TApplication.h"

template <class Call>
void CallCore(Call&& call) noexcept {
    if (Application != nullptr) {
        Application->CallHandler(std::forward<Call>(call));
        return;
    }
    try {
        call();
    } catch (...) {
        // No application object to report to: there is no window left to show it in either.
    }
}
