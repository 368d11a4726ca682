/*
 * Cuts a script into statements in one pass from left to right. Quoted texts and comments are
 * copied whole, so a terminator inside them ends nothing; the rest is copied character by
 * character until the current terminator turns up. Each cut goes to the flush step, which emits
 * the statement, drops it or takes a new terminator from it.
 */
#include "db/SqlScript.h"

#include "db/SqlLexer.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// The text from its first character that is not a blank or part of a comment.
QString withoutLeadingComments(const QString& s) {
    int i = 0;
    const int n = s.size();
    for (;;) {
        while (i < n && s[i].isSpace())
            ++i;
        // A quote counts as code, so the loop stops here before the skip below could jump over a
        // literal.
        if (i >= n || s[i] == '\'' || s[i] == '"') break;
        const int j = sqlSkipLiteralOrComment(s, i);
        if (j < 0) break;
        i = j;
    }
    return s.mid(i);
}

bool hasCode(const QString& s) {
    return !withoutLeadingComments(s).isEmpty();
}

} // namespace

QStringList splitSqlScript(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const int n = script.size();
    int i = 0;
    auto flush = [&] {
        const QString stmt = current.trimmed();
        current.clear();
        if (!hasCode(stmt)) return;
        const auto m = setTerm.match(withoutLeadingComments(stmt));
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        // The statement keeps its leading comments.
        out << stmt;
    };
    while (i < n) {
        if (const int j = sqlSkipLiteralOrComment(script, i); j >= 0) {
            current += script.mid(i, j - i);
            i = j;
        } else if (script.mid(i, term.size()) == term) {
            flush();
            i += term.size();
        } else {
            current += script[i];
            ++i;
        }
    }
    // The last statement needs no terminator after it.
    flush();
    return out;
}

} // namespace velmora
