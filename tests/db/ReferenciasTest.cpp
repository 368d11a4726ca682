/*
 * Checks that a row naming another row and the removal of that other row cannot both succeed when
 * two connections do them at once. A table of cases pairs a statement that names a parent with one
 * that deletes or renumbers it; the fixture runs the pair on two attachments to one database,
 * holds the first transaction open until the second statement is seen waiting, then commits the
 * first. The remaining tests cover parents shared without blocking, codes of 0 that name nothing,
 * and the upgrade of older data holding codes without a parent. Parents must be committed before a
 * pair runs, and restored after it, because the cases share them.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/SqlScript.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <future>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Runs a statement without parameters inside the caller's transaction. Nothing is committed here,
// and a DbError passes through to the caller, which the tests rely on.
void exec(Transaction& tr, const QString& sql) {
    Query(tr, sql).exec();
}

// Reads the first column of the first row in a transaction of its own, so it counts committed rows
// and misses what another open transaction has written. Call it once both units of work are over.
int conta(Database& db, const QString& sql) {
    Transaction tr(db);
    Query q(tr, sql);
    q.open();
    return q.field(0).asInt();
}

// Gives the server's number for the attachment that tr runs on, the same number that emEspera
// looks up as MON$ATTACHMENT_ID. RDB$DATABASE holds exactly one row, so the select returns one
// value.
int conexao(Transaction& tr) {
    Query q(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    q.open();
    return q.field(0).asInt();
}

// A row that names another, and the statement that takes that other one away.
struct Referencia {
    // Shown through SCOPED_TRACE, so that a failure inside the loop tells which case it belongs
    // to.
    const char* nome;
    const char* filho;  // names the parent
    // Must be refused after filho is committed. When it runs first it succeeds, and the parent is
    // then gone until the test puts it back.
    const char* pai;    // deletes (or renumbers) the parent
    // Expected to give 0 after either order. Codes that mean "none" (0, or NULL for sellers and
    // manufacturers) are left out of the count; the user query has no such filter, so it would
    // also count a user with a NULL seller.
    const char* existe; // counts rows that name a parent that does not exist
};

// The cases share fixed keys: the parent is 2 (or 'SP'), and an inserted child is 10 (or 'P10').
// The fixture seeds those parents and the first test deletes those children between its two runs,
// so a case with another key or table needs both places extended. The region case renumbers 2 to 9
// instead of deleting, since changing a key takes the row away from those who name it just as
// well.
const Referencia kReferencias[] = {
    {"client -> seller", "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODVENDCLI) VALUES (10, 'NOVO', 2)",
     "DELETE FROM TBVENDEDOR WHERE CODVEND = 2",
     "SELECT COUNT(*) FROM TBCLIENTE C WHERE C.CODVENDCLI <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM TBVENDEDOR V WHERE V.CODVEND = C.CODVENDCLI)"},
    {"client altered -> seller", "UPDATE TBCLIENTE SET CODVENDCLI = 2 WHERE CODCLI = 1",
     "DELETE FROM TBVENDEDOR WHERE CODVEND = 2",
     "SELECT COUNT(*) FROM TBCLIENTE C WHERE C.CODVENDCLI <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM TBVENDEDOR V WHERE V.CODVEND = C.CODVENDCLI)"},
    {"client -> category", "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODCAT) VALUES (10, 'NOVO', 2)",
     "DELETE FROM TBCATEGORIA WHERE CODCAT = 2",
     "SELECT COUNT(*) FROM TBCLIENTE C WHERE C.CODCAT <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM TBCATEGORIA P WHERE P.CODCAT = C.CODCAT)"},
    {"client -> region", "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODREGIAO) VALUES (10, 'NOVO', 2)",
     "UPDATE TBREGIAO SET CODREGIAO = 9 WHERE CODREGIAO = 2",
     "SELECT COUNT(*) FROM TBCLIENTE C WHERE C.CODREGIAO <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM TBREGIAO P WHERE P.CODREGIAO = C.CODREGIAO)"},
    {"client -> carrier", "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODTRANSP) VALUES (10, 'NOVO', 2)",
     "DELETE FROM TBTRANSP WHERE CODTRANSP = 2",
     "SELECT COUNT(*) FROM TBCLIENTE C WHERE C.CODTRANSP <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM TBTRANSP P WHERE P.CODTRANSP = C.CODTRANSP)"},
    {"product -> group", "INSERT INTO TBPRODUTO (REPPRO, CODPRO, CODGRUPO, CODMARCA) VALUES (1, 'P10', 2, 0)",
     "DELETE FROM TBGRUPO WHERE CODGRU = 2",
     "SELECT COUNT(*) FROM TBPRODUTO C WHERE C.CODGRUPO <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM TBGRUPO P WHERE P.CODGRU = C.CODGRUPO)"},
    {"product -> brand", "INSERT INTO TBPRODUTO (REPPRO, CODPRO, CODGRUPO, CODMARCA) VALUES (1, 'P10', 0, 2)",
     "DELETE FROM TBMARCA WHERE CODMARCA = 2",
     "SELECT COUNT(*) FROM TBPRODUTO C WHERE C.CODMARCA <> 0 AND NOT EXISTS "
     "(SELECT 1 FROM TBMARCA P WHERE P.CODMARCA = C.CODMARCA)"},
    {"user -> seller", "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, CODVEND) VALUES (10, 'NOVO', 2)",
     "DELETE FROM TBVENDEDOR WHERE CODVEND = 2",
     "SELECT COUNT(*) FROM TBUSUARIO C WHERE NOT EXISTS "
     "(SELECT 1 FROM TBVENDEDOR P WHERE P.CODVEND = C.CODVEND)"},
    {"seller -> neighbourhood",
     "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, CODBAIVEND) VALUES (10, 'NOVO', 2)",
     "DELETE FROM TBBAIRRO WHERE CODBAI = 2",
     "SELECT COUNT(*) FROM TBVENDEDOR C WHERE C.CODBAIVEND IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM TBBAIRRO P WHERE P.CODBAI = C.CODBAIVEND)"},
    {"seller -> city", "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, CODCIDVEND) VALUES (10, 'NOVO', 2)",
     "DELETE FROM TBMUNICIPIO WHERE CODMUN = 2",
     "SELECT COUNT(*) FROM TBVENDEDOR C WHERE C.CODCIDVEND IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM TBMUNICIPIO P WHERE P.CODMUN = C.CODCIDVEND)"},
    {"seller -> state", "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, UFVEND) VALUES (10, 'NOVO', 'SP')",
     "DELETE FROM TBUF WHERE CODUF = 'SP'",
     "SELECT COUNT(*) FROM TBVENDEDOR C WHERE C.UFVEND IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM TBUF P WHERE P.CODUF = C.UFVEND)"},
    {"manufacturer -> neighbourhood",
     "INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA, CODBAIRRO) VALUES (10, 'NOVA', 2)",
     "DELETE FROM TBBAIRRO WHERE CODBAI = 2",
     "SELECT COUNT(*) FROM TBREPRESENTADAS C WHERE C.CODBAIRRO IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM TBBAIRRO P WHERE P.CODBAI = C.CODBAIRRO)"},
    {"manufacturer -> city",
     "INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA, CODMUNICIPIO) VALUES (10, 'NOVA', 2)",
     "DELETE FROM TBMUNICIPIO WHERE CODMUN = 2",
     "SELECT COUNT(*) FROM TBREPRESENTADAS C WHERE C.CODMUNICIPIO IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM TBMUNICIPIO P WHERE P.CODMUN = C.CODMUNICIPIO)"},
    {"manufacturer -> state", "INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA, UF) VALUES (10, 'NOVA', 'SP')",
     "DELETE FROM TBUF WHERE CODUF = 'SP'",
     "SELECT COUNT(*) FROM TBREPRESENTADAS C WHERE C.UF IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM TBUF P WHERE P.CODUF = C.UF)"},
};

} // namespace

// Gives each test a fresh main database with two attachments, so that one can hold a row while the
// other waits for it.
class ReferenciasTest : public testing::Test {
protected:
    // The members below are initialised before this body runs, so a_ is already attached although
    // it is declared later in the class.
    ReferenciasTest() {
        Transaction tr(a_);
        for (const char* sql : {
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (2, 'DOIS')",
                 "INSERT INTO TBCATEGORIA (CODCAT, NOMECAT) VALUES (2, 'DOIS')",
                 "INSERT INTO TBREGIAO (CODREGIAO, NOMEREGIAO) VALUES (2, 'DOIS')",
                 "INSERT INTO TBTRANSP (CODTRANSP, FANTRANSP) VALUES (2, 'DOIS')",
                 "INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (2, 'DOIS')",
                 "INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (2, 'DOIS')",
                 "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (2, 'DOIS')",
                 "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (2, 'DOIS')",
                 "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('SP', 'SAO PAULO')",
                 "INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (1, 'UMA')",
                 // 0 names nothing: a client and a product without any of them.
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODCAT, CODVENDCLI, CODREGIAO, CODTRANSP) "
                 "VALUES (1, 'SEM NADA', 0, 0, 0, 0)",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, CODGRUPO, CODMARCA) VALUES (1, 'P1', 0, 0)",
             })
            exec(tr, sql);
        // Without this commit b_ would not see the parents, and the pairs would fail for want of a
        // parent rather than because of each other.
        tr.commit();
    }

    // Declared before the attachments on purpose: members are built in this order and destroyed in
    // reverse, so the files exist before a_ and b_ attach and outlive both.
    TempInstall install_{TempInstall::Main};
    Database a_ = Database::attach(install_.mainPath());
    // Used by the worker thread in aoMesmoTempo while the main thread keeps working on a_.
    Database b_ = Database::attach(install_.mainPath());

    // Waits until the connection's statement is running (here: waiting for a row
    // the other unit of work holds).
    bool emEspera(int conexao) {
        // Each poll opens a new transaction because the server freezes its monitoring tables at
        // the first read within a transaction; a single one would keep repeating its first answer.
        // State 1 means the statement is executing, and a statement blocked on a row still counts
        // as that. The poll runs on a_, beside the transaction already open there.
        return waitFor([&] {
            Transaction mon(a_);
            Query q(mon,
                    "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :A AND MON$STATE = 1");
            q.setParam("A", conexao);
            q.open();
            return q.field(0).asInt() > 0;
        });
    }

    // Runs primeiro in one unit of work (left open), then segundo in another on its
    // own thread; once segundo waits, the first commits. Returns whether segundo
    // succeeded; the first always does.
    bool aoMesmoTempo(const QString& primeiro, const QString& segundo) {
        // The first statement runs before the thread is started, so its row is already held when
        // segundo arrives. Example: primeiro inserts client 10 naming seller 2, segundo deletes
        // seller 2 and waits, t1 commits, the delete fails, and the result is false.
        Transaction t1(a_);
        exec(t1, primeiro);
        // Carries the worker's connection number to the main thread, which needs it to recognise
        // the waiting statement.
        std::promise<int> id;
        // The async policy is required. A deferred task would start only at resultado.get(), and
        // the wait for the connection number before it would never end.
        auto resultado = std::async(std::launch::async, [&] {
            Transaction t2(b_);
            // Must come before segundo: once that statement blocks, this thread can say nothing
            // until t1 commits, and t1 commits only after the number has arrived.
            id.set_value(conexao(t2));
            try {
                exec(t2, segundo);
                t2.commit();
                return true;
            } catch (const DbError& e) {
                // The loser may be told either that the reference is violated or that its update
                // conflicts with the other one. A DbError of another kind fails the test here,
                // though the function still returns false.
                EXPECT_TRUE(e.isReferenceViolation() || e.isUpdateConflict()) << e.message().toStdString();
                t2.rollback();
                return false;
            }
        });
        // Keeps t1 open until segundo is really blocked; an earlier commit would merely run the
        // two statements one after the other. This is an expectation and not an assertion, so even
        // when no wait is seen t1 still commits and the worker can finish.
        EXPECT_TRUE(emEspera(id.get_future().get()));
        // Releases the waiting statement, which is then judged against the committed result of
        // primeiro.
        t1.commit();
        // Joins the worker before t1 and the promise go out of scope, and rethrows here an
        // exception that was not a DbError.
        return resultado.get();
    }
};

// Every case runs in both orders, because a check made by just one side, the child or the parent,
// would let one of the orders leave a row that names nothing.
TEST_OF(Referencias, ARowBeingNamedCannotBeTakenAwayAtTheSameTime) {
    for (const Referencia& r : kReferencias) {
        SCOPED_TRACE(r.nome);
        // A names the parent and B deletes it while A is open: B waits, then fails.
        EXPECT_FALSE(aoMesmoTempo(r.filho, r.pai)) << "the delete must fail once the name is committed";
        // Read after both units of work have ended, so the count covers what was committed by
        // whichever side won.
        EXPECT_EQ(conta(a_, r.existe), 0);
        // Again in the other order: B deletes first, and the name fails.
        {
            // The first run committed its child, which would make the same insert clash on its key
            // and keep the parent from being deleted. All the child tables are swept whatever the
            // case; a delete that finds no row does nothing.
            Transaction tr(a_);
            exec(tr, "DELETE FROM TBCLIENTE WHERE CODCLI = 10");
            // The "client altered" case changes the seeded client 1 instead of inserting client
            // 10, so that row is set back to naming no seller.
            exec(tr, "UPDATE TBCLIENTE SET CODVENDCLI = 0 WHERE CODCLI = 1");
            exec(tr, "DELETE FROM TBPRODUTO WHERE CODPRO = 'P10'");
            exec(tr, "DELETE FROM TBUSUARIO WHERE CODUSU = 10");
            exec(tr, "DELETE FROM TBVENDEDOR WHERE CODVEND = 10");
            exec(tr, "DELETE FROM TBREPRESENTADAS WHERE CODREP = 10");
            tr.commit();
        }
        // Here the removal is the one that commits, and the child's statement is rolled back. No
        // child is left to clear away, but the parent is missing afterwards.
        EXPECT_FALSE(aoMesmoTempo(r.pai, r.filho)) << "naming a row being deleted must fail";
        EXPECT_EQ(conta(a_, r.existe), 0);
        // Put the parents back for the next case.
        Transaction tr(a_);
        // UPDATE OR INSERT matches on the primary key, so the one list serves every case: it
        // brings back the parent that went and rewrites those still there. Region 9 is what the
        // renumbering case leaves behind, and it is dropped before region 2 is made again.
        for (const char* sql : {
                 "UPDATE OR INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (2, 'DOIS')",
                 "UPDATE OR INSERT INTO TBCATEGORIA (CODCAT, NOMECAT) VALUES (2, 'DOIS')",
                 "DELETE FROM TBREGIAO WHERE CODREGIAO = 9",
                 "UPDATE OR INSERT INTO TBREGIAO (CODREGIAO, NOMEREGIAO) VALUES (2, 'DOIS')",
                 "UPDATE OR INSERT INTO TBTRANSP (CODTRANSP, FANTRANSP) VALUES (2, 'DOIS')",
                 "UPDATE OR INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (2, 'DOIS')",
                 "UPDATE OR INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (2, 'DOIS')",
                 "UPDATE OR INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (2, 'DOIS')",
                 "UPDATE OR INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (2, 'DOIS')",
                 "UPDATE OR INSERT INTO TBUF (CODUF, DESCUF) VALUES ('SP', 'SAO PAULO')",
             })
            exec(tr, sql);
        tr.commit();
    }
}

TEST_OF(Referencias, ARowNamedBySeveralAtOnceBlocksNoneOfThem) {
    // Two workstations saving clients of the same seller at the same moment.
    Transaction t1(a_);
    // Stays uncommitted while t2 does all its work, so t2 names seller 2 and category 2 while
    // another open transaction does too.
    exec(t1, "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODVENDCLI, CODCAT) VALUES (10, 'A', 2, 2)");
    Transaction t2(b_, 1); // a wait would end in a conflict here
    EXPECT_NO_THROW(
        exec(t2, "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODVENDCLI, CODCAT) VALUES (11, 'B', 2, 2)"));
    // Naming the seller from an existing client must be as free of waits as naming it from a new
    // one.
    EXPECT_NO_THROW(exec(t2, "UPDATE TBCLIENTE SET CODVENDCLI = 2 WHERE CODCLI = 1"));
    // CODVEND is not touched, so the clients still name the same seller, even the one that t1 has
    // not committed yet.
    EXPECT_NO_THROW(exec(t2, "UPDATE TBVENDEDOR SET NOMEVEND = 'DOIS ALTERADO' WHERE CODVEND = 2"))
        << "altering the seller is not taking it away";
    t2.commit();
    t1.commit();
    // Clients 10 and 11, plus client 1 that t2 altered. t2 committed first although t1 began
    // first, so neither depended on the other's end.
    EXPECT_EQ(conta(a_, "SELECT COUNT(*) FROM TBCLIENTE WHERE CODVENDCLI = 2"), 3);
}

TEST_OF(Referencias, ZeroNamesNothingAndStaysZero) {
    // The same transaction object is used on after each commit or rollback. What has to survive a
    // later rollback is therefore committed first, such as the category given to client 1.
    Transaction tr(a_);
    // A committed name refuses the delete, as before.
    exec(tr, "UPDATE TBCLIENTE SET CODCAT = 2 WHERE CODCLI = 1");
    tr.commit();
    // Caught by hand and not with EXPECT_THROW, because the kind of error matters as well as the
    // fact that there is one.
    try {
        exec(tr, "DELETE FROM TBCATEGORIA WHERE CODCAT = 2");
        FAIL() << "a category in use was deleted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isReferenceViolation()) << e.message().toStdString();
    }
    // Client 1 keeps category 2, which was committed before the refused delete.
    tr.rollback();
    EXPECT_THROW(exec(tr, "UPDATE TBCLIENTE SET CODTRANSP = 7 WHERE CODCLI = 1"), DbError)
        << "a carrier that does not exist";
    tr.rollback();
    // Back to none: the category can go, and the client reads 0 as written.
    exec(tr, "UPDATE TBCLIENTE SET CODCAT = 0 WHERE CODCLI = 1");
    // Accepted in the same transaction that cleared the name; no commit is needed in between.
    exec(tr, "DELETE FROM TBCATEGORIA WHERE CODCAT = 2");
    // The reference columns follow the visible ones whatever a statement writes.
    exec(tr, "UPDATE TBPRODUTO SET CODMARCA_REF = 2, CODGRUPO = 2 WHERE CODPRO = 'P1'");
    tr.commit();
    {
        // P1 is the one product, so the query needs no filter.
        Query p(tr, "SELECT CODGRUPO, CODMARCA, CODGRUPO_REF, CODMARCA_REF FROM TBPRODUTO");
        p.open();
        // The update set the visible group to 2, and CODGRUPO_REF came out as 2. It also wrote 2
        // straight into CODMARCA_REF while CODMARCA stayed 0, and that value was overruled: the
        // reference reads NULL.
        EXPECT_EQ(p.field(0).asInt(), 2);
        EXPECT_EQ(p.field(1).asInt(), 0);
        EXPECT_EQ(p.field(2).asInt(), 2);
        EXPECT_TRUE(p.field(3).isNull());
    }
    Query q(tr, "SELECT CODCAT, CODVENDCLI, CODREGIAO, CODTRANSP, CODCAT_REF, CODVENDCLI_REF FROM TBCLIENTE");
    q.open();
    // The first four columns are the visible codes, which must read as a written 0 and not as
    // NULL.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.field(i).asText(), "0") << i;
    // A foreign key ignores NULL but would demand a parent for 0, hence NULL in the reference
    // columns beside a visible 0.
    EXPECT_TRUE(q.field(4).isNull());
    EXPECT_TRUE(q.field(5).isNull());
}

// Rows of an older database that name rows that do not exist: the upgrade makes
// them name none, and keeps every valid name.
TEST(ReferenciasMigracao, DanglingCodesOfOlderDataNameNone) {
    // Just the folder of this installation is used; the database is made below, script by script,
    // to stop at an older schema.
    TempInstall install(0);
    Database db = Database::create(install.root() + "/antigo.fdb");
    int anterior = 0;
    for (const SchemaScript& s : SchemaRunner::scripts(SchemaKind::Main)) {
        // Stops at the first script whose name contains "referencias", leaving in anterior the
        // number of the script before it. Were that script number 12, scripts 1 to 11 would have
        // run and anterior would be 11.
        if (s.name.contains("referencias")) break;
        for (const QString& stmt : splitSqlScript(s.text))
            db.executeImmediate(stmt);
        anterior = s.number;
    }
    {
        Transaction tr(db);
        // The scripts were executed directly, without the runner, so the version is written by
        // hand. It tells apply below where to go on from; a lower number would run scripts again
        // over tables that exist.
        Query v(tr, "UPDATE TBINFBANCO SET VERSAODB = :V");
        v.setParam("V", anterior);
        v.exec();
        // Valid names are mixed with dangling ones. Neighbourhood 1, group 3 and seller 2 exist;
        // neighbourhood 5, city 6, state ZZ, seller 9, group 7 and brand 1 do not. Seller 2 also
        // has an empty state, and product B a NULL brand.
        for (const char* sql : {
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, CODBAIVEND, CODCIDVEND, UFVEND) "
                 "VALUES (1, 'UM', 5, 6, 'ZZ')",
                 "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (1, 'CENTRO')",
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, CODBAIVEND, UFVEND) VALUES (2, 'DOIS', 1, '')",
                 "INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA, CODBAIRRO, CODMUNICIPIO, UF) "
                 "VALUES (1, 'UMA', 1, 6, 'ZZ')",
                 "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, CODVEND) VALUES (1, 'ANA', 9)",
                 "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, CODVEND) VALUES (2, 'BIA', 2)",
                 "INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (3, 'TRES')",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, CODGRUPO, CODMARCA) VALUES (1, 'A', 3, 1)",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, CODGRUPO, CODMARCA) VALUES (1, 'B', 7, NULL)",
             })
            exec(tr, sql);
        tr.commit();
        // Written past the triggers of the time, as older versions could.
        Transaction t2(db);
        exec(t2, "ALTER TRIGGER TBCLIENTE_BIU_REF INACTIVE");
        // The server applies a trigger change at commit, so the insert has to come after it.
        t2.commit();
        // Category 4 and region 5 do not exist, seller 2 does, and carrier 0 already means none.
        exec(t2, "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODCAT, CODVENDCLI, CODREGIAO, CODTRANSP) "
                 "VALUES (1, 'X', 4, 2, 5, 0)");
        t2.commit();
    }
    SchemaRunner::apply(db, SchemaKind::Main);
    Transaction tr(db);
    // Turns each row into one comma-separated text with "-" for NULL, which keeps NULL distinct
    // from 0 and from an empty text. Seller 1 with three NULL columns reads "1,-,-,-".
    const auto linhas = [&](const QString& sql) {
        Query q(tr, sql);
        QStringList out;
        for (q.open(); !q.eof(); q.next()) {
            QStringList campos;
            for (int i = 0; i < q.fieldCount(); ++i)
                campos << (q.field(i).isNull() ? QString("-") : q.field(i).asText());
            out << campos.join(",");
        }
        return out;
    };
    // Seller 1 loses all three names. Seller 2 keeps neighbourhood 1, and its empty state becomes
    // NULL.
    EXPECT_EQ(linhas("SELECT CODVEND, CODBAIVEND, CODCIDVEND, UFVEND FROM TBVENDEDOR ORDER BY 1"),
              QStringList({"1,-,-,-", "2,1,-,-"}));
    EXPECT_EQ(linhas("SELECT CODBAIRRO, CODMUNICIPIO, UF FROM TBREPRESENTADAS"), QStringList({"1,-,-"}));
    EXPECT_EQ(linhas("SELECT CODUSU, CODVEND FROM TBUSUARIO ORDER BY 1"), QStringList({"1,-", "2,2"}));
    // Products say "none" with 0 where sellers and users use NULL: brand 1 of A and group 7 of B
    // become 0, with NULL references. The brand of B was NULL and remains so.
    EXPECT_EQ(
        linhas("SELECT CODPRO, CODGRUPO, CODMARCA, CODGRUPO_REF, CODMARCA_REF FROM TBPRODUTO ORDER BY 1"),
        QStringList({"A,3,0,3,-", "B,0,-,-,-"}));
    // Category 4 and region 5 turn into 0, while seller 2 survives in both the visible column and
    // its reference.
    EXPECT_EQ(linhas("SELECT CODCAT, CODVENDCLI, CODREGIAO, CODTRANSP, CODVENDCLI_REF FROM TBCLIENTE"),
              QStringList({"0,2,0,0,2"}));
}
