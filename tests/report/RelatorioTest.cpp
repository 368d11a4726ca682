/*
 * Exercises the report engine from band definitions to finished pages. Most tests lay a report out
 * and compare its page dump, which gives band, position, size and text in whole millimetres;
 * others save a PDF and inspect it with poppler's tools. A data source is attached with setDados,
 * and bands, groups and calculated elements then read it through a Contexto. What contagem() and
 * soma() cover depends on the band that asks: a group, a page or the whole report. The last test
 * replaces the in-memory rows with a database query.
 */
#include "report/Relatorio.h"
#include "core/Money.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "report/CabecalhoPadrao.h"
#include "report/FonteRowsModel.h"
#include "support/TestKit.h"

#include "LeituraRelatorio.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

using test::ItemDump;
using test::poppler;
using test::textoDoPdf;

// A fixed issue time keeps the output comparable from run to run. The seconds are not printed, and
// without period dates the header has no period text.
CabecalhoPadrao cabecalho() {
    CabecalhoPadrao c;
    c.empresa = "VELMORA REPRESENTAÇÕES LTDA";
    c.titulo = "RELATÓRIO DE CLIENTES";
    c.usuario = "MARIA";
    c.emissao = QDateTime(QDate(2026, 12, 17), QTime(20, 30, 42));
    return c;
}

// A client listing: standard header, column captions, one detail band per row and a
// summary with the row count.
void montaListagem(Relatorio& r, const CabecalhoPadrao& c = cabecalho()) {
    c.adicionaA(r);
    Banda& colunas = r.adicionaBanda(TipoBanda::CabecalhoColunas, 6);
    colunas.texto({0, 0, 20, 5}, "Código:").negrito();
    colunas.texto({20, 0, 100, 5}, "Nome do cliente:").negrito();
    colunas.texto({140, 0, 50, 5}, "Saldo:", Qt::AlignRight).negrito();
    Banda& detalhe = r.adicionaBanda(TipoBanda::Detalhe, 5);
    detalhe.campo({0, 0, 20, 5}, "CODIGO");
    detalhe.campo({20, 0, 100, 5}, "NOME");
    detalhe.campo({140, 0, 50, 5}, "SALDO", "###,###,##0.00", Qt::AlignRight);
    Banda& sumario = r.adicionaBanda(TipoBanda::Sumario, 8);
    sumario.linha(0, 1, 190, 1);
    // In the summary, count and sum cover all the rows, whatever page they were printed on.
    sumario.calculado({0, 2, 100, 5}, [](const Contexto& c) {
        return QStringLiteral("REGISTROS LISTADOS: %1").arg(c.contagem());
    });
    sumario.calculado(
        {140, 2, 50, 5}, [](const Contexto& c) { return c.soma("SALDO").toString(); }, Qt::AlignRight);
}

// Codes start at 1 and names are padded to three digits. Balances are multiples of 10.5, so a
// total can be worked out by hand: n rows sum to 10.5 × n(n + 1) / 2.
FonteMemoria clientes(int quantos) {
    FonteMemoria f({"CODIGO", "NOME", "SALDO"});
    for (int i = 1; i <= quantos; ++i)
        f.adiciona({i, QStringLiteral("CLIENTE %1").arg(i, 3, 10, QLatin1Char('0')), i * 10.5});
    return f;
}

} // namespace

