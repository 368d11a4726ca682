// The client rows without a screen: codes, the loaded key, the exchange marks and
// the refusals, on a real main database.

#include "registries/ClientesDados.h"
#include "db/DbError.h"
#include "registries/DadosKit.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Cases run inside one open transaction, so rows seeded with exec or contato are seen by the class
// under test without a commit. A case commits only where a later rollback must not take its seed
// rows away; what is still pending at the end is rolled back by the base's TearDown.
class ClientesDadosTest : public test::BancoPrincipal {
protected:
    void SetUp() override {
        BancoPrincipal::SetUp();
        // The base only builds the transaction. coluna and contato run queries on it directly,
        // without the ensureStarted that exec, linhas and conta call, so it is started here.
        tr_->start();
    }
    QString coluna(int codigo, const QString& nome) {
        Query q(*tr_, QStringLiteral("SELECT %1 FROM TBCLIENTE WHERE CODCLI=:C").arg(nome));
        q.setParam("C", codigo);
        q.open();
        return q.eof() ? QStringLiteral("<none>") : q.field(0).asText().trimmed();
    }
    void contato(int codCli, int codContato) {
        Query q(*tr_, "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) "
                      "VALUES (:CLI, :CONT, 'ANA', 'S')");
        q.setParam("CLI", codCli);
        q.setParam("CONT", codContato);
        q.exec();
    }
    // conta puts its argument right after FROM, so a WHERE clause can ride along with the table
    // name.
    int contatos(int codCli) { return conta(QStringLiteral("TBCONTATO WHERE CODCLI=%1").arg(codCli)); }
};

TEST_F(ClientesDadosTest, IncludeTakesTheNextCodeMarksTheExchangeAndWritesTheChildrenUnderIt) {
    ClientesDados dados(*tr_);
    QList<int> filhos;
    const int primeiro =
        dados.inclui({{"NOMECLI", "CASA ARAUJO"}, {"CNPJCPFCLI", "11444777000161"}}, [&](int c) {
            filhos << c;
            contato(c, 1);
        });
    EXPECT_EQ(primeiro, 1) << "the first client of an empty table";
    // This row goes in behind the class's back and leaves a gap from 2 to 6. The next code must
    // then be 7 + 1 = 8, not 2, which a count of rows or a remembered last code would give.
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (7, 'OUTRO')");
    const int segundo = dados.inclui({{"NOMECLI", "BAZAR"}}, [&](int c) { filhos << c; });
    EXPECT_EQ(segundo, 8) << "largest code plus one";
    EXPECT_EQ(filhos, (QList<int>{1, 8}));
    EXPECT_EQ(coluna(1, "NOMECLI"), "CASA ARAUJO");
    EXPECT_EQ(coluna(1, "INCLUIDO"), "S");
    EXPECT_EQ(coluna(1, "STCLIENTE"), "P");
    // The date was not among the values given to inclui, so a filled column shows that inclui sets
    // it itself.
    EXPECT_NE(coluna(1, "DTCADASTROCLI"), "");
    EXPECT_EQ(coluna(1, "ALTERADO"), "N") << "an include is not an alteration";
    EXPECT_EQ(contatos(1), 1);
    EXPECT_TRUE(dados.existe(8));
    EXPECT_TRUE(dados.documentoCadastrado("11444777000161"));
    EXPECT_FALSE(dados.documentoCadastrado("52998224725"));
}

