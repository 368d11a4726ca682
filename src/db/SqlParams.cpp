/*
 * Turns each :NAME outside literals, comments and BEGIN blocks into ? in a single pass, copying
 * the other text unchanged and listing the names in upper case.
 */
#include "db/SqlParams.h"

#include "db/SqlLexer.h"

namespace velmora {

namespace {
bool isNameStart(QChar c) {
    return c.isLetter() || c == '_';
}
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}
} // namespace

ParsedSql parseNamedParams(const QString& sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    int depth = 0; // BEGIN ... END nesting
    while (i < n) {
        const QChar c = sql[i];
        // Tested first, so colons and words inside literals and comments never count; j is past i,
        // so the loop advances.
        if (const int j = sqlSkipLiteralOrComment(sql, i); j >= 0) {
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (isNameStart(c) && (i == 0 || !isNameChar(sql[i - 1]))) {
            // Words matter only for finding procedure and block bodies, where
            // ":NAME" is a local variable of the server's, not a parameter.
            int j = i;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i).toUpper();
            // CASE also closes with END, so inside a block it must count, or its END would end the
            // block early.
            if (word == "BEGIN" || (word == "CASE" && depth > 0))
                ++depth;
            else if (word == "END" && depth > 0)
                --depth;
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == ':' && depth == 0 && i + 1 < n && isNameStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // One entry per ?, repeats included: A=:x OR B=:X gives two marks and the names X, X.
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.text += '?';
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

} // namespace velmora
