/*
 * Runs RecebeEmails against a live POP3 test server and checks the three places a run touches:
 * rows in the local database, attachment files on disk and messages left in the server's maildir.
 * A test of the fixture gets its own mailbox and a temporary install, delivers built or
 * hand-written messages, runs the receiver and compares text dumps of TBEMAILS and TBANEXOSEMAIL.
 * The mailbox must exist before a delivery, and changes to conta count only for runs started after
 * them. The last test needs no server and checks NomeSeguroAnexo alone.
 */
#include "mail/RecebeEmails.h"

#include "MensagensTeste.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "mail/LeituraMime.h"
#include "net/Curl.h"
#include "net/ErroRede.h"
#include "support/TestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class RecebeEmailsTest : public ::testing::Test {
protected:
    // The ASSERT is a fatal failure, so without a server googletest skips the test body instead of
    // letting it fail on its first delivery.
    void SetUp() override {
        auto s = TestPop3Server::find();
        ASSERT_TRUE(s) << "no POP3 test server: run scripts/test-services start";
        srv = *s;
        // Test name plus process id keeps runs side by side on one server apart.
        // StoresEachKindOfMessage in process 4321 gets the mailbox
        // recebe-storeseachkindofmessage-4321.
        caixa = QStringLiteral("recebe-%1-%2")
                    .arg(::testing::UnitTest::GetInstance()->current_test_info()->name())
                    .arg(QCoreApplication::applicationPid())
                    .toLower(); // the server takes login names in lower case
        conta.servidor = srv.host;
        conta.porta = QString::number(srv.port);
        conta.usuario = srv.newBox(caixa);
        conta.senha = srv.password;
        conta.arquivoCa = srv.caFile;
        // The folder is named here but not created. AnUnwritableAttachmentFolderStopsTheRun
        // depends on that, as it puts a plain file at this very path.
        pasta = install.root() + "/EMAILS/ANEXOSREC";
        db = Database::attach(install.localPath());
    }
    void TearDown() override { srv.removeBox(caixa); }

    // ASSERT_TRUE returns from this helper and not from the calling test: a refused delivery marks
    // the test as failed, and the checks after it still run.
    void entrega(const QByteArray& m) { ASSERT_TRUE(srv.deliver(caixa, m)); }
    // A new receiver is built for each call, so a second run knows about the first through the
    // database and the server alone. That is what the tests on repeated messages rely on.
    // Exceptions pass through to the caller.
    ResultadoRecebimento recebe(bool apaga) {
        RecebeEmails r(install.localPath(), conta, apaga, pasta);
        return r.executa();
    }
    // Messages left on the server.
    int noServidor() const {
        // In a maildir a message moves from new to cur once a mail program has seen it. Both are
        // counted, so three messages kept by a run give 3 wherever they sit by then.
        int n = 0;
        for (const char* sub : {"new", "cur"})
            n += int(QDir(srv.maildir(caixa) + "/" + sub).entryList(QDir::Files).size());
        return n;
    }
    // A row becomes one string of NAME=value pairs joined by bars. The temporary folder differs
    // from run to run, so its path is replaced and the expected texts can say <ANEXOS>/1nota.pdf.
    // The transaction is new on each call and therefore sees what the last run committed.
    QStringList linhas(const QString& select) {
        Transaction tr(db);
        QStringList r = dumpQuery(tr, select);
        r.replaceInStrings(pasta, "<ANEXOS>");
        tr.commit();
        return r;
    }
    QStringList mensagens() {
        return linhas("SELECT ORDEM, DTEMAIL, TITULOEMAIL, TIPO, EMAILDE, TEMANEXO, STATUS, CORPOMSG, IDMSG "
                      "FROM TBEMAILS ORDER BY ORDEM");
    }
    QStringList anexos() {
        return linhas("SELECT ORDEM, ORDEMANEXO, CAMINHOARQUIVO, NOMEARQVIEW, TAMANHOARQ FROM TBANEXOSEMAIL "
                      "ORDER BY ORDEM, ORDEMANEXO");
    }
    // A file that cannot be opened yields a marker instead of an empty array, so a missing file
    // cannot pass for an empty one.
    static QByteArray le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<faltando>");
    }

    // Declared before db and so destroyed after it: the database handle is gone before the install
    // that holds its file.
    TempInstall install{TempInstall::Local};
    TestPop3Server srv;
    QString caixa;
    ContaPop3 conta;
    QString pasta;
    Database db;
};

