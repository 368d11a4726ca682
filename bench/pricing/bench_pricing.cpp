// Recomputes a work order of 500 items, 100 of them with grids of 20 rows, the way
// the order screen does after every change: every item read from the local work
// table, worked out and written back, the totals returned. Prints the median, p95
// and maximum of the runs in ms.
//
//   build/bench/bench_pricing [runs]
#include "core/FirebirdEnv.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "orders/PedidoTrabalho.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velmora;
using namespace velmora::pedidos;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());
    Database local = SchemaRunner::createDatabase(dir.path() + "/local.fdb", SchemaKind::Local, false);
    Transaction tr(local);
    {
        Query item(
            tr,
            "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, DESCPRO, CODREP, QTDPRO, PRALTERADO, PRBRUTO, "
            "PERCDESCTO, PERCIPI, PERCSUBTRIBUT, ALTEROUVALOR, SELECEXC) VALUES (:CODPRO, :ITEM, :DESCPRO, "
            "1, :QTD, :PRECO, :PRECO, :DESC, 10, 3.5, :ALT, 'N')");
        Query grade(
            tr,
            "INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES (:CODPRO, :TAM, :COR, 1)");
        for (int i = 1; i <= 500; ++i) {
            const QString cod = QStringLiteral("PRO-%1").arg(i, 5, 10, QChar('0'));
            item.setParam("CODPRO", cod);
            item.setParam("ITEM", i);
            item.setParam("DESCPRO", QStringLiteral("PRODUTO %1").arg(i));
            item.setParam("QTD", i % 5 == 0 ? 20 : 1 + i % 7);
            item.setParam("PRECO", 10.0 + (i % 97) * 1.37);
            item.setParam("DESC", double(i % 4));
            item.setParam("ALT", i % 11 == 0 ? 1 : 0);
            item.exec();
            if (i % 5 == 0)
                for (int g = 0; g < 20; ++g) {
                    grade.setParam("CODPRO", cod);
                    grade.setParam("TAM", QString::number(33 + g % 10));
                    grade.setParam("COR", g < 10 ? "PRETO" : "AZUL");
                    grade.exec();
                }
        }
        tr.commit();
    }
    Transaction trMain(local); // the recomputation reads nothing of the main database
    PedidoTrabalho pedido(trMain, tr);
    DadosPedido dados;
    dados.descontos = {Money(10.0), Money(5.0), Money(2.5)};
    dados.tpDesc = DescontoItem;
    dados.frete = FreteFob;
    dados.vlFrete = Money(35.0);

    Money total;
    auto mede = [&](const char* nome, const std::function<void(int)>& antes) {
        std::vector<double> ms;
        for (int i = 0; i < execucoes; ++i) {
            antes(i);
            QElapsedTimer t;
            t.start();
            total = pedido.CalculaTudo(dados, 2).totGeral;
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]; };
        std::printf("%-44s runs %3zu  median %6.2f ms  p95 %6.2f ms  max %6.2f ms  (total %s)\n", nome,
                    ms.size(), pct(0.5), pct(0.95), ms.back(), qPrintable(total.toString()));
    };
    // Reference: reading the 500 rows alone, the floor of any recomputation.
    {
        std::vector<double> ms;
        for (int i = 0; i < execucoes; ++i) {
            QElapsedTimer t;
            t.start();
            Query q(tr, "SELECT * FROM TBITEMPEDTMP ORDER BY ITEM, CODPRO");
            q.open();
            while (q.next()) {
            }
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-44s runs %3zu  median %6.2f ms\n", "reference: reading the items only", ms.size(),
                    ms[ms.size() / 2]);
    }
    // The discount target switched: every item's price moves and is written.
    mede("every item moves (discount target switched)",
         [&](int i) { dados.tpDesc = i % 2 == 0 ? DescontoItem : DescontoTotal; });
    // An item saved: one row changed since the last computation.
    Query qtd(tr, "UPDATE TBITEMPEDTMP SET QTDPRO = :QTD WHERE CODPRO = 'PRO-00250'");
    mede("one item changed (an item saved)", [&](int i) {
        qtd.setParam("QTD", 2 + i % 3);
        qtd.exec();
        tr.commitRetaining();
    });
    return 0;
}
