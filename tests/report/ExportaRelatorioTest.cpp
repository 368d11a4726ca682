/*
 * Lays out a small client listing, exports the pages as spreadsheet and HTML, and checks the
 * written files from outside the exporter. Listagem owns the rows and the report; its gera() gives
 * the pages that are passed on to salvaXlsx, salvaHtml or celulas. Spreadsheets are read back
 * through the unzip tool and an XML reader into a map of cells, while HTML is searched as text.
 * Both savers share one helper for paths that cannot be written. The module loading test depends
 * on process state: it needs to run before anything else in the process saves a spreadsheet.
 */
#include "report/ExportaRelatorio.h"
#include "report/Relatorio.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

using namespace velmora;

namespace {

// A client listing over a given number of rows: captions, one detail line per row
// with an amount, and a summary.
struct Listagem {
    // The report is given the address of this member, so it is declared before r: members are
    // destroyed in reverse order and the rows outlive the report.
    FonteMemoria dados{{"CODIGO", "NOME", "SALDO"}};
    Relatorio r;

    explicit Listagem(std::vector<std::vector<QVariant>> linhas) {
        for (auto& l : linhas)
            dados.adiciona(std::move(l));
        r.setDados(&dados);
        Banda& cab = r.adicionaBanda(TipoBanda::CabecalhoPagina, 6);
        cab.texto({0, 0, 100, 5}, "RELATÓRIO DE CLIENTES").negrito();
        cab.numeroPagina({140, 0, 50, 5});
        Banda& colunas = r.adicionaBanda(TipoBanda::CabecalhoColunas, 6);
        colunas.texto({0, 0, 20, 5}, "Código:").negrito();
        colunas.texto({20, 0, 100, 5}, "Nome do cliente:").negrito();
        colunas.texto({140, 0, 50, 5}, "Saldo:", Qt::AlignRight).negrito();
        // The rule lies 5.5 mm down the caption band. With a 10 mm margin and the 6 mm page header
        // above, that is y = 21.5 on the page, the figure the HTML test looks for.
        colunas.linha(0, 5.5, 190, 5.5);
        Banda& d = r.adicionaBanda(TipoBanda::Detalhe, 5);
        // No mask here, so a code prints as "1". Without two decimals it is not recognised as an
        // amount and reaches the spreadsheet as text.
        d.campo({0, 0, 20, 5}, "CODIGO");
        d.campo({20, 0, 100, 5}, "NOME");
        // Set a little lower than its neighbours: still the same line.
        d.campo({140, 0.3, 50, 4.7}, "SALDO", "###,###,##0.00", Qt::AlignRight);
        r.adicionaBanda(TipoBanda::Sumario, 6).calculado({0, 0, 100, 5}, [](const Contexto& c) {
            return QStringLiteral("REGISTROS LISTADOS: %1").arg(c.contagem());
        });
    }
};

// Extracts one member of the zip container to standard output with -p, so nothing is written to
// disk. Needs unzip on the PATH. The checks are non-fatal: on failure the caller still gets
// whatever was read, possibly nothing.
QByteArray unzip(const QString& arquivo, const QString& membro) {
    QProcess p;
    p.start("unzip", {"-p", arquivo, membro});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << membro.toStdString() << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

struct Celula {
    QString valor; // shared strings resolved
    bool numero = false;
    // Records only that the cell names a style, not which one; bold and the number format both set
    // it.
    bool comEstilo = false;
};

// The first sheet as a map "B3" -> cell, read back from the written file.
std::map<QString, Celula> leFolha(const QString& arquivo) {
    QStringList compartilhadas;
    QXmlStreamReader ss(unzip(arquivo, "xl/sharedStrings.xml"));
    while (!ss.atEnd()) {
        ss.readNext();
        if (!ss.isStartElement()) continue;
        // A shared string may be split into several runs, each with its own t element. Opening the
        // entry at si and appending every t to it keeps the list index equal to the index that
        // cells refer to.
        if (ss.name() == u"si") compartilhadas << QString();
        if (ss.name() == u"t") compartilhadas.last() += ss.readElementText();
    }
    std::map<QString, Celula> folha;
    QXmlStreamReader x(unzip(arquivo, "xl/worksheets/sheet1.xml"));
    // These carry the attributes of the latest c element to the v element nested in it. A cell
    // without a v never enters the map, so its size counts only cells with a value.
    QString ref, tipo;
    bool estilo = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            tipo = x.attributes().value("t").toString();
            estilo = x.attributes().hasAttribute("s");
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            // Type "s" means the value is an index into the shared strings; value() gives an empty
            // string for an index out of range. A missing type means a number, which is the
            // format's default.
            folha[ref] = tipo == "s" ? Celula{compartilhadas.value(v.toInt()), false, estilo}
                                     : Celula{v, tipo.isEmpty() || tipo == "n", estilo};
        }
    }
    // A parse error also makes atEnd() true, so this check tells a sheet read to its end from one
    // that broke off midway.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return folha;
}

