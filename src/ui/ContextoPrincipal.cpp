/*
 * Attaches the local and main databases, reads one configuration row from each and copies both
 * into the plain fields that screens use. CarregaConfiguracoes drives the work: it settles the
 * attachments, runs the two loads side by side, shows their notices, and fills the fields only if
 * both loads succeeded. Each load keeps to its own database, transaction, notice slot and row, so
 * the two share nothing that needs a lock. The first load has to come before a reload, since only
 * it attaches the main database.
 */
#include "ui/ContextoPrincipal.h"

#include "core/ConnectCfg.h"
#include "core/InstallRoot.h"
#include "core/LadoALado.h"
#include "ui/ErrorHandler.h"

#include <QCoreApplication>
#include <exception>
#include <stdexcept>

namespace velmora {

ContextoPrincipal::ContextoPrincipal(int edicaoCampo) : ServicosPrincipal(FbTrans), EdicaoCampo(edicaoCampo) {
    CaminhoSistema = InstallRoot::path() + "/";
}

ContextoPrincipal::~ContextoPrincipal() = default;

QString ContextoPrincipal::caminhoBancoLocal() const {
    return InstallRoot::localDatabase();
}

QString ContextoPrincipal::nomeBancoConexao(const QString& tpConnect, const QString& host,
                                            const QString& path, QString* textoConexao) {
    ConnectCfg cfg{tpConnect, host, path};
    if (textoConexao)
        *textoConexao =
            cfg.isLocal() ? QStringLiteral("Conectado: LOCALMENTE") : QStringLiteral("Conectado à: ") + host;
    return cfg.databaseName();
}

QString ContextoPrincipal::nomeBancoPrincipal() {
    const auto cfg = ConnectCfg::read(InstallRoot::connectCfg());
    if (!cfg)
        throw std::runtime_error(QStringLiteral("Arquivo de conexão não encontrado: %1")
                                     .arg(InstallRoot::connectCfg())
                                     .toStdString());
    // Naming the database also sets the status text, so an override that skips this call leaves
    // TextoConexao as it was.
    return nomeBancoConexao(cfg->tpConnect, cfg->host, cfg->path, &TextoConexao);
}

void ContextoPrincipal::CarregaConfiguracoes(bool primeiraCarga) {
    if (!FbLocal.connected()) FbLocal = Database::attach(caminhoBancoLocal());
    Logado = false;
    TrocandoUsuario = false;
    if (primeiraCarga) {
        // Read before the detach below: a missing connection file throws while the current main
        // connection is still in place.
        const QString nome = nomeBancoPrincipal();
        FbTrans.rollback();
        FbData.detach();
        FbData = Database::attach(nome);
    } else {
        // Started first so that the commit has a transaction to act on even when none is active.
        FbTrans.ensureStarted();
        FbTrans.commitRetaining();
        FbTransLoc.ensureStarted();
        FbTransLoc.commitRetaining();
    }
    // Each database is brought up to date (first load) and its row read on a thread
    // of its own, side by side; the fields are filled afterwards, in their order.
    QString avisos[2];
    // Filled by the first thread and moved into QryConfigLoc only after success, so a failed load
    // leaves the former local row in place.
    ConfigLocal local;
    std::exception_ptr falha;
    try {
        LadoALado(
            [&] {
                if (primeiraCarga) avisos[0] = atualizaBanco(FbLocal, false);
                FbTransLoc.ensureStarted();
                local = ConfigLocal::load(FbTransLoc);
            },
            [&] {
                if (primeiraCarga) avisos[1] = atualizaBanco(FbData, true);
                FbTrans.ensureStarted();
                QryConfig = ConfigMain::load(FbTrans);
            });
    } catch (...) {
        falha = std::current_exception();
    }
    // A database brought up to date stays so even when the other failed: its notice is shown.
    for (const QString& aviso : avisos)
        if (!aviso.isEmpty()) mostraAviso(aviso);
    // Leaves before any field below is assigned, so after a failure they keep their previous
    // values.
    if (falha) std::rethrow_exception(falha);

    FantasiaEmp = QryConfig.FANTASIAEMP;
    RazaoSocEmp = QryConfig.RAZAOSOCEMP;
    AlertaMeta = QryConfig.ALERTAMETA;
    // The row's value times 60: 5 becomes 300.
    TempoAlertaSeg = QryConfig.TEMPOALERTAMETA * 60;
    QtdMultipla = QryConfig.QTDMULTIPLA;
    TipoMeta = QryConfig.TIPOMETA;
    TpComRep = QryConfig.TPCOMREP;
    TpComVend = QryConfig.TPCOMVEND;
    OrdemItensPed = QryConfig.ORDEMITENSPED;

    QryConfigLoc = std::move(local);
    // Refers to the member, because the move above has emptied the local variable.
    const ConfigLocal& l = QryConfigLoc;
    for (const QString& aviso : l.avisos)
        ErrorHandler::log(aviso, QStringLiteral("TFPrincipal"));
    Terminal = l.TERMINAL;
    UsuarioEmail = l.USUARIOEMAIL;
    SenhaEmail = l.SENHAEMAIL;
    ServidorPop3 = l.SERVIDORPOP3;
    PortaPop = l.PORTAPOP;
    ModeloImpressao = l.MODELOIMPRESSAO;
    ServReqSsl = l.SERVREQSSL;
    PopReqAutenticacao = l.POPREQAUTENTICACAO;
    PopReqSsl = l.POPREQSSL;
    TlsPop = l.TLSPOP;
    PopMetodo = l.POPMETODO;
    LimpaEmailServ = l.LIMPAREMAILSERV;
    TipoAutenticacaoPop = l.TIPOAUTENTICACAOPOP;
    ExtendeDescPro = l.EXTENDEDESCPRO;
    LayoutImpPed = l.LAYOUTIMPPED;
    EmailEnvioAcbr = l.EMAILENVIOACBR;
    SmtpAcbr = l.SMTPACBR;
    UsuarioEmailAbr = l.USUARIOEMAILABR;
    SenhaEmailAcbr = l.SENHAEMAILACBR;
    PortaEmailAcbr = l.PORTAEMAILACBR;
    EmailHtml = l.EMAILHTML;
    SslAcbr = l.SSLACBR;
    TlsAcbr = l.TLSACBR;
    ReqConfAcbr = l.REQCONFACBR;
    PrioridadeAcbr = l.PRIORIDADEACBR;

    // Padded with zeros to three digits, so 42 gives "TERM.:042"; a longer number such as 1234 is
    // shown whole.
    TextoTerminal = QStringLiteral("TERM.:%1").arg(Terminal, 3, 10, QChar('0'));
}

} // namespace velmora
