/*
 * Holds the installed back end as a plain pointer, never deleted here; metrics fall back to
 * defaults without one.
 */
#include "IBackend.h"

#include "Exception.h"

namespace {
IBackend* installed = nullptr;
}

IBackend& Backend() {
    if (installed == nullptr)
        throw EInvalidOperation("No window system back end is installed");
    return *installed;
}

bool HasBackend() {
    return installed != nullptr;
}

void SetBackend(IBackend* backend) {
    installed = backend;
}

TPlatformMetrics PlatformMetrics() {
    return HasBackend() ? Backend().Metrics() : TPlatformMetrics{};
}

int ScreenPixelsPerInch() {
    const int pixelsPerInch = PlatformMetrics().PixelsPerInch;
    // A back end reporting 0 or less also yields the default 96.
    return pixelsPerInch > 0 ? pixelsPerInch : TPlatformMetrics{}.PixelsPerInch;
}
