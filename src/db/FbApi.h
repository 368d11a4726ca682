#pragma once

// Internal to src/db: the Firebird master interface and the translation of its
// status into DbError. Nothing outside src/db includes Firebird's headers.

#include "db/DbError.h"

#include <firebird/Interface.h>

namespace velmora::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status wrapper that throws Firebird::FbException; disposed on scope exit.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }
    Firebird::ThrowStatusWrapper& get() { return wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

DbError toDbError(const Firebird::FbException& e);

// Runs f, turning a Firebird exception into DbError.
template <typename F> auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw toDbError(e);
    }
}

} // namespace velmora::fb
