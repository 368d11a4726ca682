#pragma once

// Reading a laid-out report back: its page dump line by line, its PDF through
// poppler's tools.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace velmora::test {

// Runs a poppler tool and returns its standard output.
inline QString poppler(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(30000)) << programa.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the PDF as laid out on its pages; of one page only when pagina > 0.
inline QString textoDoPdf(const QString& arquivo, int pagina = 0) {
    QStringList argumentos{"-layout"};
    if (pagina > 0) argumentos << "-f" << QString::number(pagina) << "-l" << QString::number(pagina);
    return poppler("pdftotext", argumentos << arquivo << "-");
}

// The lines of one page's dump, without the "PAGINA n" line.
inline QStringList itensDaPagina(const QString& pagina) {
    QStringList l = pagina.split('\n');
    l.removeFirst();
    return l;
}

// One line of the dump: "<band> <x>,<y> <w>x<h> <element>[: <text>]".
struct ItemDump {
    QString banda;
    int x, y, w, h;
    QString texto;
};

inline ItemDump leItem(const QString& linha) {
    static const QRegularExpression re(R"(^(\S+) (-?\d+),(-?\d+) (-?\d+)x(-?\d+) \w+(?:: (.*))?$)");
    const auto m = re.match(linha);
    EXPECT_TRUE(m.hasMatch()) << linha.toStdString();
    return {m.captured(1),         m.captured(2).toInt(), m.captured(3).toInt(),
            m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6)};
}

} // namespace velmora::test
