/*
 * Sends queued e-mails through a running SMTP test server and checks three things together: the
 * message as the server received it, the status left on the queue rows and the result reported to
 * the caller. The fixture opens a mailbox for the test and fills an account configuration, which
 * the tests alter before sending. Messages go in as rows of TBEMAILS and TBANEXOSEMAIL, and
 * CaixaSaida takes them from there. For failures the test server does not produce, two small
 * socket servers run on threads of their own: one offers no STARTTLS, the other drops connections.
 * A few tests need no server exchange and call the message builder, the recipient splitter or the
 * settings reader directly.
 */
#include "MimeLido.h"

#include "mail/CaixaSaida.h"

#include "core/InstallRoot.h"
#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "net/ErroRede.h"
#include "support/JanelaTest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

// GoogleTest looks for PrintTo in the namespace of the printed type. QString lives in the global
// one, so this stays outside the anonymous namespace below.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Adds a mailbox and an account to the window fixture, which supplies the main window w_ and the
// test install install_ with its local database.
class CaixaSaidaTest : public JanelaTest {
protected:
    void SetUp() override {
        auto s = TestSmtpServer::find();
        // A fatal failure in SetUp keeps the test's body from running, so a missing server shows
        // as this one message.
        ASSERT_TRUE(s) << "no SMTP test server: run scripts/test-services start";
        srv = *s;
        const QString nome = QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The process number sets apart runs of the same test in several processes on one server;
        // without it they would read each other's mail.
        caixa = QStringLiteral("%1-%2").arg(nome).arg(QCoreApplication::applicationPid());
        config.email = QStringLiteral("escritorio@velmora.test");
        config.razaoSocial = QStringLiteral("Representações Araújo Ltda");
        config.fantasia = QStringLiteral("Araújo Repres.");
        config.conta.servidor = srv.host;
        config.conta.porta = srv.port;
        // newBox gives the login name for the box, while received and removeBox are asked with the
        // box's own name.
        config.conta.usuario = srv.newBox(caixa);
        config.conta.senha = srv.password;
        config.conta.seguranca = SegurancaSmtp::StartTls;
        config.conta.arquivoCa = srv.caFile;
        config.conta.timeoutMs = 10000;
    }
    void TearDown() override { srv.removeBox(caixa); }

