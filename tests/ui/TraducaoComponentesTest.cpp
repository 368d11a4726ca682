/*
 * Writes small language files into a temporary install and checks which section the translator
 * takes its texts from, and what a lookup returns for a text that section lacks.
 */
#include "ui/TraducaoComponentes.h"
#include "core/Cp1252.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(TraducaoComponentes, TheSecondLanguageOfTheFileIsUsed) {
    test::TempInstall install(0);
    const QString arquivo = install.root() + "/Trad.ini";
    EXPECT_FALSE(TraducaoComponentes().carrega(arquivo)) << "a missing file is no error";

    // Section 1033 maps Cancel to itself, so a result of Cancelar can only come from the second
    // section. The Close line has blanks around the equals sign, which must not end up in the key
    // or the text.
    Cp1252::writeLines(arquivo, {"[1033]", "Cancel=Cancel", "[1046]", "Cancel=Cancelar", "&Yes=&Sim",
                                 "; comment", "Close = Fechar"});
    TraducaoComponentes t;
    ASSERT_TRUE(t.carrega(arquivo));
    EXPECT_EQ(t.translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(t.translate("QPlatformTheme", "&Yes"), "&Sim");
    EXPECT_EQ(t.translate("QPlatformTheme", "Close"), "Fechar");
    EXPECT_EQ(t.translate("QPlatformTheme", "Open"), "") << "texts it does not hold stay as built in";

    Cp1252::writeLines(arquivo, {"[1046]", QString::fromUtf8("Save=Salvar alterações")});
    ASSERT_TRUE(t.carrega(arquivo)) << "a file of one language uses that one";
    EXPECT_EQ(t.translate("x", "Save"), QString::fromUtf8("Salvar alterações"));

    Cp1252::writeLines(arquivo, {"Cancel=Cancelar"});
    EXPECT_FALSE(t.carrega(arquivo)) << "no language section";
}
