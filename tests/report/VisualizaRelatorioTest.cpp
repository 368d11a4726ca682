/*
 * Drives the print preview, and the dialog that asks whether to preview or print, by clicking
 * their buttons and checking the labels, files, printed pages and messages that result. The
 * preview takes its file and printer choices from functions that the tests set, so each test
 * supplies the answer itself. Handlers for modal dialogs have to be registered before the call
 * that opens the dialog, because that call returns only once the dialog has ended. PDFs are read
 * back with the command-line tools pdfinfo and pdftotext, which must be installed.
 */
#include "report/Relatorio.h"
#include "report/TFImprimeRelatorio.h"
#include "report/TFVisualizaRelatorio.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Three 100 x 100 mm pages: each detail band takes more than half of the body.
struct TresPaginas {
    FonteMemoria dados{{"NOME"}};
    Relatorio r;
    TresPaginas() {
        for (const char* nome : {"PRIMEIRO", "SEGUNDO", "TERCEIRO"})
            dados.adiciona({QString::fromLatin1(nome)});
        r.setTamanhoPagina(100, 100);
        r.setMargens(10, 10, 10, 10);
        r.setDados(&dados);
        // The body is 80 mm high, the page less two margins, so a second band of 50 mm goes to the
        // next page.
        r.adicionaBanda(TipoBanda::Detalhe, 50).campo({0, 0, 50, 5}, "NOME");
    }
};

// Uses EXPECT because a fatal ASSERT works only in functions that return void. After a failure it
// still returns whatever output there is, perhaps none.
QString pdfinfo(const QString& arquivo) {
    QProcess p;
    p.start("pdfinfo", {arquivo});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int paginasDoPdf(const QString& arquivo) {
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(pdfinfo(arquivo));
    // -1 equals no expected page count, so unreadable output fails the caller's comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Searches by object name at any depth below dono. The ASSERT leaves only this function, so the
// calling test goes on after a missing button. Clicking a disabled button does nothing.
void clica(QWidget* dono, const char* botao) {
    auto* b = dono->findChild<QPushButton*>(botao);
    ASSERT_NE(b, nullptr) << botao;
    b->click();
}

} // namespace

TEST(TFVisualizaRelatorio, MostraAsPaginasENavega) {
    TresPaginas t;
    TFVisualizaRelatorio dlg(t.r);
    dlg.show();
    EXPECT_EQ(dlg.objectName(), "FVisualizaRelatorio");
    EXPECT_EQ(dlg.windowTitle(), "Visualização");
    ASSERT_EQ(dlg.totalPaginas(), 3);
    auto* rotulo = dlg.findChild<QLabel*>("LbPagina");
    ASSERT_NE(rotulo, nullptr);

    struct Passo {
        const char* botao;
        int pagina;
    };
    // The null button checks the state on opening. The walk reaches page 2 from both sides and
    // uses all four buttons.
    const std::vector<Passo> passos = {
        {nullptr, 1},    {"BtProxima", 2},  {"BtProxima", 3}, {"BtAnterior", 2},
        {"BtUltima", 3}, {"BtPrimeira", 1}, {"BtProxima", 2},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.botao ? p.botao : "inicio");
        if (p.botao) clica(&dlg, p.botao);
        EXPECT_EQ(dlg.paginaAtual(), p.pagina);
        EXPECT_EQ(rotulo->text(), QStringLiteral("Página %1 de 3").arg(p.pagina));
        EXPECT_EQ(dlg.findChild<QPushButton*>("BtPrimeira")->isEnabled(), p.pagina > 1);
        EXPECT_EQ(dlg.findChild<QPushButton*>("BtAnterior")->isEnabled(), p.pagina > 1);
        EXPECT_EQ(dlg.findChild<QPushButton*>("BtProxima")->isEnabled(), p.pagina < 3);
        EXPECT_EQ(dlg.findChild<QPushButton*>("BtUltima")->isEnabled(), p.pagina < 3);
    }

    // Checks the direction only, not the size of a step: one click in must end above the start,
    // two clicks out from there below it.
    const double antes = dlg.zoom();
    clica(&dlg, "BtZoomMais");
    EXPECT_GT(dlg.zoom(), antes);
    clica(&dlg, "BtZoomMenos");
    clica(&dlg, "BtZoomMenos");
    EXPECT_LT(dlg.zoom(), antes);
}

