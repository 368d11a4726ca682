/*
 * Runs GravaRegistro and ProximoCodigo against a real database. A write passed as a lambda must
 * end up committed, or else undone, shown in a box and passed on as an exception, with the
 * transaction active in both cases. The fixture writes through one long-lived transaction and
 * opens a second connection to see what was really committed. Each expected box must be announced
 * to FakeMessages before the write that causes it.
 */
#include "ui/GravaRegistro.h"
#include "core/InstallRoot.h"
#include "db/AuxiliarDb.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/ErrorHandler.h"

#include <QFile>

#include <gtest/gtest.h>
#include <stdexcept>

using namespace velmora;
using namespace velmora::test;

namespace {

class GravaRegistroTest : public ::testing::Test {
protected:
    TempInstall install_{TempInstall::Main};
    Database db_ = Database::attach(install_.mainPath());
    Transaction tr_{db_};

    // Inserts without committing: that is left to GravaRegistro or to an explicit
    // commitRetaining(). A code already in the table makes exec() throw, which is how the tests
    // below make a write fail.
    void inclui(int codigo, const char* nome) {
        Query q(tr_, "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (:C, :D)");
        q.setParam("C", codigo);
        q.setParam("D", nome);
        q.exec();
    }
    // What another workstation sees.
    QStringList vistoDeFora() {
        // A connection and transaction of its own sees committed rows but not what tr_ still has
        // pending. Both are new at each call, so no older snapshot hides a recent commit.
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        return dumpTable(t, "TBBAIRRO", "CODBAI");
    }
};

} // namespace

TEST_OF(GravaRegistro, ACommittedWriteIsSeenAndTheTransactionStaysOpen) {
    FakeMessages msgs;
    // The code is asked for inside the write, so the second call already counts the first row: the
    // codes are 1 and 2, and the next one is 3.
    GravaRegistro(tr_, nullptr, [&] { inclui(ProximoCodigo(tr_, "TBBAIRRO", "CODBAI"), "CENTRO"); });
    GravaRegistro(tr_, nullptr, [&] { inclui(ProximoCodigo(tr_, "TBBAIRRO", "CODBAI"), "VILA NOVA"); });
    EXPECT_TRUE(tr_.active());
    EXPECT_EQ(vistoDeFora().size(), 2);
    EXPECT_EQ(ProximoCodigo(tr_, "TBBAIRRO", "CODBAI"), 3);
}

TEST_OF(GravaRegistro, AFailedWriteIsUndoneWholeShownAndPassedOn) {
    // The empty initialiser leaves FalhaGravacao at its defaults, whose box must be of kind
    // Information.
    const struct {
        FalhaGravacao falha;
        MessageKind esperado;
    } cases[] = {
        {{}, MessageKind::Information},
        {{MessageKind::Error, "Problemas ao tentar excluir o registro. "}, MessageKind::Error},
        {{MessageKind::Plain, "Problemas na atualização dos dados. "}, MessageKind::Plain},
    };
    // This committed row makes code 1 a duplicate in each case below, and is the one row that must
    // remain.
    GravaRegistro(tr_, nullptr, [&] { inclui(1, "CENTRO"); });
    for (const auto& c : cases) {
        FakeMessages msgs;
        msgs.expect(c.esperado, c.falha.texto);
        // The second row of the unit of work is written before the failing one: it
        // must go too.
        EXPECT_THROW(GravaRegistro(
                         tr_, nullptr,
                         [&] {
                             inclui(2, "JARDIM");
                             inclui(1, "DUPLICADO");
                         },
                         c.falha),
                     DbError);
        msgs.verifyAllShown();
        EXPECT_TRUE(tr_.active()) << "only the write is undone";
        // tr_ sees its own pending rows, the other connection does not. A JARDIM left behind
        // without a commit would therefore show up as a difference here.
        EXPECT_EQ(vistoDeFora(), dumpTable(tr_, "TBBAIRRO", "CODBAI"));
        EXPECT_EQ(vistoDeFora().size(), 1);
    }
}

