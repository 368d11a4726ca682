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
// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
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

QByteArray mensagem(int i, bool comAnexos) {
    GMimeMessage* m = g_mime_message_new(TRUE);
    g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_FROM, "Cliente São João", "cliente@example.com");
    g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_TO, "Vendas", "vendas@example.com");
    g_mime_message_set_subject(m, QStringLiteral("Pedido nº %1 — orçamento").arg(i).toUtf8().constData(),
                               "utf-8");
    g_mime_message_set_message_id(m, QStringLiteral("bench-%1-%2@velmora")
                                         .arg(i)
                                         .arg(QDateTime::currentMSecsSinceEpoch())
                                         .toUtf8()
                                         .constData());
    GMimeTextPart* t = g_mime_text_part_new_with_subtype("plain");
    g_mime_text_part_set_text(t, QStringLiteral("Segue o pedido %1.\nAtenciosamente,\nJoão\n")
                                     .arg(i)
                                     .repeated(20)
                                     .toUtf8()
                                     .constData());
    GMimeObject* corpo = GMIME_OBJECT(t);
    if (comAnexos) {
        GMimeMultipart* mp = g_mime_multipart_new_with_subtype("mixed");
        g_mime_multipart_add(mp, corpo);
        g_object_unref(corpo);
        for (int a = 0; a < 2; ++a) {
            QByteArray dados(20 * 1024, char('a' + a));
            GMimePart* p = g_mime_part_new_with_type("application", "pdf");
            g_mime_part_set_filename(p, "pedido.pdf");
            GMimeStream* ms = g_mime_stream_mem_new_with_buffer(dados.constData(), size_t(dados.size()));
            GMimeDataWrapper* dw = g_mime_data_wrapper_new_with_stream(ms, GMIME_CONTENT_ENCODING_DEFAULT);
            g_mime_part_set_content(p, dw);
            g_mime_part_set_content_encoding(p, GMIME_CONTENT_ENCODING_BASE64);
            g_object_unref(dw);
            g_object_unref(ms);
            g_mime_multipart_add(mp, GMIME_OBJECT(p));
            g_object_unref(p);
        }
        corpo = GMIME_OBJECT(mp);
    }
    g_mime_message_set_mime_part(m, corpo);
    g_object_unref(corpo);
    GMimeFormatOptions* fo = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(fo, GMIME_NEWLINE_FORMAT_DOS);
    char* s = g_mime_object_to_string(GMIME_OBJECT(m), fo);
    QByteArray r(s);
    g_free(s);
    g_mime_format_options_free(fo);
    g_object_unref(m);
    return r;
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