    Transaction& loc() { return w_.FbTransLoc; }
    // A queued message with its attachment rows, committed.
    void mensagem(int ordem, const QString& para, const QString& assunto, const QString& corpo,
                  const QStringList& anexos = {}, const QString& tipo = "E") {
        loc().ensureStarted();
        // TIPO tells outgoing messages (E) from received ones (R), and STATUS P marks a message
        // still to be sent. EMAILDE holds the recipients here, whatever its name suggests.
        InsereLinha(loc(), "TBEMAILS",
                    {{"ORDEM", ordem},
                     {"TITULOEMAIL", assunto},
                     {"TIPO", tipo},
                     {"EMAILDE", para},
                     {"TEMANEXO", anexos.isEmpty() ? "N" : "S"},
                     {"STATUS", "P"},
                     {"CORPOMSG", corpo}});
        // Attachments are numbered from 1 in the order of the list; the message test expects them
        // to arrive in that order.
        int n = 0;
        for (const QString& a : anexos)
            InsereLinha(loc(), "TBANEXOSEMAIL",
                        {{"ORDEM", ordem}, {"ORDEMANEXO", ++n}, {"CAMINHOARQUIVO", a}, {"NOMEARQVIEW", a}});
        loc().commitRetaining();
    }
    QStringList situacoes() { return dumpQuery(loc(), "SELECT ORDEM, STATUS FROM TBEMAILS ORDER BY ORDEM"); }
    // The file is closed when f goes out of scope, so its content is on disk by the time the
    // caller has the path.
    QString arquivo(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = QDir(install_.root()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    // Builds a new CaixaSaida at each call, so changes made to config beforehand count. Steps are
    // kept as "number text"; those without a text are dropped, and nothing is kept when passos is
    // null.
    ResultadoEnvio envia(QStringList* passos = nullptr) {
        CaixaSaida caixaSaida(loc(), config);
        return caixaSaida.EnviaPendentes([passos](int n, const QString& texto) {
            if (passos && !texto.isEmpty()) passos->append(QStringLiteral("%1 %2").arg(n).arg(texto));
        });
    }

    TestSmtpServer srv;
    QString caixa;
    ConfigEnvio config;
};

} // namespace

TEST_OF(CaixaSaida, StopsAtTheFirstRefusalAndKeepsWhatWasSent) {
    // The test server refuses the recipient of the second message. The third has a good address
    // and is there to show that the run does not go past the refusal.
    mensagem(1, "cliente1@exemplo.com.br", "Primeira", "Corpo 1");
    mensagem(2, "recusa@exemplo.com.br", "Segunda", "Corpo 2");
    mensagem(3, "cliente3@exemplo.com.br", "Terceira", "Corpo 3");
    // A received message is never sent, even when it comes first.
    mensagem(4, "alguem@fora.com", "Recebida", "Corpo", {}, "R");

    QStringList passos;
    const ResultadoEnvio r = envia(&passos);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.enviadas, 1);
    EXPECT_EQ(r.ordemFalha, 2);
    // Message 2 stays pending because it was refused, message 3 because it was never reached. Both
    // can therefore go out in a later run.
    EXPECT_EQ(situacoes(),
              QStringList({"ORDEM=1|STATUS=E", "ORDEM=2|STATUS=P", "ORDEM=3|STATUS=P", "ORDEM=4|STATUS=P"}));
    EXPECT_TRUE(
        r.mensagemErro().startsWith("Problemas durante a tentativa de envio do e-mail. \rVerifique suas "
                                    "configurações e tente novamente!"))
        << r.mensagemErro().toStdString();
    // 550 is the SMTP reply for a refused mailbox: the server's own answer has to reach the
    // reported reason.
    EXPECT_TRUE(r.motivo.contains("550")) << r.motivo.toStdString();
    // The sent message's status is committed: another connection sees it.
    {
        // A second attachment with its own transaction sees committed data only. Reading through
        // loc() would show the new status even if it had not been committed.
        Database outra = Database::attach(install_.localPath());
        Transaction t(outra);
        EXPECT_EQ(dumpQuery(t, "SELECT ORDEM FROM TBEMAILS WHERE STATUS = 'E'"), QStringList{"ORDEM=1"});
    }
    const auto recebidas = srv.received(caixa);
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].to, QStringList{"cliente1@exemplo.com.br"});
    EXPECT_EQ(recebidas[0].from, "escritorio@velmora.test");
    // The status line went through the steps of the first message in order.
    EXPECT_EQ(passos.mid(0, 4),
              QStringList({"1 Iniciando processo de envio.", "2 Configurando o cabeçalho do e-mail.",
                           "4 Logando no servidor de e-mail.", "5 Iniciando os envios."}));
    EXPECT_TRUE(passos.contains("12 Finalizando envio."));

    // The next run takes up where the last stopped, once the address is mended.
    Query(loc(), "UPDATE TBEMAILS SET EMAILDE = 'cliente2@exemplo.com.br' WHERE ORDEM = 2").exec();
    loc().commitRetaining();
    const ResultadoEnvio r2 = envia();
    EXPECT_TRUE(r2.ok) << r2.motivo.toStdString();
    // Two and not three: message 1 already has status E and is passed over. The server ends up
    // with 1 + 2 = 3 messages, none of them twice.
    EXPECT_EQ(r2.enviadas, 2);
    EXPECT_EQ(situacoes(),
              QStringList({"ORDEM=1|STATUS=E", "ORDEM=2|STATUS=E", "ORDEM=3|STATUS=E", "ORDEM=4|STATUS=P"}));
    EXPECT_EQ(srv.received(caixa).size(), 3);
}

