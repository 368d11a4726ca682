/*
 * Checks how the TBCONFIG rows of the main and the local database load into structs, how counters
 * are taken from the main one, and how the open and reopen helpers place a query. Rows go in
 * through plain SQL and are mostly read back in the same transaction, so little needs a commit.
 * The counter test does commit, because its row must survive a rollback and be seen by other
 * connections.
 */
#include "db/ConfigRows.h"
#include "core/Secrets.h"
#include "db/AuxiliarDb.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

using namespace velmora;
using namespace velmora::test;

class ConfigRowsTest : public testing::Test {
protected:
    // Declared first because both connections take their paths from it. Members are destroyed in
    // reverse order, so the connections go before the install does.
    TempInstall install_{TempInstall::Main | TempInstall::Local};
    Database main_ = Database::attach(install_.mainPath());
    Database local_ = Database::attach(install_.localPath());
};

TEST_OF(ConfigRows, MissingRowsReadAsZerosAndEmptyTexts) {
    Transaction tm(main_), tl(local_);
    const ConfigMain m = ConfigMain::load(tm);
    EXPECT_FALSE(m.exists);
    EXPECT_EQ(m.CODPEDIDO, 0);
    EXPECT_EQ(m.RAZAOSOCEMP, "");
    const ConfigLocal l = ConfigLocal::load(tl);
    EXPECT_FALSE(l.exists);
    EXPECT_EQ(l.TERMINAL, 0) << "order numbers then end in -0";
    // Loading tolerates an absent row, but a counter has nowhere to keep its new value without
    // one, so taking a number must fail.
    EXPECT_THROW(TakeNextCounter(tm, ConfigCounter::Pedido), DbError);
}

TEST_OF(ConfigRows, ValuesNullsAndSpreadsheetColumns) {
    Transaction tr(main_);
    Query ins(tr, "INSERT INTO TBCONFIG (RAZAOSOCEMP, OBSPEDIDO, CODPEDIDO, QTDDIASREC, COR1, COR2, TAM100) "
                  "VALUES (:R, :O, 41, NULL, 0, 7, 3)");
    ins.setParam("R", QString::fromUtf8("Representações São João"));
    ins.setParam("O", QString::fromUtf8("PEDIDO SUJEITO À APROVAÇÃO"));
    ins.exec();
    const ConfigMain m = ConfigMain::load(tr);
    EXPECT_TRUE(m.exists);
    EXPECT_EQ(m.RAZAOSOCEMP, QString::fromUtf8("Representações São João"));
    EXPECT_EQ(m.OBSPEDIDO, QString::fromUtf8("PEDIDO SUJEITO À APROVAÇÃO"));
    EXPECT_EQ(m.CODPEDIDO, 41);
    EXPECT_EQ(m.QTDDIASREC, 0) << "NULL reads as 0";
    // Column numbers start at 1 and indexes at 0, so COR1 lands in COR[0] and TAM100 in TAM[99].
    // The optional keeps a stored 0 apart from NULL, which QTDDIASREC does not.
    EXPECT_EQ(m.COR[0], std::optional<int>(0)) << "0 names the first spreadsheet column";
    EXPECT_EQ(m.COR[1], std::optional<int>(7));
    EXPECT_EQ(m.COR[2], std::nullopt) << "a column without a value is not imported";
    EXPECT_EQ(m.TAM[99], std::optional<int>(3));
}

TEST_OF(ConfigRows, InvertedFlagsWithoutValueReadAsTicked) {
    Transaction tr(local_);
    // Only TERMINAL is given, so the three flags below come from columns that the insert left out.
    Query(tr, "INSERT INTO TBCONFIG (TERMINAL) VALUES (3)").exec();
    const ConfigLocal l = ConfigLocal::load(tr);
    EXPECT_EQ(l.TERMINAL, 3);
    // 0 stands for a ticked box in these columns.
    EXPECT_EQ(l.LIMPAREMAILSERV, 0);
    EXPECT_EQ(l.POPREQSSL, 0);
    EXPECT_EQ(l.POPREQAUTENTICACAO, 0);
}

