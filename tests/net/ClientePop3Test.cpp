#include "net/ClientePop3.h"
#include "net/Curl.h"

#include "net/ErroRede.h"
#include "support/TestKit.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <vector>

using namespace velmora;
using velmora::test::TestPop3Server;

namespace {

// Two messages with CR LF line ends, as a server stores them; the second has a line that
// starts with a dot (stuffed on the wire, which must not show in what is received) and
// UTF-8 text.
const QByteArray kPrimeira = "From: loja@example.com\r\n"
                             "To: vendas@example.com\r\n"
                             "Subject: primeira\r\n"
                             "\r\n"
                             "Corpo da primeira.\r\n";
const QByteArray kSegunda = "From: loja@example.com\r\n"
                            "To: vendas@example.com\r\n"
                            "Subject: =?utf-8?q?Or=C3=A7amento?=\r\n"
                            "Content-Type: text/plain; charset=utf-8\r\n"
                            "\r\n"
                            "Orçamento nº 123 — atenção\r\n"
                            ".linha com ponto\r\n"
                            "..\r\n"
                            "fim\r\n";

struct Transporte {
    const char* nome;
    bool pop3s;
    ModoTlsPop tls;
};

class ClientePop3Test : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = TestPop3Server::find();
        ASSERT_TRUE(s) << "no POP3 test server: run scripts/test-services start";
        srv = *s;
    }
    void TearDown() override {
        for (const QString& caixa : caixas)
            srv.removeBox(caixa);
    }
    // An empty mailbox of this test, and the account that reaches it.
    ContaPop3 contaNovaCaixa(const QString& nome, const Transporte& t) {
        const QString caixa = QStringLiteral("%1-%2").arg(nome).arg(QCoreApplication::applicationPid());
        caixas << caixa;
        ContaPop3 c;
        c.servidor = srv.host;
        c.porta = QString::number(t.pop3s ? srv.portSsl : srv.port);
        c.usuario = srv.newBox(caixa);
        c.senha = srv.password;
        c.ssl = t.tls != ModoTlsPop::SemTls;
        c.tls = t.tls;
        c.arquivoCa = srv.caFile;
        return c;
    }
    QString caixaAtual() const { return caixas.last(); }

    TestPop3Server srv;
    QStringList caixas;
};

TEST_OF(ClientePop3, ListaRecuperaEApaga) {
    const std::vector<Transporte> transportes = {
        {"simples", false, ModoTlsPop::SemTls},
        {"stls", false, ModoTlsPop::Exigido},
        {"pop3s", true, ModoTlsPop::Implicito},
    };
    for (const Transporte& t : transportes) {
        SCOPED_TRACE(t.nome);
        const ContaPop3 conta = contaNovaCaixa(QStringLiteral("lista-%1").arg(t.nome), t);
        ASSERT_TRUE(srv.deliver(caixaAtual(), kPrimeira));
        ASSERT_TRUE(srv.deliver(caixaAtual(), kSegunda));
        {
            ClientePop3 cliente(conta);
            const auto lista = cliente.lista();
            ASSERT_EQ(lista.size(), 2u);
            EXPECT_EQ(lista[0].numero, 1);
            EXPECT_EQ(lista[1].numero, 2);
            // Delivery order is the file names' order; sizes tell the two apart.
            const int iSegunda = lista[0].tamanho == kSegunda.size() ? 1 : 2;
            const int iPrimeira = 3 - iSegunda;
            EXPECT_EQ(lista[iPrimeira - 1].tamanho, kPrimeira.size());
            EXPECT_EQ(lista[iSegunda - 1].tamanho, kSegunda.size());
            EXPECT_EQ(cliente.recupera(iSegunda), kSegunda);
            EXPECT_EQ(cliente.recupera(iPrimeira), kPrimeira);
            EXPECT_TRUE(cliente.conectado());

            cliente.apaga(iPrimeira);
            // Marked in this session; the other message keeps its number.
            const auto depois = cliente.lista();
            ASSERT_EQ(depois.size(), 1u);
            EXPECT_EQ(depois[0].numero, iSegunda);
            // Another session still sees both until this one ends.
            EXPECT_EQ(ClientePop3(conta).lista().size(), 2u);
            cliente.desconecta();
            EXPECT_FALSE(cliente.conectado());
        }
        ClientePop3 outra(conta);
        const auto restantes = outra.lista();
        ASSERT_EQ(restantes.size(), 1u);
        EXPECT_EQ(outra.recupera(restantes[0].numero), kSegunda);
    }
}

TEST_OF(ClientePop3, CaixaVaziaEMensagemInexistente) {
    const ContaPop3 conta = contaNovaCaixa("vazia", {"simples", false, ModoTlsPop::SemTls});
    ClientePop3 cliente(conta);
    EXPECT_TRUE(cliente.lista().empty());
    try {
        cliente.recupera(1);
        FAIL() << "RETR of a message that does not exist succeeded";
    } catch (const ErroRede& e) {
        // The server's refusal is part of the detail for the log; the user reads Portuguese.
        EXPECT_TRUE(e.detalhe().contains("There's no message 1.")) << e.detalhe().toStdString();
        EXPECT_EQ(e.texto(), "O servidor recusou a operação.");
    }
    // A failed command does not spoil the session's later ones.
    ASSERT_TRUE(srv.deliver(caixaAtual(), kPrimeira));
    EXPECT_EQ(cliente.recupera(1), kPrimeira);
    EXPECT_THROW(cliente.apaga(0), ErroRede);
}

} // namespace

TEST(Curl, TheNetworkLibraryIsLoadedAtItsFirstUse) {
    EXPECT_FALSE(test::bibliotecaCarregada("libcurl")) << "nothing has used the network yet";
    const ApiCurl& api = curl();
    EXPECT_TRUE(test::bibliotecaCarregada("libcurl"));
    EXPECT_EQ(&api, &curl()) << "loaded once";
    CurlEasy h(api.easy_init());
    ASSERT_TRUE(h);
    EXPECT_STREQ(api.easy_strerror(CURLE_OK), "No error");
}