TEST_OF(CaixaSaida, MessageAsReceivedCarriesRecipientsHtmlAttachmentsAndHeaders) {
    config.emailHtml = 1;
    config.prioridade = PrioridadeEmail::Alta;
    config.confirmacaoLeitura = true;
    // The bytes 01, 02 and FF are there on purpose: FF never occurs in UTF-8, so an attachment
    // handled as text anywhere on the way would come out changed.
    const QByteArray pdf = "%PDF-1.4\n\x01\x02\xff binário\n";
    const QString a1 = arquivo(QStringLiteral("orçamento nº 123 — atenção.pdf"), pdf);
    const QString a2 = arquivo(QStringLiteral("lista.txt"), "linha 1\nlinha 2\n");
    // The address text has stray blanks, doubled commas and a lone semicolon, and must still give
    // exactly two recipients.
    mensagem(1, " compras@cliente.com.br; financeiro@cliente.com.br ,, ; ",
             QStringLiteral("Orçamento nº 123 — atenção"), QStringLiteral("Segue o orçamento, João."),
             {a1, a2});

    const ResultadoEnvio r = envia();
    ASSERT_TRUE(r.ok) << r.motivo.toStdString() << " / " << r.detalhe.toStdString();
    const auto recebidas = srv.received(caixa);
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].to, QStringList({"compras@cliente.com.br", "financeiro@cliente.com.br"}));
    const QByteArray bruto = recebidas[0].message;
    // UTF-8 subject as RFC 2047, the accented attachment name as RFC 2231.
    EXPECT_TRUE(bruto.contains("Subject: =?")) << bruto.left(600).constData();
    // The name is cut into numbered pieces (*0*) and percent-encoded: the letter ç is C3 A7 in
    // UTF-8, so "orçamento" starts as "or%C3%A7amento".
    EXPECT_TRUE(bruto.contains("filename*0*=UTF-8''or%C3%A7amento")) << bruto.left(2000).constData();

    // The checks above look at the raw form on the wire; from here on the message is decoded again
    // and compared with what was queued.
    MimeLido m;
    leMime(bruto, m);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.assunto, QStringLiteral("Orçamento nº 123 — atenção"));
    EXPECT_EQ(m.de, "escritorio@velmora.test");
    EXPECT_EQ(m.para, QStringList({"compras@cliente.com.br", "financeiro@cliente.com.br"}));
    // Both recipients carry the sender's trade name from config.fantasia as their display name,
    // not a name of their own.
    EXPECT_EQ(m.nomesPara, QStringList({QStringLiteral("Araújo Repres."), QStringLiteral("Araújo Repres.")}));
    EXPECT_EQ(m.tipoCorpo, "text/html");
    // Line ends are brought to LF on both sides, since the message travels with CR LF and the
    // comparison is about the text.
    EXPECT_EQ(m.corpo.replace("\r\n", "\n"), CorpoHtml(QStringLiteral("Segue o orçamento, João."),
                                                       QStringLiteral("Representações Araújo Ltda"))
                                                 .replace("\r\n", "\n"));
    EXPECT_TRUE(m.corpo.contains(QStringLiteral(
        "<h4>E-mail enviado atravéz do sistema Velmora da empresa Representações Araújo Ltda")));
    EXPECT_EQ(m.cabecalho("X-Priority"), "1 (Highest)");
    EXPECT_EQ(m.cabecalho("Disposition-Notification-To"), "escritorio@velmora.test");
    ASSERT_EQ(m.anexos.size(), 2);
    EXPECT_EQ(m.anexos[0].nome, QStringLiteral("orçamento nº 123 — atenção.pdf"));
    EXPECT_EQ(m.anexos[0].tipo, "application/pdf");
    EXPECT_EQ(m.anexos[0].bytes, pdf);
    EXPECT_EQ(m.anexos[0].descricao, "Segue arquivo em anexo");
    EXPECT_EQ(m.anexos[1].nome, "lista.txt");
    EXPECT_EQ(m.anexos[1].bytes, QByteArray("linha 1\nlinha 2\n"));
}

TEST_OF(CaixaSaida, PriorityAndReceiptHeadersFollowTheSettings) {
    // Covers the four priorities along with the receipt and HTML settings. An unknown priority
    // expects an empty X-Priority, and an expected receipt header holds the sender's address.
    const struct {
        PrioridadeEmail prioridade;
        bool confirmacao;
        int html;
        const char* xPriority;
        const char* tipo;
    } casos[] = {
        {PrioridadeEmail::Alta, false, 0, "1 (Highest)", "text/plain"},
        {PrioridadeEmail::Baixa, true, 0, "5 (Lowest)", "text/plain"},
        {PrioridadeEmail::Normal, false, 1, "3 (Normal)", "text/html"},
        {PrioridadeEmail::Desconhecida, true, 0, "", "text/plain"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xPriority);
        // Nothing is queued or sent in this test: MontaMensagem turns the data into bytes, and
        // those are examined directly.
        DadosMensagem d;
        d.remetente = "a@b.com";
        d.destinatarios = {"c@d.com"};
        d.assunto = "x";
        d.corpo = QStringLiteral("Olá\nmundo");
        d.html = c.html != 0;
        d.prioridade = c.prioridade;
        d.confirmacaoLeitura = c.confirmacao;
        const QByteArray bruto = MontaMensagem(d);
        // Every line ends in CR LF, as SMTP wants it.
        EXPECT_EQ(bruto.count("\n"), bruto.count("\r\n"));
        MimeLido m;
        leMime(bruto, m);
        ASSERT_TRUE(m.ok);
        EXPECT_EQ(m.cabecalho("X-Priority"), QString::fromUtf8(c.xPriority));
        EXPECT_EQ(m.cabecalho("Disposition-Notification-To"), c.confirmacao ? "a@b.com" : "");
        EXPECT_EQ(m.tipoCorpo, c.tipo);
        // The part ends with a line break of its own.
        EXPECT_EQ(m.corpo.replace("\r\n", "\n"), QStringLiteral("Olá\nmundo\n"));
        EXPECT_TRUE(bruto.contains("Content-Transfer-Encoding: quoted-printable"));
        EXPECT_TRUE(bruto.contains("charset=utf-8"));
        // The letter á is the two bytes C3 A1 in UTF-8; in Latin-1 it would be the single byte E1
        // and show as =E1.
        EXPECT_TRUE(bruto.contains("Ol=C3=A1")) << "the body's bytes are UTF-8";
    }
}

