#include "db/AuxiliarDb.h"
#include "db/ConfigRows.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace velmora;
using namespace velmora::test;

namespace {

void exec(Database& db, const QString& sql) {
    Transaction tr(db);
    Query(tr, sql).exec();
    tr.commit();
}

int contaLinhas(Transaction& tr, const QString& sql) {
    Query q(tr, sql);
    q.open();
    return q.field(0).asInt();
}

} // namespace

class CodigoNovoTest : public testing::Test {
protected:
    TempInstall install_{TempInstall::Main};
    Database main_ = Database::attach(install_.mainPath());
    Database outra_ = Database::attach(install_.mainPath());

    // Another workstation stores a brand under the code given, committed at once.
    void outraEstacaoGrava(int codigo) {
        Transaction t(outra_);
        Query q(t, "INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (:C, 'DA OUTRA ESTACAO')");
        q.setParam("C", codigo);
        q.exec();
        t.commit();
    }

    // Stations on connections of their own run rodada round after round, all starting
    // each round at the same moment (users confirming at once). Returns the values the
    // rounds gave; each round that throws is a failure of the test.
    QList<int> aoMesmoTempo(int estacoes, int rodadas, const std::function<int(Transaction&)>& rodada) {
        std::atomic<int> falhas{0};
        std::barrier juntas(estacoes);
        std::vector<QList<int>> valores(estacoes);
        std::vector<std::thread> threads;
        for (auto& v : valores)
            threads.emplace_back([&, lista = &v] {
                Database db = Database::attach(install_.mainPath());
                Transaction tr(db);
                for (int i = 0; i < rodadas; ++i) {
                    juntas.arrive_and_wait();
                    try {
                        lista->append(rodada(tr));
                    } catch (const std::exception& e) {
                        if (++falhas == 1) ADD_FAILURE() << e.what();
                        if (tr.active()) tr.rollback();
                    }
                }
                tr.commit();
            });
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(falhas, 0);
        QList<int> todos;
        for (const auto& v : valores)
            todos += v;
        return todos;
    }

    // The way the registries include: the row and a log row under the code tried.
    void insereMarca(Transaction& tr, int codigo, const QString& descricao = "MINHA") {
        Query log(tr, "INSERT INTO TBLOGUSUARIO (TPACAO, OBSACAO) VALUES (1, :T)");
        log.setParam("T", QString("tentou %1").arg(codigo));
        log.exec();
        Query q(tr, "INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (:C, :D)");
        q.setParam("C", codigo);
        q.setParam("D", descricao);
        q.exec();
    }
};

using IncluiComProximoCodigoTest = CodigoNovoTest;

TEST_OF(IncluiComProximoCodigo, ACodeTakenMeanwhileIsTriedAgainWithTheNextOne) {
    exec(main_, "INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (4, 'ANTIGA')");
    Transaction tr(main_);
    QList<int> tentados;
    const int codigo = IncluiComProximoCodigo(tr, "TBMARCA", "CODMARCA", [&](int c) {
        tentados << c;
        // Another workstation read the same largest code and stored it first.
        if (tentados.size() == 1) outraEstacaoGrava(c);
        insereMarca(tr, c);
    });
    tr.commit();
    EXPECT_EQ(tentados, QList<int>({5, 6}));
    EXPECT_EQ(codigo, 6) << "the code returned is the code stored";
    EXPECT_EQ(dumpTable(tr, "TBMARCA", "CODMARCA"),
              QStringList({"CODMARCA=4|DESCMARCA=ANTIGA", "CODMARCA=5|DESCMARCA=DA OUTRA ESTACAO",
                           "CODMARCA=6|DESCMARCA=MINHA"}));
    Query log(tr, "SELECT OBSACAO FROM TBLOGUSUARIO");
    log.open();
    EXPECT_EQ(log.field(0).asText(), "tentou 6") << "the failed attempt's rows were undone";
    log.next();
    EXPECT_TRUE(log.eof());
}

TEST_OF(IncluiComProximoCodigo, OneUnitOfWorkMayIncludeSeveralRowsAndNamesArePlain) {
    Transaction tr(main_);
    for (int esperado : {1, 2, 3})
        EXPECT_EQ(IncluiComProximoCodigo(tr, "TBMARCA", "CODMARCA", [&](int c) { insereMarca(tr, c); }),
                  esperado);
    tr.commit();
    EXPECT_THROW(IncluiComProximoCodigo(tr, "TBMARCA; DROP TABLE X", "CODMARCA", [](int) {}),
                 std::invalid_argument);
}

TEST_OF(IncluiComProximoCodigo, EveryCodeTakenGivesUpAfterAFewTries) {
    Transaction tr(main_);
    int chamadas = 0;
    try {
        IncluiComProximoCodigo(tr, "TBMARCA", "CODMARCA", [&](int c) {
            ++chamadas;
            outraEstacaoGrava(c);
            insereMarca(tr, c);
        });
        FAIL() << "every code was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isKeyViolation()) << e.message().toStdString();
    }
    EXPECT_EQ(chamadas, kTentativasCodigoNovo);
    EXPECT_EQ(contaLinhas(tr, "SELECT COUNT(*) FROM TBLOGUSUARIO"), 0);
    EXPECT_EQ(contaLinhas(tr, "SELECT COUNT(*) FROM TBMARCA WHERE DESCMARCA = 'MINHA'"), 0);
}