TEST(TFVisualizaRelatorio, BotoesDeSalvarGravamNoCaminhoEscolhido) {
    TresPaginas t;
    QTemporaryDir dir;
    struct Caso {
        const char* botao;
        QString escolhido;
        QString gravado; // the extension is added when left out
        QByteArray inicio;
    };
    // Each start is what the format opens with: "PK" is the mark of a zip archive, which an .xlsx
    // is. A bare name gets an extension; one that has it stays as given, in capitals or as .htm.
    const std::vector<Caso> casos = {
        {"BtSalvaPdf", dir.filePath("rel"), dir.filePath("rel.pdf"), "%PDF"},
        {"BtSalvaPdf", dir.filePath("REL2.PDF"), dir.filePath("REL2.PDF"), "%PDF"},
        {"BtSalvaPlanilha", dir.filePath("rel"), dir.filePath("rel.xlsx"), "PK"},
        {"BtSalvaHtml", dir.filePath("rel"), dir.filePath("rel.html"), "<!DOCTYPE html>"},
        {"BtSalvaHtml", dir.filePath("rel3.htm"), dir.filePath("rel3.htm"), "<!DOCTYPE html>"},
    };
    test::FakeMessages mensagens; // any box fails the test
    TFVisualizaRelatorio dlg(t.r);
    dlg.show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gravado.toStdString());
        int perguntas = 0;
        // Set anew on each pass because it holds perguntas by reference, and that variable ends
        // with the pass. Another function must be in place before the next click on a save button.
        dlg.setEscolheArquivo([&](QWidget* pai, const QString& titulo, const QString&) {
            EXPECT_EQ(pai, &dlg);
            EXPECT_FALSE(titulo.isEmpty());
            ++perguntas;
            return c.escolhido;
        });
        clica(&dlg, c.botao);
        EXPECT_EQ(perguntas, 1);
        QFile f(c.gravado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(64).startsWith(c.inicio));
    }
    EXPECT_EQ(paginasDoPdf(dir.filePath("rel.pdf")), 3);

    // Cancelling the file choice writes nothing.
    dlg.setEscolheArquivo([](QWidget*, const QString&, const QString&) { return QString(); });
    // An empty path means cancelled. Comparing the whole listing catches a file written under any
    // new name.
    const QStringList antes = QDir(dir.path()).entryList(QDir::Files);
    for (const char* botao : {"BtSalvaPdf", "BtSalvaPlanilha", "BtSalvaHtml"})
        clica(&dlg, botao);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), antes);
}

TEST(TFVisualizaRelatorio, FalhaAoSalvarMostraOMotivo) {
    TresPaginas t;
    QTemporaryDir dir;
    // The folders nao/existe are never created, so no file can be opened there. The message must
    // name the path with its added extension.
    const QString caminho = dir.filePath("nao/existe/rel");
    TFVisualizaRelatorio dlg(t.r);
    dlg.setEscolheArquivo([&](QWidget*, const QString&, const QString&) { return caminho; });
    for (const auto& [botao, extensao] : std::vector<std::pair<const char*, QString>>{
             {"BtSalvaPdf", ".pdf"}, {"BtSalvaPlanilha", ".xlsx"}, {"BtSalvaHtml", ".html"}}) {
        SCOPED_TRACE(botao);
        // A new fake for each button, so verifyAllShown answers for that click alone. Only the
        // start of the text is compared, as the reason after the colon can differ between systems.
        test::FakeMessages mensagens;
        mensagens.expectStartingWith(MessageKind::Error,
                                     "Não foi possível gravar o arquivo " + caminho + extensao + ": ");
        clica(&dlg, botao);
        EXPECT_TRUE(mensagens.verifyAllShown());
    }
}