TEST_OF(CaixaSaida, AccountProblemsGiveAClearTextAndChangeNothing) {
    // Each case breaks one setting of a working account, so the expected text can be put down to
    // that setting alone.
    const struct {
        const char* caso;
        std::function<void(ConfigEnvio&)> muda;
        const char* motivo;
    } casos[] = {
        {"senha errada", [](ConfigEnvio& c) { c.conta.senha = "errada"; },
         "O servidor recusou o usuário ou a senha."},
        {"certificado desconhecido",
         [](ConfigEnvio& c) { c.conta.arquivoCa = "/etc/ssl/certs/ca-certificates.crt"; },
         "O certificado do servidor não pôde ser confirmado: a conexão segura foi recusada."},
        {"servidor fora do ar", [](ConfigEnvio& c) { c.conta.porta = 1; },
         "Não foi possível conectar ao servidor. Confira o servidor, a porta e a conexão com a internet."},
        // SSL ticked means TLS from the first byte, which this plain port does not speak.
        {"ssl numa porta sem ssl", [](ConfigEnvio& c) { c.conta.seguranca = SegurancaSmtp::TlsImplicito; },
         "Não foi possível estabelecer a conexão segura (SSL/TLS) com o servidor. Confira a porta e o modo "
         "TLS "
         "escolhidos."},
    };
    mensagem(1, "cliente@exemplo.com.br", "Assunto", "Corpo");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // envia reads the fixture's config, so it is changed in place and put back afterwards;
        // otherwise the wrong password of the first case would spoil the ones that follow.
        const ConfigEnvio original = config;
        c.muda(config);
        const ResultadoEnvio r = envia();
        config = original;
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.enviadas, 0);
        EXPECT_EQ(r.motivo, QString::fromUtf8(c.motivo)) << r.detalhe.toStdString();
        // A failed connection leaves the message pending, which is also what lets the next case,
        // and the plain connection at the end, use the same row.
        EXPECT_EQ(situacoes(), QStringList{"ORDEM=1|STATUS=P"});
    }
    EXPECT_TRUE(srv.received(caixa).isEmpty());
    // Plain, without STARTTLS, the same account goes through.
    config.conta.seguranca = SegurancaSmtp::Nenhuma;
    config.conta.arquivoCa.clear();
    EXPECT_TRUE(envia().ok);
    EXPECT_EQ(situacoes(), QStringList{"ORDEM=1|STATUS=E"});
}

TEST_OF(CaixaSaida, SendsATenMegabyteAttachmentWhole) {
    // 10 * 1024 * 1024 = 10,485,760 bytes. They can start uninitialized because the loop below
    // overwrites them all.
    QByteArray grande(10 * 1024 * 1024, Qt::Uninitialized);
    auto* gerador = QRandomGenerator::global();
    // Each pass copies four bytes, which fits because the size is a multiple of 4. With another
    // size the last copy would run past the end of the buffer.
    for (qsizetype i = 0; i < grande.size(); i += 4) {
        const quint32 v = gerador->generate();
        memcpy(grande.data() + i, &v, 4);
    }
    const QString caminho = arquivo("catalogo.bin", grande);
    mensagem(1, "cliente@exemplo.com.br", "Catálogo", "Segue o catálogo.", {caminho});
    const ResultadoEnvio r = envia();
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    const auto recebidas = srv.received(caixa);
    ASSERT_EQ(recebidas.size(), 1);
    MimeLido m;
    leMime(recebidas[0].message, m);
    ASSERT_EQ(m.anexos.size(), 1);
    EXPECT_EQ(m.anexos[0].bytes.size(), grande.size());
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would try to print both contents on a
    // failure.
    EXPECT_TRUE(m.anexos[0].bytes == grande);
}