TEST_F(ClientesDadosTest, AlterationWritesTheGivenKeyOnlyAndRewritesItsChildren) {
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, WEBSITE) VALUES (1, 'PRIMEIRO', 'site')");
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (2, 'SEGUNDO')");
    contato(1, 1);
    contato(1, 2);
    contato(2, 1);
    // The whole row is kept as text, so a change to any column of client 2, the exchange marks
    // included, would show.
    const QStringList antes2 = linhas("TBCLIENTE WHERE CODCLI=2", "CODCLI");
    // Client 1 has contacts 1 and 2, and the callback writes only contact 5. One contact
    // afterwards means the old ones were deleted first; otherwise there would be three.
    ClientesDados(*tr_).altera(1, {{"NOMECLI", "NOVO NOME"}}, [&] { contato(1, 5); });
    EXPECT_EQ(coluna(1, "NOMECLI"), "NOVO NOME");
    EXPECT_EQ(coluna(1, "ALTERADO"), "S");
    EXPECT_EQ(coluna(1, "STCLIENTE"), "P");
    EXPECT_EQ(coluna(1, "WEBSITE"), "site") << "a column the screen does not write stays";
    EXPECT_EQ(linhas("TBCONTATO WHERE CODCLI=1", "CODCONTATO").size(), 1) << "the children are rewritten";
    EXPECT_EQ(linhas("TBCLIENTE WHERE CODCLI=2", "CODCLI"), antes2) << "another client is untouched";
    EXPECT_EQ(contatos(2), 1);
}

TEST_F(ClientesDadosTest, WritesOfNoClientOrOfOneDeletedMeanwhileFailAndChangeNothing) {
    // A row with code 0 really exists, so a write for code 0 would find something to change. It
    // has to be refused because of the code itself, not for want of a row.
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (0, 'ZERO')");
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (1, 'UM')");
    // falhamSemMudar rolls back after each write. Without this commit the first rollback would
    // also remove the two seed rows, and the comparison with the earlier dump would fail.
    tr_->commitRetaining();
    falhamSemMudar<ClientesDados>("TBCLIENTE", "CODCLI",
                                  {
                                      {"alter none loaded",
                                       [](ClientesDados& d) {
                                           d.altera(0, {{"NOMECLI", "X"}}, {});
                                       }},
                                      {"alter deleted meanwhile",
                                       [](ClientesDados& d) {
                                           d.altera(99, {{"NOMECLI", "X"}}, {});
                                       }},
                                      {"delete none loaded", [](ClientesDados& d) { d.exclui(0); }},
                                      {"delete deleted meanwhile", [](ClientesDados& d) { d.exclui(99); }},
                                  });
    ClientesDados dados(*tr_);
    EXPECT_FALSE(dados.existe(0)) << "0 is never a client";
    EXPECT_FALSE(dados.le(0).has_value());
    EXPECT_FALSE(dados.le(99).has_value());
    ASSERT_TRUE(dados.le(1).has_value());
    EXPECT_EQ(dados.le(1)->value("NOMECLI").toString(), "UM");
}

TEST_F(ClientesDadosTest, DeletionTakesOwnersAndContactsAndIsRefusedWhileTitlesNameTheClient) {
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (1, 'COM TITULO')");
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (2, 'SEM TITULO')");
    contato(1, 1);
    contato(2, 1);
    exec("INSERT INTO TBPROPCLI (CODCLI, CODPROPCLI, NOMEPROPCLI) VALUES (2, 1, 'JOSE')");
    exec("INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT) VALUES (1, 'T1', 'A')");
    // Commits the seed rows so that the rollback after the refused deletion undoes only what
    // exclui did.
    tr_->commitRetaining();

    EXPECT_THROW(ClientesDados(*tr_).exclui(1), DbError);
    tr_->rollbackRetaining();
    EXPECT_EQ(coluna(1, "NOMECLI"), "COM TITULO");
    EXPECT_EQ(contatos(1), 1) << "the refused deletion leaves the contacts";

    ClientesDados(*tr_).exclui(2);
    EXPECT_EQ(coluna(2, "NOMECLI"), "<none>");
    EXPECT_EQ(contatos(2), 0);
    // The only owner row belonged to client 2, so the whole table must now be empty.
    EXPECT_TRUE(linhas("TBPROPCLI", "CODCLI").isEmpty());
}

} // namespace
} // namespace velmora