// Runs a saver against four unusable paths: a missing folder, a folder itself, a file used as a
// folder, and an empty path. They fail by their shape, not by permission bits, so running as root
// changes nothing. A failed ASSERT here leaves only this helper, not the calling test.
void esperaFalhaDeGravacao(const std::function<bool(const QString&, QString*)>& salva) {
    QTemporaryDir dir;
    QFile arquivo(dir.filePath("arquivo.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QStringList caminhos = {dir.filePath("nao/existe/saida"), dir.path(),
                                  dir.filePath("arquivo.txt/saida"), ""};
    for (const QString& caminho : caminhos) {
        QString erro;
        EXPECT_FALSE(salva(caminho, &erro)) << caminho.toStdString();
        EXPECT_TRUE(erro.startsWith("Não foi possível gravar o arquivo " + caminho + ": "))
            << erro.toStdString();
        // The prefix without the path plus the length of the path is the length of the fixed part,
        // so anything longer means a reason follows the colon.
        EXPECT_GT(erro.size(),
                  QStringLiteral("Não foi possível gravar o arquivo : ").size() + caminho.size());
        EXPECT_FALSE(salva(caminho, nullptr)) << "no message asked for";
    }
    // The only entry left is the file made above: a failed save must create neither folders nor
    // partial output.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"arquivo.txt"});
}

} // namespace

// The spreadsheet module (and libxlsxwriter with it): opened by the first spreadsheet
// written, not by the other exports; the workbook it writes opens, with its formats.
TEST(ModuloXlsx, OpensWithTheFirstSpreadsheetSaved) {
    // Holds only while no earlier test in this process has saved a spreadsheet. Reordering or
    // repeating tests in one process can therefore break it.
    for (const char* biblioteca : {"libvelmora_xlsx", "libxlsxwriter"})
        EXPECT_FALSE(test::bibliotecaCarregada(biblioteca)) << biblioteca << ": nothing opened it yet";
    Listagem l({{1, "José da Conceição", 1234.5}});
    const auto paginas = l.r.gera();
    QTemporaryDir dir;
    // The same pages go to HTML first, which ties the loading to the spreadsheet save and not to
    // the layout.
    ASSERT_TRUE(ExportaRelatorio::salvaHtml(paginas, dir.filePath("x.html"), nullptr));
    EXPECT_FALSE(test::bibliotecaCarregada("libvelmora_xlsx"));
    QString erro;
    ASSERT_TRUE(ExportaRelatorio::salvaXlsx(paginas, dir.filePath("x.xlsx"), &erro)) << erro.toStdString();
    EXPECT_TRUE(test::bibliotecaCarregada("libvelmora_xlsx"));

    const auto folha = leFolha(dir.filePath("x.xlsx"));
    struct Esperado {
        const char* ref;
        QString valor;
        bool numero;
        bool comEstilo; // bold, or the number format
    };
    // One cell of each kind: a bold caption, plain text with no style at all, and an amount. The
    // amount prints as "1.234,50" but is stored as the number 1234.5.
    for (const Esperado& e :
         {Esperado{"A2", "Código:", false, true}, Esperado{"B3", "José da Conceição", false, false},
          Esperado{"C3", "1234.5", true, true}}) {
        SCOPED_TRACE(e.ref);
        ASSERT_TRUE(folha.count(e.ref));
        EXPECT_EQ(folha.at(e.ref).valor, e.valor);
        EXPECT_EQ(folha.at(e.ref).numero, e.numero);
        EXPECT_EQ(folha.at(e.ref).comEstilo, e.comEstilo);
    }
    const QByteArray livro = unzip(dir.filePath("x.xlsx"), "xl/workbook.xml");
    EXPECT_TRUE(livro.contains("name=\"Relatório\"")) << livro.toStdString();
    const QByteArray estilos = unzip(dir.filePath("x.xlsx"), "xl/styles.xml");
    EXPECT_TRUE(estilos.contains("formatCode=\"#,##0.00\""));
    EXPECT_TRUE(estilos.contains("<b/>"));
    // "José da Conceição" has 17 characters and the caption above it 16, so the width is 17 + 2 =
    // 19. The decimals are left open in the pattern.
    EXPECT_TRUE(unzip(dir.filePath("x.xlsx"), "xl/worksheets/sheet1.xml")
                    .contains("<col min=\"2\" max=\"2\" width=\"19."))
        << "the widest text of column B and two more characters";
}