TEST_OF(CaixaSaida, AMissingAttachmentIsLeftOutAndReported) {
    const QString presente = arquivo("presente.txt", "aqui");
    const QString sumido = QDir(install_.root()).filePath("sumido.pdf");
    // The missing file is listed first, so the one that exists must still be attached after the
    // gap.
    mensagem(1, "cliente@exemplo.com.br", "Com anexo", "Corpo", {sumido, presente});
    const ResultadoEnvio r = envia();
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    // A missing attachment is a warning and not a failure: the result stays ok and the message is
    // marked as sent.
    EXPECT_EQ(r.avisos, QStringList{"Anexo não encontrado, mensagem enviada sem ele: " + sumido});
    EXPECT_EQ(situacoes(), QStringList{"ORDEM=1|STATUS=E"});
    // The store keeps the row of the missing file.
    EXPECT_EQ(dumpQuery(loc(), "SELECT ORDEMANEXO FROM TBANEXOSEMAIL ORDER BY ORDEMANEXO"),
              QStringList({"ORDEMANEXO=1", "ORDEMANEXO=2"}));
    MimeLido m;
    // value(0) gives an empty entry when nothing was received, so the test then fails at the count
    // below instead of reading outside the list.
    leMime(srv.received(caixa).value(0).message, m);
    ASSERT_EQ(m.anexos.size(), 1);
    EXPECT_EQ(m.anexos[0].nome, "presente.txt");
}

TEST_OF(CaixaSaida, RecipientsTextIsSplitOnCommasAndSemicolons) {
    const struct {
        const char* texto;
        QStringList esperado;
        bool erro;
    } casos[] = {
        {"a@b.com", {"a@b.com"}, false},
        {"a@b.com, c@d.com, ", {"a@b.com", "c@d.com"}, false},
        {" a@b.com ;c@d.com;;  ,e@f.com", {"a@b.com", "c@d.com", "e@f.com"}, false},
        {"João <joao@b.com>, c@d.com", {"joao@b.com", "c@d.com"}, false},
        {" , ; ", {}, false},
        {"sem-arroba", {}, true},
        {"a b@c.com", {}, true},
        {"a@b.com\r\nRCPT TO:<x@y.com>", {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.erro) {
            EXPECT_THROW(SeparaDestinatarios(QString::fromUtf8(c.texto)), ErroRede);
        } else {
            EXPECT_EQ(SeparaDestinatarios(QString::fromUtf8(c.texto)), c.esperado);
        }
    }
}

TEST_OF(CaixaSaida, SettingsOfTheMainWindowChooseTheTransport) {
    // The SSL setting decides first: with ssl = 1 the result is implicit TLS whatever tls holds.
    // With ssl = 0, tls = 1 gives STARTTLS and tls = 2 a plain connection.
    const struct {
        int ssl, tls;
        SegurancaSmtp esperado;
    } casos[] = {
        {0, 2, SegurancaSmtp::Nenhuma},
        {0, 1, SegurancaSmtp::StartTls},
        {1, 2, SegurancaSmtp::TlsImplicito},
        {1, 1, SegurancaSmtp::TlsImplicito},
    };
    // The authority file is read from Velmora.ini and not from the window, so it has to be written
    // out with sync before doContexto looks for it.
    QSettings ini(InstallRoot::file("Velmora.ini"), QSettings::IniFormat);
    ini.setValue("Email/ArquivoCa", srv.caFile);
    ini.sync();
    for (const auto& c : casos) {
        w_.SslAcbr = c.ssl;
        w_.TlsAcbr = c.tls;
        w_.PrioridadeAcbr = 1;
        w_.ReqConfAcbr = 1;
        const ConfigEnvio e = ConfigEnvio::doContexto(w_);
        EXPECT_EQ(e.conta.seguranca, c.esperado);
        EXPECT_EQ(e.conta.arquivoCa, srv.caFile);
        EXPECT_EQ(e.prioridade, PrioridadeEmail::Baixa);
        EXPECT_TRUE(e.confirmacaoLeitura);
    }
}

TEST_OF(CaixaSaida, ProtocolLogShowsTheExchangeButNeverTheLogin) {
    mensagem(1, "cliente@exemplo.com.br", "Assunto", "Corpo");
    QStringList linhas;
    CaixaSaida caixaSaida(loc(), config);
    // Has to be set before EnviaPendentes, which reports the lines while the exchange is going on.
    // Lines sent by the client begin with ">> ".
    caixaSaida.aoProtocolo = [&](const QString& l) { linhas << l; };
    ASSERT_TRUE(caixaSaida.EnviaPendentes().ok);
    EXPECT_TRUE(linhas.contains(">> STARTTLS")) << linhas.join("\n").toStdString();
    // Only the start is compared, since MAIL FROM may carry further parameters after the address.
    EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [](const QString& l) {
        return l.startsWith(">> MAIL FROM:<escritorio@velmora.test>");
    })) << linhas.join("\n").toStdString();
    EXPECT_TRUE(linhas.contains(">> ****")) << "the login's answer, masked";
    EXPECT_TRUE(linhas.contains(">> RCPT TO:<cliente@exemplo.com.br>"));
    EXPECT_TRUE(linhas.contains(">> DATA"));
    // AUTH PLAIN sends identity, user and password divided by zero bytes. The identity may repeat
    // the user, as here, or be left empty, as in plano2; the two encode to different base64 text,
    // so both are searched for.
    const QByteArray plano =
        (config.conta.usuario + '\0' + config.conta.usuario + '\0' + srv.password).toUtf8();
    const QByteArray plano2 = ('\0' + config.conta.usuario + '\0' + srv.password).toUtf8();
    for (const QString& l : linhas) {
        EXPECT_FALSE(l.contains(srv.password)) << l.toStdString();
        // The last two are the password and the user encoded one by one, the way AUTH LOGIN sends
        // them.
        for (const QByteArray& segredo :
             {plano.toBase64(), plano2.toBase64(), srv.password.toUtf8().toBase64(),
              config.conta.usuario.toUtf8().toBase64()})
            EXPECT_FALSE(l.contains(QString::fromLatin1(segredo))) << l.toStdString();
    }
    // Shows that a login did take place; without one, finding no secret in the lines would prove
    // nothing.
    EXPECT_TRUE(
        std::any_of(linhas.begin(), linhas.end(), [](const QString& l) { return l.startsWith(">> AUTH "); }));
}

