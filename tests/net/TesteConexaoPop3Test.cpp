/*
 * Runs the POP3 connection test against a live test server and against bare local sockets, and
 * checks the verdict, the text for the user and the technical detail it returns. The fixture looks
 * up the server before each test and builds a plain, working account, which the tests then bend
 * into the configuration they need. One table walks through accepted and refused settings, while
 * separate tests cover a silent server, cancellation from another thread and several runs at once.
 * The last table pins the Portuguese wording of network errors, so the other tests can compare
 * with the explanation function instead of repeating the texts.
 */
#include "net/TesteConexaoPop3.h"

#include "net/Curl.h"
#include "net/ErroRede.h"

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

// Compared as a whole, quotes included, both by the table of configurations and by the threaded
// test.
const QString kConectado = QStringLiteral("CONECTADO> Teste de conexão \"POP\" realizado com sucesso!");

// A port on 127.0.0.1 that refuses connections for as long as the object lives: bound,
// so nobody else takes it, but not listening.
//
// With escuta, a port that takes connections (the system completes them) and never
// says a word: a server that hangs.
class PortaFechada {
public:
    // Binds to port 0 of the loopback address, which makes the system pick a free port, and reads
    // the chosen number back. The constructor reports no error itself: callers must check that
    // porta() is not 0 before using the object.
    explicit PortaFechada(bool escuta = false) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        // The order matters: getsockname can give the real port only after bind, and porta_ is set
        // last, so a failure at any step, listen included, leaves it 0.
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0 &&
            (!escuta || ::listen(fd_, 4) == 0))
            porta_ = ntohs(a.sin_port);
    }
    // Closing the socket gives the port back to the system, so the object must outlive every
    // connection attempt made to its port.
    ~PortaFechada() {
        if (fd_ >= 0) ::close(fd_);
    }
    int porta() const { return porta_; }

private:
    // -1 marks a socket that could not be created; bind is then skipped and the destructor closes
    // nothing.
    int fd_ = -1;
    int porta_ = 0;
};

