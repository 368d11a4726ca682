#include "net/TesteConexaoPop3.h"

#include "support/TestKit.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace velmora;
using velmora::test::TestPop3Server;

namespace {

const QString kConectado = QStringLiteral("CONECTADO> Teste de conexão \"POP\" realizado com sucesso!");

// A port on 127.0.0.1 that refuses connections for as long as the object lives: bound,
// so nobody else takes it, but not listening.
//
// With escuta, a port that takes connections (the system completes them) and never
// says a word: a server that hangs.
class PortaFechada {
public:
    explicit PortaFechada(bool escuta = false) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0 &&
            (!escuta || ::listen(fd_, 4) == 0))
            porta_ = ntohs(a.sin_port);
    }
    ~PortaFechada() {
        if (fd_ >= 0) ::close(fd_);
    }
    int porta() const { return porta_; }

private:
    int fd_ = -1;
    int porta_ = 0;
};

class TesteConexaoPop3Test : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = TestPop3Server::find();
        ASSERT_TRUE(s) << "no POP3 test server: run scripts/test-services start";
        srv = *s;
    }
    // The account of the test server as the settings editor would hand it over: plain
    // connection, user and password.
    ContaPop3 conta() const {
        ContaPop3 c;
        c.servidor = srv.host;
        c.porta = QString::number(srv.port);
        c.usuario = srv.user;
        c.senha = srv.password;
        c.ssl = false;
        c.tls = ModoTlsPop::SemTls;
        return c;
    }
    TestPop3Server srv;
};

struct Caso {
    const char* nome;
    std::function<void(ContaPop3&, const TestPop3Server&)> ajusta;
    bool conectado;
    // The exact text, or with the prefix "~" a pattern the text must match.
    QString texto;
};

