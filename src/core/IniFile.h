#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// A Windows initialisation file kept as its lines, so that rewriting a few keys leaves
// everything else as it was: other sections and keys, their order, comments and the
// spelling of names. cp1252 text with CR LF. Section and key names match without
// regard to case; the first occurrence of a key in a section counts.
class IniFile {
public:
    IniFile() = default;

    // An absent file reads as empty. Throws std::runtime_error when it exists but
    // cannot be read.
    static IniFile read(const QString& path);
    static IniFile fromLines(const QStringList& lines);

    bool contains(const QString& section, const QString& key) const;
    // The value with blanks and control characters removed at both ends; def when the
    // key is missing.
    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    // Replaces the value in place; a new key goes after the last key of its section, a
    // new section at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);

    const QStringList& lines() const { return lines_; }
    // Through a temporary file renamed over the target. Throws std::runtime_error.
    void write(const QString& path) const;

private:
    // Index of the section's header line, -1 when absent.
    qsizetype findSection(const QString& section) const;
    // Index of the key's line inside the section starting after header; -1 when absent.
    qsizetype findKey(qsizetype header, const QString& key) const;
    qsizetype sectionEnd(qsizetype header) const;

    QStringList lines_;
};

} // namespace velmora
