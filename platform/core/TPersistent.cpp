/*
 * Ends the chain of SetProperty overrides by refusing every name.
 */
#include "TPersistent.h"

bool TPersistent::SetProperty(const String&, const TPropertyValue&, TReader&) {
    return false;
}
