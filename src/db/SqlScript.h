#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Splits a script into its statements. Statements end with the terminator (";" at
// first) outside quoted texts and comments; "SET TERM x ;" changes the terminator
// for procedure and trigger bodies and is not itself a statement. Empty statements
// and those of only comments are dropped.
QStringList splitSqlScript(const QString& script);

} // namespace velmora
