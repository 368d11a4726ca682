// Fills a main database with 200k receivable titles over 20k clients (two thirds of
// them cheques of two cheque-kind charge types, due over three years) and times,
// from the click to the first rows painted: the title picker for one client, and
// the cheque search over a year (all clients, and one client). A one-row query
// into a grid is timed alongside as the reference. Prints median and p95 of each
// with the load average.
//
//   build/bench/bench_receivables [titles] [clients] [runs]
#include "BenchComum.h"
#include "BenchTelas.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "finance/ConsultaCheques.h"
#include "finance/TFConsultaChequeRec.h"
#include "finance/TFPesquisaTituloR.h"
#include "ui/CampoCodigo.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace velmora;

namespace {

using bench::Medidas;
using bench::SemCaixas;

class Janela : public PrincipalBase {
public:
    Janela() : PrincipalBase(0) {}
};

// Runs the action, paints the grid and gives the time in ms.
double mede(const std::function<void()>& acao, QTableView* grade) {
    QApplication::processEvents();
    QElapsedTimer relogio;
    relogio.start();
    acao();
    grade->viewport()->repaint();
    QApplication::processEvents();
    return double(relogio.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int titulos = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int clientes = argc > 2 ? std::atoi(argv[2]) : 20000;
    const int rodadas = argc > 3 ? std::atoi(argv[3]) : 40;
    QTemporaryDir dir;
    // VELMORA_BENCH_GUARDA=1 keeps the filled database for a look at its plans.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("VELMORA_BENCH_GUARDA"));
    FirebirdEnv::prepare(dir.path());
    InstallRoot::setPath(dir.path());
    InstallRoot::ensureDir("DADOS");
    SchemaRunner::createDatabase(InstallRoot::mainDatabase(), SchemaKind::Main).detach();
    SchemaRunner::createDatabase(InstallRoot::localDatabase(), SchemaKind::Local).detach();

    Janela w;
    w.FbData = Database::attach(InstallRoot::mainDatabase());
    w.FbLocal = Database::attach(InstallRoot::localDatabase());

    QElapsedTimer t;
    t.start();
    {
        Transaction tr(w.FbData);
        for (const char* s : {"INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (1, 'VENDEDOR')",
                              "INSERT INTO TBFILIAL (CODFIL, DESCFIL) VALUES (1, 'MATRIZ')",
                              "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB, TIPO) VALUES (1, 'BOLETO', 0)",
                              "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB, TIPO) VALUES (2, 'CHEQUE', 1)",
                              "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB, TIPO) VALUES (3, 'CHEQUE PRE', 1)",
                              "INSERT INTO TBBANCO (CODBANCO, DESCBANCO) VALUES (1, 'BANCO UM')",
                              "INSERT INTO TBSITCHEQUE (CODSITCH, DESCSITCH) VALUES (1, 'EM CARTEIRA')"})
            Query(tr, s).exec();
        // Filled inside the server, row by row as the screens would have written them:
        // clients spread over the titles, a third boletos, the rest cheques of the two
        // cheque kinds, one in ten partly paid, due dates over three years from 2025.
        Query(tr, QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                          "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (:I, 'CLIENTE ' || :I); I = I + 1; "
                          "END END")
                      .arg(clientes))
            .exec();
        Query(tr,
              QString(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE PAG INTEGER; DECLARE V DATE; BEGIN "
                  "WHILE (I <= %1) DO BEGIN "
                  "PAG = MOD(I, 3) + 1; V = CAST('2025-01-01' AS DATE) + MOD(I * 37, 1095); "
                  "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG, DTEMITIT, DTVENTIT, VLTIT, VLRESTA, "
                  "CODVEND, CODFIL, TPCALCJUR, TPCALCMULTA, FATJUROS, FATMULTA, OBSTIT, OBSTITSIS, TPPAG, "
                  "NUMCHEQUE, CODBANCO, AGENCIA, CONTA, PRACA, CNPJCPF, EMITENTE, SITCH) VALUES ("
                  "MOD(:I * 7919, %2) + 1, 'NF' || :I || '-1/1', IIF(MOD(:I, 10) = 0, 'P', 'A'), :PAG, "
                  ":V - 30, :V, 100 + MOD(:I, 900), 100 + MOD(:I, 900), 1, 1, 0, 0, 0.33, 2, 'OBS', "
                  "'Gerado: 01/01/2025 10:00, pelo usuário: ADMIN', IIF(:PAG = 1, 0, 1), "
                  "IIF(:PAG = 1, NULL, 800000 + :I), IIF(:PAG = 1, NULL, 1), IIF(:PAG = 1, NULL, '0123'), "
                  "IIF(:PAG = 1, NULL, '45678-9'), IIF(:PAG = 1, NULL, 'FORTALEZA'), "
                  "IIF(:PAG = 1, NULL, '12345678909'), IIF(:PAG = 1, NULL, 'EMITENTE DO CHEQUE'), "
                  "IIF(:PAG = 1, NULL, 1)); I = I + 1; END END")
                  .arg(titulos)
                  .arg(clientes))
            .exec();
        tr.commit();
    }
    std::printf("titles: %d over %d clients (filled in %.1f s) in %s\n", titulos, clientes,
                t.elapsed() / 1000.0, InstallRoot::mainDatabase().toLocal8Bit().constData());

    SemCaixas caixas;
    Messages::setSink(&caixas);
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> qualCliente(1, clientes);

    // Reference: a one-row query into a grid, on the same connection.
    Medidas referencia;
    {
        RowsModel dados;
        QTableView grade;
        grade.setModel(&dados);
        grade.resize(800, 400);
        grade.show();
        std::unique_ptr<Query> q;
        for (int r = 0; r < rodadas; ++r)
            referencia.ms.push_back(mede(
                [&] {
                    dados.clear();
                    q = std::make_unique<Query>(w.FbTrans, "SELECT * FROM TBFILIAL");
                    w.FbTrans.ensureStarted();
                    q->open();
                    dados.setQuery(q.get());
                },
                &grade));
        dados.clear();
    }

    Medidas picker;
    TFPesquisaTituloR* p = FPesquisaTituloR();
    p->show();
    int linhasPicker = 0;
    for (int r = 0; r < rodadas; ++r) {
        p->EdCliente->edCodigo()->setText(QString::number(qualCliente(rng)));
        picker.ms.push_back(mede([&] { p->Pesquisa(); }, p->DBGrid1));
        linhasPicker += p->resultado()->rowCount();
    }
    p->hide();

    // The cheque query alone, its first 500 rows read, without the grid.
    Medidas soConsulta;
    for (int r = 0; r < rodadas; ++r) {
        QElapsedTimer relogio;
        relogio.start();
        FiltroCheques f{QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}, {}};
        auto q = ConsultaCheques(w.FbTrans).pesquisa(f);
        for (int i = 0; i < 500 && !q->eof(); ++i)
            q->next();
        soConsulta.ms.push_back(double(relogio.nsecsElapsed()) / 1e6);
    }