TEST_OF(ConfigRows, MailPasswordsAreStoredProtectedAndReadPlain) {
    Transaction tr(local_);
    const QString pop = QString::fromUtf8("señhaPOP!"), smtp = "smtp-secret";
    Query ins(tr, "INSERT INTO TBCONFIG (SENHAEMAIL, SENHAEMAILACBR) VALUES (:A, :B)");
    ins.setParam("A", Secrets::protect(pop));
    ins.setParam("B", smtp); // a row written before passwords were protected
    ins.exec();
    // Reads the column directly, past ConfigLocal, to see the stored form instead of the loaded
    // one.
    Query raw(tr, "SELECT SENHAEMAIL FROM TBCONFIG");
    raw.open();
    EXPECT_FALSE(raw.field(0).asText().contains(pop)) << "never stored as plain text";
    const ConfigLocal l = ConfigLocal::load(tr);
    EXPECT_EQ(l.SENHAEMAIL, pop);
    EXPECT_EQ(l.SENHAEMAILACBR, smtp) << "a legacy value reads unchanged";
}

TEST_OF(ConfigRows, CountersRiseInsideTheUnitOfWorkAndRollBackWithIt) {
    Transaction tr(main_);
    Query(tr, "INSERT INTO TBCONFIG (CODPEDIDO, CODRECIBO) VALUES (NULL, 9)").exec();
    // Without this commit the rollback below would remove the row itself, not just the numbers
    // taken from it.
    tr.commit();
    EXPECT_EQ(TakeNextCounter(tr, ConfigCounter::Pedido), 1) << "a counter without a value starts at 1";
    EXPECT_EQ(TakeNextCounter(tr, ConfigCounter::Recibo), 10);
    tr.rollback();
    EXPECT_EQ(TakeNextCounter(tr, ConfigCounter::Pedido), 1) << "a failed document gives its number back";
    tr.commit();
    // The 1 taken before is now committed, so the count goes on from there.
    EXPECT_EQ(TakeNextCounter(tr, ConfigCounter::Pedido), 2);
    tr.commit();

    // Two workstations at once never take the same number.
    constexpr int perSide = 40;
    // Each thread opens its own connection and transaction, as two workstations would.
    auto side = [&](QList<int>* got) {
        Database db = Database::attach(install_.mainPath());
        Transaction t(db);
        while (got->size() < perSide) {
            try {
                const int n = TakeNextCounter(t, ConfigCounter::Pedido);
                t.commit();
                // Kept only after the commit succeeded; a number from a failed unit goes back and
                // may be taken again.
                got->append(n);
            } catch (const DbError& e) {
                ASSERT_TRUE(e.isUpdateConflict()) << e.message().toStdString();
                t.rollback();
            }
        }
    };
    QList<int> a, b;
    std::thread ta(side, &a), tb(side, &b);
    ta.join();
    tb.join();
    // A set drops duplicates, so its size reaches 80 only if all 40 numbers of both sides differ.
    QSet<int> all(a.begin(), a.end());
    for (int n : b)
        all.insert(n);
    EXPECT_EQ(all.size(), 2 * perSide);
}

TEST_OF(ConfigRows, AbreConsultaCountsEveryRowAndStandsOnTheFirst) {
    Transaction tr(main_);
    Query q(tr);
    EXPECT_EQ(AbreConsulta(q, "SELECT * FROM TBUSUARIO"), 0) << "an empty result";
    Query ins(tr, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (:C, :N)");
    for (int i = 1; i <= 3; ++i) {
        ins.setParam("C", i);
        ins.setParam("N", QString("U%1").arg(i));
        ins.exec();
    }
    // The text still set is the SELECT from the first call, which now finds the three rows
    // inserted in this same transaction.
    EXPECT_EQ(AbreConsulta(q, "  "), 3) << "a blank text reopens the query's current SQL";
    q.setSql("SELECT CODUSU FROM TBUSUARIO WHERE CODUSU >= :C ORDER BY CODUSU");
    q.setParam("C", 2);
    EXPECT_EQ(AbreConsulta(q, ""), 2);
    EXPECT_EQ(q.field(0).asInt(), 2);
    // Moves to CODUSU 3 first, so reading 2 afterwards proves that the reopening went back to the
    // first row and kept C = 2.
    q.last();
    ReabreDataSet(q);
    EXPECT_EQ(q.field(0).asInt(), 2);
    EXPECT_EQ(q.recordCount(), 2);
}