TEST_OF(GravaRegistro, AFailedWriteLeavesTheOtherCursorsOfTheTransactionOpen) {
    for (int i = 1; i <= 5; ++i)
        inclui(i, "BAIRRO");
    // Committed before the cursor opens, so undoing the failed write cannot take these rows along.
    tr_.commitRetaining();
    Query lista(tr_, "SELECT CODBAI FROM TBBAIRRO ORDER BY CODBAI");
    lista.open();
    ASSERT_EQ(lista.field(0).asInt(), 1);
    // The cursor now stands on row 2 with more to fetch. Rolling back the whole transaction would
    // close it, and the loop below could not collect 2, 3, 4, 5.
    lista.next();
    FakeMessages msgs;
    msgs.expect(MessageKind::Information, "Problemas na atualização dos dados.");
    EXPECT_THROW(GravaRegistro(tr_, nullptr, [&] { inclui(1, "DUPLICADO"); }), DbError);
    EXPECT_TRUE(msgs.verifyAllShown());
    QList<int> resto;
    for (; !lista.eof(); lista.next())
        resto << lista.field(0).asInt();
    EXPECT_EQ(resto, QList<int>({2, 3, 4, 5}));
}

TEST(ProximoCodigo, RefusesNamesThatAreNotPlainIdentifiers) {
    TempInstall install(TempInstall::Main);
    Database db = Database::attach(install.mainPath());
    Transaction tr(db);
    EXPECT_EQ(ProximoCodigo(tr, "TBMARCA", "CODMARCA"), 1);
    // A table name cannot be a statement parameter in SQL, so it has to be checked as text. The
    // cases are a second statement, a leading digit, an empty name and a space.
    for (const char* nome : {"TBMARCA; DELETE FROM TBUSUARIO", "1TB", "", "TB MARCA"})
        EXPECT_THROW(ProximoCodigo(tr, nome, "CODMARCA"), std::invalid_argument) << nome;
}

// A reference the database refuses is explained in the failure box and logged; the
// handler then passes it without a second box.
TEST_F(GravaRegistroTest, ARefusedReferenceIsExplainedOnceAndLogged) {
    GravaRegistro(tr_, nullptr, [&] { inclui(1, "CENTRO"); });
    const FalhaGravacao falha{MessageKind::Error, "Problemas na atualização dos dados. "};
    const struct {
        const char* nome;
        const char* sql;
        QString explicacao;
    } casos[] = {
        {"row in use", "DELETE FROM TBBAIRRO WHERE CODBAI = 1",
         "Este registro está em uso em outro cadastro e por isso não pode ser excluído nem ter o código "
         "alterado."},
        {"named row gone", "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODBAIRROCLI) VALUES (2, 'OUTRO', 99)",
         "Um dos registros informados não existe mais: pode ter sido excluído em outro terminal. Confira os "
         "dados e tente novamente."},
    };
    // Client 1 refers to row 1 of TBBAIRRO, so deleting that row is refused; the second case fails
    // the other way round, by naming a row 99 that does not exist.
    Query(tr_, "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODBAIRROCLI) VALUES (1, 'CLIENTE', 1)").exec();
    tr_.commitRetaining();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts each case without a log, so the FOREIGN KEY found below comes from this case and
        // not from the one before.
        QFile::remove(InstallRoot::errorLog());
        FakeMessages msgs;
        // The failure's own text loses its trailing space, then come a line break and the
        // explanation.
        msgs.expect(MessageKind::Error, "Problemas na atualização dos dados.\r" + c.explicacao);
        bool informado = false;
        try {
            GravaRegistro(
                tr_, nullptr, [&] { Query(tr_, c.sql).exec(); }, falha);
        } catch (const ErroInformado& e) {
            // Stays false if nothing is thrown; an exception of another type is not caught here
            // and fails the test.
            informado = e.isReferenceViolation();
        }
        EXPECT_TRUE(informado);
        msgs.verifyAllShown();
        QFile log(InstallRoot::errorLog());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains("FOREIGN KEY"));
        // No "Alerta de erro!" from the program's handler.
        EXPECT_FALSE(ErrorHandler::run([] { throw ErroInformado(DbError("x", -530)); }));
    }
    EXPECT_EQ(vistoDeFora().size(), 1);
}
