// The MIME module: opened by the first message built or read, not before.
#include "mail/LeituraMime.h"
#include "mail/MensagemMime.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// The library check has to come before MontaMensagem: a message built or read earlier in the same
// process would have loaded the module already, and the first expectation would fail.
TEST(ModuloMime, OpensWithTheFirstMessageBuiltAndReadsItBack) {
    EXPECT_FALSE(bibliotecaCarregada("libvelmora_mime")) << "nothing opened it yet";
    DadosMensagem d;
    d.remetente = "loja@example.com";
    d.destinatarios = {"cliente@example.com"};
    d.assunto = QStringLiteral("Orçamento nº 123");
    d.corpo = QStringLiteral("Segue o orçamento.");
    const QByteArray bruta = MontaMensagem(d);
    EXPECT_TRUE(bibliotecaCarregada("libvelmora_mime"));
    const MensagemLida lida = LeMensagem(bruta);
    EXPECT_EQ(lida.assunto, d.assunto);
    // The body is compared trimmed, so a line end added on the way does not matter.
    EXPECT_EQ(lida.corpo.trimmed(), d.corpo);
    EXPECT_FALSE(IdDoCabecalho(bruta).isEmpty());
    EXPECT_EQ(IdDoCabecalho(bruta), lida.idMensagem);
}
