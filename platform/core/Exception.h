#pragma once

// The library's failure mechanism: every failure it raises is an Exception or derives from one.
// Exception deliberately does not derive from std::exception, so that foreign failures (anything
// else thrown) stay distinguishable where they are caught.

#include "SysUtils.h"

class Exception {
public:
    explicit Exception(String message) : message_(std::move(message)) {}
    virtual ~Exception() = default;
    const String& Message() const { return message_; }

private:
    String message_;
};

// The silent kind: caught like any other failure but never shown.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// A form description that cannot be read: syntax, unknown names, missing fields. The reader raises
// it with the place in the description (its message then starts "SOURCE, line N: "); code the reader
// calls, such as a property's setter, raises it without one, and the reader adds the property's place.
class EReadError : public Exception {
public:
    explicit EReadError(String fault) : Exception(std::move(fault)) {}
    EReadError(String sourceName, int line, const String& fault)
        : Exception(sourceName + ", line " + IntToStr(line) + ": " + fault),
          source_(std::move(sourceName)),
          line_(line) {}

    bool HasLocation() const { return line_ > 0; }
    const String& SourceName() const { return source_; }
    int Line() const { return line_; }  // 0 when it has no location

private:
    String source_;
    int line_ = 0;
};

// Memory or window-system resources ran out (a surface too large to allocate, a full palette).
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// An operation called in a state that does not allow it.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// Raises the silent failure.
[[noreturn]] void Abort();
