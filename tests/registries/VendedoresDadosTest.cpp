// The seller rows and their factors and goals without a screen, on a real main database.

#include "registries/VendedoresDados.h"
#include "db/DbError.h"
#include "registries/DadosKit.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class VendedoresDadosTest : public test::BancoPrincipal {
protected:
    // The manufacturer and group inserted here are the ones filhos() names, so its rows have
    // existing parents.
    void SetUp() override {
        BancoPrincipal::SetUp();
        exec("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (3, 'FABRICA')");
        exec("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (4, 'CALCADOS')");
    }
    // One row for each child table, in the order factors, groups, goals. The same factor goes into
    // the first two, which lets a test tell the rows of two sellers apart.
    static VendedoresDados::Filhos filhos(double fator) {
        return {{{{"CODREP", 3}, {"FATCOM", fator}}},
                {{{"CODGRU", 4}, {"FATCOM", fator}, {"DESCGRU", "CALCADOS"}}},
                {{{"ANO", 2026}, {"MES", 5}, {"VLMETA", 1000.0}, {"CODREP", 3}}}};
    }
    // Counts the rows in the order factors, groups, goals by passing the table name together with
    // its WHERE clause to conta(). The first count covers every commission row of the seller,
    // settlement entries included, so it can be higher than the number of rows fatores() gives.
    QStringList filhosDe(int codigo) {
        QStringList l;
        for (const char* t : {"TBCOMISSAOVEND", "TBGRUPOVEND", "TBMETAVENDEDOR"})
            l << QString::number(conta(QStringLiteral("%1 WHERE CODVEND=%2").arg(t).arg(codigo)));
        return l;
    }
};

TEST_F(VendedoresDadosTest, IncludeWritesTheSellerAndItsChildRowsUnderTheNextCode) {
    // The highest code in use is 6, so the next seller must get 7.
    exec("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (6, 'ANTIGO')");
    VendedoresDados dados(tr());
    const int codigo = dados.inclui({{"NOMEVEND", "CARLOS"}}, filhos(1.5));
    EXPECT_EQ(codigo, 7);
    ASSERT_TRUE(dados.le(7).has_value());
    EXPECT_EQ(dados.le(7)->value("NOMEVEND").toString(), "CARLOS");
    // Stops the test when the list is empty, since the next line reads its first element.
    ASSERT_EQ(dados.fatores(7).size(), 1u);
    EXPECT_DOUBLE_EQ(dados.fatores(7)[0].value("FATCOM").toDouble(), 1.5);
    EXPECT_EQ(dados.grupos(7).size(), 1u);
    EXPECT_EQ(dados.metas(7).size(), 1u);
    // Code 0 stands for no seller and reads as an absent value, not as an error.
    EXPECT_FALSE(dados.le(0).has_value());
}

TEST_F(VendedoresDadosTest, AlterationReplacesTheChildRowsOfTheGivenKeyOnlyAndKeepsSettlementEntries) {
    VendedoresDados dados(tr());
    const int um = dados.inclui({{"NOMEVEND", "UM"}}, filhos(1.0));
    const int dois = dados.inclui({{"NOMEVEND", "DOIS"}}, filhos(2.0));
    // A settlement's commission entry: no manufacturer, not a factor.
    exec(QStringLiteral(
             "INSERT INTO TBCOMISSAOVEND (CODVEND, NRDOCUMENTO, VALORCOMISSAO) VALUES (%1, 'D1', 10)")
             .arg(um));
    // The empty child lists mean "no children" rather than "leave them alone": the factor, group
    // and goal of this seller are removed.
    dados.altera(um, {{"NOMEVEND", "UM NOVO"}}, {});
    EXPECT_EQ(dados.le(um)->value("NOMEVEND").toString(), "UM NOVO");
    EXPECT_TRUE(dados.fatores(um).empty());
    // The one commission row left is D1. It is not listed by fatores(), and an alteration that
    // cleared the table by seller code alone would lose it.
    EXPECT_EQ(filhosDe(um), (QStringList{"1", "0", "0"})) << "the settlement entry stays";
    EXPECT_EQ(filhosDe(dois), (QStringList{"1", "1", "1"})) << "another seller is untouched";
    EXPECT_EQ(dados.le(dois)->value("NOMEVEND").toString(), "DOIS");
}

TEST_F(VendedoresDadosTest, WritesOfNoSellerOrOfOneDeletedMeanwhileFailAndChangeNothing) {
    exec("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (1, 'UM')");
    // Seller 1 is committed first, so it does not depend on work that a failed write may undo.
    tr().commitRetaining();
    // Code 0 means no seller was loaded, and 9 has no row, just as if another user had deleted it.
    // The alterations bring child rows with valid parents, so only the missing seller can make
    // them fail; the closing check confirms that no group row was left without its seller.
    falhamSemMudar<VendedoresDados>("TBVENDEDOR", "CODVEND",
                                    {
                                        {"alter none loaded",
                                         [](VendedoresDados& d) {
                                             d.altera(0, {{"NOMEVEND", "X"}}, filhos(1));
                                         }},
                                        {"alter deleted meanwhile",
                                         [](VendedoresDados& d) {
                                             d.altera(9, {{"NOMEVEND", "X"}}, filhos(1));
                                         }},
                                        {"delete none loaded", [](VendedoresDados& d) { d.exclui(0); }},
                                        {"delete deleted meanwhile", [](VendedoresDados& d) { d.exclui(9); }},
                                    },
                                    [&](const char* nome) { EXPECT_EQ(conta("TBGRUPOVEND"), 0) << nome; });
}

TEST_F(VendedoresDadosTest, DeletionTakesTheChildRowsAndIsRefusedWhileAUserNamesTheSeller) {
    VendedoresDados dados(tr());
    const int usado = dados.inclui({{"NOMEVEND", "USADO"}}, filhos(1.0));
    const int livre = dados.inclui({{"NOMEVEND", "LIVRE"}}, filhos(1.0));
    // The user row names only the first seller; the second stays free to be deleted.
    exec(QStringLiteral("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, CODVEND) VALUES (1, 'ANA', %1)").arg(usado));
    // Sets the point the rollback below returns to. Without this commit it would also take away
    // both sellers and the user.
    tr().commitRetaining();
    EXPECT_THROW(dados.exclui(usado), DbError);
    // Undoes whatever the refused deletion had already done, so the child rows can be counted as
    // they were before it. The transaction stays open for the next deletion.
    tr().rollbackRetaining();
    EXPECT_EQ(filhosDe(usado), (QStringList{"1", "1", "1"}));
    dados.exclui(livre);
    EXPECT_FALSE(dados.le(livre).has_value());
    // All three child tables are emptied for the deleted seller, without a separate call for them.
    EXPECT_EQ(filhosDe(livre), (QStringList{"0", "0", "0"}));
}

} // namespace
} // namespace velmora
