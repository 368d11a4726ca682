/*
 * Checks how long texts are broken into lines and how a band grows to show them. QuebraLinhas and
 * AlturaLinhaMm are first tested alone, then used to compute the positions expected from gera(),
 * from the page dump and from the PDF. The comparison works because fonte() matches the font that
 * fields get when none is set. Observacoes is the shared report, with elements placed so that each
 * reacts to growth in its own way.
 */
#include "report/QuebraTexto.h"
#include "report/Relatorio.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LeituraRelatorio.h"

using namespace velmora;

namespace {

// Words are separated by single spaces and there is no line break, so joining the wrapped lines
// with a space must give back exactly this text. Its first word occurs once, which lets a test
// count copies.
const QString Longa = QStringLiteral(
    "Entregar somente no período da manhã, de segunda a sexta-feira, pelo portão lateral da fábrica; "
    "falar com o senhor José da Conceição no almoxarifado e conferir as caixas uma a uma antes de "
    "assinar o canhoto da nota fiscal.");

// Expected heights and line breaks are computed with this font, so it has to stay equal to the
// default font of the report's elements.
QFont fonte() {
    return QFont(QStringLiteral("DejaVu Sans"), 8);
}

// Makes blank lines visible in a failure message: "A", "" and "B" give "[A||B]".
std::string junta(const QStringList& l) {
    return ("[" + l.join("|") + "]").toStdString();
}

// The items of one laid-out page that come from the elements of a kind at x (mm,
// on the page).
std::vector<ItemPagina> naColuna(const Pagina& p, double x, TipoElemento tipo = TipoElemento::Campo) {
    // The x given includes the left margin: an element placed at 0 in its band is found at 10. The
    // kind is needed as well, because a field and a text can share the same x.
    std::vector<ItemPagina> v;
    for (const ItemPagina& i : p.itens)
        if (std::abs(i.area.x() - x) < 0.01 && i.tipo == tipo) v.push_back(i);
    return v;
}

QStringList textos(const std::vector<ItemPagina>& itens) {
    QStringList l;
    for (const ItemPagina& i : itens)
        l << i.texto;
    return l;
}

} // namespace