TEST(ExportaRelatorio, ValoresMonetariosReconhecidos) {
    struct Caso {
        QString texto;
        std::optional<double> valor;
    };
    // An amount needs a comma and exactly two decimals; dots are optional but must then separate
    // groups of three, and outer blanks are ignored. So "1.23,45" and "12,5" stay text, and
    // "1.234" is taken neither as 1234 nor as 1.234. An empty optional marks the texts to be left
    // alone.
    const std::vector<Caso> casos = {
        {"1.234,56", 1234.56},
        {"-10,00", -10.0},
        {"0,50", 0.5},
        {"1234,56", 1234.56},
        {"1.234.567,89", 1234567.89},
        {" 7,25 ", 7.25},
        {"12,5", {}},
        {"1.23,45", {}},
        {"1.234", {}},
        {"007", {}},
        {"CLIENTE 1", {}},
        {"", {}},
        {"10,00 R$", {}},
        {"12.345,678", {}},
    };
    for (const Caso& c : casos) {
        const auto v = ExportaRelatorio::valorMonetario(c.texto);
        ASSERT_EQ(v.has_value(), c.valor.has_value()) << c.texto.toStdString();
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.valor) << c.texto.toStdString();
        }
    }
}

TEST(ExportaRelatorio, PlanilhaTemUmaLinhaPorLinhaImpressaComValoresNumericos) {
    // The rows cover text that needs XML escaping, digits whose leading zeros must survive, a
    // negative amount and a zero, which must still become a numeric cell.
    Listagem l({{1, "José da Conceição", 1234.5}, {2, "Ação <&> Cia", -10.0}, {3, "007", 0.0}});
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("clientes.xlsx");
    QString erro;
    ASSERT_TRUE(ExportaRelatorio::salvaXlsx(l.r.gera(), xlsx, &erro)) << erro.toStdString();
    const auto folha = leFolha(xlsx);

    // Columns follow the x positions 0, 20 and 140 mm: A, B and C.
    struct Esperado {
        const char* ref;
        QString valor;
        bool numero;
    };
    // Rows 1 and 2 are the page header and the captions, then one row per client and the summary.
    // SALDO sits 0.3 mm lower than CODIGO and NOME, yet C3 shares row 3 with A3 and B3.
    const std::vector<Esperado> esperados = {
        {"A1", "RELATÓRIO DE CLIENTES", false},
        {"C1", "PAG.: 1", false},
        {"A2", "Código:", false},
        {"B2", "Nome do cliente:", false},
        {"C2", "Saldo:", false},
        {"A3", "1", false},
        {"B3", "José da Conceição", false},
        {"C3", "1234.5", true},
        {"A4", "2", false},
        {"B4", "Ação <&> Cia", false},
        {"C4", "-10", true},
        {"A5", "3", false},
        {"B5", "007", false},
        {"C5", "0", true},
        {"A6", "REGISTROS LISTADOS: 3", false},
    };
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.ref);
        ASSERT_TRUE(folha.count(e.ref));
        const Celula& c = folha.at(e.ref);
        EXPECT_EQ(c.valor, e.valor);
        EXPECT_EQ(c.numero, e.numero);
        // Checked in one direction only, since bold captions carry a style without being numbers.
        if (e.numero) {
            EXPECT_TRUE(c.comEstilo) << "amounts carry the number format";
        }
    }
    EXPECT_EQ(folha.size(), esperados.size()) << "nothing else, no line drawn as a cell";
    EXPECT_TRUE(unzip(xlsx, "xl/styles.xml").contains("formatCode=\"#,##0.00\""));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"clientes.xlsx"});
}