TEST(TFVisualizaRelatorio, ImprimeNaImpressoraEscolhida) {
    TresPaginas t;
    QTemporaryDir dir;
    TFVisualizaRelatorio dlg(t.r);
    struct Caso {
        QString arquivo;
        int de, ate; // 0: all pages
        int paginas;
        QString primeiroTexto;
    };
    // Ranges count from 1 and include both ends: 2 to 3 prints two pages, the first being SEGUNDO.
    const std::vector<Caso> casos = {
        {dir.filePath("todas.pdf"), 0, 0, 3, "PRIMEIRO"},
        {dir.filePath("2a3.pdf"), 2, 3, 2, "SEGUNDO"},
        {dir.filePath("so1.pdf"), 1, 1, 1, "PRIMEIRO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        // The dialog passes the printer by reference and prints on it as set up here; returning
        // true lets it go ahead.
        dlg.setEscolheImpressora([&](QWidget*, QPrinter& p) {
            // A PDF printer stands in for a real one.
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(c.arquivo);
            if (c.de) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(c.de, c.ate);
            }
            return true;
        });
        clica(&dlg, "BtImprimir");
        EXPECT_EQ(paginasDoPdf(c.arquivo), c.paginas);
        // 100 mm is 100 / 25.4 * 72 = 283.46 points, shown as 283.
        EXPECT_TRUE(pdfinfo(c.arquivo).contains("283 x 283 pts")) << "the report's page size";
        QProcess texto;
        // "-l 1" stops after the first page and "-" writes to standard output. trimmed() also
        // removes the form feed that pdftotext puts after a page.
        texto.start("pdftotext", {"-l", "1", c.arquivo, "-"});
        ASSERT_TRUE(texto.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(texto.readAllStandardOutput()).trimmed(), c.primeiroTexto);
    }
    // Cancelling the printer choice prints nothing.
    dlg.setEscolheImpressora([](QWidget*, QPrinter& p) {
        // The printer is set up before the refusal, so only the returned false tells the dialog
        // not to print.
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName("/nao/deve/existir.pdf");
        return false;
    });
    test::FakeMessages mensagens;
    clica(&dlg, "BtImprimir");
}

TEST(TFImprimeRelatorio, EscolhaEntreVisualizarEImprimir) {
    struct Caso {
        const char* nome;
        std::function<void(QDialog*)> acao;
        int resultado;
    };
    // Closing the window and reject(), which QDialog calls on Esc, must both count as cancelled.
    const std::vector<Caso> casos = {
        {"Visualizar", [](QDialog* d) { clica(d, "BtVisualizar"); }, TFImprimeRelatorio::Visualizar},
        {"Imprimir", [](QDialog* d) { clica(d, "BtImprimir"); }, TFImprimeRelatorio::Imprimir},
        {"fechado", [](QDialog* d) { d->close(); }, TFImprimeRelatorio::Cancelada},
        {"Esc", [](QDialog* d) { d->reject(); }, TFImprimeRelatorio::Cancelada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString titulo, textoVisualizar, textoImprimir;
        const auto modais = test::aoAbrirModal<TFImprimeRelatorio>(
            [&](TFImprimeRelatorio& d) {
                // The texts are copied out before acao ends the dialog and compared after the call
                // has returned.
                titulo = d.windowTitle();
                textoVisualizar = d.findChild<QPushButton*>("BtVisualizar")->text();
                textoImprimir = d.findChild<QPushButton*>("BtImprimir")->text();
                c.acao(&d);
            },
            {.timeoutMs = 10000});
        EXPECT_EQ(PerguntaImpressao(nullptr), c.resultado);
        EXPECT_EQ(modais->classes.size(), 1);
        EXPECT_EQ(textoVisualizar, "&Visualizar");
        EXPECT_EQ(textoImprimir, "&Imprimir");
        EXPECT_EQ(titulo, "Impressão");
    }
}

TEST(TFImprimeRelatorio, VisualizarAbreAPreviaDoRelatorio) {
    TresPaginas t;
    int paginas = 0;
    // Both handlers are set up front, since the preview opens within the same ImprimeOuVisualiza
    // call, once the question is answered.
    const auto pergunta = test::aoAbrirModal<TFImprimeRelatorio>(
        [](TFImprimeRelatorio& d) { clica(&d, "BtVisualizar"); }, {.timeoutMs = 10000});
    const auto previa = test::aoAbrirModal<TFVisualizaRelatorio>(
        [&](TFVisualizaRelatorio& d) {
            paginas = d.totalPaginas();
            clica(&d, "BtFechar");
        },
        {.timeoutMs = 10000});
    ImprimeOuVisualiza(nullptr, t.r);
    EXPECT_EQ(pergunta->classes.size() + previa->classes.size(), 2);
    EXPECT_EQ(paginas, 3);
}

TEST(TFImprimeRelatorio, ImprimirSemImpressoraAvisa) {
    // The warning depends on there being no printer, so the test is skipped where one is
    // installed.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    TresPaginas t;
    test::FakeMessages mensagens;
    mensagens.expect(MessageKind::Warning, "Nenhuma impressora instalada.");
    const auto modais = test::aoAbrirModal<TFImprimeRelatorio>(
        [](TFImprimeRelatorio& d) { clica(&d, "BtImprimir"); }, {.timeoutMs = 10000});
    ImprimeOuVisualiza(nullptr, t.r);
    EXPECT_EQ(modais->classes.size(), 1);
    EXPECT_TRUE(mensagens.verifyAllShown());
}
