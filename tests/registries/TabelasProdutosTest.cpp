/*
 * Checks the rules the database itself enforces on manufacturers, products and seller commissions,
 * with plain SQL and no screen. Each test creates its own temporary installation and works in one
 * transaction that it does not commit. The first two tests use the main database, where rows still
 * in use are protected; the last uses the field copy, where deleting a parent succeeds and can
 * take child rows with it.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

void exec(Transaction& tr, const char* sql) {
    Query(tr, sql).exec();
}

// The table name becomes part of the SQL text, so it must come from the test itself. Rows written
// earlier in the same transaction are counted even though they are not committed.
int conta(Transaction& tr, const char* tabela) {
    Query q(tr, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
    q.open();
    return q.field(0).asInt();
}

} // namespace

TEST(TabelasProdutos, RowsStillNamedElsewhereCannotBeDeleted) {
    TempInstall install(TempInstall::Main);
    Database db = Database::attach(install.mainPath());
    Transaction tr(db);
    // Parents come before the rows that name them, because foreign keys are checked at each
    // insert. Manufacturer 1 is held by its payment condition, group and product, 2 only by a
    // commission factor and 3 only by a goal, so the three deletions test different references.
    for (const char* sql :
         {"INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (1, 'A')",
          "INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (2, 'B')",
          "INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (3, 'C')",
          "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (1, 'A VISTA')",
          "INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (1, 'G')",
          "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (1, 'V')",
          "INSERT INTO TBCONDREP (CODREP, CODCOND) VALUES (1, 1)",
          "INSERT INTO TBGRUPOREP (CODREP, CODGRU) VALUES (1, 1)",
          "INSERT INTO TBPRODUTO (REPPRO, CODPRO) VALUES (1, 'P')",
          "INSERT INTO TBCOMISSAOVEND (CODREP, CODVEND, FATCOM) VALUES (2, 1, 1)",
          "INSERT INTO TBMETAVENDEDOR (CODVEND, ANO, MES, CODREP, VLMETA) VALUES (1, 2025, 1, 3, 10)"})
        exec(tr, sql);
    for (const char* sql :
         {"DELETE FROM TBREPRESENTADAS WHERE CODREP=1", "DELETE FROM TBREPRESENTADAS WHERE CODREP=2",
          "DELETE FROM TBREPRESENTADAS WHERE CODREP=3", "DELETE FROM TBCONDPAGTO", "DELETE FROM TBGRUPO"}) {
        // EXPECT_THROW would accept any DbError; catching it here lets the test require a
        // reference violation. A refused statement undoes only itself, so the loop goes on in the
        // same transaction.
        try {
            exec(tr, sql);
            ADD_FAILURE() << sql << " was not refused";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isReferenceViolation()) << sql << ": " << e.what();
        }
    }
    // A product of a manufacturer that does not exist is refused, and a goal
    // month out of the year.
    EXPECT_THROW(exec(tr, "INSERT INTO TBPRODUTO (REPPRO, CODPRO) VALUES (9, 'P')"), DbError);
    // Manufacturer 3 and seller 1 exist, and month 1 of the same year was accepted above.
    EXPECT_THROW(exec(tr, "INSERT INTO TBMETAVENDEDOR (CODVEND, ANO, MES, CODREP) VALUES (1, 2025, 13, 3)"),
                 DbError);
}

TEST(TabelasProdutos, OneFactorPerSellerAndManufacturerBesideAnyNumberOfEntries) {
    TempInstall install(TempInstall::Main);
    Database db = Database::attach(install.mainPath());
    Transaction tr(db);
    exec(tr, "INSERT INTO TBREPRESENTADAS (CODREP) VALUES (1)");
    exec(tr, "INSERT INTO TBCOMISSAOVEND (CODREP, CODVEND, FATCOM) VALUES (1, 1, 2)");
    exec(tr, "INSERT INTO TBCOMISSAOVEND (CODREP, CODVEND, FATCOM) VALUES (1, 2, 2)");
    // These entries are identical and leave CODREP out, so the rule of one factor per manufacturer
    // and seller does not apply to them.
    for (int i = 0; i < 3; ++i)
        exec(tr, "INSERT INTO TBCOMISSAOVEND (ORIGEM, CODVEND, NRDOCUMENTO) VALUES (1, 1, 'T')");
    try {
        exec(tr, "INSERT INTO TBCOMISSAOVEND (CODREP, CODVEND, FATCOM) VALUES (1, 1, 5)");
        ADD_FAILURE() << "a second factor was taken";
    } catch (const DbError& e) {
        // The pair (1, 1) already has factor 2; a different factor does not make the row a new
        // one.
        EXPECT_TRUE(e.isKeyViolation()) << e.what();
    }
    // Two factors plus three entries: the refused insert left nothing behind.
    EXPECT_EQ(conta(tr, "TBCOMISSAOVEND"), 5);
}

TEST(TabelasProdutos, FieldCopyTakesTheUpdateFileInItsOrder) {
    // The update file deletes and rewrites manufacturers and products on their
    // own, children after their parent, and never deletes the children itself.
    TempInstall install(TempInstall::Field);
    Database db = Database::attach(install.fieldPath());
    Transaction tr(db);
    // The field copy is looser than the main database: condition 7 is named without being inserted
    // here, and the same colour is taken twice for one product. The last statement deletes the
    // manufacturer while its condition and product still exist.
    for (const char* sql :
         {"INSERT INTO TBREPRESENTADAS (CODREP) VALUES (1)",
          "INSERT INTO TBCONDREP (CODREP, CODCOND) VALUES (1, 7)",
          "INSERT INTO TBPRODUTO (CODPRO, REPPRO) VALUES ('P', 1)",
          "INSERT INTO TBGRADECORPRO (CODPRO, DESCCOR, REPPRO) VALUES ('P', 'AZUL', 1)",
          "INSERT INTO TBGRADECORPRO (CODPRO, DESCCOR, REPPRO) VALUES ('P', 'AZUL', 1)",
          "INSERT INTO TBGRADETAMPRO (CODPRO, DESCGRADE, REPPRO) VALUES ('P', '40', 1)",
          "INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (1, 'G')",
          "INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (1, 'M')", "DELETE FROM TBREPRESENTADAS"})
        exec(tr, sql);
    EXPECT_EQ(conta(tr, "TBCONDREP"), 0);
    // The product outlives its manufacturer; only the payment condition went with it.
    EXPECT_EQ(conta(tr, "TBPRODUTO"), 1);
    exec(tr, "DELETE FROM TBPRODUTO WHERE REPPRO=1");
    // Deleting the product removed both colour rows and the size, with no delete of their own.
    EXPECT_EQ(conta(tr, "TBGRADECORPRO"), 0);
    EXPECT_EQ(conta(tr, "TBGRADETAMPRO"), 0);
}
