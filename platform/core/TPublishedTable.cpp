/*
 * Looks up a form's registered fields and methods by name with linear searches, in which the first
 * entry of a name wins. A missing method gives null.
 */
#include "TPublishedTable.h"

bool TPublishedTable::HasField(const String& name) const {
    for (const FieldEntry& f : fields_)
        if (f.name == name)
            return true;
    return false;
}

bool TPublishedTable::BindField(const String& name, TComponent* component) {
    for (FieldEntry& f : fields_)
        if (f.name == name) {
            // The result is remembered for UnboundFields. A component of the wrong class leaves
            // the entry unbound.
            f.bound = f.bind(component);
            return f.bound;
        }
    return false;
}

std::vector<String> TPublishedTable::UnboundFields() const {
    std::vector<String> names;
    for (const FieldEntry& f : fields_)
        if (!f.bound)
            names.push_back(f.name);
    return names;
}

// The pointer leads into the vector, so registering another method may invalidate it.
const TNotifyEvent* TPublishedTable::NotifyMethod(const String& name) const {
    for (const auto& m : notifyMethods_)
        if (m.name == name)
            return &m.event;
    return nullptr;
}

const TMouseWheelEvent* TPublishedTable::MouseWheelMethod(const String& name) const {
    for (const auto& m : wheelMethods_)
        if (m.name == name)
            return &m.event;
    return nullptr;
}