TEST_OF(TesteConexaoPop3, ResultadoDeCadaConfiguracao) {
    PortaFechada fechada;
    ASSERT_NE(fechada.porta(), 0);
    const QString portaFechada = QString::number(fechada.porta());
    const QString certificadoRecusado = "~^SSL certificate problem: self.signed certificate";

    const std::vector<Caso> casos = {
        {"sem SSL, usuário e senha", [](ContaPop3&, const TestPop3Server&) {}, true, kConectado},
        {"valores com brancos em volta",
         [](ContaPop3& c, const TestPop3Server& s) {
             c.servidor = "  " + s.host + " ";
             c.porta = " " + c.porta + "  ";
             c.usuario = " " + s.user + " ";
         },
         true, kConectado},
        {"SSL marcado sem TLS: conexão simples", [](ContaPop3& c, const TestPop3Server&) { c.ssl = true; },
         true, kConectado},
        {"STLS exigido, com o certificado",
         [](ContaPop3& c, const TestPop3Server& s) {
             c.ssl = true;
             c.tls = ModoTlsPop::Exigido;
             c.arquivoCa = s.caFile;
         },
         true, kConectado},
        {"STLS explícito, com o certificado",
         [](ContaPop3& c, const TestPop3Server& s) {
             c.ssl = true;
             c.tls = ModoTlsPop::Explicito;
             c.metodo = MetodoSslPop::TlsV1;
             c.arquivoCa = s.caFile;
         },
         true, kConectado},
        {"POP3S implícito, com o certificado",
         [](ContaPop3& c, const TestPop3Server& s) {
             c.porta = QString::number(s.portSsl);
             c.ssl = true;
             c.tls = ModoTlsPop::Implicito;
             c.metodo = MetodoSslPop::SslV3; // gone: TLS is used
             c.arquivoCa = s.caFile;
         },
         true, kConectado},
        {"autenticação APOP",
         [](ContaPop3& c, const TestPop3Server&) {
             c.requerAutenticacao = true;
             c.autenticacao = AutenticacaoPop::Apop;
         },
         true, kConectado},
        {"autenticação SASL sobre STLS",
         [](ContaPop3& c, const TestPop3Server& s) {
             c.ssl = true;
             c.tls = ModoTlsPop::Exigido;
             c.arquivoCa = s.caFile;
             c.requerAutenticacao = true;
             c.autenticacao = AutenticacaoPop::Sasl;
         },
         true, kConectado},
        {"senha errada", [](ContaPop3& c, const TestPop3Server&) { c.senha = "errada"; }, false,
         "~^Login denied.*Authentication failed"},
        {"senha errada com APOP",
         [](ContaPop3& c, const TestPop3Server&) {
             c.senha = "errada";
             c.requerAutenticacao = true;
             c.autenticacao = AutenticacaoPop::Apop;
         },
         false, "~Authentication failed"},
        {"porta que não é número", [](ContaPop3& c, const TestPop3Server&) { c.porta = "11O"; }, false,
         "Porta POP inválida: \"11O\"."},
        {"porta vazia", [](ContaPop3& c, const TestPop3Server&) { c.porta = "  "; }, false,
         "Porta POP inválida: \"\"."},
        {"porta fora da faixa", [](ContaPop3& c, const TestPop3Server&) { c.porta = "70000"; }, false,
         "Porta POP inválida: \"70000\"."},
        {"porta fechada", [&](ContaPop3& c, const TestPop3Server&) { c.porta = portaFechada; }, false,
         "~^Failed to connect to 127\\.0\\.0\\.1 port " + portaFechada},
        {"servidor desconhecido",
         [](ContaPop3& c, const TestPop3Server&) { c.servidor = "nao-existe.invalid"; }, false,
         "~^Could not resolve host: nao-existe\\.invalid"},
        {"servidor em branco", [](ContaPop3& c, const TestPop3Server&) { c.servidor = "   "; }, false,
         "Servidor POP3 não informado."},
        {"servidor com caminho", [](ContaPop3& c, const TestPop3Server&) { c.servidor = "127.0.0.1/1"; },
         false, "Servidor POP3 inválido: \"127.0.0.1/1\"."},
        {"POP3S sem o certificado: recusado",
         [](ContaPop3& c, const TestPop3Server& s) {
             c.porta = QString::number(s.portSsl);
             c.ssl = true;
             c.tls = ModoTlsPop::Implicito;
         },
         false, certificadoRecusado},
        {"STLS sem o certificado: recusado",
         [](ContaPop3& c, const TestPop3Server&) {
             c.ssl = true;
             c.tls = ModoTlsPop::Exigido;
         },
         false, certificadoRecusado},
        {"TLS implícito na porta simples",
         [](ContaPop3& c, const TestPop3Server& s) {
             c.ssl = true;
             c.tls = ModoTlsPop::Implicito;
             c.arquivoCa = s.caFile;
         },
         false, "~SSL|TLS"},
        {"modo TLS sem SSL marcado: não vai sem criptografia",
         [](ContaPop3& c, const TestPop3Server&) { c.tls = ModoTlsPop::Exigido; }, false,
         "O modo TLS escolhido requer a conexão segura SSL/TLS."},
        {"quebra de linha na senha: não vira comando",
         [](ContaPop3& c, const TestPop3Server& s) { c.senha = s.password + "\r\nDELE 1"; }, false,
         "Usuário ou senha com caracteres inválidos."},
    };

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ContaPop3 c = conta();
        caso.ajusta(c, srv);
        const ResultadoTestePop3 r = TestaConexaoPop3(c);
        EXPECT_EQ(r.conectado, caso.conectado) << r.texto.toStdString();
        if (caso.texto.startsWith('~'))
            EXPECT_TRUE(r.texto.contains(QRegularExpression(caso.texto.mid(1)))) << r.texto.toStdString();
        else
            EXPECT_EQ(r.texto, caso.texto);
    }
}

// A server that takes the connection and never answers must not hold the settings
// editor: the read timeout ends the wait.
TEST_OF(TesteConexaoPop3, ServidorQueNaoRespondeEsgotaOTempo) {
    PortaFechada muda(true);
    ASSERT_NE(muda.porta(), 0);
    ContaPop3 c = conta();
    c.porta = QString::number(muda.porta());
    c.timeoutMs = 1000;
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoTestePop3 r = TestaConexaoPop3(c);
    EXPECT_FALSE(r.conectado);
    EXPECT_TRUE(r.texto.contains("timeout", Qt::CaseInsensitive) || r.texto.contains("timed out"))
        << r.texto.toStdString();
    EXPECT_LT(relogio.elapsed(), 5000);
}

// The settings editor runs the test on a worker thread; several at once must not
// disturb each other.
TEST_OF(TesteConexaoPop3, FuncionaForaDaThreadPrincipal) {
    ContaPop3 c = conta();
    c.porta = QString::number(srv.portSsl);
    c.ssl = true;
    c.tls = ModoTlsPop::Implicito;
    c.arquivoCa = srv.caFile;
    std::vector<ResultadoTestePop3> resultados(4);
    std::vector<std::thread> threads;
    for (auto& r : resultados)
        threads.emplace_back([&r, c] { r = TestaConexaoPop3(c); });
    for (auto& t : threads)
        t.join();
    for (const auto& r : resultados)
        EXPECT_EQ(r.texto, kConectado);
}

} // namespace
