/*
 * One forward scan from the opening mark finds the end; an unclosed text or comment runs to the
 * end of the SQL.
 */
#include "db/SqlLexer.h"

namespace velmora {

int sqlSkipLiteralOrComment(const QString& sql, int i) {
    const int n = sql.size();
    if (i >= n) return -1;
    const QChar c = sql[i];
    if (c == '\'' || c == '"') {
        int j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                // In 'a''b' the pair at 2 is stepped over and 6 is returned.
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
        const int j = sql.indexOf('\n', i);
        return j < 0 ? n : j;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
        const int j = sql.indexOf("*/", i + 2);
        return j < 0 ? n : j + 2;
    }
    return -1;
}

} // namespace velmora