TEST(QuebraTexto, LinhasDeUmTexto) {
    struct Caso {
        const char* nome;
        QString texto;
        double largura;
        QStringList esperado;
    };
    // A carriage return followed by a line feed is one break, not two. A break at the very end
    // adds no blank line, blanks at the end of a line are dropped, and an empty text still yields
    // one empty line.
    const std::vector<Caso> casos = {
        {"vazio", "", 50, {""}},
        {"cabe", "UMA LINHA", 50, {"UMA LINHA"}},
        {"quebras de todo tipo", "A\nB\r\nC\rD", 50, {"A", "B", "C", "D"}},
        {"linha em branco no meio", "A\n\nB", 50, {"A", "", "B"}},
        {"quebra no fim", "A\r\n", 50, {"A"}},
        {"brancos no fim", "ABC   \nDEF ", 50, {"ABC", "DEF"}},
        {"entre palavras", "AAAA BBBB CCCC", 12, {"AAAA", "BBBB", "CCCC"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(junta(QuebraLinhas(c.texto, fonte(), c.largura)), junta(c.esperado)) << c.nome;

    // A long text wraps between its words; nothing is lost.
    const QStringList linhas = QuebraLinhas(Longa, fonte(), 100);
    EXPECT_GE(linhas.size(), 3);
    // Wrapping removes just the space at each break, so a join with spaces restores the text.
    EXPECT_EQ(linhas.join(' '), Longa);
    // Narrower means more lines; a word wider than the box is cut, not lost.
    EXPECT_GT(QuebraLinhas(Longa, fonte(), 50).size(), linhas.size());
    // Sixty letters with no place to break: the word is cut inside, and here the pieces join with
    // nothing between them.
    const QString palavra(60, QLatin1Char('W'));
    const QStringList cortada = QuebraLinhas(palavra, fonte(), 20);
    EXPECT_GT(cortada.size(), 1);
    EXPECT_EQ(cortada.join(""), palavra);

    const double linha = AlturaLinhaMm(fonte());
    // 8 pt is 8 × 25.4 / 72 = 2.82 mm, so a line must be between 2.82 and 5.64 mm high.
    EXPECT_GT(linha, 8 * 25.4 / 72); // more than the 8 pt of the font
    EXPECT_LT(linha, 2 * 8 * 25.4 / 72);
    EXPECT_GT(AlturaLinhaMm(QFont(QStringLiteral("DejaVu Sans"), 12)), linha);
}

// A detail band of 10 mm that stretches: the code on the left, the observation
// (5 mm, multi-line) with "VISTO" under it, "SITUAÇÃO" beside "VISTO", a separator
// from top to bottom and a rule at the band's bottom.
struct Observacoes {
    FonteMemoria dados{{"CODIGO", "OBS"}};
    Relatorio r;
    Banda* detalhe = nullptr;
    Elemento* obs = nullptr;

    explicit Observacoes(const std::vector<std::pair<int, QString>>& linhas) {
        // Inside this loop obs is the text of the row and hides the member of the same name, which
        // is set further down.
        for (const auto& [codigo, obs] : linhas)
            dados.adiciona({codigo, obs});
        r.setDados(&dados);
        detalhe = &r.adicionaBanda(TipoBanda::Detalhe, 10);
        detalhe->setEstica(true);
        detalhe->campo({0, 0, 15, 5}, "CODIGO");
        obs = &detalhe->campo({20, 0, 100, 5}, "OBS").quebraLinhas();
        detalhe->texto({20, 5, 100, 5}, "VISTO");
        // The observation ends at x = 120 and this text starts at 125, so growth above it does not
        // push it down.
        detalhe->texto({125, 5, 60, 5}, "SITUAÇÃO"); // lower, but not under the observation
        // Spans the full 10 mm of the band, so it has to lengthen; the next line lies at y = 10,
        // on the bottom edge, and has to move instead.
        detalhe->linha(17, 0, 17, 10);
        detalhe->linha(0, 10, 190, 10);
        r.adicionaBanda(TipoBanda::Sumario, 5).texto({0, 0, 50, 5}, "FIM");
    }
};

TEST(QuebraTexto, BandaEsticaParaMostrarTodasAsLinhas) {
    const QString quebras = "LINHA 1\nLINHA 2\r\nLINHA 3\rLINHA 4";
    Observacoes o({{1, "CURTA"}, {2, Longa}, {3, quebras}, {4, ""}});
    const std::vector<Pagina> paginas = o.r.gera();
    ASSERT_EQ(paginas.size(), 1u);
    const Pagina& p = paginas[0];

    const double lh = AlturaLinhaMm(fonte());
    const int nLonga = int(QuebraLinhas(Longa, fonte(), 100).size());
    struct Caso {
        QStringList linhas;
        double altura; // of the band
    };
    // Text of n lines replaces the 5 mm box, so the band becomes 10 + n × lh − 5. With a line of 3
    // mm, four lines would take 12 mm and make the band 17 mm high. A single line or an empty text
    // fits the box and leaves it at 10.
    const std::vector<Caso> casos = {
        {{"CURTA"}, 10},
        {QuebraLinhas(Longa, fonte(), 100), 10 + nLonga * lh - 5},
        {{"LINHA 1", "LINHA 2", "LINHA 3", "LINHA 4"}, 10 + 4 * lh - 5},
        {{""}, 10},
    };
    const auto codigos = naColuna(p, 10);
    const auto observacoes = naColuna(p, 30);
    const auto separadores = naColuna(p, 27, TipoElemento::Linha);
    ASSERT_EQ(codigos.size(), 4u);
    ASSERT_EQ(separadores.size(), 4u);
    std::vector<ItemPagina> vistos, situacoes, regras;
    for (const ItemPagina& i : p.itens) {
        if (i.texto == "VISTO") vistos.push_back(i);
        if (i.texto == "SITUAÇÃO") situacoes.push_back(i);
        // Zero height picks out the horizontal rules; the separators are vertical and were
        // collected by their x.
        if (i.tipo == TipoElemento::Linha && i.area.height() == 0) regras.push_back(i);
    }
    ASSERT_EQ(vistos.size(), 4u);
    ASSERT_EQ(situacoes.size(), 4u);
    ASSERT_EQ(regras.size(), 4u);

    // Top of the current band on the page, starting at the 10 mm margin. It advances by each
    // expected height, so an error in one row shows in the rows below too.
    double topo = 10;
    // Each printed line is an item of its own, and the lines of all rows form one flat list. This
    // index runs on across the rows and must end exactly at the list's size.
    size_t k = 0; // into the observation lines
    for (size_t c = 0; c < casos.size(); ++c) {
        SCOPED_TRACE(c + 1);
        const Caso& caso = casos[c];
        EXPECT_NEAR(codigos[c].area.y(), topo, 1e-6) << "pushed down by the rows above";
        QStringList impressas;
        for (int l = 0; l < caso.linhas.size(); ++l, ++k) {
            ASSERT_LT(k, observacoes.size());
            impressas << observacoes[k].texto;
            if (caso.linhas.size() > 1) EXPECT_NEAR(observacoes[k].area.y(), topo + l * lh, 1e-6);
        }
        EXPECT_EQ(junta(impressas), junta(caso.linhas));
        const double cresce = caso.altura - 10;
        EXPECT_NEAR(vistos[c].area.y(), topo + 5 + cresce, 1e-6) << "moves down under the grown text";
        EXPECT_NEAR(situacoes[c].area.y(), topo + 5, 1e-6) << "stays where it was";
        EXPECT_NEAR(separadores[c].area.bottom(), topo + caso.altura, 1e-6) << "lengthens with the band";
        EXPECT_NEAR(regras[c].area.y(), topo + caso.altura, 1e-6) << "stays at the band's bottom";
        topo += caso.altura;
    }
    EXPECT_EQ(k, observacoes.size()) << "no line printed twice";

    // The dump carries every line, and the long text whole.
    const QString dump = o.r.dumpPaginas().value(0);
    QStringList daLonga;
    for (const QString& linha : test::itensDaPagina(dump)) {
        const test::ItemDump i = test::leItem(linha);
        // "VISTO" and the short observations are also at x = 30; the length test leaves only the
        // lines of the long text.
        if (i.banda == "detalhe" && i.x == 30 && i.texto.size() > 10) daLonga << i.texto;
    }
    EXPECT_EQ(daLonga.join(' '), Longa) << dump.toStdString();
    // The dump holds whole millimetres, so the summary's top is rounded before comparing.
    EXPECT_TRUE(dump.contains("sumario 10," + QString::number(qRound(topo)) + " 50x5 texto: FIM"))
        << dump.toStdString();
}

TEST(QuebraTexto, SemEsticarCortaAsLinhasQueNaoCabem) {
    const double lh = AlturaLinhaMm(fonte());
    struct Caso {
        bool estica;
        double alturaCaixa;
        int linhas;
    };
    const int todas = int(QuebraLinhas(Longa, fonte(), 100).size());
    // Without stretching, a box shows the lines that fit whole: 10 mm divided by the line height,
    // rounded down, with a tiny allowance for floating point. With stretching, a box of 100 mm is
    // already tall enough and must not shrink.
    const std::vector<Caso> casos = {
        {false, 5, 1},    {false, 10, int((10 + 1e-6) / lh)},
        {false, 0.5, 1}, // at least one line, as a single-line text prints
        {true, 5, todas}, {true, 100, todas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estica << " " << c.alturaCaixa);
        FonteMemoria dados({"OBS"});
        dados.adiciona({Longa});
        Relatorio r;
        r.setDados(&dados);
        Banda& b = r.adicionaBanda(TipoBanda::Detalhe, std::max(c.alturaCaixa, 5.0));
        b.setEstica(c.estica);
        b.campo({0, 0, 100, c.alturaCaixa}, "OBS").quebraLinhas();
        r.adicionaBanda(TipoBanda::Sumario, 5).texto({0, 0, 50, 5}, "FIM");
        const Pagina p = r.gera().at(0);
        const auto linhas = naColuna(p, 10);
        EXPECT_EQ(junta(textos(linhas)), junta(QuebraLinhas(Longa, fonte(), 100).mid(0, c.linhas)));
        const auto fim = naColuna(p, 10, TipoElemento::Texto);
        ASSERT_EQ(fim.size(), 1u);
        // The band takes the larger of its own height and the text's height; the box and the band
        // both start at the same y here.
        const double altura = std::max({c.alturaCaixa, 5.0, c.estica ? todas * lh : 0.0});
        EXPECT_NEAR(fim[0].area.y(), 10 + altura, 1e-6) << "the summary under the band";
    }
    // A text that is not marked to wrap keeps to one line, as before.
    FonteMemoria dados({"OBS"});
    dados.adiciona({"A\nB"});
    Relatorio r;
    r.setDados(&dados);
    Banda& b = r.adicionaBanda(TipoBanda::Detalhe, 5);
    b.setEstica(true);
    b.campo({0, 0, 100, 5}, "OBS");
    const Pagina p = r.gera().at(0);
    ASSERT_EQ(p.itens.size(), 1u);
    // Even in a stretching band, an unmarked field stays one item with its line break untouched
    // and its area unchanged, only shifted by the margins.
    EXPECT_EQ(p.itens[0].texto, "A\nB");
    EXPECT_EQ(p.itens[0].area, QRectF(10, 10, 100, 5));
}

TEST(QuebraTexto, BandaEsticadaQueNaoCabeVaiInteiraParaAProximaPagina) {
    Observacoes o({{1, "PRIMEIRA"}, {2, Longa + "\n" + Longa}});
    o.r.setTamanhoPagina(150, 60);
    o.r.setMargens(10, 10, 10, 10); // 40 mm of body: 10 for row 1, not enough for row 2
    // Added after the other bands but printed at the top, since the kind of band decides its
    // place. It takes 5 of the 40 mm of body on each page.
    o.r.adicionaBanda(TipoBanda::CabecalhoPagina, 5).numeroPaginaComTotal({0, 0, 50, 5}, Qt::AlignLeft);
    const QStringList paginas = o.r.dumpPaginas();
    ASSERT_EQ(paginas.size(), 3) << paginas.join("\n\n").toStdString();
    EXPECT_FALSE(paginas[0].contains("Entregar"));
    // Both copies of the text are on page 2, so the row was moved whole, not split. The summary no
    // longer fits below it and makes a third page.
    EXPECT_EQ(paginas[1].count("Entregar"), 2) << paginas[1].toStdString();
    EXPECT_TRUE(paginas[1].contains("pagina: 2 de 3"));
    EXPECT_TRUE(paginas[2].contains("texto: FIM"));
}

TEST(QuebraTexto, PdfTrazTodasAsLinhas) {
    Observacoes o({{1, Longa}, {2, "LINHA 1\nLINHA 2\r\nLINHA 3\rLINHA 4"}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("obs.pdf");
    QString erro;
    ASSERT_TRUE(o.r.salvaPdf(pdf, &erro)) << erro.toStdString();
    // pdftotext gives "fi" back as its ligature.
    const QStringList linhasPdf = test::textoDoPdf(pdf).replace(QChar(0xFB01), "fi").split('\n');
    // Each printed line of the observation is a line of the PDF, in order.
    QStringList esperadas = QuebraLinhas(Longa, fonte(), 100);
    esperadas << "LINHA 1"
              << "LINHA 2"
              << "LINHA 3"
              << "LINHA 4";
    int onde = -1;
    for (const QString& e : esperadas) {
        // The tool pads lines with blanks to imitate the layout and may put the code on the same
        // line, hence the simplified text and a search within it.
        const auto achou = std::find_if(linhasPdf.begin() + onde + 1, linhasPdf.end(), [&](const QString& l) {
            return l.simplified().contains(e.simplified());
        });
        ASSERT_NE(achou, linhasPdf.end()) << e.toStdString() << "\n" << linhasPdf.join('\n').toStdString();
        onde = int(achou - linhasPdf.begin());
    }
}
