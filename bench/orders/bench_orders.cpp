// Confirms orders of 20 items the way the order screen does (the checks, then the
// storing: counter, header, items and grid rows in one unit of work, committed), and
// as a reference the same rows written with one prepared statement each and no
// rules, in the same run. Prints the median and p95 ms per order of each, and the load.
//
//   build/bench/bench_orders [orders] [items]
//
// Two rounds on fresh databases: the orders with forced writes off (the cost of the
// work alone, which the target is about), then a tenth of them with every commit
// written through to the disk, as the office's database does (the disk's flush then
// dominates both figures).
#include "BenchComum.h"
#include "core/FirebirdEnv.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "orders/ConfirmaPedido.h"
#include "orders/PedidoTrabalho.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace velmora;
using namespace velmora::pedidos;

namespace {

// Both figures are in milliseconds per order.
struct Medida {
    double mediana, p95;
};

// Times each call by itself rather than the whole loop, since a percentile needs the separate
// samples. vezes must be at least 1: with no sample, ms.size() - 1 wraps around and the index
// falls outside the vector. main raises its counts to 1 for this.
Medida mede(int vezes, const std::function<void()>& umPedido) {
    std::vector<double> ms;
    ms.reserve(size_t(vezes));
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        umPedido();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // The index is 95 % of the count, rounded down, and relies on the sort above: 1000 samples
    // give position 950, 10 give 9 and a single one gives 0, so the p95 of a very short run is
    // simply its slowest order.
    return {bench::mediana(ms), ms[std::min(ms.size() - 1, size_t(0.95 * double(ms.size())))]};
}

// Fills a main and a local database with the data of one order, then stores that order pedidos
// times in each of two ways through the same trMain. The confirmation goes first, so the reference
// writes into tables that already hold its orders.
void rodada(const QString& pasta, int pedidos, int itens, bool flush) {
    QDir().mkpath(pasta);
    // Only the main database follows flush. The local one, which holds the work tables, is created
    // with false in both rounds.
    Database main = SchemaRunner::createDatabase(pasta + "/VELMORA.FDB", SchemaKind::Main, flush);
    Database local = SchemaRunner::createDatabase(pasta + "/LOCAL.FDB", SchemaKind::Local, false);
    Transaction trMain(main), trLocal(local);
    // Parent rows with code 1, which the order data and the reference's literals point to.
    // TBCONFIG needs its row because the reference takes its order number by updating it.
    for (const char* s : {
             "INSERT INTO TBCONFIG (CODPEDIDO) VALUES (0)",
             "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA, FATIPI, PERCDESC1, PERCDESC2) "
             "VALUES (1, 'TECIDOS SUL LTDA', 'TECSUL', 10, 10, 5)",
             "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (1, 'ANA')",
             "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, RESTRINGECLI) VALUES (1, 'CASA ARAUJO', 1)",
             "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP) VALUES (1, 'RAPIDO')",
             "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND, TIPO) VALUES (1, '30/60', 1)",
             "INSERT INTO TBCONDREP (CODREP, CODCOND, VLMINPARC) VALUES (1, 1, 100)",
         })
        Query(trMain, s).exec();
    // Every item of its own product; every fourth with four colour and size rows.
    Query produto(trMain, "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                          "VALUES (1, :CODPRO, :DESCPRO, 'PC', 50)");
    // The literals agree with each other: 50 less 2 % is 49, times 4 pieces is 196, 10 % IPI on
    // that is 19.6, the net unit price is 49 x 1.10 = 53.9 and the discount is 200 - 196 = 4. The
    // totals in d and the reference's item insert repeat them, so a change here must be made there
    // too.
    Query item(trLocal,
               "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, DESCPRO, CODREP, CODGRU, CODMARCA, ALTEROUVALOR, "
               "UND, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PERCIPI, "
               "VLIPI, PERCSUBTRIBUT, VLSUBTRIBUT, PRLIQUIDO, DESCTOITEM, SELECEXC) VALUES (:CODPRO, "
               ":ITEM, :DESCPRO, 1, NULL, 0, 0, 'PC', 4, 50, 50, 50, 2, 49, 196, 10, 19.6, 0, 0, 53.9, "
               "4, 'N')");
    // One piece per row, so the four sizes of an item add up to its quantity of 4.
    Query grade(trLocal, "INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES (:CODPRO, :TAM, "
                         "'AZUL MARINHO', 1)");
    // Counts the rows of one order, as the work tables hold just one: of 20 items 5 have grids,
    // which makes 20 rows.
    int linhasGrade = 0;
    for (int i = 1; i <= itens; ++i) {
        const QString cod = QStringLiteral("PRO-%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString desc = QStringLiteral("CAMISA ALGODÃO MANGA LONGA %1").arg(i);
        produto.setParam("CODPRO", cod);
        produto.setParam("DESCPRO", desc);
        produto.exec();
        item.setParam("CODPRO", cod);
        item.setParam("ITEM", i);
        item.setParam("DESCPRO", desc);
        item.exec();
        if (i % 4 == 0)
            for (const char* tam : {"P", "M", "G", "GG"}) {
                grade.setParam("CODPRO", cod);
                grade.setParam("TAM", QLatin1String(tam));
                grade.exec();
                ++linhasGrade;
            }
    }
    // Ends the setup before the clock starts; otherwise the first timed commit would also carry
    // these rows.
    trMain.commit();
    trLocal.commit();

    DadosConfirmacao d;
    d.dtEmiPed = QDate(2026, 12, 18);
    d.codRep = d.codCli = d.codVend = d.codTransp = d.codCond = 1;
    d.nomCli = QStringLiteral("CASA ARAÚJO");
    d.frete = 1;
    d.percDesc[0] = Money(5.0);
    // Twenty items give 392.00 of IPI and 3920.00 of products, hence 4312.00 in d.totPedido.
    d.vlIpi = Money(19.6 * itens);
    d.totPro = Money(196.0 * itens);
    d.totPedido = d.totPro + d.vlIpi;
    d.contato = QStringLiteral("ZÉ");
    d.obsMemo = QStringLiteral("Entregar pela manhã");
    ConfirmaPedido confirma(trMain, trLocal, OpcoesConfirmacao{.terminal = 3, .ordemItensPed = 2});

    // The same d is confirmed each time, and the work tables are not refilled between runs.
    const Medida tela = mede(pedidos, [&] {
        // The || skips IncluiPed when Verifica refuses. Either failure ends the program, because a
        // refused order does less work and would pull the figures down.
        if (confirma.Verifica(d) || !confirma.IncluiPed(d).gravado) {
            std::fprintf(stderr, "pedido recusado\n");
            std::exit(1);
        }
    });

    // Reference: the same rows, one prepared statement each, nothing read first.
    Query contador(trMain, "UPDATE TBCONFIG SET CODPEDIDO = CODPEDIDO + 1 RETURNING CODPEDIDO");
    Query cab(trMain,
              "INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, NOMCLI, CODVEND, CODTRANSP, "
              "CODCOND, FRETE, VLIPI, PERCDESC1, TOTPRO, TOTPEDIDO, CONTATO, OBSMEMO, PEDPROG) VALUES "
              "(:CODPEDIDO, :DT, 1, 1, 'CASA ARAUJO', 1, 1, 1, 1, :VLIPI, 5, :TOTPRO, :TOTPEDIDO, 'ZE', "
              "'Entregar pela manha', 'N')");
    Query it(trMain,
             "INSERT INTO TBITEMPED (CODPEDIDO, CODPRO, DESCPRO, ITEM, CODREP, CODGRU, ALTEROUVALOR, UND, "
             "QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PRLIQUIDO, TOTAL, VLIPI, DESCTOITEM, PERCDESCTO, "
             "VLSUBTRIBUT, PERCIPI, PERCSUBTRIBUT, PRRECALCULADO, CODMARCA) VALUES (:CODPEDIDO, :CODPRO, "
             ":DESCPRO, :ITEM, 1, 0, 0, 'PC', 4, 50, 50, 50, 53.9, 196, 19.6, 4, 2, 0, 10, 0, 49, 0)");
    Query gr(trMain, "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) VALUES (:CODPEDIDO, "
                     ":CODPRO, :TAM, 'AZUL MARINHO', 1)");
    // With 20 items this executes 42 statements before the commit: counter, header, 20 items and
    // 20 grid rows.
    const Medida ref = mede(pedidos, [&] {
        contador.exec();
        // RETURNING hands back the value just written, so the number needs no separate read. The 3
        // is the terminal given to ConfirmaPedido above.
        const QString numero = CodPedido(contador.field(0).asInt(), 3);
        cab.setParam("CODPEDIDO", numero);
        cab.setParam("DT", d.dtEmiPed);
        cab.setParam("VLIPI", d.vlIpi);
        cab.setParam("TOTPRO", d.totPro);
        cab.setParam("TOTPEDIDO", d.totPedido);
        cab.exec();
        for (int i = 1; i <= itens; ++i) {
            const QString cod = QStringLiteral("PRO-%1").arg(i, 5, 10, QLatin1Char('0'));
            it.setParam("CODPEDIDO", numero);
            it.setParam("CODPRO", cod);
            it.setParam("DESCPRO", QStringLiteral("CAMISA ALGODAO MANGA LONGA %1").arg(i));
            it.setParam("ITEM", i);
            it.exec();
            if (i % 4 == 0)
                for (const char* tam : {"P", "M", "G", "GG"}) {
                    gr.setParam("CODPEDIDO", numero);
                    gr.setParam("CODPRO", cod);
                    gr.setParam("TAM", QLatin1String(tam));
                    gr.exec();
                }
        }
        // Commits inside the timed part, so the flush of a forced-writes round counts for the
        // reference too. Retaining keeps the transaction context open for the statements prepared
        // above, which the next order uses again.
        trMain.commitRetaining();
    });

    std::printf("%d orders of %d items (%d grid rows each), forced writes %s, load %s\n", pedidos, itens,
                linhasGrade, flush ? "on" : "off", qPrintable(bench::carga()));
    std::printf("%-52s median %6.2f ms  p95 %6.2f ms per order\n", "confirmation as the screen does it",
                tela.mediana, tela.p95);
    std::printf("%-52s median %6.2f ms  p95 %6.2f ms per order\n",
                "reference: same rows, one prepared statement each", ref.mediana, ref.p95);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pedidos = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int itens = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());
    rodada(dir.path() + "/sem-flush", pedidos, itens, false);
    // A tenth of 1000 is 100; below 10 orders the division gives 0, raised to 1 because mede needs
    // a sample. The separate subfolder matters, since rodada uses the same two file names each
    // time.
    rodada(dir.path() + "/flush", std::max(1, pedidos / 10), itens, true);
    return 0;
}
