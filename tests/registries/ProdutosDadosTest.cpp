// The product rows with their colours and sizes without a screen, on a real main database.

#include "registries/ProdutosDados.h"
#include "core/Money.h"
#include "db/DbError.h"
#include "registries/DadosKit.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class ProdutosDadosTest : public test::BancoPrincipal {
protected:
    // Both manufacturers are committed here, so the rollback inside a test takes back its products
    // and leaves these two rows for the next inserts.
    void SetUp() override {
        BancoPrincipal::SetUp();
        exec("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (1, 'UM')");
        exec("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (2, 'DOIS')");
        tr().commitRetaining();
    }
};

TEST_F(ProdutosDadosTest, TheSameCodeUnderTwoManufacturersIsTwoProductsAndEachWritesOnlyItself) {
    ProdutosDados dados(tr());
    dados.inclui(1, "A1", {{"DESCPRO", "SAPATO"}, {"PRVENDA", QVariant::fromValue(Money::fromRaw(123457))}},
                 {"AZUL", "PRETO"}, {"38"});
    dados.inclui(2, "A1", {{"DESCPRO", "BOLSA"}}, {"VERDE"}, {});
    EXPECT_THROW(dados.inclui(1, "A1", {{"DESCPRO", "OUTRO"}}, {}, {}), DbError) << "the key refuses a twin";
    // Nothing was committed since the set-up, so this drops both products as well as the refused
    // one. That is why the two are included again, this time without a price.
    tr().rollbackRetaining();
    dados.inclui(1, "A1", {{"DESCPRO", "SAPATO"}}, {"AZUL", "PRETO"}, {"38"});
    dados.inclui(2, "A1", {{"DESCPRO", "BOLSA"}}, {"VERDE"}, {});

    // The lists replace the stored ones instead of adding to them: AZUL and PRETO give way to
    // BRANCO, and size 38 to 39 and 40, which makes two sizes.
    dados.altera(1, "A1",
                 {{"DESCPRO", "SAPATO NOVO"}, {"PRVENDA", QVariant::fromValue(Money::fromRaw(123457))}},
                 {"BRANCO"}, {"39", "40"});
    ASSERT_TRUE(dados.le(1, "A1").has_value());
    EXPECT_EQ(dados.le(1, "A1")->value("DESCPRO").toString(), "SAPATO NOVO");
    EXPECT_EQ(Field(dados.le(1, "A1")->value("PRVENDA")).asMoney(), Money::fromRaw(123457));
    EXPECT_EQ(dados.cores(1, "A1"), QStringList{"BRANCO"});
    EXPECT_EQ(dados.tamanhos(1, "A1").size(), 2);
    EXPECT_EQ(dados.le(2, "A1")->value("DESCPRO").toString(), "BOLSA") << "the other manufacturer's product";
    EXPECT_EQ(dados.cores(2, "A1"), QStringList{"VERDE"});

    dados.exclui(1, "A1");
    EXPECT_FALSE(dados.le(1, "A1").has_value());
    EXPECT_TRUE(dados.cores(1, "A1").isEmpty()) << "colours go with the product";
    EXPECT_TRUE(dados.le(2, "A1").has_value());
}

TEST_F(ProdutosDadosTest, WritesOfNoProductOrOfOneDeletedMeanwhileFailAndChangeNothing) {
    ProdutosDados(tr()).inclui(1, "A1", {{"DESCPRO", "SAPATO"}}, {"AZUL"}, {});
    // Committed so that the product is a fixed starting point for the failing writes.
    tr().commitRetaining();
    falhamSemMudar<ProdutosDados>(
        "TBPRODUTO", "REPPRO, CODPRO",
        {
            {"alter none loaded",
             [](ProdutosDados& d) {
                 // Manufacturer 0 with an empty code is the key of a screen where nothing was
                 // loaded.
                 d.altera(0, "", {{"DESCPRO", "X"}}, {}, {});
             }},
            {"alter deleted meanwhile",
             [](ProdutosDados& d) {
                 d.altera(1, "ZZ", {{"DESCPRO", "X"}}, {"AZUL"}, {});
             }},
            {"alter under another manufacturer",
             [](ProdutosDados& d) {
                 // A1 exists, but under manufacturer 1. Matching by code alone would change that
                 // product.
                 d.altera(2, "A1", {{"DESCPRO", "X"}}, {}, {});
             }},
            {"delete none loaded", [](ProdutosDados& d) { d.exclui(0, ""); }},
            {"delete deleted meanwhile", [](ProdutosDados& d) { d.exclui(1, "ZZ"); }},
        },
        [&](const char* nome) {
            // Colours are read apart from the product row, so a write that replaced them before
            // noticing the missing product would show here.
            EXPECT_EQ(ProdutosDados(tr()).cores(1, "A1"), QStringList{"AZUL"}) << nome;
        });
}

} // namespace
} // namespace velmora
