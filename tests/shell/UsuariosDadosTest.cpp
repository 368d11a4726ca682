// The user rows and their two profiles without a screen, on a real main database.

#include "shell/UsuariosDados.h"
#include "db/Query.h"
#include "registries/DadosKit.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Every test starts with seller 7 in place, because the user rows written here carry CODVEND 7.
// Tests arrange rows with plain SQL, act through UsuariosDados on the fixture's tr_, and then
// check either through the class's own readers or through linhas, which looks at the table without
// going through the class under test.
class UsuariosDadosTest : public test::BancoPrincipal {
protected:
    void SetUp() override {
        BancoPrincipal::SetUp();
        exec("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'CARLOS')");
    }
};

TEST_F(UsuariosDadosTest, IncludeTakesTheNextCodeAndWritesBothProfilesUnderIt) {
    // The existing code is 4, not 1, so the expected 5 proves that the new code follows the
    // highest one and is not a row count plus one.
    exec("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (4, 'ANA')");
    UsuariosDados dados(*tr_);
    // The callback receives the code just chosen, since the caller cannot know it beforehand; the
    // profile rows are written under that same c.
    const int codigo =
        dados.inclui({{"NOMEUSU", "BETO"}, {"SENHAUSU", "cifrada"}, {"CODVEND", 7}}, [&](int c) {
            dados.incluiOpcao(c, "01.01", "VQ", true);
            dados.incluiOpcao(c, "01.02", "VQ", false);
            dados.incluiOpcaoValor(c, "02.01", "VQX", 12.5);
        });
    EXPECT_EQ(codigo, 5);
    const auto u = dados.le(5);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(Field(u->value("NOMEUSU")).asText(), "BETO");
    EXPECT_EQ(Field(u->value("SENHAUSU")).asText(), "cifrada");
    EXPECT_EQ(Field(u->value("CODVEND")).asInt(), 7);
    EXPECT_TRUE(dados.opcao("01.01", "VQ", 5));
    EXPECT_FALSE(dados.opcao("01.02", "VQ", 5)) << "a row marked N withholds the option";
    EXPECT_FALSE(dados.opcao("01.01", "VQX", 5)) << "the profiles are apart";
    EXPECT_DOUBLE_EQ(dados.opcaoValor("02.01", "VQX", 5), 12.5);
    // An option with no row in the asked profile reads as 0.0: the 12.5 was written to VQX only.
    EXPECT_DOUBLE_EQ(dados.opcaoValor("02.01", "VQ", 5), 0.0);
    // The row withheld with false counts as well; 01.01 and 01.02 make two, and 02.01 belongs to
    // the other profile.
    EXPECT_EQ(dados.perfil("VQ", 5).size(), 2);
}

TEST_F(UsuariosDadosTest, AlterationWritesTheGivenKeyOnlyKeepsAnUngivenPasswordAndRewritesTheProfiles) {
    exec("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU) VALUES (1, 'ANA', 'velha')");
    exec("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU) VALUES (2, 'BETO', 'dele')");
    exec("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (1, '01.01', 'S')");
    exec("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (2, '01.01', 'S')");
    // Taken before any alteration, so the comparison at the end covers every column of user 2.
    const QStringList antes2 = linhas("TBUSUARIO WHERE CODUSU=2", "CODUSU");
    UsuariosDados dados(*tr_);
    // SENHAUSU is left out of the map, which must leave "velha" in the row rather than blank it.
    dados.altera(1, {{"NOMEUSU", "ANINHA"}, {"CODVEND", 7}},
                 [&] { dados.incluiOpcao(1, "03.01", "VQ", true); });
    EXPECT_EQ(linhas("TBUSUARIO WHERE CODUSU=1", "CODUSU"),
              QStringList{"CODUSU=1|NOMEUSU=ANINHA|SENHAUSU=velha|CODVEND=7"});
    EXPECT_FALSE(dados.opcao("01.01", "VQ", 1)) << "the old profile is gone";
    EXPECT_TRUE(dados.opcao("03.01", "VQ", 1));
    // Now the password is in the map and replaces "velha"; the empty callback shows that an
    // alteration may come without profile rows to write.
    dados.altera(1, {{"NOMEUSU", "ANINHA"}, {"SENHAUSU", "nova"}, {"CODVEND", 7}}, {});
    EXPECT_EQ(linhas("TBUSUARIO WHERE CODUSU=1", "CODUSU"),
              QStringList{"CODUSU=1|NOMEUSU=ANINHA|SENHAUSU=nova|CODVEND=7"});
    EXPECT_EQ(linhas("TBUSUARIO WHERE CODUSU=2", "CODUSU"), antes2) << "another user is untouched";
    EXPECT_TRUE(dados.opcao("01.01", "VQ", 2));
}

TEST_F(UsuariosDadosTest, NamesClashWithoutCaseAndBlanksExceptForTheUserItself) {
    // Stored in lower case with blanks on both sides, so a match needs the stored name normalised
    // too, not just the typed one.
    exec("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (1, ' ana ')");
    UsuariosDados dados(*tr_);
    // No user has code -1, so no row is left out of the search, as for a user not yet included.
    // Code 2 below also leaves row 1 in; only code 1 excludes it.
    EXPECT_TRUE(dados.nomeEmUso("ANA", -1));
    EXPECT_TRUE(dados.nomeEmUso("Ana ", 2));
    EXPECT_FALSE(dados.nomeEmUso("ANA", 1)) << "an alteration keeping its own name";
    EXPECT_FALSE(dados.nomeEmUso("BETO", -1));
}

TEST_F(UsuariosDadosTest, DeletionTakesBothProfilesAndWritesOfAMissingUserFail) {
    exec("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (1, 'ANA')");
    exec("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (1, '01.01', 'S')");
    exec("INSERT INTO TBOPUSUVQX (CODUSU, CODOP, HABILITA) VALUES (1, '01.01', 'S')");
    // Once committed, these rows survive a rollback in the same transaction, and the deletion at
    // the end needs user 1 still there.
    tr_->commitRetaining();
    falhamSemMudar<UsuariosDados>("TBUSUARIO", "CODUSU",
                                  {
                                      {"alter none loaded",
                                       [](UsuariosDados& d) {
                                           // Only user 1 exists, so neither 0 nor 9 matches a row,
                                           // and each write has to fail instead of quietly
                                           // changing nothing.
                                           d.altera(0, {{"NOMEUSU", "X"}, {"CODVEND", 7}}, {});
                                       }},
                                      {"alter deleted meanwhile",
                                       [](UsuariosDados& d) {
                                           d.altera(9, {{"NOMEUSU", "X"}, {"CODVEND", 7}}, {});
                                       }},
                                      {"delete deleted meanwhile", [](UsuariosDados& d) { d.exclui(9); }},
                                  });
    // User 1 owns every row of the three tables, so this single call must leave them all empty.
    UsuariosDados(*tr_).exclui(1);
    EXPECT_TRUE(linhas("TBUSUARIO", "CODUSU").isEmpty());
    EXPECT_TRUE(linhas("TBOPUSU", "CODUSU").isEmpty());
    EXPECT_TRUE(linhas("TBOPUSUVQX", "CODUSU").isEmpty());
}

} // namespace
} // namespace velmora
