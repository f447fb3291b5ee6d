/*
 * Throws EAbort, unwinding the caller up to the nearest matching handler.
 */
#include "Exception.h"

void Abort() {
    throw EAbort("Operation aborted");
}
