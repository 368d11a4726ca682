/*
 * Sorts a failure into key violation, reference violation or update conflict; each test accepts
 * the engine code or the SQL code, so an error is still recognised when just one of the two is
 * specific.
 */
#include "db/DbError.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <iberror.h>

namespace velmora {

DbError::DbError(const QString& message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), gdsCode_(gdsCode) {}

bool DbError::isKeyViolation() const {
    return gdsCode_ == isc_unique_key_violation || gdsCode_ == isc_no_dup || sqlCode_ == -803;
}

bool DbError::isReferenceViolation() const {
    return gdsCode_ == isc_foreign_key || sqlCode_ == -530;
}

bool DbError::isUpdateConflict() const {
    return gdsCode_ == isc_update_conflict || gdsCode_ == isc_deadlock || gdsCode_ == isc_lock_conflict ||
           sqlCode_ == -913;
}

} // namespace velmora