namespace {

// A socket listening on a free port of 127.0.0.1; the port in porta.
int escutaLocal(int fila, int& porta) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, fila);
    // The address was bound with port 0, which makes the system choose a free port, and
    // getsockname tells which one. The port comes back in network byte order, hence ntohs.
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    porta = ntohs(a.sin_port);
    // The descriptor passes to the caller, who has to close it.
    return fd;
}

// An SMTP server that does not offer STARTTLS, on a thread of its own (the send blocks
// the test's thread): it records every command it is sent.
class ServidorSemTls {
public:
    ServidorSemTls() {
        // The socket is already listening before the thread starts, so a client that connects at
        // once waits in the queue and is not refused.
        fd_ = escutaLocal(1, porta);
        t_ = std::thread([this] { atende(); });
    }
    ~ServidorSemTls() { termina(); }
    // Stops listening, waits for the session to end and gives what was sent.
    QStringList termina() {
        // Called by the test and again by the destructor: once the thread has been joined, the
        // second call only returns the commands. The shutdown releases a thread still waiting in
        // accept.
        if (t_.joinable()) {
            ::shutdown(fd_, SHUT_RDWR);
            // After the join no other thread touches comandos_, which is why it can be returned
            // without a lock.
            t_.join();
            ::close(fd_);
        }
        return comandos_;
    }
    int porta = 0;

private:
    void atende() {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        auto diz = [c](const char* s) { (void)!::write(c, s, strlen(s)); };
        diz("220 falso ESMTP\r\n");
        QByteArray entrada;
        char buf[512];
        // A read may bring half a command or several at once. The bytes gather in entrada and only
        // whole lines are taken out: "EHLO x\\r\\nQU" records one command and leaves "QU" for the
        // next read.
        for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;) {
            entrada.append(buf, n);
            for (qsizetype fim; (fim = entrada.indexOf("\r\n")) >= 0;) {
                const QByteArray linha = entrada.left(fim);
                entrada.remove(0, fim + 2);
                comandos_ << QString::fromUtf8(linha);
                // The answer offers AUTH but not STARTTLS. A client that went on regardless would
                // thus have a login to try, and the attempt would be recorded.
                if (linha.startsWith("EHLO"))
                    diz("250-falso\r\n250 AUTH PLAIN LOGIN\r\n");
                else if (linha.startsWith("QUIT")) {
                    diz("221 tchau\r\n");
                    ::close(c);
                    return;
                } else
                    diz("502 nao\r\n");
            }
        }
        ::close(c);
    }
    int fd_;
    std::thread t_;
    QStringList comandos_;
};

} // namespace

