/*
 * Wraps report texts and measures line heights on a one-pixel image set to 1200 dpi, instead of on
 * the output device. Both functions drop the font's hinting, measure on that same image and
 * convert between millimetres and dots through PontosPorMm, so wrapped lines and their heights
 * agree.
 */
#include "report/QuebraTexto.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <algorithm>

namespace velmora {

namespace {

constexpr double PontosPorMm = 1200 / 25.4;

// A device of 1200 dpi: fonts measured on it keep their outline widths.
const QImage& dispositivo() {
    // Built on the first call and kept; only its resolution matters, 47244 dots per metre.
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int pontosPorMetro = qRound(PontosPorMm * 1000);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return imagem;
}

QFont semHinting(QFont f) {
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

QStringList QuebraLinhas(const QString& texto, const QFont& fonte, double larguraMm) {
    QString t = texto;
    // The pair goes first; otherwise "\r\n" would turn into two breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A memo's closing line break ends its last line; it does not open another.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    const QFont f = semHinting(fonte);
    const double largura = std::max(0.0, larguraMm) * PontosPorMm;
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    QStringList linhas;
    for (const QString& paragrafo : t.split(QLatin1Char('\n'))) {
        // An empty paragraph still takes a line: "a\n\nb" gives three lines.
        if (paragrafo.isEmpty()) {
            linhas << QString();
            continue;
        }
        QTextLayout layout(paragrafo, f, &dispositivo());
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            // largura is in dots here: 50 mm is about 2362.
            linha.setLineWidth(largura);
            QString parte = paragrafo.mid(linha.textStart(), linha.textLength());
            while (!parte.isEmpty() && parte.back().isSpace())
                parte.chop(1);
            linhas << parte;
        }
        layout.endLayout();
    }
    return linhas;
}

double AlturaLinhaMm(const QFont& fonte) {
    return QFontMetricsF(semHinting(fonte), &dispositivo()).lineSpacing() / PontosPorMm;
}

} // namespace velmora