// Date of the messages made by monta(), in the form dumpQuery gives it.
const QString kData = QStringLiteral("15/03/2026 10:30:00");

} // namespace

TEST_OF(RecebeEmails, StoresEachKindOfMessage) {
    // No subject is set here, so the first expected row shows the one MensagemTeste starts with,
    // Orçamento nº 123.
    MensagemTeste simples;
    simples.id = "simples@velmora.test";
    simples.texto = "Olá,\nsegue o pedido.\n";
    // Holds the same content as text and as HTML; the expected CORPOMSG is the HTML one and the
    // text is dropped.
    MensagemTeste alternativa;
    alternativa.id = "alt@velmora.test";
    alternativa.assunto = "Tabela";
    alternativa.texto = "versão texto";
    alternativa.html = "<html><body><b>versão HTML</b></body></html>";
    MensagemTeste mista;
    mista.id = "mista@velmora.test";
    mista.assunto = "Dois anexos";
    mista.texto = "anexos";
    // The second content has a NUL byte in it, so its length is given; without it QByteArray would
    // stop after the 7 bytes of "segundo". Both files come to 15 bytes, which means TAMANHOARQ
    // cannot tell them apart and the contents are read back below.
    mista.anexos = {{"relatório.pdf", "%PDF-1 primeiro", "application", "pdf"},
                    {"relatório.pdf", QByteArray("segundo\0binário", 15), "application", "pdf"}};
    entrega(monta(simples));
    entrega(monta(alternativa));
    entrega(monta(mista));

    const ResultadoRecebimento r = recebe(false);
    EXPECT_EQ(r.noServidor, 3);
    EXPECT_EQ(r.gravadas, 3);
    EXPECT_EQ(r.apagadas, 0);

    const QString de = "EMAILDE=Padaria São João <loja@example.com>";
    // ORDEM follows the order of delivery, from 1. The bare \n of the built text is stored as
    // \r\n, and TEMANEXO is S just for the message with files.
    EXPECT_EQ(mensagens(),
              QStringList(
                  {"ORDEM=1|DTEMAIL=" + kData + "|TITULOEMAIL=Orçamento nº 123|TIPO=R|" + de +
                       "|TEMANEXO=N|STATUS=P|CORPOMSG=Olá,\r\nsegue o pedido.\r\n|IDMSG=simples@velmora.test",
                   "ORDEM=2|DTEMAIL=" + kData + "|TITULOEMAIL=Tabela|TIPO=R|" + de +
                       "|TEMANEXO=N|STATUS=P|CORPOMSG=<html><body><b>versão HTML</b></body></html>"
                       "|IDMSG=alt@velmora.test",
                   "ORDEM=3|DTEMAIL=" + kData + "|TITULOEMAIL=Dois anexos|TIPO=R|" + de +
                       "|TEMANEXO=S|STATUS=P|CORPOMSG=anexos|IDMSG=mista@velmora.test"}));
    // Same name, two files: the numbers keep them apart.
    EXPECT_EQ(anexos(), QStringList({"ORDEM=3|ORDEMANEXO=1|CAMINHOARQUIVO=<ANEXOS>/1relatório.pdf|"
                                     "NOMEARQVIEW=relatório.pdf|TAMANHOARQ=15",
                                     "ORDEM=3|ORDEMANEXO=2|CAMINHOARQUIVO=<ANEXOS>/2relatório.pdf|"
                                     "NOMEARQVIEW=relatório.pdf|TAMANHOARQ=15"}));
    EXPECT_EQ(le(pasta + "/1relatório.pdf"), QByteArray("%PDF-1 primeiro"));
    EXPECT_EQ(le(pasta + "/2relatório.pdf"), QByteArray("segundo\0binário", 15));
    EXPECT_EQ(noServidor(), 3);
}

