#include "mail/RegistraTelas.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "mail/CaixaSaida.h"
#include "mail/TFEMails.h"
#include "mail/TFNovaMsgEmail.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>

namespace velmora {

namespace {

// A stored message as the compose dialog takes it back.
struct MensagemArmazenada {
    QString para;
    QString assunto;
    QString corpo;
    QStringList anexos;
};

MensagemArmazenada leMensagem(Transaction& tr, int ordem) {
    MensagemArmazenada m;
    tr.ensureStarted();
    Query q(tr, QStringLiteral("SELECT EMAILDE, TITULOEMAIL, CORPOMSG FROM TBEMAILS WHERE ORDEM=:ORDEM"));
    q.setParam(QStringLiteral("ORDEM"), ordem);
    q.open();
    if (!q.eof()) {
        m.para = q.field(0).asText();
        m.assunto = q.field(1).asText();
        m.corpo = q.field(2).asText();
    }
    q.close();
    Query a(tr, QStringLiteral("SELECT CAMINHOARQUIVO FROM TBANEXOSEMAIL WHERE ORDEM=:ORDEM ORDER BY ORDEMANEXO"));
    a.setParam(QStringLiteral("ORDEM"), ordem);
    for (a.open(); !a.eof(); a.next())
        m.anexos << a.field(0).asText();
    a.close();
    tr.commitRetaining();
    return m;
}

TFEMails* abreGerenciador() {
    QPointer<TFEMails> tela;
    return FPrincipal ? FPrincipal->OpcaoClick(tela) : nullptr;
}

// The manager's new, altered (tag 1, the pending message codMensagem) and forwarded
// (tag 2, the received message codMensagem, stored as a new one) messages.
void compoe(QWidget*, int tag, int codMensagem) {
    TFNovaMsgEmail* d = FNovaMsgEmail();
    d->OpMsg = 2;
    d->Tag = tag;
    d->CodMensagem = tag == 1 ? codMensagem : 0;
    if (tag == 0) {
        d->MostraCorpoTexto();
        d->exec();
        return;
    }
    const MensagemArmazenada m = leMensagem(FPrincipal->FbTransLoc, codMensagem);
    d->EdPara->setText(tag == 1 ? m.para : QString());
    d->EdAssunto->setText(m.assunto);
    // The body travels as it is stored; a forwarded HTML body is also shown as a page.
    d->EdCorpoMsg->setPlainText(m.corpo);
    if (tag == 2 && m.corpo.contains(QStringLiteral("HTML")))
        d->MostraCorpoHtml(m.corpo);
    else
        d->MostraCorpoTexto();
    d->CarregaAnexos(m.anexos);
    d->exec();
}

// Sends the outbox through the workstation's account, each step on the manager's
// status line and gauge; a failure is told with its reason.
bool enviaPendentes(QWidget* gerenciador) {
    auto* tela = qobject_cast<TFEMails*>(gerenciador);
    CaixaSaida caixa(FPrincipal->FbTransLoc, ConfigEnvio::doContexto(*FPrincipal));
    if (tela) caixa.aoProtocolo = [tela](const QString& linha) { tela->acrescentaProtocolo(linha); };
    const ResultadoEnvio r = caixa.EnviaPendentes([tela](int passo, const QString& texto) {
        if (tela) tela->mostraProgresso(texto, passo, CaixaSaida::kPassos);
    });
    if (r.ok) return true;
    if (!r.detalhe.isEmpty()) ErrorHandler::log(r.detalhe, QStringLiteral("TFEMails"), gerenciador);
    Messages::error(gerenciador, r.mensagemErro());
    return false;
}

} // namespace

void RegistraTelasEmail(PrincipalBase& principal) {
    principal.registraTela("TFEMails", [] { return new TFEMails; });
    // The compose dialog is made at start and lives as long as the main window; a
    // message it queues shows in the manager's outbox.
    TFNovaMsgEmail* dialogo = FNovaMsgEmail();
    TFNovaMsgEmail::AbreGerenciador = [] { abreGerenciador(); };
    QObject::connect(dialogo, &TFNovaMsgEmail::MensagemIncluida, dialogo, [](int) {
        if (TFEMails* tela = abreGerenciador()) tela->NavBarItem2Click();
    });
    TFEMails::servicos().compoe = compoe;
    TFEMails::servicos().enviaPendentes = enviaPendentes;
    // Other screens (the client inquiry, the order inquiry) write their messages
    // through the same dialog.
    principal.registraCompositorEmail([](QWidget*, const MensagemPreparada& m) {
        PreenchimentoEmail dados;
        dados.para = m.para;
        dados.assunto = m.assunto;
        if (!m.corpo.isEmpty()) dados.linhasCorpo = QStringList{m.corpo};
        dados.anexos = m.anexos;
        TFNovaMsgEmail::EscreveNovaMensagem(dados);
    });
}

} // namespace velmora