class TesteConexaoPop3Test : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = TestPop3Server::find();
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with an
        // unfilled srv.
        ASSERT_TRUE(s) << "no POP3 test server: run scripts/test-services start";
        srv = *s;
    }
    // The account of the test server as the settings editor would hand it over: plain
    // connection, user and password.
    ContaPop3 conta() const {
        // Built anew on each call, so changes made by one case do not leak into the next. The CA
        // file is not set here; cases that expect a verified TLS connection must add it.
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

// One row of the table below: ajusta changes a fresh working account, and the other fields say
// what the connection test must then return. Rows are filled by position, so the order of the
// fields matters.
struct Caso {
    const char* nome;
    std::function<void(ContaPop3&, const TestPop3Server&)> ajusta;
    bool conectado;
    // The exact text, or with the prefix "~" a pattern the text must match.
    QString texto;
    // A pattern of the technical detail for the error log; empty: no detail.
    QString detalhe = {};
};

// These expected texts come from the production function, so the table checks which kind of error
// was reported; the wording itself is checked by the ErroRede test further down. They are computed
// during static initialisation, before any test runs.
const QString kSemServidor = ErroRede::explicacao(CURLE_COULDNT_RESOLVE_HOST);
const QString kSemConexao = ErroRede::explicacao(CURLE_COULDNT_CONNECT);
const QString kLoginRecusado = ErroRede::explicacao(CURLE_LOGIN_DENIED);
const QString kCertificado = ErroRede::explicacao(CURLE_PEER_FAILED_VERIFICATION);

TEST_OF(TesteConexaoPop3, ResultadoDeCadaConfiguracao) {
    // Must stay alive until the loop ends: the row for the closed port relies on nobody else being
    // able to take this port meanwhile.
    PortaFechada fechada;
    ASSERT_NE(fechada.porta(), 0);
    const QString portaFechada = QString::number(fechada.porta());
    // Used as a regular expression: the dot accepts both "self-signed" and "self signed", as the
    // spelling differs between TLS library versions.
    const QString certificadoRecusado = "SSL certificate problem: self.signed certificate";

    // A row that leaves out the last field expects an empty detail. That holds for the successes
    // and also for settings refused with a text of their own, such as a bad port. Rows that reach
    // a network error give a pattern for the detail instead.
    const std::vector<Caso> casos = {
        {"sem SSL, usuário e senha", [](ContaPop3&, const TestPop3Server&) {}, true, kConectado},
        {"valores com brancos em volta",
         [](ContaPop3& c, const TestPop3Server& s) {
             // Server, port and user get blanks around them and must still connect; the password
             // is left exactly as it is.
             c.servidor = "  " + s.host + " ";
             c.porta = " " + c.porta + "  ";
             c.usuario = " " + s.user + " ";
         },
         true, kConectado},
        {"SSL marcado sem TLS: conexão simples", [](ContaPop3& c, const TestPop3Server&) { c.ssl = true; },
         true, kConectado},
        {"STLS exigido, com o certificado",
         [](ContaPop3& c, const TestPop3Server& s) {
             // The port stays the plain one: with STLS the session starts unencrypted and is
             // upgraded on the same connection, unlike the implicit mode, which needs portSsl.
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
         kLoginRecusado, "Login denied.*Authentication failed"},
        {"senha errada com APOP",
         [](ContaPop3& c, const TestPop3Server&) {
             c.senha = "errada";
             c.requerAutenticacao = true;
             c.autenticacao = AutenticacaoPop::Apop;
         },
         false, kLoginRecusado, "Authentication failed"},
        {"porta que não é número", [](ContaPop3& c, const TestPop3Server&) { c.porta = "11O"; }, false,
         "Porta POP inválida: \"11O\"."},
        {"porta vazia", [](ContaPop3& c, const TestPop3Server&) { c.porta = "  "; }, false,
         "Porta POP inválida: \"\"."},
        {"porta fora da faixa", [](ContaPop3& c, const TestPop3Server&) { c.porta = "70000"; }, false,
         "Porta POP inválida: \"70000\"."},
        {"porta fechada", [&](ContaPop3& c, const TestPop3Server&) { c.porta = portaFechada; }, false,
         kSemConexao, "Failed to connect to 127\\.0\\.0\\.1 port " + portaFechada},
        {"servidor desconhecido",
         [](ContaPop3& c, const TestPop3Server&) { c.servidor = "nao-existe.invalid"; }, false, kSemServidor,
         "Could not resolve host: nao-existe\\.invalid"},
        {"servidor em branco", [](ContaPop3& c, const TestPop3Server&) { c.servidor = "   "; }, false,
         "Servidor POP3 não informado."},
        {"servidor com caminho", [](ContaPop3& c, const TestPop3Server&) { c.servidor = "127.0.0.1/1"; },
         false, "Servidor POP3 inválido: \"127.0.0.1/1\"."},
        {"POP3S sem o certificado: recusado",
         [](ContaPop3& c, const TestPop3Server& s) {
             // Right port and mode, but no CA file, so the server's self-signed certificate cannot
             // be verified and the connection must fail rather than go on unverified.
             c.porta = QString::number(s.portSsl);
             c.ssl = true;
             c.tls = ModoTlsPop::Implicito;
         },
         false, kCertificado, certificadoRecusado},
        {"STLS sem o certificado: recusado",
         [](ContaPop3& c, const TestPop3Server&) {
             c.ssl = true;
             c.tls = ModoTlsPop::Exigido;
         },
         false, kCertificado, certificadoRecusado},
        {"TLS implícito na porta simples",
         [](ContaPop3& c, const TestPop3Server& s) {
             // The client starts a TLS handshake on the port where the server speaks plain POP3.
             // The failure can surface as a TLS error or as a broken connection, hence a pattern
             // with two alternatives instead of an exact text.
             c.ssl = true;
             c.tls = ModoTlsPop::Implicito;
             c.arquivoCa = s.caFile;
         },
         false, "~conexão segura|conexão com o servidor foi interrompida", "SSL|TLS"},
        {"modo TLS sem SSL marcado: não vai sem criptografia",
         [](ContaPop3& c, const TestPop3Server&) { c.tls = ModoTlsPop::Exigido; }, false,
         "O modo TLS escolhido requer a conexão segura SSL/TLS."},
        {"quebra de linha na senha: não vira comando",
         [](ContaPop3& c, const TestPop3Server& s) { c.senha = s.password + "\r\nDELE 1"; }, false,
         "Usuário ou senha com caracteres inválidos."},
    };

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each row starts from the working account, so a failure can come only from what ajusta
        // changed.
        ContaPop3 c = conta();
        caso.ajusta(c, srv);
        const ResultadoTestePop3 r = TestaConexaoPop3(c);
        EXPECT_EQ(r.conectado, caso.conectado) << r.texto.toStdString();
        // mid(1) drops the "~" marker before the rest is used as a pattern. The match may fall
        // anywhere in the text, since the pattern is not anchored.
        if (caso.texto.startsWith('~'))
            EXPECT_TRUE(r.texto.contains(QRegularExpression(caso.texto.mid(1)))) << r.texto.toStdString();
        else
            EXPECT_EQ(r.texto, caso.texto);
        if (caso.detalhe.isEmpty())
            EXPECT_EQ(r.detalhe, QString());
        else
            EXPECT_TRUE(r.detalhe.contains(QRegularExpression(caso.detalhe))) << r.detalhe.toStdString();
        // libcurl's English never reaches the user.
        EXPECT_FALSE(r.texto.contains(QRegularExpression("Could not|Couldn't|Failed|timeout|denied|SSL "
                                                         "certificate")))
            << r.texto.toStdString();
        // No cancellation object is passed in this loop, so even a failed connection must not be
        // reported as cancelled.
        EXPECT_FALSE(r.cancelado);
    }
}

// A server that takes the connection and never answers must not hold the settings
// editor: the read timeout ends the wait.
TEST_OF(TesteConexaoPop3, ServidorQueNaoRespondeEsgotaOTempo) {
    // The system completes the TCP handshake for a listening socket even though nobody calls
    // accept. Connecting therefore succeeds, and it is the wait for the greeting that runs out.
    PortaFechada muda(true);
    ASSERT_NE(muda.porta(), 0);
    ContaPop3 c = conta();
    c.porta = QString::number(muda.porta());
    c.timeoutMs = 1000;
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoTestePop3 r = TestaConexaoPop3(c);
    EXPECT_FALSE(r.conectado);
    EXPECT_EQ(r.texto, ErroRede::explicacao(CURLE_OPERATION_TIMEDOUT));
    EXPECT_TRUE(r.detalhe.contains("timeout", Qt::CaseInsensitive) || r.detalhe.contains("timed out"))
        << r.detalhe.toStdString();
    // The upper limit leaves four seconds of slack over the 1000 ms timeout for a slow machine,
    // yet still catches a timeout that is ignored.
    EXPECT_LT(relogio.elapsed(), 5000);
}

// Another thread stops a test that waits for a server that never answers: the wait
// ends at once, long before the read timeout, and the result says it was cancelled.
TEST_OF(TesteConexaoPop3, CancelarEncerraAEsperaNaHora) {
    // PortaFechada keeps its descriptor private, and this test needs it for accept, so the
    // listening socket is set up by hand.
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escuta, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &n), 0);
    ASSERT_EQ(::listen(escuta, 4), 0);
    ContaPop3 c = conta();
    c.porta = QString::number(ntohs(a.sin_port));
    c.timeoutMs = 600000; // only the cancellation can end it

    // Both objects are declared before the thread because it uses them by reference; they have to
    // live until the join.
    CancelamentoRede cancela;
    ResultadoTestePop3 r;
    std::thread teste([&] { r = TestaConexaoPop3(c, &cancela); });
    // The client is connected and waits for the greeting that never comes.
    const int conexao = ::accept(escuta, nullptr, nullptr);
    // Asked only after accept has returned, so the request hits a run that is already connected,
    // not one that has yet to start.
    cancela.pede();
    // The join must come before r is read, as the worker thread writes it. It would also hang here
    // for up to the ten-minute timeout if the cancellation did not work.
    teste.join();
    EXPECT_TRUE(r.cancelado);
    EXPECT_FALSE(r.conectado);
    EXPECT_EQ(r.texto, "Operação cancelada.");
    // The client closed its side.
    char byte;
    // recv gives 0 when the peer has closed in an orderly way. If the client had left its socket
    // open, this call would block, since a POP3 client sends nothing before the greeting.
    EXPECT_EQ(::recv(conexao, &byte, 1, 0), 0);
    ::close(conexao);
    ::close(escuta);

    // Asked before the start: nothing is tried.
    CancelamentoRede antes;
    antes.pede();
    // The account is the working one, so without the earlier request this run would connect; the
    // cancelled flag can come only from that request.
    const ResultadoTestePop3 r2 = TestaConexaoPop3(conta(), &antes);
    EXPECT_TRUE(r2.cancelado);
}

