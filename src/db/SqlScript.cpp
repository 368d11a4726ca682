#include "db/SqlScript.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// True when the text holds something besides blanks and comments.
QString withoutLeadingComments(const QString& s);

bool hasCode(const QString& s) {
    return !withoutLeadingComments(s).isEmpty();
}

QString withoutLeadingComments(const QString& s) {
    int i = 0;
    const int n = s.size();
    while (i < n) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == "--") {
            const int j = s.indexOf('\n', i);
            i = j < 0 ? n : j + 1;
        } else if (s.mid(i, 2) == "/*") {
            const int j = s.indexOf("*/", i + 2);
            i = j < 0 ? n : j + 2;
        } else {
            break;
        }
    }
    return s.mid(i);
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
        out << stmt;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (script.mid(i, 2) == "--") {
            int j = script.indexOf('\n', i);
            if (j < 0) j = n;
            current += script.mid(i, j - i);
            i = j;
        } else if (script.mid(i, 2) == "/*") {
            int j = script.indexOf("*/", i + 2);
            j = j < 0 ? n : j + 2;
            current += script.mid(i, j - i);
            i = j;
        } else if (script.mid(i, term.size()) == term) {
            flush();
            i += term.size();
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return out;
}

} // namespace velmora
