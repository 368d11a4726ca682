#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// Every failure of the database layer: Firebird's own message, its SQL code and the
// first engine (GDS) code, so callers can tell a key violation from a lost server.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, int sqlCode = 0, long gdsCode = 0);

    QString message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    long gdsCode() const { return gdsCode_; }

    // Unique or primary key violated (the constraint that keeps a race from
    // writing a duplicate).
    bool isKeyViolation() const;
    // A row still referred to by another table, or a reference to a missing row.
    bool isReferenceViolation() const;
    // Another transaction holds the row (update conflict, lock wait).
    bool isUpdateConflict() const;

private:
    QString message_;
    int sqlCode_;
    long gdsCode_;
};

} // namespace velmora
