// The one routine that opens the modules: what it says when it cannot.
#include "core/Modulo.h"
#include "core/ModuloCripto.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace velmora;

// Checks that AbreModulo loads a library from the modules folder and returns the requested
// functions, or throws an error naming what is missing. Each failing case compares the fixed
// opening of the message and then looks for the pieces that identify the cause; a second test
// compares the returned addresses with those held by ModuloCripto.
TEST(AbreModulo, AMissingFileOrFunctionSaysWhichAndWhy) {
    struct Caso {
        const char* nome;
        const char* arquivo;
        std::initializer_list<const char*> funcoes;
        std::vector<std::string> diz; // pieces of the message, besides its opening
    };
    // In the second case the first function exists and only the other is missing, so the message
    // must come from checking each name.
    const Caso casos[] = {
        {"missing file",
         "libvelmora_inexistente.so",
         {"velmora_cripto_aleatorio"},
         {"Arquivo não encontrado em ", "/modulos."}},
        {"missing function",
         "libvelmora_cripto.so",
         {"velmora_cripto_aleatorio", "velmora_cripto_ausente"},
         {"/modulos/libvelmora_cripto.so", "velmora_cripto_ausente"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            AbreModulo(QStringLiteral("testes"), c.arquivo, c.funcoes);
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            const std::string mensagem = e.what();
            // rfind with position 0 can match only at the start, so the result is 0 exactly when
            // the message begins with this text.
            EXPECT_EQ(mensagem.rfind("Não foi possível carregar o módulo de testes (" +
                                         std::string(c.arquivo) + "). ",
                                     0),
                      0u)
                << mensagem;
            for (const std::string& parte : c.diz)
                EXPECT_NE(mensagem.find(parte), std::string::npos) << parte << " in " << mensagem;
        }
    }
}

TEST(AbreModulo, GivesTheFunctionsInTheOrderNamed) {
    const std::vector<void*> f = AbreModulo(QStringLiteral("testes"), "libvelmora_cripto.so",
                                            {"velmora_cripto_pbkdf2", "velmora_cripto_aleatorio"});
    // ASSERT stops the test here if the size is wrong, since the lines below index both entries.
    ASSERT_EQ(f.size(), 2u);
    // The module is loaded once: the same functions its users call.
    EXPECT_EQ(f[0], reinterpret_cast<void*>(ModuloCripto().pbkdf2));
    EXPECT_EQ(f[1], reinterpret_cast<void*>(ModuloCripto().aleatorio));
}
