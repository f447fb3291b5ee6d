#pragma once

#include <functional>
#include <vector>

#include "SysUtils.h"

class TComponent;

// References a description makes to components by name (a page control's ActivePage, say). They
// wait until the whole description has been read, since a name may refer to a component further
// down, and each keeps the line of the property that made it, which is where its fault is reported.
class TFixupList {
public:
    void Add(const String& name, int line, std::function<void(TComponent&)> apply);
    // Applies every reference to the component it names in `root`'s tree. Raises EReadError at the
    // reference's line in `sourceName` when there is no such component or applying it fails.
    void Resolve(TComponent& root, const String& sourceName);

private:
    struct Fixup {
        String name;
        int line;
        std::function<void(TComponent&)> apply;
    };
    std::vector<Fixup> fixups_;
};
