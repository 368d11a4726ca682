// A 1000-row listing (standard header, column captions, one detail line per row,
// page footer and summary) laid out and written to PDF, repeated; then a stored
// order of 200 items (every fifth with a colour and size grid) printed to its PDF
// the way the order print does it (read from an embedded database, laid out in
// portrait, written to PEDREP). Prints pages per second of each, and the load.
// Run by hand:  build/bench/bench_report [repeats]
#include "BenchComum.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "core/Money.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "orders/TFImpPedRep.h"
#include "report/CabecalhoPadrao.h"
#include "report/FonteDados.h"
#include "report/Relatorio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

// Times two jobs in turn and prints the median of each: a report object built once and written
// again every round, then an order that is inserted once and printed every round through a fresh
// TFImpPedRep. One temporary directory holds the listing's PDF, the database and the printed
// order. A failed write or print ends the run with exit code 1, so a median is printed only when
// all its rounds succeeded.
int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number; raising it to 1 leaves at least one sample for
    // the medians.
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    // The values of each row added below follow the order of these names, and the detail band
    // looks them up by name.
    FonteMemoria dados({"CODCLI", "NOMECLI", "CIDADE", "LIMITE"});
    for (int i = 1; i <= 1000; ++i)
        dados.adiciona({i, QString::fromUtf8("Cliente São João nº %1").arg(i),
                        QString::fromUtf8("Ribeirão Preto"),
                        QVariant::fromValue(Money::fromRaw(i * 123457).toDouble())});

    Relatorio rel;
    rel.setDados(&dados);
    CabecalhoPadrao cab{QString::fromUtf8("Representações Demonstração Ltda"), "LISTAGEM DE CLIENTES",
                        "ADMIN"};
    cab.adicionaA(rel);
    // Captions and detail fields share the same left edges and widths (0+20, 22+90, 114+50,
    // 166+24), so a column moved in one band has to move in the other too.
    Banda& colunas = rel.adicionaBanda(TipoBanda::CabecalhoColunas, 6);
    colunas.texto({0, 0, 20, 5}, QString::fromUtf8("Código")).negrito();
    colunas.texto({22, 0, 90, 5}, "Nome").negrito();
    colunas.texto({114, 0, 50, 5}, "Cidade").negrito();
    colunas.texto({166, 0, 24, 5}, "Limite", Qt::AlignRight).negrito();
    Banda& detalhe = rel.adicionaBanda(TipoBanda::Detalhe, 5);
    detalhe.campo({0, 0, 20, 5}, "CODCLI");
    detalhe.campo({22, 0, 90, 5}, "NOMECLI");
    detalhe.campo({114, 0, 50, 5}, "CIDADE");
    detalhe.campo({166, 0, 24, 5}, "LIMITE", "###,###,##0.00", Qt::AlignRight);
    Banda& rodape = rel.adicionaBanda(TipoBanda::RodapePagina, 6);
    rodape.numeroPagina({150, 0, 40, 5});
    Banda& sumario = rel.adicionaBanda(TipoBanda::Sumario, 6);
    // The count comes from the context handed in during layout, not from the loop bound above, so
    // it follows the data.
    sumario.calculado({0, 0, 100, 5}, [](const Contexto& c) {
        return QStringLiteral("REGISTROS LISTADOS: %1").arg(c.contagem());
    });

    QTemporaryDir dir;
    std::vector<double> porSegundo;
    int paginas = 0;
    for (int r = 0; r < repeticoes; ++r) {
        QElapsedTimer t;
        t.start();
        QString erro;
        if (!rel.salvaPdf(dir.filePath("listagem.pdf"), &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
        // The clock is read before gera() lays the report out again just to count its pages, so
        // that second layout stays out of the figure.
        const double s = t.nsecsElapsed() / 1e9;
        paginas = static_cast<int>(rel.gera().size());
        porSegundo.push_back(paginas / s);
    }
    std::printf("listing: rows 1000, pages %d, repeats %d, pages per second (median) %.0f\n", paginas,
                repeticoes, bench::mediana(porSegundo));

    // The order: its database, with the rows its header names.
    InstallRoot::setPath(dir.path());
    FirebirdEnv::prepare(dir.path());
    Database banco = SchemaRunner::createDatabase(dir.filePath("pedidos.fdb"), SchemaKind::Main, false);
    Transaction tr(banco);
    // The order row comes last because it refers to the codes inserted before it. Its totals are
    // worked out by hand from the item loop below: TOTPRO 59122.1 is the sum of preco * qtd over
    // the 200 items, and TOTPEDIDO 60635.15 is that plus 2.5 % (1478.05) plus the freight of 35.
    // Changing the item count or the formulas means recomputing both.
    for (const char* sql : {
             "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA, FATIPI, SUBSTRIB) VALUES (1, 'TECIDOS "
             "SUL LTDA', 'TECSUL', 10, 5)",
             "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'JOÃO VENDAS')",
             "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, CNPJCPFCLI) VALUES (30, 'CASA ARAÚJO', 1, "
             "'12345678000195')",
             "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP) VALUES (4, 'RAPIDO')",
             "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (3, '30/60')",
             "INSERT INTO TBCONDREP (CODREP, CODCOND, VLMINPARC, COEFREP) VALUES (1, 3, 0, 2.5)",
             "INSERT INTO TBCONFIG (RAZAOSOCEMP, MOSTRAPRBRUTO, FATADD, ORDEMITENSPED, OBSPEDIDO) VALUES "
             "('REPRESENTAÇÕES DEMONSTRAÇÃO LTDA', 1, 1, 2, 'PEDIDO SUJEITO A CONFIRMAÇÃO')",
             "INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, CODVEND, CODTRANSP, CODCOND, FRETE, "
             "VLFRETE, PERCDESC1, TPDESC, TOTPRO, TOTPEDIDO, IMPENDENT, OBSMEMO) VALUES ('000200-1', "
             "'2024-03-10', 1, 30, 7, 4, 3, 1, 35, 5, 1, 59122.1, 60635.15, 'S', 'ENTREGA PELA MANHÃ')",
         })
        Query(tr, QString::fromUtf8(sql)).exec();
    {
        Query produto(tr, "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) VALUES (1, :COD, "
                          ":DESC, 'PC', :PRECO)");
        // PRECO appears three times but is bound once per item, so the altered, gross and net
        // prices are equal.
        Query item(
            tr, "INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, UND, QTDPRO, PRALTERADO, "
                "PRBRUTO, PERCDESCTO, PRLIQUIDO, TOTAL) VALUES ('000200-1', :ITEM, :COD, :DESC, 1, 'PC', "
                ":QTD, :PRECO, :PRECO, 5, :PRECO, :TOTAL)");
        Query grade(tr,
                    "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('000200-1', "
                    ":COD, :TAM, :COR, 1)");
        for (int i = 1; i <= 200; ++i) {
            const QString cod = QStringLiteral("PRO-%1").arg(i, 5, 10, QChar('0'));
            const QString desc = QString::fromUtf8("PRODUTO DE ALGODÃO Nº %1").arg(i);
            // Prices run from 10.00 to 141.52 and repeat every 97 items, quantities from 1 to 7.
            // Item 100 has 100 % 97 = 3 and 100 % 7 = 2, so it costs 14.11, has quantity 3 and
            // totals 42.33.
            const double preco = 10.0 + (i % 97) * 1.37;
            const int qtd = 1 + i % 7;
            produto.setParam("COD", cod);
            produto.setParam("DESC", desc);
            produto.setParam("PRECO", preco);
            produto.exec();
            item.setParam("ITEM", i);
            item.setParam("COD", cod);
            item.setParam("DESC", desc);
            item.setParam("QTD", qtd);
            item.setParam("PRECO", preco);
            item.setParam("TOTAL", preco * qtd);
            item.exec();
            // 40 of the 200 items get a grid of six rows, 240 in all.
            if (i % 5 == 0)
                for (int g = 0; g < 6; ++g) {
                    grade.setParam("COD", cod);
                    // % and * bind before +, so g from 0 to 5 gives sizes 36, 38, 40, 36, 38, 40.
                    // With the colour changing at g = 3, no size and colour pair repeats within an
                    // item.
                    grade.setParam("TAM", QString::number(36 + g % 3 * 2));
                    grade.setParam("COR", g < 3 ? "PRETO" : "AZUL");
                    grade.exec();
                }
        }
        tr.commit();
    }
    std::vector<double> pedidoPorSegundo, msPorPedido;
    const QString arquivo = InstallRoot::file("PEDREP/000200-1.PDF");
    // The page count below reads this path, so nothing left from before may be there.
    QFile::remove(arquivo);
    int paginasPedido = 0;
    for (int r = 0; r < repeticoes; ++r) {
        QElapsedTimer t;
        t.start();
        try {
            // Building the print object is part of the timed work, as is everything ImprimePedido
            // does.
            TFImpPedRep(tr, QStringLiteral("BENCH")).ImprimePedido(QStringLiteral("000200-1"), true);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        const double s = t.nsecsElapsed() / 1e9;
        // Pages are counted in the first round only, after its time is taken; later rounds reuse
        // the number.
        if (paginasPedido == 0) {
            QFile f(arquivo);
            f.open(QIODevice::ReadOnly);
            // The newline in the pattern keeps the page tree's "/Type /Pages" entry from being
            // counted as a page.
            paginasPedido = int(f.readAll().count("/Type /Page\n"));
            // With no match, or a file that can't be read, the order counts as one page, and the
            // rate then means orders per second.
            if (paginasPedido == 0) paginasPedido = 1;
        }
        pedidoPorSegundo.push_back(paginasPedido / s);
        msPorPedido.push_back(s * 1000);
    }
    std::printf("order:   items 200, pages %d, repeats %d, pages per second (median) %.0f, ms per order "
                "(median) %.1f\n",
                paginasPedido, repeticoes, bench::mediana(pedidoPorSegundo), bench::mediana(msPorPedido));
    // The directory holding arquivo is removed when main returns, so the copy has to be made
    // before that.
    QFile::copy(arquivo, QDir::temp().filePath("bench-pedido.pdf"));
    std::printf("load average: %s\n", qPrintable(bench::carga()));
    return 0;
}
