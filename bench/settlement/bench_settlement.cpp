// Settles the open titles of one client in one run, as the settlement screen does:
// the client's titles listed, every one selected, the money of two payment forms
// (cash and deferred) covering all but the last in full and the last in part, through
// BaixaTitulos::executa (checks, ledger rows, title deletes and the update, commission
// entries, log row, one commit). As the reference, in the same run, the same rows
// written with one prepared statement each, no checks and no computation. Each round
// starts from the same freshly filled titles. Prints the median ms of each, and the load.
//
//   build/bench/bench_settlement [titles] [rounds]
//
// Forced writes are off: the figure is the work's, not the disk's flush of the one
// commit.
#include "BenchComum.h"
#include "core/FirebirdEnv.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "finance/BaixaTitulos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace velmora;

namespace {

const QDate kPagamento(2026, 6, 1);

// The client's titles from scratch: half of them late (interest 0.33 % a day, a 2 %
// fine), a quarter with a seller's commission.
void preenche(Database& db, int titulos) {
    Transaction tr(db);
    tr.start();
    Query(tr, "DELETE FROM TBTITULOR").exec();
    Query(tr, "DELETE FROM TBMOVIR").exec();
    Query(tr, "DELETE FROM TBCOMISSAOVEND").exec();
    Query(tr, "DELETE FROM TBLOGUSUARIO").exec();
    Query(tr,
          QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                  "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG, DTEMITIT, DTVENTIT, VLTIT, VLRESTA, "
                  "CODVEND, CODFIL, TPCALCJUR, TPCALCMULTA, FATJUROS, FATMULTA, OBSTIT, OBSTITSIS, TPPAG, "
                  "CODPEDIDO, NOSSONUMERO, PERCCOMISSAOLIQ, CODBANCOBOL) VALUES (1, 'NF' || :I || '-1/1', "
                  "'A', 1, CAST('2026-01-01' AS TIMESTAMP), CAST('2026-05-01' AS TIMESTAMP) + MOD(:I, 60), "
                  "100 + MOD(:I, 900), 100 + MOD(:I, 900), 1, 1, 0, 0, 0.33, 2, 'OBS', "
                  "'Gerado: 01/01/2026 10:00, pelo usuário: ADMIN', 0, 'PED' || :I, 'NN' || :I, "
                  "IIF(MOD(:I, 4) = 0, 2.5, 0), 0); I = I + 1; END END")
              .arg(titulos))
        .exec();
    tr.commit();
}

// Every listed title selected; the forms pay all but the last in full and half of the last.
EntradaBaixa entrada(Database& db) {
    EntradaBaixa e;
    e.titulos = BaixaTitulos::titulosAbertos(db, 1, {});
    for (TituloBaixa& t : e.titulos)
        t.selecionado = true;
    e.pagamento = kPagamento;
    const TotaisBaixa tot = CalculoBaixa::totais(e.titulos, e.pagamento);
    const Money ultimo = CalculoBaixa::valores(e.titulos.back(), e.pagamento).aPagar;
    const Money valor = tot.totalSel - ultimo + ultimo / 2;
    const Money aPrazo = valor / 3;
    e.formas = {{1, 0, valor - aPrazo}, {2, 1, aPrazo}};
    return e;
}