// What the user reads for each kind of network failure: Portuguese, never libcurl's
// words.
TEST(ErroRede, EachKindOfFailureHasItsExplanation) {
    // Some codes share one text on purpose of the table, such as the two certificate errors. The
    // last row covers a code without a wording of its own: the general message carries the number,
    // 61 for CURLE_BAD_CONTENT_ENCODING.
    const struct {
        CURLcode codigo;
        const char* texto;
    } casos[] = {
        {CURLE_COULDNT_RESOLVE_HOST,
         "Servidor não encontrado. Confira o nome do servidor e a conexão com a internet."},
        {CURLE_COULDNT_CONNECT,
         "Não foi possível conectar ao servidor. Confira o servidor, a porta e a conexão com a internet."},
        {CURLE_OPERATION_TIMEDOUT,
         "O servidor não respondeu a tempo. Confira o servidor e a porta e tente novamente."},
        {CURLE_LOGIN_DENIED, "O servidor recusou o usuário ou a senha."},
        {CURLE_USE_SSL_FAILED, "O servidor não oferece conexão segura (TLS). Confira o modo TLS escolhido."},
        {CURLE_PEER_FAILED_VERIFICATION,
         "O certificado do servidor não pôde ser confirmado: a conexão segura foi recusada."},
        {CURLE_SSL_CACERT_BADFILE,
         "O certificado do servidor não pôde ser confirmado: a conexão segura foi recusada."},
        {CURLE_SSL_CONNECT_ERROR, "Não foi possível estabelecer a conexão segura (SSL/TLS) com o servidor. "
                                  "Confira a porta e o modo TLS escolhidos."},
        {CURLE_GOT_NOTHING, "A conexão com o servidor foi interrompida ou a resposta dele não foi entendida. "
                            "Confira a porta e o modo TLS escolhidos."},
        {CURLE_RECV_ERROR, "A conexão com o servidor foi interrompida ou a resposta dele não foi entendida. "
                           "Confira a porta e o modo TLS escolhidos."},
        {CURLE_ABORTED_BY_CALLBACK, "Operação cancelada."},
        {CURLE_UNSUPPORTED_PROTOCOL, "A biblioteca de rede instalada não permite esta conexão."},
        {CURLE_BAD_CONTENT_ENCODING, "Falha na comunicação com o servidor (código 61)."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ErroRede::explicacao(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
}

// The settings editor runs the test on a worker thread; several at once must not
// disturb each other.
TEST_OF(TesteConexaoPop3, FuncionaForaDaThreadPrincipal) {
    ContaPop3 c = conta();
    c.porta = QString::number(srv.portSsl);
    c.ssl = true;
    c.tls = ModoTlsPop::Implicito;
    c.arquivoCa = srv.caFile;
    // Sized before the threads start and not resized later, because each thread holds a reference
    // to its own element. Separate elements can be written at the same time without a lock.
    std::vector<ResultadoTestePop3> resultados(4);
    std::vector<std::thread> threads;
    // The account is captured by value, so each thread works on its own copy; only the result slot
    // is taken by reference.
    for (auto& r : resultados)
        threads.emplace_back([&r, c] { r = TestaConexaoPop3(c); });
    // Every thread is joined before the first result is read, which also keeps the checks on the
    // main thread.
    for (auto& t : threads)
        t.join();
    for (const auto& r : resultados)
        EXPECT_EQ(r.texto, kConectado);
}

} // namespace
