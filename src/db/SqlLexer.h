#pragma once

#include <QString>

namespace velmora {

// Where a quoted text ('...' or "...", a doubled quote standing for itself) or a
// comment (-- to the end of the line, /* ... */) that starts at i ends; -1 when none
// starts there. The statement splitter and the parameter parser both rely on it, so
// both see the same literals and comments.
int sqlSkipLiteralOrComment(const QString& sql, int i);

} // namespace velmora
