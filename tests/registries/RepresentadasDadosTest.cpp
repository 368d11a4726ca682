// The manufacturer rows with their conditions and group factors without a screen,
// on a real main database.

#include "registries/RepresentadasDados.h"
#include "core/Money.h"
#include "db/DbError.h"
#include "registries/DadosKit.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Gives each test two payment conditions and one group to refer to, since the child rows built by
// filhos() carry only codes that must match rows in TBCONDPAGTO and TBGRUPO.
class RepresentadasDadosTest : public test::BancoPrincipal {
protected:
    void SetUp() override {
        BancoPrincipal::SetUp();
        // Code 2 goes in before code 1, so a list read back in insertion order would fail the
        // checks that expect code 1 first.
        exec("INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (2, 'A VISTA')");
        exec("INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (1, 'PRAZO')");
        exec("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (4, 'CALCADOS')");
    }
    // Sample children for any manufacturer. The raw amount 123457 stands for 12.3457, so a round
    // trip cut to two decimals would show. The group carries an outdated DESCGRU on purpose:
    // reading back 'CALCADOS' proves that the name comes from TBGRUPO and not from the row passed
    // in.
    static RepresentadasDados::Filhos filhos() {
        return {
            {{{"CODCOND", 2}, {"VLMINPARC", QVariant::fromValue(Money::fromRaw(123457))}, {"COEFREP", 1.5}},
             {{"CODCOND", 1}, {"VLMINPARC", 0.0}, {"COEFREP", 0.0}}},
            {{{"CODGRU", 4}, {"FATCOM", 2.0}, {"DESCGRU", "NOME ANTIGO"}}}};
    }
};

TEST_F(RepresentadasDadosTest, IncludeWritesTheRowAndChildrenAndReadsThemBackWithCurrentNames) {
    RepresentadasDados dados(tr());
    const int codigo = dados.inclui({{"RAZSOC", "FABRICA LTDA"}, {"FANTASIA", "FABRICA"}}, filhos());
    EXPECT_EQ(codigo, 1);
    ASSERT_TRUE(dados.le(1).has_value());
    EXPECT_EQ(dados.le(1)->value("FANTASIA").toString(), "FABRICA");
    const auto planos = dados.planos(1);
    ASSERT_EQ(planos.size(), 2u);
    EXPECT_EQ(planos[0].value("CODCOND").toInt(), 1) << "by code";
    EXPECT_EQ(planos[1].value("DESCCOND").toString(), "A VISTA");
    EXPECT_EQ(Field(planos[1].value("VLMINPARC")).asMoney(), Money::fromRaw(123457)) << "four decimals kept";
    const auto grupos = dados.grupos(1);
    ASSERT_EQ(grupos.size(), 1u);
    EXPECT_EQ(grupos[0].value("DESCGRU").toString(), "CALCADOS") << "the group's current name";
    EXPECT_EQ(dados.todasCondicoes().size(), 2u);
    EXPECT_EQ(dados.todasCondicoes()[0].value("CODCOND").toInt(), 1);
    EXPECT_EQ(dados.todosGrupos().size(), 1u);
}

TEST_F(RepresentadasDadosTest, AlterationReplacesTheChildRowsOfTheGivenKeyOnly) {
    RepresentadasDados dados(tr());
    const int um = dados.inclui({{"FANTASIA", "UM"}}, filhos());
    const int dois = dados.inclui({{"FANTASIA", "DOIS"}}, filhos());
    // An empty Filhos means no children at all, not "leave them alone": both lists of the first
    // manufacturer must end up empty, while the second keeps its two conditions.
    dados.altera(um, {{"FANTASIA", "UM NOVO"}}, {});
    EXPECT_EQ(dados.le(um)->value("FANTASIA").toString(), "UM NOVO");
    EXPECT_TRUE(dados.planos(um).empty());
    EXPECT_TRUE(dados.grupos(um).empty());
    EXPECT_EQ(dados.planos(dois).size(), 2u);
    EXPECT_EQ(dados.le(dois)->value("FANTASIA").toString(), "DOIS");
}

TEST_F(RepresentadasDadosTest, WritesOfNoneOrOfOneDeletedMeanwhileFailAndAProductRefusesTheDeletion) {
    RepresentadasDados dados(tr());
    const int usada = dados.inclui({{"FANTASIA", "USADA"}}, filhos());
    exec(QStringLiteral("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO) VALUES (%1, 'P1', 'SAPATO')")
             .arg(usada));
    // Commits the setup but keeps the transaction open, so that undoing a refused write cannot
    // take the manufacturer and its product away too.
    tr().commitRetaining();
    // Code 0 plays the screen with nothing loaded and 9 a row that is gone. The last lambda gets
    // the case's name and checks that the refused write left the children of the used manufacturer
    // in place.
    falhamSemMudar<RepresentadasDados>(
        "TBREPRESENTADAS", "CODREP",
        {
            {"alter none loaded",
             [](RepresentadasDados& d) {
                 d.altera(0, {{"FANTASIA", "X"}}, {});
             }},
            {"alter deleted meanwhile",
             [](RepresentadasDados& d) {
                 d.altera(9, {{"FANTASIA", "X"}}, {});
             }},
            {"delete none loaded", [](RepresentadasDados& d) { d.exclui(0); }},
            {"delete deleted meanwhile", [](RepresentadasDados& d) { d.exclui(9); }},
            {"delete with products", [usada](RepresentadasDados& d) { d.exclui(usada); }},
        },
        [&](const char* nome) { EXPECT_EQ(dados.planos(usada).size(), 2u) << nome; });
}

} // namespace
} // namespace velmora