TEST_OF(RecebeEmails, ReceivesOverEachTransport) {
    struct Caso {
        const char* nome;
        bool pop3s;
        ModoTlsPop tls;
    };
    // STLS begins on the plain port and switches to TLS there, so just the pop3s case uses
    // portSsl. For both of them conta.ssl is true.
    const std::vector<Caso> casos = {{"simples", false, ModoTlsPop::SemTls},
                                     {"stls", false, ModoTlsPop::Exigido},
                                     {"pop3s", true, ModoTlsPop::Implicito}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MensagemTeste m;
        // Each round needs its own identifier. With the same one, the second round would find the
        // message already stored and gravadas would be 0.
        m.id = QStringLiteral("%1@x").arg(c.nome);
        entrega(monta(m));
        conta.porta = QString::number(c.pop3s ? srv.portSsl : srv.port);
        conta.ssl = c.tls != ModoTlsPop::SemTls;
        conta.tls = c.tls;
        const ResultadoRecebimento r = recebe(true);
        EXPECT_EQ(r.gravadas, 1);
        EXPECT_EQ(r.apagadas, 1);
        EXPECT_EQ(noServidor(), 0);
        // The rounds share one database, so the expected count goes 1, 2, 3 while the mailbox is
        // emptied each time.
        EXPECT_EQ(linhas("SELECT COUNT(*) AS N FROM TBEMAILS"),
                  QStringList({QStringLiteral("N=%1").arg(++n)}));
    }
}

TEST_OF(RecebeEmails, DecodesEncodedAndHostileNames) {
    // RFC 2231 through GMime, RFC 2047 as many mailers still write it.
    MensagemTeste m;
    const QString longo = QString(300, 'n') + ".txt";
    // Six names in one message: accents, a climb out of the folder, a subfolder, control
    // characters, 304 characters, and nothing but dots. The fourth literal is split because
    // "\x1fc" would be read as one longer hex escape that swallows the c.
    m.anexos = {{"orçamento nº 5.pdf", "a"},
                {"../../x", "b"},
                {"a/b", "c"},
                {"ab\x01\x1f"
                 "c.txt",
                 "d"},
                {longo, "e"},
                {"..", "f"}};
    entrega(monta(m));
    // Written by hand, since the encoded words sit inside the quoted name and filename parameters.
    // The checks below expect them as ação.txt and the subject as ép.
    entrega("From: a@example.com\r\nSubject: =?UTF-8?B?w6lw?=\r\nMessage-ID: <q@x>\r\nMIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"F\"\r\n\r\n--F\r\nContent-Type: text/plain\r\n\r\n"
            "t\r\n--F\r\nContent-Type: application/octet-stream; name=\"=?ISO-8859-1?Q?a=E7=E3o.txt?=\"\r\n"
            "Content-Disposition: attachment; filename=\"=?ISO-8859-1?Q?a=E7=E3o.txt?=\"\r\n"
            "Content-Transfer-Encoding: base64\r\n\r\nZw==\r\n--F--\r\n");

    recebe(false);
    // 76 letters plus the 4 of ".txt" make 80 characters: the cut is taken from the base name and
    // the extension survives.
    const QString corte = QString(76, 'n') + ".txt";
    // The number before the name goes on from one message to the next. The first message uses 1 to
    // 6, so the single attachment of the second is 7.
    EXPECT_EQ(linhas("SELECT CAMINHOARQUIVO FROM TBANEXOSEMAIL ORDER BY ORDEM, ORDEMANEXO"),
              QStringList({"CAMINHOARQUIVO=<ANEXOS>/1orçamento nº 5.pdf", "CAMINHOARQUIVO=<ANEXOS>/2x",
                           "CAMINHOARQUIVO=<ANEXOS>/3b", "CAMINHOARQUIVO=<ANEXOS>/4abc.txt",
                           "CAMINHOARQUIVO=<ANEXOS>/5" + corte, "CAMINHOARQUIVO=<ANEXOS>/6anexo",
                           "CAMINHOARQUIVO=<ANEXOS>/7ação.txt"}));
    EXPECT_EQ(linhas("SELECT NOMEARQVIEW FROM TBANEXOSEMAIL WHERE ORDEM = 2"),
              QStringList({"NOMEARQVIEW=ação.txt"}));
    EXPECT_EQ(linhas("SELECT TITULOEMAIL FROM TBEMAILS WHERE ORDEM = 2"), QStringList({"TITULOEMAIL=ép"}));
    // Nothing outside the folder: every file is directly in it, and the folder holds
    // exactly the seven.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden).size(), 7);
    // Taken as a path, "../../x" goes up from EMAILS/ANEXOSREC to the install root; one level less
    // would end in EMAILS. Neither place may have the file.
    EXPECT_FALSE(QFileInfo::exists(install.root() + "/x"));
    EXPECT_FALSE(QFileInfo::exists(install.root() + "/EMAILS/x"));
    EXPECT_EQ(le(pasta + "/2x"), QByteArray("b"));
}