TEST(Relatorio, ListagemEmPdfTrazCabecalhoLinhasETotal) {
    QTemporaryDir dir;
    FonteMemoria dados({"CODIGO", "NOME", "SALDO"});
    // The balances mix doubles with a Money value, whose raw 10000 is 1.00. The total is 1234.50 −
    // 10.00 + 1.00 = 1225.50, so soma() has to accept both types.
    dados.adiciona({1, "José da Conceição", 1234.5});
    dados.adiciona({2, "Padaria São João", -10.0});
    dados.adiciona({3, "Ação & Cia", QVariant::fromValue(Money::fromRaw(10000))});
    Relatorio r;
    r.setDados(&dados);
    auto c = cabecalho();
    c.periodoInicio = "01/03/2024";
    c.periodoFim = "31/03/2024";
    montaListagem(r, c);

    const QString pdf = dir.filePath("clientes.pdf");
    QString erro;
    ASSERT_TRUE(r.salvaPdf(pdf, &erro)) << erro.toStdString();
    const QString texto = textoDoPdf(pdf);
    for (const char* esperado :
         {"VELMORA REPRESENTAÇÕES LTDA", "RELATÓRIO DE CLIENTES", "PAG.: 1", "EM: 17/12/2026 20:30",
          "USUÁRIO: MARIA", "PERÍODO: 01/03/2024 À 31/03/2024", "Nome do cliente:", "José da Conceição",
          "1.234,50", "Padaria São João", "-10,00", "Ação & Cia", "REGISTROS LISTADOS: 3", "1.225,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The title belongs to the page header, so finding it once agrees with the single page that
    // pdfinfo must report.
    EXPECT_EQ(texto.count("RELATÓRIO DE CLIENTES"), 1);
    EXPECT_TRUE(poppler("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"clientes.pdf"})
        << "no temporary left behind";
}

TEST(Relatorio, TamanhosDePaginaNoPdf) {
    struct Caso {
        const char* nome;
        std::function<void(Relatorio&)> ajusta;
        QString tamanho; // pdfinfo's "Page size"; custom sizes are whole points in a PDF
    };
    // A point is 1/72 inch: 100 mm is 283.46 points and 150 mm is 425.20, shown as 283 and 425.
    const std::vector<Caso> casos = {
        {"A4 retrato", [](Relatorio& r) { r.setA4(Orientacao::Retrato); }, "595 x 842 pts (A4)"},
        {"A4 paisagem", [](Relatorio& r) { r.setA4(Orientacao::Paisagem); }, "842 x 595 pts (A4)"},
        {"100x150 mm", [](Relatorio& r) { r.setTamanhoPagina(100, 150); }, "283 x 425 pts"},
        {"150x100 mm", [](Relatorio& r) { r.setTamanhoPagina(150, 100); }, "425 x 283 pts"},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        Relatorio r;
        c.ajusta(r);
        r.setMargens(5, 5, 5, 5);
        // Fits the narrowest page, where 100 mm less two margins of 5 leaves 90.
        r.adicionaBanda(TipoBanda::Titulo, 10).texto({0, 0, 80, 10}, "ETIQUETA");
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(c.nome));
        ASSERT_TRUE(r.salvaPdf(pdf, nullptr)) << c.nome;
        const QString info = poppler("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(c.tamanho)) << c.nome << "\n" << info.toStdString();
        EXPECT_TRUE(textoDoPdf(pdf).contains("ETIQUETA")) << c.nome;
    }
}

TEST(Relatorio, CaminhoSemPermissaoDeGravacaoFalhaComMensagem) {
    QTemporaryDir dir;
    QFile arquivo(dir.filePath("arquivo.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QStringList caminhos = {
        dir.filePath("nao/existe/saida.pdf"),  // folder missing
        dir.path(),                            // a folder, not a file
        dir.filePath("arquivo.txt/saida.pdf"), // a file where a folder should be
        "",
    };
    // The report has data and would print normally, so a failure can only come from the path.
    FonteMemoria dados = clientes(3);
    Relatorio r;
    r.setDados(&dados);
    montaListagem(r);
    for (const QString& caminho : caminhos) {
        QString erro;
        EXPECT_FALSE(r.salvaPdf(caminho, &erro)) << caminho.toStdString();
        EXPECT_TRUE(erro.startsWith("Não foi possível gravar o arquivo " + caminho + ": "))
            << erro.toStdString();
        EXPECT_GT(erro.size(),
                  QStringLiteral("Não foi possível gravar o arquivo : ").size() + caminho.size());
        EXPECT_FALSE(r.salvaPdf(caminho, nullptr)) << "no message asked for";
    }
    // Neither the output nor a temporary file may remain, and the missing folders must not be
    // created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"arquivo.txt"});
}

TEST(Relatorio, PaginacaoRepeteCabecalhosENaoPerdeLinhas) {
    FonteMemoria dados = clientes(200);
    Relatorio r;
    r.setDados(&dados);
    montaListagem(r);
    // Every tenth row carries a note band whose height depends on the row; the
    // other rows hide it.
    Banda& nota = r.adicionaBanda(TipoBanda::Detalhe, 0);
    // Rows count from zero, so index 9 is the tenth row.
    nota.setVisivel([](const Contexto& c) { return (c.linha + 1) % 10 == 0; });
    // Overrides the height of 0 given above: index 9 gets 7 mm, index 19 gets 12 mm, and so on in
    // turn. Page breaks thus have to use the height of the row at hand.
    nota.setAlturaPorLinha([](const Contexto& c) { return c.linha % 20 == 19 ? 12.0 : 7.0; });
    // In a detail band the count includes the current row, so the note of client 10 reads "NOTA 10
    // (10 até aqui)".
    nota.calculado({20, 0, 100, 5}, [](const Contexto& c) {
        return QStringLiteral("NOTA %1 (%2 até aqui)").arg(c.valor("CODIGO").toInt()).arg(c.contagem());
    });
    Banda& rodape = r.adicionaBanda(TipoBanda::RodapePagina, 6);
    // The same contagem() call in a page footer counts only the rows of that page; the loop below
    // compares it with the names it finds.
    rodape.calculado({0, 1, 100, 5},
                     [](const Contexto& c) { return QStringLiteral("NESTA PÁGINA: %1").arg(c.contagem()); });

    const QStringList paginas = r.dumpPaginas();
    ASSERT_GT(paginas.size(), 3);
    // A second layout of the same report must start its counters afresh, otherwise page numbers
    // and totals would run on.
    EXPECT_EQ(paginas, r.dumpPaginas()) << "the dump is stable";

    // Page height less the bottom margin and the footer band: 281 mm. The footer's text sits 1 mm
    // lower, at 282.
    const int rodapeY = 297 - 10 - 6;
    QStringList detalhes, notas;
    for (int p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(paginas[p].startsWith(QStringLiteral("PAGINA %1\n").arg(p + 1)));
        const QStringList linhas = test::itensDaPagina(paginas[p]);
        QStringList textosCabecalho, textosColunas;
        int naPagina = 0, ultimoFundo = 0;
        QString textoRodape;
        for (const QString& linha : linhas) {
            const ItemDump i = test::leItem(linha);
            if (i.banda == "cabecalho-pagina") textosCabecalho << i.texto;
            if (i.banda == "cabecalho-colunas") textosColunas << i.texto;
            if (i.banda == "detalhe") {
                // The lowest edge of any detail element on the page, notes included, which must
                // not pass the top of the footer.
                ultimoFundo = std::max(ultimoFundo, i.y + i.h);
                // A row prints three fields; counting names alone counts each row once.
                if (i.texto.startsWith("CLIENTE ")) {
                    detalhes << i.texto;
                    ++naPagina;
                }
                if (i.texto.startsWith("NOTA ")) notas << i.texto;
            }
            if (i.banda == "rodape-pagina") {
                EXPECT_EQ(i.y, rodapeY + 1) << "footer at the page bottom";
                textoRodape = i.texto;
            }
        }
        EXPECT_TRUE(textosCabecalho.contains("VELMORA REPRESENTAÇÕES LTDA"));
        EXPECT_TRUE(textosCabecalho.contains(QStringLiteral("PAG.: %1").arg(p + 1)));
        EXPECT_TRUE(textosColunas.contains("Nome do cliente:"));
        EXPECT_LE(ultimoFundo, rodapeY) << "no band runs into the footer";
        EXPECT_EQ(textoRodape, QStringLiteral("NESTA PÁGINA: %1").arg(naPagina));
        EXPECT_EQ(paginas[p].contains("REGISTROS LISTADOS"), p == paginas.size() - 1);
    }
    QStringList esperados, notasEsperadas;
    for (int i = 1; i <= 200; ++i) {
        esperados << QStringLiteral("CLIENTE %1").arg(i, 3, 10, QLatin1Char('0'));
        // The one argument fills both places of %1, as the count so far equals the client's code.
        if (i % 10 == 0) notasEsperadas << QStringLiteral("NOTA %1 (%1 até aqui)").arg(i);
    }
    EXPECT_EQ(detalhes, esperados) << "each row once, in order";
    EXPECT_EQ(notas, notasEsperadas);
    EXPECT_TRUE(paginas.last().contains("REGISTROS LISTADOS: 200"));
    EXPECT_TRUE(paginas.last().contains(Money(211050.0).toString())); // 10.5 * (1 + ... + 200)
}

TEST(Relatorio, BandaQueNaoCabeVaiParaAProximaPagina) {
    FonteMemoria dados = clientes(2);
    Relatorio r;
    r.setTamanhoPagina(100, 100);
    r.setMargens(10, 10, 10, 10); // 80 mm of body
    r.setDados(&dados);
    // The first row leaves 30 of the 80 mm, too little for another 50, so each client gets a page
    // of its own.
    Banda& d = r.adicionaBanda(TipoBanda::Detalhe, 50);
    d.campo({0, 0, 50, 5}, "NOME");
    // No page can hold 200 mm. The band moves to a new page once and is printed there even though
    // it does not fit, since moving on again would never end.
    Banda& enorme = r.adicionaBanda(TipoBanda::Sumario, 200); // taller than any page
    enorme.texto({0, 0, 50, 5}, "FIM");

    const QStringList paginas = r.dumpPaginas();
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_EQ(test::itensDaPagina(paginas[0]), QStringList{"detalhe 10,10 50x5 campo: CLIENTE 001"});
    EXPECT_EQ(test::itensDaPagina(paginas[1]), QStringList{"detalhe 10,10 50x5 campo: CLIENTE 002"});
    EXPECT_EQ(test::itensDaPagina(paginas[2]), QStringList{"sumario 10,10 50x5 texto: FIM"})
        << "printed, not looping";
}

TEST(Relatorio, GruposAninhadosComCabecalhosRodapesEContagens) {
    FonteMemoria dados({"UF", "CIDADE", "NOME", "VALOR"});
    const std::vector<std::vector<QVariant>> linhas = {
        {"MG", "Belo Horizonte", "Ana", 10.0},
        {"MG", "Belo Horizonte", "Bruno", 20.0},
        {"MG", "Uberlândia", "Carla", 5.25},
        {"SP", "Campinas", "Davi", 1.0},
        {"SP", "São Paulo", "Eva", 2.0},
        {"SP", "São Paulo", "Fábio", 3.0},
        {"SP", "São Paulo", "Gil", 1000.0},
        // Same city name as above under another state: the outer key change closes it.
        {"RJ", "São Paulo", "Hugo", 0.5},
    };
    for (const auto& l : linhas)
        dados.adiciona(l);
    Relatorio r;
    r.setDados(&dados);
    Grupo& uf = r.adicionaGrupo("UF", 6, 6);
    // The header prints the count of the whole group before its rows appear ("UF: MG (3)"), so the
    // group has to be measured ahead of printing.
    uf.cabecalho().calculado({0, 0, 100, 6}, [](const Contexto& c) {
        return QStringLiteral("UF: %1 (%2)").arg(c.valor("UF").toString()).arg(c.contagem());
    });
    // The footer is printed when the key has changed, yet valor("UF") must still answer for the
    // group being closed: "TOTAL UF MG", not SP.
    uf.rodape().calculado({0, 0, 190, 6}, [](const Contexto& c) {
        return QStringLiteral("TOTAL UF %1: %2 / %3")
            .arg(c.valor("UF").toString())
            .arg(c.contagem())
            .arg(c.soma("VALOR").toString());
    });
    // Groups nest in the order they are added, so this one is inside UF. When UF changes, the
    // city's footer comes first and then the state's.
    Grupo& cidade = r.adicionaGrupo("CIDADE", 5, 5);
    cidade.cabecalho().campo({5, 0, 100, 5}, "CIDADE");
    cidade.rodape().calculado({5, 0, 100, 5}, [](const Contexto& c) {
        return QStringLiteral("CIDADE: %1 - %2").arg(c.contagem()).arg(c.soma("VALOR").toString());
    });
    Banda& d = r.adicionaBanda(TipoBanda::Detalhe, 4);
    d.campo({10, 0, 60, 4}, "NOME");
    d.campo({100, 0, 30, 4}, "VALOR", "###,###,##0.00", Qt::AlignRight);
    r.adicionaBanda(TipoBanda::Sumario, 5).calculado({0, 0, 100, 5}, [](const Contexto& c) {
        return QStringLiteral("REGISTROS LISTADOS: %1").arg(c.contagem());
    });

    const QStringList paginas = r.dumpPaginas();
    ASSERT_EQ(paginas.size(), 1);
    // Heights add up from the 10 mm margin: state header at 10, city header at 16, rows at 21 and
    // 25, city footer at 29, next city at 34. The two São Paulo groups show the nesting: the one
    // under SP totals 2 + 3 + 1000, the one under RJ only 0,50.
    const QStringList esperado = {
        "PAGINA 1",
        "cabecalho-grupo1 10,10 100x6 calculado: UF: MG (3)",
        "cabecalho-grupo2 15,16 100x5 campo: Belo Horizonte",
        "detalhe 20,21 60x4 campo: Ana",
        "detalhe 110,21 30x4 campo: 10,00",
        "detalhe 20,25 60x4 campo: Bruno",
        "detalhe 110,25 30x4 campo: 20,00",
        "rodape-grupo2 15,29 100x5 calculado: CIDADE: 2 - 30,00",
        "cabecalho-grupo2 15,34 100x5 campo: Uberlândia",
        "detalhe 20,39 60x4 campo: Carla",
        "detalhe 110,39 30x4 campo: 5,25",
        "rodape-grupo2 15,43 100x5 calculado: CIDADE: 1 - 5,25",
        "rodape-grupo1 10,48 190x6 calculado: TOTAL UF MG: 3 / 35,25",
        "cabecalho-grupo1 10,54 100x6 calculado: UF: SP (4)",
        "cabecalho-grupo2 15,60 100x5 campo: Campinas",
        "detalhe 20,65 60x4 campo: Davi",
        "detalhe 110,65 30x4 campo: 1,00",
        "rodape-grupo2 15,69 100x5 calculado: CIDADE: 1 - 1,00",
        "cabecalho-grupo2 15,74 100x5 campo: São Paulo",
        "detalhe 20,79 60x4 campo: Eva",
        "detalhe 110,79 30x4 campo: 2,00",
        "detalhe 20,83 60x4 campo: Fábio",
        "detalhe 110,83 30x4 campo: 3,00",
        "detalhe 20,87 60x4 campo: Gil",
        "detalhe 110,87 30x4 campo: 1.000,00",
        "rodape-grupo2 15,91 100x5 calculado: CIDADE: 3 - 1.005,00",
        "rodape-grupo1 10,96 190x6 calculado: TOTAL UF SP: 4 / 1.006,00",
        "cabecalho-grupo1 10,102 100x6 calculado: UF: RJ (1)",
        "cabecalho-grupo2 15,108 100x5 campo: São Paulo",
        "detalhe 20,113 60x4 campo: Hugo",
        "detalhe 110,113 30x4 campo: 0,50",
        "rodape-grupo2 15,117 100x5 calculado: CIDADE: 1 - 0,50",
        "rodape-grupo1 10,122 190x6 calculado: TOTAL UF RJ: 1 / 0,50",
        "sumario 10,128 100x5 calculado: REGISTROS LISTADOS: 8",
    };
    EXPECT_EQ(paginas[0].split('\n'), esperado);
}

TEST(Relatorio, SemLinhasImprimeCabecalhoESumario) {
    FonteMemoria vazia({"CODIGO", "NOME", "SALDO"});
    Relatorio r;
    r.setDados(&vazia);
    // With no rows there is no key to open a group, so neither its header nor its footer may
    // appear; the page header and the summary still do.
    r.adicionaGrupo("NOME", 5, 5).cabecalho().texto({0, 0, 50, 5}, "GRUPO");
    montaListagem(r);
    const QStringList paginas = r.dumpPaginas();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains("PAG.: 1"));
    EXPECT_TRUE(paginas[0].contains("REGISTROS LISTADOS: 0"));
    EXPECT_FALSE(paginas[0].contains("detalhe"));
    EXPECT_FALSE(paginas[0].contains("GRUPO"));
}

TEST(Relatorio, CabecalhoPadraoComESemPeriodo) {
    CabecalhoPadrao c = cabecalho();
    EXPECT_EQ(c.textoEmissao(), "EM: 17/12/2026 20:30");
    // With both dates empty the text is empty too, rather than a label without dates.
    EXPECT_EQ(c.textoPeriodo(), "");
    c.periodoInicio = "01/01/2024";
    c.periodoFim = "31/01/2024";
    EXPECT_EQ(c.textoPeriodo(), "PERÍODO: 01/01/2024 À 31/01/2024");

    Relatorio r;
    // Landscape A4 leaves 297 − 20 = 277 mm between margins. The first line of the header splits
    // it into 232 for the company and 45 for the page number, which starts at 10 + 232 = 242.
    r.setA4(Orientacao::Paisagem);
    c.adicionaA(r);
    const QStringList linhas = test::itensDaPagina(r.dumpPaginas().value(0));
    const QStringList esperado = {
        "cabecalho-pagina 10,10 232x5 texto: VELMORA REPRESENTAÇÕES LTDA",
        "cabecalho-pagina 242,10 45x5 pagina: PAG.: 1",
        "cabecalho-pagina 10,15 277x6 texto: RELATÓRIO DE CLIENTES",
        "cabecalho-pagina 10,21 92x5 texto: USUÁRIO: MARIA",
        "cabecalho-pagina 102,21 92x5 texto: PERÍODO: 01/01/2024 À 31/01/2024",
        "cabecalho-pagina 242,21 45x5 texto: EM: 17/12/2026 20:30",
        "cabecalho-pagina 10,27 277x0 linha",
    };
    EXPECT_EQ(linhas, esperado) << linhas.join('\n').toStdString();
}

TEST(Relatorio, ImagemLinhaECaixaNoPdf) {
    QTemporaryDir dir;
    // The picture has the same 2:1 proportions as its 40 × 20 mm box, so it can fill the box
    // without distortion.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
    Relatorio r;
    Banda& t = r.adicionaBanda(TipoBanda::Titulo, 30);
    t.imagem({0, 0, 40, 20}, dir.filePath("logo.png"));
    t.imagem({50, 0, 40, 20}, dir.filePath("sem-logo.png")); // a missing file leaves a blank
    t.caixa({0, 22, 190, 8});
    t.texto({2, 22, 100, 8}, "DENTRO DA CAIXA");
    ASSERT_TRUE(r.salvaPdf(dir.filePath("x.pdf"), nullptr));
    EXPECT_TRUE(textoDoPdf(dir.filePath("x.pdf")).contains("DENTRO DA CAIXA"));
    // The logo's red shows up where it was placed.
    poppler("pdftoppm", {"-r", "25", "-png", "-singlefile", dir.filePath("x.pdf"), dir.filePath("p")});
    // With -singlefile the tool adds no page number to the name, so the picture is p.png.
    const QImage pagina(dir.filePath("p.png"));
    ASSERT_FALSE(pagina.isNull());
    // Pixels per millimetre at the 25 dpi of the rendering, just under one.
    const double k = 25 / 25.4;
    auto cor = [&](double xMm, double yMm) { return pagina.pixelColor(qRound(xMm * k), qRound(yMm * k)); };
    // Adding the margins, the logo covers x 10 to 50 and y 10 to 30, and the missing picture x 60
    // to 100. Both samples are well inside, away from blurred edges.
    const QColor noLogo = cor(30, 20), semLogo = cor(80, 20);
    // The limits leave room for small colour shifts in the rendering.
    EXPECT_TRUE(noLogo.red() > 240 && noLogo.green() < 16 && noLogo.blue() < 16)
        << noLogo.name().toStdString();
    EXPECT_TRUE(semLogo.red() > 240 && semLogo.green() > 240 && semLogo.blue() > 240)
        << semLogo.name().toStdString();
}

TEST(Relatorio, FonteSobreRowsModelDeUmaConsulta) {
    test::TempInstall install(0);
    Database db = Database::create(install.root() + "/r.fdb");
    db.executeImmediate("CREATE TABLE C (ID INTEGER, NOME VARCHAR(30), SALDO NUMERIC(15,4), DT DATE)");
    Transaction tr(db);
    // One statement serves all 30 inserts; only its parameters change between executions.
    Query ins(tr, "INSERT INTO C VALUES (:I, :N, :S, :D)");
    for (int i = 1; i <= 30; ++i) {
        ins.setParam("I", i);
        ins.setParam("N", QStringLiteral("Cliente %1").arg(i));
        // Raw units are ten-thousandths, matching the column's four decimals: row 30 holds
        // 37.0350, which rounds to "37,04".
        ins.setParam("S", Money::fromRaw(i * 12345));
        ins.setParam("D", QDate(2024, 1, 1).addDays(i));
        ins.exec();
    }
    // Runs in the transaction that made the inserts, so the rows are visible without a commit.
    Query q(tr, "SELECT * FROM C ORDER BY ID");
    q.open();
    RowsModel model;
    // Thirty rows in batches of 10: a source that counted only what the model had loaded would
    // answer 10.
    model.setBatchSize(10);
    model.setQuery(&q);
    FonteRowsModel fonte(model);
    EXPECT_EQ(fonte.linhas(), 30) << "reads past the first batch";
    // The column is NOME, so names are matched without regard to case. An unknown column, or row
    // 30 when rows count from zero, gives an invalid value instead of an error.
    EXPECT_EQ(fonte.valor(0, "nome").toString(), "Cliente 1");
    EXPECT_FALSE(fonte.valor(0, "NAO_EXISTE").isValid());
    EXPECT_FALSE(fonte.valor(30, "NOME").isValid());

    Relatorio r;
    r.setDados(&fonte);
    Banda& d = r.adicionaBanda(TipoBanda::Detalhe, 5);
    d.campo({0, 0, 50, 5}, "NOME");
    d.campo({50, 0, 30, 5}, "SALDO", "###,###,##0.00");
    d.campo({80, 0, 30, 5}, "DT", "dd/mm/yyyy");
    // Pages are joined because only the content matters here. The last row checks all three
    // columns, its date being 1 January plus 30 days.
    const QString dump = r.dumpPaginas().join('\n');
    EXPECT_TRUE(dump.contains("campo: Cliente 30"));
    EXPECT_TRUE(dump.contains("campo: 37,04")); // 30 × 1,2345
    EXPECT_TRUE(dump.contains("campo: 31/01/2024"));
}
