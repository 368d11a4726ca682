/*
 * Keeps the file's lines as its only state and searches them again on each call, so there is no
 * index to fall out of step after an edit. A lookup has two steps: first the section's header
 * line, then the key between that header and the next one. setValue replaces one line or adds one
 * or two, and write hands the whole list back to Cp1252.
 */
#include "core/IniFile.h"

#include "core/Cp1252.h"

#include <QFileInfo>

namespace velmora {

namespace {

// "[NAME]" with blanks allowed around; the name, or an empty text when the line is not
// a header.
QString headerName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']')) return {};
    return t.mid(1, t.size() - 2).trimmed();
}

// Text after the bracket, as in "[A] x", makes the line an ordinary one that belongs to the
// section above.
bool isHeader(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}

bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile IniFile::read(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    return fromLines(Cp1252::readLines(path));
}

IniFile IniFile::fromLines(const QStringList& lines) {
    IniFile ini;
    ini.lines_ = lines;
    return ini;
}

// When two sections share a name, the first one is used for lookups and edits alike.
qsizetype IniFile::findSection(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (isHeader(lines_[i]) && sameName(headerName(lines_[i]), section)) return i;
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    while (i < lines_.size() && !isHeader(lines_[i]))
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype header, const QString& key) const {
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString& line = lines_[i];
        if (isComment(line)) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && sameName(line.left(eq).trimmed(), key)) return i;
    }
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    const qsizetype h = findSection(section);
    return h >= 0 && findKey(h, key) >= 0;
}

// A key with nothing after "=" gives an empty text, not def. The first "=" splits the line: "A =
// b=c" gives "b=c".
QString IniFile::value(const QString& section, const QString& key, const QString& def) const {
    const qsizetype h = findSection(section);
    const qsizetype k = h < 0 ? -1 : findKey(h, key);
    if (k < 0) return def;
    const QString& line = lines_[k];
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    qsizetype h = findSection(section);
    if (h < 0) {
        lines_ << QStringLiteral("[%1]").arg(section) << key + u'=' + value;
        return;
    }
    const qsizetype k = findKey(h, key);
    if (k >= 0) {
        const QString& line = lines_[k];
        // The name keeps its spelling and the blanks before "="; blanks after it go: setting 2 on
        // "Porta = 1" leaves "Porta =2".
        lines_[k] = line.left(line.indexOf(u'=')) + u'=' + value;
        return;
    }
    // After the section's last key, so blank lines and comments that close it stay
    // where they are.
    qsizetype at = h + 1;
    // For "[A]", "X=1", "; note", "[B]" the new key lands at index 2. A section without keys takes
    // it right under its header.
    const qsizetype end = sectionEnd(h);
    for (qsizetype i = h + 1; i < end; ++i)
        if (!isComment(lines_[i]) && lines_[i].indexOf(u'=') > 0) at = i + 1;
    lines_.insert(at, key + u'=' + value);
}

void IniFile::write(const QString& path) const {
    Cp1252::writeLines(path, lines_);
}

} // namespace velmora