TEST_OF(RecebeEmails, KeepsWhatAMalformedMessageHolds) {
    // No closing boundary, a broken base64 line, then a text with no headers at all.
    entrega("From: a@example.com\r\nSubject: quebrada\r\nMessage-ID: <m1@x>\r\nMIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\n"
            "corpo\r\n--B\r\nContent-Type: application/pdf; name=\"r.pdf\"\r\n"
            "Content-Transfer-Encoding: base64\r\n\r\nJVBER!!@@\r\n");
    entrega("texto solto sem cabeçalho\r\n");
    MensagemTeste depois;
    depois.id = "depois@x";
    // A sound message behind the two broken ones shows that they do not stop the run.
    entrega(monta(depois));

    const ResultadoRecebimento r = recebe(true);
    EXPECT_EQ(r.gravadas, 3);
    // value(0) gives an empty string when there is no row, so a lost message fails the comparison
    // instead of ending the program.
    EXPECT_EQ(linhas("SELECT TITULOEMAIL, TEMANEXO, CORPOMSG FROM TBEMAILS ORDER BY ORDEM").value(0),
              "TITULOEMAIL=quebrada|TEMANEXO=S|CORPOMSG=corpo");
    EXPECT_EQ(linhas("SELECT NOMEARQVIEW FROM TBANEXOSEMAIL"), QStringList({"NOMEARQVIEW=r.pdf"}));
    EXPECT_EQ(linhas("SELECT IDMSG FROM TBEMAILS WHERE ORDEM = 3"), QStringList({"IDMSG=depois@x"}));
    // The one without a Message-ID has a stand-in identifier.
    EXPECT_TRUE(linhas("SELECT IDMSG FROM TBEMAILS WHERE ORDEM = 2").value(0).startsWith("IDMSG=sem-id:"));
    EXPECT_EQ(noServidor(), 0);
}

