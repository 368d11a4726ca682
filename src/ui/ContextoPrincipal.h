#pragma once

#include "db/ConfigRows.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/ServicosPrincipal.h"

#include <QString>

namespace velmora {

// What the main window holds for every screen, without the window: the two
// connections with their transactions, the open configuration rows, the user and
// configuration fields and the services. Both editions' main windows are built on
// it (EdicaoCampo 0 in the office, 1 in the field edition). Field names are the
// ones the screens use.
class ContextoPrincipal : public ServicosPrincipal {
public:
    explicit ContextoPrincipal(int edicaoCampo);
    virtual ~ContextoPrincipal();
    ContextoPrincipal(const ContextoPrincipal&) = delete;
    ContextoPrincipal& operator=(const ContextoPrincipal&) = delete;

    Database FbData;
    Transaction FbTrans{FbData};
    Database FbLocal;
    Transaction FbTransLoc{FbLocal};
    // The two configuration rows as last loaded.
    ConfigMain QryConfig;
    ConfigLocal QryConfigLoc;

    // User.
    QString NomeUsuario;
    int CodVendUsuario = 0;
    bool Logado = false;
    bool TrocandoUsuario = false;
    bool MetaVendAtiva = false;

    // Program.
    const int EdicaoCampo;
    int OrigemConfig = 1;
    QString CaminhoSistema;
    QString VersaoSistema = QStringLiteral("3.0");
    QString BuildSistema = QStringLiteral("3.1.0");

    // Copies of the main row.
    QString RazaoSocEmp, FantasiaEmp;
    int AlertaMeta = 0, TempoAlertaSeg = 0, QtdMultipla = 0, TipoMeta = 0, TpComRep = 0, TpComVend = 0,
        OrdemItensPed = 0;
    // Copies of the local row (mail passwords unprotected).
    int Terminal = 0, ModeloImpressao = 0, ExtendeDescPro = 0, LayoutImpPed = 0;
    QString UsuarioEmail, SenhaEmail, ServidorPop3;
    int PortaPop = 0, ServReqSsl = 0, TlsPop = 0, LimpaEmailServ = 0, PopReqAutenticacao = 0, PopReqSsl = 0,
        PopMetodo = 0, TipoAutenticacaoPop = 0;
    QString EmailEnvioAcbr, SmtpAcbr, UsuarioEmailAbr, SenhaEmailAcbr;
    int PortaEmailAcbr = 0, EmailHtml = 0, SslAcbr = 0, TlsAcbr = 0, ReqConfAcbr = 0, PrioridadeAcbr = 0;

    // Goal alert.
    int CodRepMeta = 0, CodVendMeta = 0, SegAlertaMeta = 0;

    // The status texts the window shows: "TERM.:007" and the connection text
    // ("Conectado: LOCALMENTE" or "Conectado à: " + host).
    QString TextoTerminal;
    QString TextoConexao;

    // Connects and loads both configuration rows into the fields. The first load
    // also reads Connect.cfg to find the main database; a reload keeps the
    // connection and commits (retaining) what both transactions hold first. Clears
    // Logado and TrocandoUsuario: a caller that reloads while a user is logged in
    // sets Logado again. Errors (missing connection file, unreachable database)
    // reach the caller.
    virtual void CarregaConfiguracoes(bool primeiraCarga);

    // The main database's name for a connection file, and the text of the status
    // bar: PATH for "L" (exactly), else HOST + ":" + PATH.
    static QString nomeBancoConexao(const QString& tpConnect, const QString& host, const QString& path,
                                    QString* textoConexao);

protected:
    // Runs on the first load right after both databases are attached, once for each
    // (principal: the main one), before its transaction starts; the two run side by
    // side, each on its own attachment. The office brings its embedded databases up
    // to date here. Returns a notice for the user, or empty.
    virtual QString atualizaBanco(Database& banco, bool principal) { return {}; }
    // Shows a notice returned above, on the window's thread, once both have ended.
    virtual void mostraAviso(const QString& aviso) {}
    // Where the local database lives; the field edition has the same one.
    virtual QString caminhoBancoLocal() const;
    // The main database's name on the first load (the office reads Connect.cfg).
    virtual QString nomeBancoPrincipal();
};

} // namespace velmora
