/*
 * Keeps form descriptions by class name in one table, copying each text on registration.
 */
#include "FormResources.h"

#include <map>

#include "Exception.h"

namespace {
std::map<String, String>& Resources() {
    static std::map<String, String> resources;
    return resources;
}
}  // namespace

void RegisterFormResource(const String& className, std::string_view text) {
    Resources()[className] = String(text);
}

std::string_view FindFormResource(const String& className) {
    auto found = Resources().find(className);
    if (found == Resources().end())
        throw EReadError("Resource " + className + " not found");
    // The view points into the stored String, so registering this class again can invalidate it.
    return found->second;
}
