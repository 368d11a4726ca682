// Receiving: puts N messages (every fifth with two attachments) into a mailbox of the
// POP3 test server and receives them into a fresh local database, deleting them on the
// server. Several rounds; prints the median of messages per second, next to the
// references of the same round: the bare POP3 transfer (LIST, TOP and RETR of every
// message, no parsing, no store) and the disk's synchronous 8 KiB writes per second
// (each message is one committed unit of work on a database with forced writes, which
// the disk's sync latency bounds), and the machine's load.
//
// Needs the test servers (scripts/test-services start, with the same variables).
//   build/bench/bench_mail_recebe [messages] [rounds]
#include "../BenchComum.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/SchemaRunner.h"
#include "mail/MensagensTeste.h"
#include "mail/RecebeEmails.h"
#include "net/ClientePop3.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace velmora;

namespace {

QHash<QString, QString> servicos() {
    QHash<QString, QString> v;
    const QString pasta = qEnvironmentVariable("VELMORA_TEST_SERVICES", "/tmp/velmora-test-services");
    QFile f(pasta + "/env");
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.contains('='))
                v.insert(QString::fromUtf8(l.left(l.indexOf('='))),
                         QString::fromUtf8(l.mid(l.indexOf('=') + 1)));
    return v;
}

// Built by the same GMime code as the tests' canned messages.
QByteArray mensagem(int i, bool comAnexos) {
    test::MensagemTeste m;
    m.id = QStringLiteral("bench-%1-%2@velmora").arg(i).arg(QDateTime::currentMSecsSinceEpoch());
    m.de = QStringLiteral("Cliente São João <cliente@example.com>");
    m.assunto = QStringLiteral("Pedido nº %1 — orçamento").arg(i);
    m.texto = QStringLiteral("Segue o pedido %1.\nAtenciosamente,\nJoão\n").arg(i).repeated(20);
    if (comAnexos)
        for (char c : {'a', 'b'})
            m.anexos.push_back(
                {QStringLiteral("pedido.pdf"), QByteArray(20 * 1024, c), "application", "pdf"});
    return test::monta(m);
}

// A mailbox of this process, filled as a delivery would.
QString enche(const QHash<QString, QString>& s, const QString& caixa, int n) {
    const QString dir =
        QStringLiteral("%1/%2@%3/Maildir").arg(s["VELMORA_POP3_MAIL"], s["VELMORA_POP3_USER"], caixa);
    QDir(dir).removeRecursively();
    for (const char* sub : {"cur", "new", "tmp"})
        QDir().mkpath(dir + "/" + sub);
    const auto todos = QFile::Permissions(0x7777);
    for (const QString& p : {dir + "/..", dir, dir + "/cur", dir + "/new", dir + "/tmp"})
        QFile::setPermissions(QDir::cleanPath(p), todos);
    for (int i = 1; i <= n; ++i) {
        const QString nome = QStringLiteral("%1.B%2.bench").arg(QCoreApplication::applicationPid()).arg(i);
        QFile f(dir + "/new/" + nome);
        f.open(QIODevice::WriteOnly);
        f.write(mensagem(i, i % 5 == 0));
        f.close();
        f.setPermissions(QFile::Permissions(0x6666));
    }
    return dir;
}

// Synchronous page-sized writes per second in the folder of the databases.
double escritasSincronas(const QString& pasta) {
    const QByteArray nome = (pasta + "/sync.bin").toLocal8Bit();
    const int fd = ::open(nome.constData(), O_CREAT | O_WRONLY | O_DSYNC, 0600);
    if (fd < 0) return 0;
    char pagina[8192] = {};
    QElapsedTimer t;
    t.start();
    const int n = 200;
    for (int i = 0; i < n; ++i)
        if (::pwrite(fd, pagina, sizeof pagina, off_t(i % 16) * 8192) < 0) break;
    const double seg = t.nsecsElapsed() / 1e9;
    ::close(fd);
    ::unlink(nome.constData());
    return n / seg;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 500;
    const int rodadas = argc > 2 ? atoi(argv[2]) : 3;
    const auto s = servicos();
    if (s.value("VELMORA_POP3_HOST").isEmpty()) {
        std::fprintf(stderr, "no POP3 test server: run scripts/test-services start\n");
        return 1;
    }
    g_mime_init();
    QTemporaryDir raiz(QDir::tempPath() + "/velmora-bench-XXXXXX");
    InstallRoot::setPath(raiz.path());
    FirebirdEnv::prepare(raiz.path());
    const QString caixa = QStringLiteral("bench-%1").arg(QCoreApplication::applicationPid());
    ContaPop3 conta;
    conta.servidor = s["VELMORA_POP3_HOST"];
    conta.porta = s["VELMORA_POP3_PORT"];
    conta.usuario = s["VELMORA_POP3_USER"] + "@" + caixa;
    conta.senha = s["VELMORA_POP3_PASSWORD"];

    std::vector<double> taxas, referencias, discos;
    for (int r = 0; r < rodadas; ++r) {
        // The reference: the transfer alone.
        enche(s, caixa, n);
        QElapsedTimer t;
        t.start();
        {
            ClientePop3 pop(conta);
            for (const MensagemPop3& m : pop.lista()) {
                pop.cabecalho(m.numero);
                pop.recupera(m.numero);
            }
            pop.desconecta();
        }
        referencias.push_back(n / (t.nsecsElapsed() / 1e9));

        // The whole receiving into a fresh store.
        enche(s, caixa, n);
        const QString banco = raiz.path() + QStringLiteral("/LOCAL%1.FDB").arg(r);
        {
            Database db = Database::create(banco); // forced writes on, as installed
            SchemaRunner::apply(db, SchemaKind::Local);
        }
        const QString pasta = raiz.path() + QStringLiteral("/ANEXOSREC%1").arg(r);
        RecebeEmails receber(banco, conta, true, pasta);
        t.restart();
        const ResultadoRecebimento res = receber.executa();
        const double seg = t.nsecsElapsed() / 1e9;
        if (res.gravadas != n || res.apagadas != n) {
            std::fprintf(stderr, "round %d: stored %d, deleted %d of %d\n", r, res.gravadas, res.apagadas, n);
            return 1;
        }
        taxas.push_back(n / seg);
        discos.push_back(escritasSincronas(raiz.path()));
        std::printf("round %d: %.1f messages/s (transfer alone %.1f/s, synchronous 8 KiB writes %.0f/s)\n",
                    r + 1, taxas.back(), referencias.back(), discos.back());
    }
    QDir(QStringLiteral("%1/%2@%3").arg(s["VELMORA_POP3_MAIL"], s["VELMORA_POP3_USER"], caixa))
        .removeRecursively();
    std::printf(
        "receive %d messages (%d with 2 attachments of 20 KiB) into the store: median %.1f messages/s; "
        "bare POP3 transfer %.1f messages/s; disk %.0f synchronous 8 KiB writes/s; load %s\n",
        n, n / 5, bench::mediana(taxas), bench::mediana(referencias), bench::mediana(discos),
        qPrintable(bench::carga()));
    return 0;
}
