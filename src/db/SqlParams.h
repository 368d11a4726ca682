#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// A statement text with its ":NAME" parameters turned into positional "?" marks.
// Quoted texts (single and double quotes, as dialect 1 uses both for literals) and
// comments are left alone, so a colon inside them is never taken for a parameter;
// so are procedure and block bodies (BEGIN ... END), whose ":NAME" are the
// server's own variables.
struct ParsedSql {
    QString text;      // the statement with "?" in place of each parameter
    QStringList names; // upper-case name of each "?" in order (a name may repeat)
};

ParsedSql parseNamedParams(const QString& sql);

} // namespace velmora