TEST_OF(RecebeEmails, SkipsStoredMessagesAndDeletesOnlyWhenAsked) {
    MensagemTeste a;
    a.id = "a@x";
    MensagemTeste b;
    b.id = "b@x";
    MensagemTeste semId;
    semId.id = "";
    semId.assunto = "sem id";
    entrega(monta(a));
    entrega(monta(semId));

    // LimpaEmailServ 1: kept on the server, and the next run skips them.
    ResultadoRecebimento r = recebe(false);
    EXPECT_EQ(r.gravadas, 2);
    EXPECT_EQ(noServidor(), 2);
    entrega(monta(b));
    r = recebe(false);
    EXPECT_EQ(r.gravadas, 1);
    EXPECT_EQ(r.repetidas, 2);
    EXPECT_EQ(noServidor(), 3);
    EXPECT_EQ(linhas("SELECT COUNT(*) AS N FROM TBEMAILS"), QStringList({"N=3"}));

    // LimpaEmailServ 0: a message already stored is neither stored again nor deleted.
    MensagemTeste c;
    c.id = "c@x";
    entrega(monta(c));
    r = recebe(true);
    EXPECT_EQ(r.gravadas, 1);
    EXPECT_EQ(r.repetidas, 3);
    // Four messages are on the server and one of them, c, is new. It is stored and deleted, which
    // leaves 3; a, b and the one without identifier were stored by earlier runs and stay.
    EXPECT_EQ(r.apagadas, 1);
    EXPECT_EQ(noServidor(), 3);
    EXPECT_EQ(linhas("SELECT IDMSG FROM TBEMAILS WHERE ORDEM = 4"), QStringList({"IDMSG=c@x"}));
}

TEST_OF(RecebeEmails, ComparesTheStoredFormOfALongIdentifier) {
    MensagemTeste m;
    // 452 characters, of which the column keeps 400. The second run has to cut the identifier
    // before looking it up: the full one would match no row and the message would be stored again.
    m.id = QString(450, 'i') + "@x";
    entrega(monta(m));
    EXPECT_EQ(recebe(false).gravadas, 1);
    const ResultadoRecebimento r = recebe(false);
    EXPECT_EQ(r.gravadas, 0);
    EXPECT_EQ(r.repetidas, 1);
    EXPECT_EQ(linhas("SELECT CHAR_LENGTH(IDMSG) AS N FROM TBEMAILS"), QStringList({"N=400"}));
}

TEST_OF(RecebeEmails, AFailureMidRunDeletesNothingOnTheServer) {
    // The store refuses the second message.
    db.executeImmediate("CREATE EXCEPTION EX_TESTE 'recusada'");
    db.executeImmediate("CREATE TRIGGER TR_TESTE FOR TBEMAILS BEFORE INSERT AS BEGIN "
                        "IF (NEW.TITULOEMAIL = 'falha') THEN EXCEPTION EX_TESTE; END");
    MensagemTeste m1, m2, m3;
    m1.id = "1@x";
    m2.id = "2@x";
    m2.assunto = "falha";
    m2.anexos = {{"a.txt", "conteudo"}};
    m3.id = "3@x";
    entrega(monta(m1));
    entrega(monta(m2));
    entrega(monta(m3));

    // Caught by hand instead of with EXPECT_THROW, to look at the detail: it has to carry the
    // database's own text.
    try {
        recebe(true);
        ADD_FAILURE() << "no error";
    } catch (const ErroGravacaoEmail& e) {
        EXPECT_TRUE(e.detalhe().contains("recusada")) << e.detalhe().toStdString();
    }
    // Message 1 was stored before the failure and is still on the server, so deletion waits until
    // the storing has gone through.
    EXPECT_EQ(noServidor(), 3);
    EXPECT_EQ(linhas("SELECT IDMSG FROM TBEMAILS"), QStringList({"IDMSG=1@x"}));
    // Neither rows nor files of the refused message.
    EXPECT_EQ(linhas("SELECT COUNT(*) AS N FROM TBANEXOSEMAIL"), QStringList({"N=0"}));
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());

    // Mended, the next run stores the rest and deletes what it stored.
    db.executeImmediate("DROP TRIGGER TR_TESTE");
    const ResultadoRecebimento r = recebe(true);
    // Messages 2 and 3 are new and get deleted. Message 1 counts as repeated and is left alone, so
    // 3 - 2 = 1 remains on the server.
    EXPECT_EQ(r.gravadas, 2);
    EXPECT_EQ(r.repetidas, 1);
    EXPECT_EQ(noServidor(), 1);
    EXPECT_EQ(linhas("SELECT IDMSG FROM TBEMAILS ORDER BY ORDEM"),
              QStringList({"IDMSG=1@x", "IDMSG=2@x", "IDMSG=3@x"}));
}