TEST_OF(CaixaSaida, StartTlsChosenButNotOfferedNeverSendsTheLogin) {
    mensagem(1, "cliente@exemplo.com.br", "Assunto", "Corpo");
    ServidorSemTls falso;
    config.conta.porta = falso.porta;
    // It serves one session: a second try would wait for a greeting that never comes.
    config.conta.timeoutMs = 3000;
    const ResultadoEnvio r = envia();
    // Ends the server before anything is checked, as the list of commands is complete only after
    // its thread has finished.
    const QStringList comandos = falso.termina();
    // The session ends after the greeting, in one try: no login, no message.
    ASSERT_EQ(comandos.size(), 1) << comandos.join(" | ").toStdString();
    EXPECT_TRUE(comandos[0].startsWith("EHLO ")) << comandos[0].toStdString();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.motivo, "O servidor não oferece conexão segura (TLS). Confira o modo TLS escolhido.");
    EXPECT_EQ(situacoes(), QStringList{"ORDEM=1|STATUS=P"});
}

TEST_OF(CaixaSaida, ImplicitTlsVerifiesTheServersCertificate) {
    // A server started without the smtps port reports 0, and the test then stops with a hint
    // instead of failing on the connection.
    ASSERT_NE(srv.portSsl, 0) << "the SMTP test server has no smtps port: restart scripts/test-services";
    // The order matters: the two refusals come first and must leave the single queued message
    // pending, so that the last case can send it.
    const struct {
        const char* caso;
        QString arquivoCa;
        bool envia;
    } casos[] = {
        // Not the server's authority: the system's list, and then the system's own.
        {"outra autoridade", QStringLiteral("/etc/ssl/certs/ca-certificates.crt"), false},
        {"autoridades do sistema", QString(), false},
        {"autoridade do servidor", srv.caFile, true},
    };
    mensagem(1, "cliente@exemplo.com.br", QStringLiteral("Pelo smtps"), "Corpo");
    config.conta.seguranca = SegurancaSmtp::TlsImplicito;
    config.conta.porta = srv.portSsl;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        config.conta.arquivoCa = c.arquivoCa;
        QStringList linhas;
        // Built here and not through envia, because the protocol lines are needed to show how far
        // the session got.
        CaixaSaida caixaSaida(loc(), config);
        caixaSaida.aoProtocolo = [&](const QString& l) { linhas << l; };
        const ResultadoEnvio r = caixaSaida.EnviaPendentes();
        EXPECT_EQ(r.ok, c.envia) << r.motivo.toStdString() << " / " << r.detalhe.toStdString();
        if (c.envia) {
            EXPECT_EQ(situacoes(), QStringList{"ORDEM=1|STATUS=E"});
            // Secure from the first byte: nothing to upgrade.
            EXPECT_FALSE(linhas.contains(">> STARTTLS")) << linhas.join("\n").toStdString();
            EXPECT_TRUE(linhas.contains(">> DATA"));
        } else {
            EXPECT_EQ(r.motivo,
                      "O certificado do servidor não pôde ser confirmado: a conexão segura foi recusada.");
            EXPECT_EQ(situacoes(), QStringList{"ORDEM=1|STATUS=P"});
            // Refused before anything was said: no login, no message.
            EXPECT_TRUE(linhas.isEmpty()) << linhas.join("\n").toStdString();
            EXPECT_TRUE(srv.received(caixa).isEmpty());
        }
    }
    const auto recebidas = srv.received(caixa);
    ASSERT_EQ(recebidas.size(), 1);
    MimeLido m;
    leMime(recebidas[0].message, m);
    EXPECT_EQ(m.assunto, "Pelo smtps");
}