TEST(ExportaRelatorio, PlanilhaSegueAsPaginasEmOrdem) {
    std::vector<std::vector<QVariant>> linhas;
    // An A4 page has 277 mm between margins; less 12 mm of header and captions, that leaves room
    // for about 53 rows of 5 mm, so 120 rows need three pages.
    for (int i = 1; i <= 120; ++i)
        linhas.push_back({i, QStringLiteral("CLIENTE %1").arg(i, 3, 10, QLatin1Char('0')), i * 1000.0});
    Listagem l(std::move(linhas));
    const auto paginas = l.r.gera();
    ASSERT_GT(paginas.size(), 2u);
    // Per page: its header, captions and detail lines; the summary closes the last one.
    QStringList nomes;
    int cabecalhos = 0;
    // Looks at the cells before any file is written. Columns count from zero here, so column 1 is
    // B in the sheet.
    for (const auto& c : ExportaRelatorio::celulas(paginas)) {
        if (c.coluna == 1 && c.texto.startsWith("CLIENTE ")) nomes << c.texto;
        if (c.texto.startsWith("PAG.: ")) ++cabecalhos;
    }
    EXPECT_EQ(cabecalhos, int(paginas.size()));
    ASSERT_EQ(nomes.size(), 120);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(nomes[i], QStringLiteral("CLIENTE %1").arg(i + 1, 3, 10, QLatin1Char('0')));

    QTemporaryDir dir;
    ASSERT_TRUE(ExportaRelatorio::salvaXlsx(paginas, dir.filePath("x.xlsx"), nullptr));
    const auto folha = leFolha(dir.filePath("x.xlsx"));
    // Line 3 is the first client; 120.000,00 is the last amount, as a number.
    EXPECT_EQ(folha.at("B3").valor, "CLIENTE 001");
    // The row of the last amount depends on where the pages break, so the whole sheet is searched.
    // The stored value is the bare number, without separators or decimals.
    bool achou = false;
    for (const auto& [ref, c] : folha)
        achou = achou || (c.numero && c.valor == "120000");
    EXPECT_TRUE(achou);
}

TEST(ExportaRelatorio, HtmlComUmBlocoPorPaginaETextosEscapados) {
    // Row 42 alone has markup characters and quotes in its name; its amount "42,00" is looked for
    // further down.
    std::vector<std::vector<QVariant>> linhas;
    for (int i = 1; i <= 100; ++i)
        linhas.push_back(
            {i, i == 42 ? QVariant("Ação <&> \"Cia\"") : QVariant(QStringLiteral("CLIENTE %1").arg(i)),
             i * 1.0});
    Listagem l(std::move(linhas));
    const auto paginas = l.r.gera();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("clientes.html");
    QString erro;
    ASSERT_TRUE(ExportaRelatorio::salvaHtml(paginas, arquivo, &erro)) << erro.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    // The pattern stops before the closing bracket of the tag, so the page element may carry
    // further attributes.
    EXPECT_EQ(html.count("<div class=\"pagina\""), int(paginas.size()));
    EXPECT_TRUE(html.contains("Ação &lt;&amp;&gt; &quot;Cia&quot;"));
    EXPECT_FALSE(html.contains("<&>"));
    EXPECT_TRUE(html.contains(">RELATÓRIO DE CLIENTES</div>"));
    EXPECT_TRUE(html.contains("font-weight: bold;"));
    EXPECT_TRUE(html.contains(">42,00</div>"));
    EXPECT_TRUE(html.contains("justify-content: flex-end;")) << "right-aligned amounts stay right";
    EXPECT_TRUE(html.contains("<line x1=\"10.00\" y1=\"21.50\" x2=\"200.00\" y2=\"21.50\""))
        << "the caption rule, in page millimetres";
    EXPECT_EQ(html.count("PAG.: "), int(paginas.size()));
}

TEST(ExportaRelatorio, CaminhoSemPermissaoDeGravacaoFalhaComMensagem) {
    Listagem l({{1, "A", 1.0}});
    const auto paginas = l.r.gera();
    {
        // The helper reports the same lines for both formats; the trace tells which export failed.
        SCOPED_TRACE("xlsx");
        esperaFalhaDeGravacao(
            [&](const QString& c, QString* e) { return ExportaRelatorio::salvaXlsx(paginas, c, e); });
    }
    {
        SCOPED_TRACE("html");
        esperaFalhaDeGravacao(
            [&](const QString& c, QString* e) { return ExportaRelatorio::salvaHtml(paginas, c, e); });
    }
}