TEST_OF(RecebeEmails, ExaminesEveryPartTheFirstToo) {
    // A message that is one attachment, without parts; and one whose first part is the
    // attachment and whose text comes last.
    entrega("From: a@example.com\r\nSubject: so anexo\r\nMessage-ID: <p1@x>\r\nMIME-Version: 1.0\r\n"
            "Content-Type: application/pdf; name=\"nota.pdf\"\r\nContent-Disposition: attachment; "
            "filename=\"nota.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0x\r\n");
    // The CSV part has a name but no Content-Disposition. The name is enough to make it an
    // attachment, though its type is text, and the body comes from the part after it.
    entrega("From: a@example.com\r\nSubject: anexo antes\r\nMessage-ID: <p2@x>\r\nMIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"Q\"\r\n\r\n--Q\r\nContent-Type: text/csv; "
            "name=\"t.csv\"\r\n\r\na;b\r\n--Q\r\nContent-Type: text/plain\r\n\r\ntexto depois\r\n--Q--\r\n");
    recebe(false);
    EXPECT_EQ(linhas("SELECT TITULOEMAIL, TEMANEXO, CORPOMSG FROM TBEMAILS ORDER BY ORDEM"),
              QStringList({"TITULOEMAIL=so anexo|TEMANEXO=S|CORPOMSG=", "TITULOEMAIL=anexo antes|TEMANEXO=S|"
                                                                        "CORPOMSG=texto depois"}));
    // ORDEMANEXO is the place of the part in the message, counted from 0. Both attachments come
    // first here; in StoresEachKindOfMessage the text is part 0 and the files are 1 and 2. The
    // line break before a boundary belongs to the boundary, so "a;b" has 3 bytes.
    EXPECT_EQ(linhas("SELECT ORDEM, ORDEMANEXO, NOMEARQVIEW, TAMANHOARQ FROM TBANEXOSEMAIL ORDER BY ORDEM"),
              QStringList({"ORDEM=1|ORDEMANEXO=0|NOMEARQVIEW=nota.pdf|TAMANHOARQ=6",
                           "ORDEM=2|ORDEMANEXO=0|NOMEARQVIEW=t.csv|TAMANHOARQ=3"}));
    EXPECT_EQ(le(pasta + "/1nota.pdf"), QByteArray("%PDF-1"));
}

TEST_OF(RecebeEmails, AStopPartWayKeepsWhatWasStoredAndDeletesNothing) {
    for (int i = 1; i <= 3; ++i) {
        MensagemTeste m;
        m.id = QStringLiteral("%1@x").arg(i);
        entrega(monta(m));
    }
    CancelamentoRede cancela;
    // Built directly because recebe() offers no way to set progresso or to pass a
    // CancelamentoRede.
    RecebeEmails r(install.localPath(), conta, true, pasta);
    // Stopped while the second message is on its way.
    r.progresso = [&](int atual, int) {
        if (atual == 2) cancela.pede();
    };
    const ResultadoRecebimento res = r.executa(&cancela);
    EXPECT_TRUE(res.cancelado);
    EXPECT_EQ(res.apagadas, 0);
    EXPECT_EQ(linhas("SELECT IDMSG FROM TBEMAILS"), QStringList({"IDMSG=1@x"}));
    EXPECT_EQ(noServidor(), 3);
}

TEST_OF(RecebeEmails, AnUnwritableAttachmentFolderStopsTheRun) {
    MensagemTeste m;
    m.anexos = {{"a.txt", "x"}};
    entrega(monta(m));
    QDir().mkpath(install.root() + "/EMAILS");
    QFile bloqueio(pasta); // a file where the folder should be
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_THROW(recebe(true), ErroGravacaoEmail);
    EXPECT_EQ(noServidor(), 1);
    // The failure concerns the attachment, yet the message has no row either: the two are stored
    // together or not at all.
    EXPECT_EQ(linhas("SELECT COUNT(*) AS N FROM TBEMAILS"), QStringList({"N=0"}));
}