// The same writes with plain prepared statements, from the computation already made.
void referencia(Database& db, const ContextoBaixa& ctx, const EntradaBaixa& e, const ResultadoBaixa& r) {
    Transaction tr(db);
    tr.start();
    Query le(tr, "SELECT * FROM TBTITULOR WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT");
    Query razao(tr,
                "INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT, CODPAG, DTEMITIT, DTVENTIT, DTPAGTIT, VLTIT, "
                "VLRESTA, TPCALCJUR, TPCALCMULTA, FATJUROS, FATMULTA, OBSTIT, OBSTITSIS, TPPAG, NUMCHEQUE, "
                "CODBANCO, AGENCIA, CONTA, PRACA, CNPJCPF, EMITENTE, SITCH, CODFIL, CODPEDIDO, CODVEND, "
                "VALDESCONTO, VLPAGTIT, VLJUROSBAIXA, VLMULTABAIXA, NOSSONUMERO, CODBANCOBOL) VALUES "
                "(:CODCLI, :CODTIT, 'B', :CODPAG, :DTEMITIT, :DTVENTIT, :DTPAGTIT, :VLTIT, :VLRESTA, "
                ":TPCALCJUR, :TPCALCMULTA, :FATJUROS, :FATMULTA, :OBSTIT, :OBSTITSIS, :TPPAG, :NUMCHEQUE, "
                ":CODBANCO, :AGENCIA, :CONTA, :PRACA, :CNPJCPF, :EMITENTE, 0, :CODFIL, :CODPEDIDO, :CODVEND, "
                ":VALDESCONTO, :VLPAGTIT, :VLJUROSBAIXA, :VLMULTABAIXA, :NOSSONUMERO, :CODBANCOBOL)");
    Query apaga(tr, "DELETE FROM TBTITULOR WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT");
    Query parcial(tr, "UPDATE TBTITULOR SET STTIT='P', VLRESTA=:VLRESTA, VLPAGTIT=:VLPAGTIT, DTPAGTIT=:DT "
                      "WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT");
    Query comissao(tr,
                   "INSERT INTO TBCOMISSAOVEND (NRDOCUMENTO, DTLANCAMENTO, ORIGEM, CODUSU, VALORCOMISSAO, "
                   "INFSISTEMA, CODVEND, CODPEDIDOTIT, CODCLI, NOMECLI) VALUES (:DOC, :DT, 1, :USU, :VALOR, "
                   ":INF, :VEND, :PED, :CLI, :NOME)");
    const QStringList copiadas = {
        "CODPAG",  "DTEMITIT", "DTVENTIT",  "TPCALCJUR", "TPCALCMULTA", "FATJUROS",    "FATMULTA",
        "OBSTIT",  "TPPAG",    "NUMCHEQUE", "CODBANCO",  "AGENCIA",     "CONTA",       "PRACA",
        "CNPJCPF", "EMITENTE", "CODFIL",    "CODPEDIDO", "CODVEND",     "NOSSONUMERO", "CODBANCOBOL"};
    for (size_t i = 0; i < r.titulos.size(); ++i) {
        const BaixaTitulo& b = r.titulos[i];
        if (!b.linha) continue;
        le.setParam("CODCLI", ctx.codCli);
        le.setParam("CODTIT", b.codTit);
        le.open();
        razao.setParam("CODCLI", ctx.codCli);
        razao.setParam("CODTIT", b.codTit);
        for (const QString& c : copiadas)
            razao.setParam(c, le.field(c).value());
        razao.setParam("DTPAGTIT", e.pagamento);
        razao.setParam("OBSTITSIS", "Baixado em 01/06/2026 por ANA");
        razao.setParam("VLTIT", b.linha->vlTit);
        razao.setParam("VLRESTA", b.linha->vlResta);
        razao.setParam("VLPAGTIT", b.linha->vlPagTit);
        razao.setParam("VLJUROSBAIXA", b.linha->vlJurosBaixa);
        razao.setParam("VLMULTABAIXA", b.linha->vlMultaBaixa);
        razao.setParam("VALDESCONTO", b.linha->valDesconto);
        razao.exec();
        if (le.field("PERCCOMISSAOLIQ").asDouble() > 0) {
            comissao.setParam("DOC", b.codTit);
            comissao.setParam("DT", e.pagamento);
            comissao.setParam("USU", ctx.codUsu);
            comissao.setParam("VALOR", b.comissao);
            comissao.setParam("INF", "TITULO BAIXADO NR.: " + b.codTit);
            comissao.setParam("VEND", le.field("CODVEND").value());
            comissao.setParam("PED", le.field("CODPEDIDO").value());
            comissao.setParam("CLI", ctx.codCli);
            comissao.setParam("NOME", ctx.nomeCli);
            comissao.exec();
        }
        le.close();
        Query& q = b.remove ? apaga : parcial;
        q.setParam("CODCLI", ctx.codCli);
        q.setParam("CODTIT", b.codTit);
        if (!b.remove) {
            q.setParam("VLRESTA", b.resta);
            q.setParam("VLPAGTIT", b.creditado);
            q.setParam("DT", e.pagamento);
        }
        q.exec();
    }
    Query log(tr, "INSERT INTO TBLOGUSUARIO (CODUSUARIO, DTACAO, HRACAO, TPACAO, OBSACAO) VALUES "
                  "(5, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 14, 'Baixou')");
    log.exec();
    tr.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int titulos = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rodadas = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());
    Database db = SchemaRunner::createDatabase(dir.path() + "/VELMORA.FDB", SchemaKind::Main, false);
    {
        Transaction tr(db);
        for (const char* s : {"INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (1, 'CLIENTE DA BAIXA')",
                              "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (1, 'VENDEDOR')",
                              "INSERT INTO TBFILIAL (CODFIL, DESCFIL) VALUES (1, 'MATRIZ')",
                              "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB, TIPO) VALUES (1, 'BOLETO', 0)"})
            Query(tr, s).exec();
        tr.commit();
    }
    const ContextoBaixa ctx{1, "CLIENTE DA BAIXA", 5, "ANA"};

    std::vector<double> execucao, listagem, ref;
    int quitados = 0, parciais = 0;
    for (int r = 0; r < rodadas; ++r) {
        // The run, as the screen calls it.
        preenche(db, titulos);
        QElapsedTimer t;
        t.start();
        const EntradaBaixa e = entrada(db);
        listagem.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const ResultadoBaixa res = BaixaTitulos::executa(db, ctx, e);
        execucao.push_back(double(t.nsecsElapsed()) / 1e6);
        if (res.recusa) {
            std::printf("refused: %s\n", qPrintable(res.recusa->texto));
            return 1;
        }
        quitados = parciais = 0;
        for (const BaixaTitulo& b : res.titulos)
            (b.situacao == BaixaTitulo::Situacao::Quitado ? quitados : parciais) +=
                b.situacao != BaixaTitulo::Situacao::NaoAlcancado;

        // The reference: the same writes, plain.
        preenche(db, titulos);
        const EntradaBaixa e2 = entrada(db);
        const ResultadoBaixa calc = CalculoBaixa::calcula(e2);
        t.restart();
        referencia(db, ctx, e2, calc);
        ref.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("titles: %d of one client, %d settled in full and %d in part, two payment forms; %d rounds\n",
                titulos, quitados, parciais, rodadas);
    std::printf("settlement run (BaixaTitulos::executa): median %.1f ms\n", bench::mediana(execucao));
    std::printf("reference (same rows, plain prepared statements): median %.1f ms\n", bench::mediana(ref));
    std::printf("listing of the titles (titulosAbertos): median %.1f ms\n", bench::mediana(listagem));
    std::printf("load: %s\n", qPrintable(bench::carga()));
    return 0;
}
