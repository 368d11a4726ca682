/*
 * Arranges records in pairs and lays out a portrait A4 report over them, with a page header, a
 * detail band and a closing count. The constructor does all the work, but the detail values are
 * read from the pairs only when the report is produced. Headings and details use the same column
 * measures, so each heading stands over its values.
 */
#include "registries/ListagemRegistros.h"

#include <QFontMetricsF>

namespace velmora {

namespace {

// Millimetres of one half of the line; the second record starts after it.
constexpr double Metade = 95;
// Millimetres from the start of each half: the code ends at 11 and the description starts at 13,
// leaving a gap of 2.
constexpr double LarguraCodigo = 11;
constexpr double InicioDescricao = 13;
constexpr double LarguraTipo = 12;

// A narrow face, so that two descriptions of 50 capitals fit on one line.
QFont fonteDetalhe() {
    QFont f(QStringLiteral("DejaVu Sans"), 7);
    f.setStretch(QFont::SemiCondensed);
    return f;
}

// The text cut with "…" where it would run into the next column. Measured at a
// large pixel size and scaled, so that the screen's resolution does not matter.
QString cabe(const QString& texto, const QFont& fonte, double larguraMm) {
    QFont medida(fonte);
    medida.setPixelSize(1000);
    const QFontMetricsF fm(medida);
    // The width in pixels at an em of 1000. At 7 points an em is about 2.47 mm, so 80 mm allow
    // about 32,400 pixels. The font must have a point size, not a pixel size.
    const double limite = larguraMm * 1000.0 / (fonte.pointSizeF() * 25.4 / 72.0);
    return fm.horizontalAdvance(texto) <= limite ? texto : fm.elidedText(texto, Qt::ElideRight, limite);
}

} // namespace

ListagemRegistros::ListagemRegistros(const QString& titulo, const std::vector<Registro>& registros,
                                     bool comTipo, const QDateTime& emissao)
    : pares_({"COD1", "DESC1", "TIPO1", "COD2", "DESC2", "TIPO2"}), total_(int(registros.size())) {
    // Two records per printed line: the report walks pairs.
    for (size_t i = 0; i < registros.size(); i += 2) {
        const Registro& a = registros[i];
        std::vector<QVariant> linha{a.codigo, a.descricao, a.tipo};
        // With an odd count the last row has only its first three values: five records make three
        // rows, the third without a right half.
        if (i + 1 < registros.size()) {
            const Registro& b = registros[i + 1];
            linha.insert(linha.end(), {b.codigo, b.descricao, b.tipo});
        }
        pares_.adiciona(std::move(linha));
    }

    relatorio_.setA4(Orientacao::Retrato);
    // The report keeps pointing at pares_, which is declared before it and so is destroyed after
    // it.
    relatorio_.setDados(&pares_);
    const double largura = relatorio_.larguraUtil();
    // With types the description is 67 mm wide and ends at 80, and the type runs from 82 to 94.
    // Without them it is 80 mm wide and ends at 93, short of the second half at 95.
    const double larguraDescricao = Metade - InicioDescricao - (comTipo ? LarguraTipo + 3 : 2);
    const double inicioTipo = Metade - LarguraTipo - 1;

    Banda& topo = relatorio_.adicionaBanda(TipoBanda::CabecalhoPagina, 17);
    topo.texto({0, 0, largura, 7}, titulo, Qt::AlignHCenter | Qt::AlignVCenter).negrito().tamanho(12);
    topo.texto({largura - 45, 0, 45, 7}, emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
               Qt::AlignRight | Qt::AlignVCenter)
        .tamanho(8);
    for (int lado = 0; lado < 2; ++lado) {
        const double x = lado * Metade;
        topo.texto({x, 10, LarguraCodigo, 5}, QStringLiteral("Cód.:"), Qt::AlignRight | Qt::AlignVCenter)
            .negrito();
        topo.texto({x + InicioDescricao, 10, larguraDescricao, 5}, QStringLiteral("Descrição:")).negrito();
        if (comTipo) topo.texto({x + inicioTipo, 10, LarguraTipo, 5}, QStringLiteral("Tipo:")).negrito();
    }
    topo.linha(0, 16, largura, 16);

    Banda& detalhe = relatorio_.adicionaBanda(TipoBanda::Detalhe, 4.5);
    const QFont fonte = fonteDetalhe();
    for (int lado = 0; lado < 2; ++lado) {
        const double x = lado * Metade;
        const QString n = QString::number(lado + 1);
        detalhe.campo({x, 0, LarguraCodigo, 4.5}, "COD" + n, {}, Qt::AlignRight | Qt::AlignVCenter)
            .comFonte(fonte);
        const QString coluna = "DESC" + n;
        // Calculated instead of a plain field because the text has to be cut to the column. The
        // lambda runs after the constructor has returned, so it captures copies.
        detalhe
            .calculado({x + InicioDescricao, 0, larguraDescricao, 4.5},
                       [coluna, fonte, larguraDescricao](const Contexto& c) {
                           return cabe(c.valor(coluna).toString(), fonte, larguraDescricao);
                       })
            .comFonte(fonte);
        if (comTipo) detalhe.campo({x + inicioTipo, 0, LarguraTipo, 4.5}, "TIPO" + n).comFonte(fonte);
    }

    Banda& sumario = relatorio_.adicionaBanda(TipoBanda::Sumario, 9);
    sumario.linha(0, 1, largura, 1);
    // Counts records, not printed lines: five records on three lines give 5.
    sumario.texto({0, 3, largura, 5}, textoRegistros(total_)).negrito();
}

QString ListagemRegistros::textoRegistros(int total) {
    return QStringLiteral("REGISTROS LISTADOS: %1").arg(total);
}

} // namespace velmora
