// Sending half of the mail measurements: queues messages in a fresh local store (one
// in four with a 20 KB attachment) and sends the outbox through CaixaSaida to the
// test SMTP server of scripts/test-services (STARTTLS and AUTH, as an office account
// is set up). The reference, in the same run: the same number of ready-made messages
// through the bare SMTP session, without the store or the MIME building; and the
// outbox again on a store without forced writes, which shows what the durable commit
// of each sent message's status costs on this disk.
//
//   VELMORA_TEST_SERVICES=... build/bench/bench_mail [messages]
#include "BenchComum.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/AuxiliarDb.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "mail/CaixaSaida.h"
#include "net/EnvioSmtp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace velmora;

namespace {

QHash<QString, QString> servicos() {
    QHash<QString, QString> v;
    QFile f(qEnvironmentVariable("VELMORA_TEST_SERVICES", "/tmp/velmora-test-services") + "/env");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return v;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        v[linha.section('=', 0, 0)] = linha.section('=', 1);
    }
    return v;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int total = argc > 1 ? std::atoi(argv[1]) : 200;
    const auto s = servicos();
    if (s.value("VELMORA_SMTP_HOST").isEmpty()) {
        std::fprintf(stderr, "no SMTP test server: run scripts/test-services start\n");
        return 1;
    }
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());
    InstallRoot::setPath(dir.path());
    const QString anexo = dir.filePath("tabela de preços.pdf");
    {
        QFile f(anexo);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(20 * 1024, 'p'));
    }
    // A fresh local store holding the queue, forced writes as asked.
    auto enfileira = [&](const QString& nome, bool forcedWrites) {
        const QString caminho = dir.filePath(nome);
        SchemaRunner::createDatabase(caminho, SchemaKind::Local, forcedWrites).detach();
        Database local = Database::attach(caminho);
        Transaction tr(local);
        tr.start();
        for (int i = 1; i <= total; ++i) {
            InsereLinha(
                tr, "TBEMAILS",
                {{"ORDEM", i},
                 {"TITULOEMAIL", QStringLiteral("Pedido nº %1 — confirmação").arg(i)},
                 {"TIPO", "E"},
                 {"EMAILDE", QStringLiteral("cliente%1@exemplo.com.br; compras%1@exemplo.com.br").arg(i)},
                 {"TEMANEXO", i % 4 == 0 ? "S" : "N"},
                 {"STATUS", "P"},
                 {"CORPOMSG",
                  QStringLiteral("Prezado cliente,\nsegue a confirmação do pedido %1.\n").arg(i)}});
            if (i % 4 == 0)
                InsereLinha(tr, "TBANEXOSEMAIL",
                            {{"ORDEM", i}, {"ORDEMANEXO", 1}, {"CAMINHOARQUIVO", anexo}});
        }
        tr.commit();
        return caminho;
    };
    const QString comSync = enfileira("LOCAL.FDB", true);
    const QString semSync = enfileira("LOCAL-SEM-SYNC.FDB", false);

    ConfigEnvio cfg;
    cfg.email = "escritorio@velmora.test";
    cfg.razaoSocial = QStringLiteral("Representações Bench Ltda");
    cfg.fantasia = "Bench";
    cfg.emailHtml = 1;
    cfg.conta.servidor = s.value("VELMORA_SMTP_HOST");
    cfg.conta.porta = s.value("VELMORA_SMTP_PORT").toInt();
    cfg.conta.usuario = s.value("VELMORA_SMTP_USER") + "@bench";
    cfg.conta.senha = s.value("VELMORA_SMTP_PASSWORD");
    cfg.conta.seguranca = SegurancaSmtp::StartTls;
    cfg.conta.arquivoCa = s.value("VELMORA_SMTP_CA");

    std::printf("load before: %s\n", qPrintable(bench::carga()));
    // Reference: ready-made messages through the bare session.
    DadosMensagem d;
    d.remetente = cfg.email;
    d.destinatarios = {"cliente@exemplo.com.br", "compras@exemplo.com.br"};
    d.assunto = "Pedido";
    d.corpo = "Prezado cliente";
    const QByteArray pronta = MontaMensagem(d);
    QElapsedTimer t;
    t.start();
    {
        EnvioSmtp sessao(cfg.conta);
        for (int i = 0; i < total; ++i)
            sessao.envia(cfg.email, d.destinatarios, pronta);
    }
    const double refMs = double(t.nsecsElapsed()) / 1e6;

    int passos = 0;
    auto enviaCaixa = [&](const QString& caminho, ResultadoEnvio& r) {
        Database local = Database::attach(caminho);
        Transaction tr(local);
        tr.start();
        CaixaSaida caixa(tr, cfg);
        QElapsedTimer t;
        t.start();
        r = caixa.EnviaPendentes([&](int, const QString&) { ++passos; });
        const double ms = double(t.nsecsElapsed()) / 1e6;
        tr.commit();
        if (!r.ok)
            std::fprintf(stderr, "send failed at %d: %s (%s)\n", r.ordemFalha, qPrintable(r.motivo),
                         qPrintable(r.detalhe));
        return ms;
    };
    ResultadoEnvio r, r2;
    const double ms = enviaCaixa(comSync, r);
    const double ms2 = enviaCaixa(semSync, r2);
    if (!r.ok || !r2.ok) return 1;
    std::printf("outbox (CaixaSaida, %d messages, 1 in 4 with 20 KB attachment): %8.1f ms  %7.1f msg/s  "
                "(%d progress steps)\n",
                r.enviadas, ms, r.enviadas * 1000.0 / ms, passos / 2);
    std::printf("same outbox, store without forced writes:                    %8.1f ms  %7.1f msg/s\n", ms2,
                r2.enviadas * 1000.0 / ms2);
    std::printf("reference (bare SMTP session, %d ready messages):            %8.1f ms  %7.1f msg/s\n", total,
                refMs, total * 1000.0 / refMs);
    std::printf("load after: %s\n", qPrintable(bench::carga()));
    QDir(s.value("VELMORA_SMTP_MAIL") + "/bench").removeRecursively();
    return 0;
}