    Medidas cheques, chequesCliente;
    TFConsultaChequeRec* c = FConsultaChequeRec();
    c->show();
    int primeiroLote = 0;
    for (int r = 0; r < rodadas; ++r) {
        c->EdCliente->limpa();
        c->EdDtIni->setText("01/01/2026");
        c->EdDtFim->setText("31/12/2026");
        cheques.ms.push_back(mede([&] { c->Pesquisa(); }, c->DBGrid1));
        primeiroLote = c->resultado()->rowCount();
        c->EdCliente->edCodigo()->setText(QString::number(qualCliente(rng)));
        chequesCliente.ms.push_back(mede([&] { c->Pesquisa(); }, c->DBGrid1));
    }
    c->hide();

    std::printf("load average: %s\n", bench::carga().toLatin1().constData());
    referencia.imprime("reference: one-row query in a grid");
    picker.imprime("title picker, one client");
    std::printf("  (%.1f titles per client on average)\n", double(linhasPicker) / rodadas);
    soConsulta.imprime("cheque query alone, first 500 rows");
    cheques.imprime("cheque search, one year");
    std::printf("  (%d rows in the first batch)\n", primeiroLote);
    chequesCliente.imprime("cheque search, one year, one client");
    std::printf("empty results (message shown): %d\n", caixas.vazias);
    Messages::setSink(nullptr);
    return 0;
}