namespace {

// A relay in front of the SMTP test server, on a thread of its own (the send blocks the
// test's thread): it drops the first connections it is given as soon as they come, as
// a line that breaks does, and passes the later ones through to the server byte for
// byte. It counts the connections it was given.
class RetransmissorQueDerruba {
public:
    RetransmissorQueDerruba(int portaServidor, int derrubadas)
        : destino_(portaServidor), derrubadas_(derrubadas) {
        fd_ = escutaLocal(8, porta);
        t_ = std::thread([this] { atende(); });
    }
    ~RetransmissorQueDerruba() {
        // Set before the shutdown, so that a relay in progress leaves its loop at the next turn
        // while the shutdown releases a waiting accept. The join then comes before the close, so
        // the thread never uses a closed listener.
        fim_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        t_.join();
        ::close(fd_);
    }
    int porta = 0;
    // Atomic because the test reads it while the relay's thread may still be running.
    std::atomic<int> conexoes{0};

private:
    void atende() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            // Dropped connections are counted too. With derrubadas_ = 2, connections 1 and 2 are
            // closed at once and the third is passed on.
            if (++conexoes <= derrubadas_) {
                ::close(c);
                continue;
            }
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(quint16(destino_));
            // Blocks until the session is over, so connections are served one after another. If
            // the server cannot be reached, the client's side is closed as well.
            if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) repassa(c, s);
            ::close(s);
            ::close(c);
        }
    }
    // Until either side closes (or the relay is ended).
    void repassa(int a, int b) {
        // With two entries, 1 - i is always the opposite side, so one loop serves both directions.
        pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        char buf[16384];
        while (!fim_) {
            // The limit of 100 ms lets the loop look at fim_ even when neither side sends
            // anything.
            if (::poll(p, 2, 100) < 0) return;
            for (int i = 0; i < 2; ++i) {
                // Hang-ups and errors also lead to the read, which then returns 0 or less once no
                // data is left and ends the relay.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
                if (n <= 0) return;
                // write may take fewer bytes than it was given; the loop goes on from feito until
                // the whole block has been passed on.
                for (ssize_t feito = 0; feito < n;) {
                    const ssize_t w = ::write(p[1 - i].fd, buf + feito, size_t(n - feito));
                    if (w <= 0) return;
                    feito += w;
                }
            }
        }
    }
    int fd_;
    const int destino_;
    const int derrubadas_;
    std::atomic<bool> fim_{false};
    std::thread t_;
};

} // namespace

TEST_OF(CaixaSaida, OnlyABrokenConnectionIsTriedAgainThreeTimesAtMost) {
    // Broken connections are tried up to three times: with 100 drops the client gives up after the
    // third. A refusal by the server, of the recipient or of the password, is an answer and not a
    // break, so one connection is expected.
    const struct {
        const char* caso;
        int derrubadas;
        const char* para;
        const char* senha; // empty: the right one
        bool envia;
        int conexoes;
    } casos[] = {
        {"a primeira conexão cai", 1, "cliente@exemplo.com.br", "", true, 2},
        {"duas caem", 2, "cliente@exemplo.com.br", "", true, 3},
        {"todas caem: três tentativas", 100, "cliente@exemplo.com.br", "", false, 3},
        {"o servidor recusa o destinatário", 0, "recusa@exemplo.com.br", "", false, 1},
        {"o servidor recusa a senha", 0, "cliente@exemplo.com.br", "errada", false, 1},
    };
    // The mailbox is not emptied between the cases, so the count runs on through the table: 1, 2,
    // 2, 2, 2.
    int enviadas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the message of the previous case, sent or still pending, so that the new one can
        // take number 1 and is the only one to go out.
        Query(loc(), "DELETE FROM TBEMAILS").exec();
        loc().commitRetaining();
        mensagem(1, c.para, "Assunto", "Corpo");
        // A new relay for each case starts its count at zero, and its destructor ends the thread
        // before the next one begins.
        RetransmissorQueDerruba rede(srv.port, c.derrubadas);
        const ConfigEnvio original = config;
        config.conta.porta = rede.porta;
        if (*c.senha) config.conta.senha = c.senha;
        const ResultadoEnvio r = envia();
        config = original;
        EXPECT_EQ(r.ok, c.envia) << r.motivo.toStdString() << " / " << r.detalhe.toStdString();
        EXPECT_EQ(rede.conexoes, c.conexoes);
        EXPECT_EQ(situacoes(), QStringList{c.envia ? "ORDEM=1|STATUS=E" : "ORDEM=1|STATUS=P"});
        if (c.envia) ++enviadas;
        // Sent once, whatever the tries before.
        EXPECT_EQ(srv.received(caixa).size(), enviadas);
    }
}