TEST_OF(IncluiComProximoCodigo, OtherFailuresAreNotTriedAgain) {
    exec(main_, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (1, 'ANA')");
    struct Caso {
        const char* nome;
        const char* tabela;
        const char* coluna;
        std::function<void(Transaction&, int)> insere;
        bool chave; // fails as a key violation (of another key)
    };
    const std::vector<Caso> casos = {
        {"a description too long for its column", "TBMARCA", "CODMARCA",
         [this](Transaction& tr, int c) { insereMarca(tr, c, QString(60, 'X')); }, false},
        {"another unique key (the user name) while the code is free", "TBUSUARIO", "CODUSU",
         [](Transaction& tr, int c) {
             Query q(tr, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (:C, ' ana ')");
             q.setParam("C", c);
             q.exec();
         },
         true},
        {"an error that is not the database's", "TBMARCA", "CODMARCA",
         [this](Transaction& tr, int c) {
             insereMarca(tr, c);
             throw std::runtime_error("falhou");
         },
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Transaction tr(main_);
        int chamadas = 0;
        bool chave = false;
        try {
            IncluiComProximoCodigo(tr, caso.tabela, caso.coluna, [&](int c) {
                ++chamadas;
                caso.insere(tr, c);
            });
            ADD_FAILURE() << "the failure must pass on";
        } catch (const DbError& e) {
            chave = e.isKeyViolation();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(chamadas, 1);
        EXPECT_EQ(chave, caso.chave);
        // The unit of work goes on without the attempt's rows.
        EXPECT_EQ(contaLinhas(tr, "SELECT COUNT(*) FROM TBLOGUSUARIO"), 0);
        EXPECT_EQ(contaLinhas(tr, "SELECT COUNT(*) FROM TBMARCA"), 0);
    }
}

// Workstations whose users confirm an include into one registry at the same moment,
// round after round (each one commits its include and reads the registry's list
// again, as the screens do): none fails, and the codes are 1 to n.
TEST_OF(IncluiComProximoCodigo, WorkstationsIncludingAtOnceNeverFail) {
    constexpr int estacoes = 6, rodadas = 50;
    const QList<int> codigos = aoMesmoTempo(estacoes, rodadas, [&](Transaction& tr) {
        tr.ensureStarted();
        const int codigo =
            IncluiComProximoCodigo(tr, "TBMARCA", "CODMARCA", [&](int c) { insereMarca(tr, c); });
        tr.commitRetaining();
        Query lista(tr, "SELECT * FROM TBMARCA WHERE CODMARCA <> 0 ORDER BY CODMARCA");
        lista.open();
        lista.fetchAll();
        return codigo;
    });
    EXPECT_EQ(QSet<int>(codigos.begin(), codigos.end()).size(), estacoes * rodadas)
        << "each code returned was stored once";
    Transaction tr(main_);
    EXPECT_EQ(contaLinhas(tr, "SELECT COUNT(*) FROM TBMARCA"), estacoes * rodadas);
    EXPECT_EQ(contaLinhas(tr, "SELECT MAX(CODMARCA) FROM TBMARCA"), estacoes * rodadas);
    EXPECT_EQ(contaLinhas(tr, "SELECT COUNT(*) FROM TBLOGUSUARIO"), estacoes * rodadas)
        << "one log row per brand stored";
}

using TakeNextCounterTest = CodigoNovoTest;

// A counter update that waited for another workstation's update of the same row
// takes the number that one left, instead of failing.
TEST_OF(TakeNextCounter, ACounterUpdateThatMeetsAnotherOneIsTriedAgain) {
    exec(main_, "INSERT INTO TBCONFIG (CODPEDIDO, CODRECIBO) VALUES (10, 0)");
    Transaction outra(outra_);
    EXPECT_EQ(TakeNextCounter(outra, ConfigCounter::Pedido), 11);
    int idEspera = 0;
    std::promise<int> id;
    auto resultado = std::async(std::launch::async, [&] {
        Database db = Database::attach(install_.mainPath());
        Transaction tr(db);
        {
            Query q(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
            q.open();
            id.set_value(q.field(0).asInt());
        }
        const int n = TakeNextCounter(tr, ConfigCounter::Pedido);
        tr.commit();
        return n;
    });
    idEspera = id.get_future().get();
    // Commit once the update waits for this row (a statement of its own still running).
    EXPECT_TRUE(waitFor([&] {
        Transaction mon(main_);
        Query q(mon, "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :A AND MON$STATE = 1 "
                     "AND MON$SQL_TEXT CONTAINING 'CODPEDIDO'");
        q.setParam("A", idEspera);
        q.open();
        return q.field(0).asInt() > 0;
    }));
    outra.commit();
    EXPECT_EQ(resultado.get(), 12);
}

// Workstations storing documents at the same moment, round after round.
TEST_OF(TakeNextCounter, WorkstationsTakingNumbersAtOnceNeverFail) {
    exec(main_, "INSERT INTO TBCONFIG (CODPEDIDO, CODRECIBO) VALUES (0, 0)");
    constexpr int estacoes = 6, rodadas = 40;
    const QList<int> numeros = aoMesmoTempo(estacoes, rodadas, [](Transaction& tr) {
        // A receipt: its number and its row in one unit of work.
        const int n = TakeNextCounter(tr, ConfigCounter::Recibo);
        Query log(tr, "INSERT INTO TBLOGUSUARIO (TPACAO, OBSACAO) VALUES (1, :T)");
        log.setParam("T", QString("recibo %1").arg(n));
        log.exec();
        tr.commit();
        return n;
    });
    EXPECT_EQ(QSet<int>(numeros.begin(), numeros.end()).size(), estacoes * rodadas);
    EXPECT_EQ(*std::max_element(numeros.begin(), numeros.end()), estacoes * rodadas) << "no number skipped";
}