TEST_OF(RecebeEmails, NetworkFailuresAreExplainedAndLoseNothing) {
    MensagemTeste m;
    entrega(monta(m));
    struct Caso {
        const char* nome;
        QString porta;
        QString senha;
        QString inicio; // of the Portuguese explanation
    };
    // Each case breaks one thing. The first has the right port and a wrong password, the second
    // the right password and a port where no server is expected.
    const std::vector<Caso> casos = {
        {"senha errada", QString::number(srv.port), "errada", "O servidor recusou o usuário ou a senha."},
        {"servidor fora", "1", srv.password, "Não foi possível conectar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both fields are set in every round, so the wrong password of the first case does not
        // reach the second.
        conta.porta = c.porta;
        conta.senha = c.senha;
        try {
            recebe(true);
            ADD_FAILURE() << "no error";
        } catch (const ErroRede& e) {
            EXPECT_TRUE(e.texto().startsWith(c.inicio)) << e.texto().toStdString();
        }
        EXPECT_EQ(noServidor(), 1);
        EXPECT_EQ(linhas("SELECT COUNT(*) AS N FROM TBEMAILS"), QStringList({"N=0"}));
    }
}

TEST_OF(RecebeEmails, ReportsProgressAndTheProtocolWithoutThePassword) {
    entrega(monta(MensagemTeste{}));
    RecebeEmails r(install.localPath(), conta, false, pasta);
    QStringList status, protocolo;
    r.status = [&](const QString& t) { status << t; };
    r.protocolo = [&](const QString& t) { protocolo << t; };
    r.executa();
    EXPECT_EQ(status, QStringList({"Conectando ao servidor POP....", "Mensagen(s) 1 de 1"}));
    EXPECT_TRUE(protocolo.contains("1"));
    EXPECT_TRUE(protocolo.contains(QStringLiteral("Mails adquiridos 0K no servidor")));
    // With one message in the box, exactly two commands may name it, whether TOP or RETR.
    EXPECT_TRUE(protocolo.filter(QRegularExpression("^>> (RETR|TOP) 1")).size() == 2)
        << protocolo.join('\n').toStdString();
    EXPECT_TRUE(protocolo.filter("<< +OK").size() > 2);
    EXPECT_TRUE(protocolo.filter(srv.password).isEmpty()) << protocolo.join('\n').toStdString();
}

TEST(NomeSeguroAnexo, ReducesToASafeBaseName) {
    struct Caso {
        QString entrada, saida;
    };
    // Both kinds of slash separate folders, a leading dot is dropped, and a name with nothing left
    // becomes "anexo", as with "dir/". In the last row 104 characters are cut to 80, again with
    // the extension kept.
    const std::vector<Caso> casos = {
        {"nota.pdf", "nota.pdf"},
        {"../../etc/passwd", "passwd"},
        {"C:\\a\\b.txt", "b.txt"},
        {"..", "anexo"},
        {".", "anexo"},
        {"", "anexo"},
        {".oculto", "oculto"},
        {"a\nb\tc\x7f.txt", "abc.txt"},
        {"dir/", "anexo"},
        {QString(100, u'ç') + ".pdf", QString(76, u'ç') + ".pdf"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NomeSeguroAnexo(c.entrada), c.saida) << c.entrada.toStdString();
    // Four-byte characters: bounded in bytes too, never half a pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 80 of these characters are 160 UTF-16 units and 320 bytes, far over the limit in either
    // measure.
    const QString n = NomeSeguroAnexo(emoji.repeated(80) + ".txt");
    EXPECT_LE(n.toUtf8().size(), 200);
    EXPECT_FALSE(n.toUtf8().contains("\xEF\xBF\xBD"));
}
