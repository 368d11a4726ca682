// One workstation confirming orders in a loop, for the tests that run several at once
// on one database as real processes:
//
//   velmora_confirma_teste <main database> <local database> <terminal> <orders> <items>
//
// The local database gets a work order of <items> items (products P-001 on, of
// manufacturer 1, each with one grid row); each confirmation stores it under a new
// number with client, seller, carrier and condition 1. Prints each number stored,
// one a line; exit 0, or 1 with the error on stderr. The Firebird settings (the private
// configuration and the install's lock folder) come from the caller's environment, so
// that every process started over one install shares the engine's locks.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "orders/ConfirmaPedido.h"

#include <QCoreApplication>
#include <QTextStream>
#include <exception>

using namespace velmora;
using namespace velmora::pedidos;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout), err(stderr);
    if (args.size() != 6) {
        err << "uso: velmora_confirma_teste <principal> <local> <terminal> <pedidos> <itens>\n";
        return 2;
    }
    try {
        Database principal = Database::attach(args[1]);
        Database local = Database::attach(args[2]);
        Transaction trPrincipal(principal), trLocal(local);
        const int itens = args[5].toInt();
        Query item(trLocal,
                   "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, DESCPRO, CODREP, UND, QTDPRO, PRUNITARIO, "
                   "PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, SELECEXC) VALUES (:CODPRO, "
                   ":ITEM, :DESCPRO, 1, 'PC', 2, 10, 10, 10, 0, 10, 20, 'N')");
        Query grade(trLocal, "INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) "
                             "VALUES (:CODPRO, 'M', 'AZUL', 2)");
        for (int i = 1; i <= itens; ++i) {
            const QString cod = QStringLiteral("P-%1").arg(i, 3, 10, QLatin1Char('0'));
            item.setParam("CODPRO", cod);
            item.setParam("ITEM", i);
            item.setParam("DESCPRO", QStringLiteral("PRODUTO %1").arg(i));
            item.exec();
            grade.setParam("CODPRO", cod);
            grade.exec();
        }
        trLocal.commitRetaining();

        OpcoesConfirmacao opcoes;
        opcoes.terminal = args[3].toInt();
        opcoes.ordemItensPed = 2;
        ConfirmaPedido confirma(trPrincipal, trLocal, opcoes);
        DadosConfirmacao d;
        d.dtEmiPed = QDate(2026, 12, 18);
        d.codRep = d.codCli = d.codVend = d.codTransp = d.codCond = 1;
        d.nomCli = QStringLiteral("CLIENTE UM");
        d.frete = 1;
        d.totPro = d.totPedido = Money(20.0 * itens);
        for (int n = args[4].toInt(); n > 0; --n) {
            if (const auto recusa = confirma.Verifica(d)) {
                err << recusa->mensagem << "\n";
                return 1;
            }
            const ResultadoGravacao r = confirma.IncluiPed(d);
            if (!r.gravado) {
                err << r.recusa << "\n";
                return 1;
            }
            out << r.codPedido << "\n";
        }
        out.flush();
        return 0;
    } catch (const DbError& e) {
        err << e.message() << "\n";
    } catch (const std::exception& e) {
        err << e.what() << "\n";
    }
    return 1;
}
