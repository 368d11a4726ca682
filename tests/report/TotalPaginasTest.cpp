/*
 * Checks that page numbers show the right page and, where the pattern asks for it, the total,
 * which depends on how many pages the whole layout takes. One three-page report is read in turn
 * through the text dump, a saved PDF, the generated page structures and the preview dialog.
 */
#include "report/Relatorio.h"
#include "report/TFVisualizaRelatorio.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LeituraRelatorio.h"

using namespace velmora;

namespace {

// Three 100 x 100 mm pages, each page number written in three ways.
struct TresPaginasNumeradas {
    FonteMemoria dados{{"NOME"}};
    Relatorio r;
    TresPaginasNumeradas() {
        for (const char* nome : {"PRIMEIRO", "SEGUNDO", "TERCEIRO"})
            dados.adiciona({QString::fromLatin1(nome)});
        r.setTamanhoPagina(100, 100);
        r.setMargens(10, 10, 10, 10);
        r.setDados(&dados);
        Banda& cabecalho = r.adicionaBanda(TipoBanda::CabecalhoPagina, 5);
        cabecalho.numeroPaginaComTotal({0, 0, 40, 5}, Qt::AlignLeft);
        cabecalho.numeroPagina({40, 0, 40, 5});
        // Header and footer leave a body of 70 mm, 15 to 85. A second band of 50 mm doesn't fit,
        // so each name gets its own page.
        r.adicionaBanda(TipoBanda::Detalhe, 50).campo({0, 0, 50, 5}, "NOME");
        // Each mark occurs twice and both occurrences must be filled in.
        r.adicionaBanda(TipoBanda::RodapePagina, 5)
            .numeroPaginaComTotal({0, 0, 80, 5}, Qt::AlignHCenter,
                                  QStringLiteral("Página %1 de %2 - PAG.: %1/%2"));
    }
};

} // namespace

TEST(RelatorioTotalPaginas, CadaPaginaMostraONumeroEOTotal) {
    TresPaginasNumeradas t;
    const QStringList paginas = t.r.dumpPaginas();
    ASSERT_EQ(paginas.size(), 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("numeradas.pdf");
    ASSERT_TRUE(t.r.salvaPdf(pdf, nullptr));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString p = QString::number(n);
        const QStringList esperado = {
            "cabecalho-pagina 10,10 40x5 pagina: " + p + " de 3",
            "cabecalho-pagina 50,10 40x5 pagina: PAG.: " + p,
        };
        EXPECT_EQ(test::itensDaPagina(paginas[n - 1]).mid(0, 2), esperado);
        EXPECT_TRUE(paginas[n - 1].endsWith("rodape-pagina 10,85 80x5 pagina: Página " + p +
                                            " de 3 - PAG.: " + p + "/3"))
            << paginas[n - 1].toStdString();

        // simplified() turns line breaks and runs of blanks into single spaces, so the two header
        // numbers standing side by side match as one string.
        const QString texto = test::textoDoPdf(pdf, n).simplified();
        for (const QString& e : {p + " de 3 PAG.: " + p, "Página " + p + " de 3 - PAG.: " + p + "/3"})
            EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
    }
}

TEST(RelatorioTotalPaginas, ModelosDoNumeroDePagina) {
    struct Caso {
        QString modelo;
        QString pagina2; // as page 2 of 3 shows it
    };
    // The marks may stand in either order, %2 may be missing, and a % without a digit after it is
    // plain text.
    const std::vector<Caso> casos = {
        {"%1 de %2", "2 de 3"},
        {"PAG.: %1/%2", "PAG.: 2/3"},
        {"%2 páginas, esta é a %1", "3 páginas, esta é a 2"},
        {"FOLHA %1", "FOLHA 2"}, // no total asked for
        {"100% - %1/%2", "100% - 2/3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo.toStdString());
        TresPaginasNumeradas t;
        // With height 0 the band takes no room and the report keeps its three pages. The band
        // stays in the report, hence a new report for each case.
        t.r.adicionaBanda(TipoBanda::Detalhe, 0).numeroPaginaComTotal({0, 0, 80, 0}, Qt::AlignLeft, c.modelo);
        const std::vector<Pagina> paginas = t.r.gera();
        ASSERT_EQ(paginas.size(), 3u);
        // Leaves out the header's and footer's numbers and the NOME field. One text is expected; a
        // second would appear after a '|'.
        QStringList noDetalhe;
        for (const ItemPagina& i : paginas[1].itens)
            if (i.banda == TipoBanda::Detalhe && i.tipo == TipoElemento::NumeroPagina) noDetalhe << i.texto;
        EXPECT_EQ(noDetalhe.join('|').toStdString(), c.pagina2.toStdString());
    }
}

TEST(RelatorioTotalPaginas, PreviaMostraOTotal) {
    TresPaginasNumeradas t;
    TFVisualizaRelatorio dlg(t.r);
    dlg.show();
    auto* rotulo = dlg.findChild<QLabel*>("LbPagina");
    ASSERT_NE(rotulo, nullptr);
    ASSERT_EQ(dlg.totalPaginas(), 3);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rotulo->text(), QStringLiteral("Página %1 de 3").arg(n));
        EXPECT_EQ(dlg.paginas()[size_t(n - 1)].itens.front().texto, QStringLiteral("%1 de 3").arg(n));
        dlg.findChild<QPushButton*>("BtProxima")->click();
    }
}
