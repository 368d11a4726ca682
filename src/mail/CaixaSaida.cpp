/*
 * Sends the messages queued in the local TBEMAILS table over SMTP. EnviaPendentes collects the
 * pending codes and passes them one by one to EnviaMsg, which loads the row and its attachments,
 * builds the MIME text and hands it to enviaComTentativas. The SMTP session is opened on the first
 * send and kept for the next messages until a failure, encerra or the destructor drops it.
 * EnviaMsg leaves its outcome in ultimo_, from which EnviaPendentes builds the result of the whole
 * run. Only EnviaPendentes marks a row as sent; a direct call to EnviaMsg leaves STATUS as it was
 * and the session open.
 */
#include "mail/CaixaSaida.h"

#include "core/InstallRoot.h"
#include "db/AuxiliarDb.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "net/ErroRede.h"
#include "ui/ContextoPrincipal.h"

#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace velmora {

namespace {

// The sending component's fixed setting: three attempts per message.
constexpr int kTentativas = 3;

// Set on every message, whether or not it carries an attachment.
const QString kDescricaoAnexo = QStringLiteral("Segue arquivo em anexo");

} // namespace

const QString CaixaSaida::kErroEnvio =
    QStringLiteral("Problemas durante a tentativa de envio do e-mail. \rVerifique suas configurações e tente "
                   "novamente!");

// Address, server and user are trimmed, but the password is taken exactly as stored, since a space
// may belong to it.
ConfigEnvio ConfigEnvio::doContexto(const ContextoPrincipal& c) {
    ConfigEnvio e;
    e.email = c.EmailEnvioAcbr.trimmed();
    e.razaoSocial = c.RazaoSocEmp;
    e.fantasia = c.FantasiaEmp;
    e.conta.servidor = c.SmtpAcbr.trimmed();
    e.conta.porta = c.PortaEmailAcbr;
    e.conta.usuario = c.UsuarioEmailAbr.trimmed();
    e.conta.senha = c.SenhaEmailAcbr;
    // A non-zero SslAcbr wins over TlsAcbr, and TlsAcbr counts only when it is exactly 1. With
    // both at 1 the result is TlsImplicito; with SslAcbr 0 and TlsAcbr 2 it is Nenhuma.
    e.conta.seguranca = c.SslAcbr != 0   ? SegurancaSmtp::TlsImplicito
                        : c.TlsAcbr == 1 ? SegurancaSmtp::StartTls
                                         : SegurancaSmtp::Nenhuma;
    const QSettings ini(InstallRoot::file("Velmora.ini"), QSettings::IniFormat);
    // Comes from the ini file, not from the context; a missing key gives an empty path.
    e.conta.arquivoCa = ini.value("Email/ArquivoCa").toString();
    e.emailHtml = c.EmailHtml;
    e.confirmacaoLeitura = c.ReqConfAcbr != 0;
    // The range is checked before the cast, so a stored value such as 7 leaves the priority at its
    // default instead of becoming an enum value that does not exist.
    if (c.PrioridadeAcbr >= 0 && c.PrioridadeAcbr <= 3)
        e.prioridade = static_cast<PrioridadeEmail>(c.PrioridadeAcbr);
    return e;
}

// The reason, when there is one, follows the general text after a blank line; detalhe is not part
// of this message.
QString ResultadoEnvio::mensagemErro() const {
    return motivo.isEmpty() ? CaixaSaida::kErroEnvio
                            : CaixaSaida::kErroEnvio + QStringLiteral("\r\r") + motivo;
}

CaixaSaida::CaixaSaida(Transaction& trLocal, ConfigEnvio config) : tr_(trLocal), config_(std::move(config)) {}

CaixaSaida::~CaixaSaida() {
    encerra();
}

// Harmless without an open session. The next send creates a new one.
void CaixaSaida::encerra() {
    sessao_.reset();
}

void CaixaSaida::passo(int n, const QString& texto) {
    if (aoProgresso) aoProgresso(n, texto);
}

// The loop has no end condition of its own: it leaves by the return after a successful send or by
// the rethrow in the handler. ErroRede is the only exception that can lead to another attempt.
void CaixaSaida::enviaComTentativas(const QStringList& destinatarios, const QByteArray& mensagem) {
    for (int tentativa = 1;; ++tentativa) {
        if (!sessao_) {
            sessao_ = std::make_unique<EnvioSmtp>(config_.conta);
            // The callbacks look up aoProtocolo and aoProgresso when they fire, not when the
            // session is created. A listener exchanged between two messages, as EnviaPendentes
            // does, is therefore heard on a session that was already open.
            sessao_->aoProtocolo = [this](const QString& linha) {
                if (aoProtocolo) aoProtocolo(linha);
            };
            sessao_->aoEtapa = [this](EtapaSmtp e) {
                switch (e) {
                case EtapaSmtp::Login:
                    passo(4, QStringLiteral("Logando no servidor de e-mail."));
                    break;
                case EtapaSmtp::InicioEnvios:
                    // Rearms steps 7 to 9. They are reported at the first Dados stage after this
                    // point, while step 10 is reported at each one.
                    listasAvisadas_ = false;
                    passo(5, QStringLiteral("Iniciando os envios."));
                    break;
                case EtapaSmtp::Destinatarios:
                    passo(6, QStringLiteral("Processando lista de destinatário(s)."));
                    break;
                case EtapaSmtp::Dados:
                    // The copy, blind-copy and reply-to lists are empty: their steps pass
                    // as the data begins.
                    if (!listasAvisadas_) {
                        listasAvisadas_ = true;
                        passo(7, QStringLiteral("Processando lista CC."));
                        passo(8, QStringLiteral("Processando lista BCC."));
                        passo(9, QStringLiteral("Processando lista ReplyTo."));
                    }
                    passo(10, QStringLiteral("Enviando dados por favor aquarde."));
                    break;
                case EtapaSmtp::Logout:
                    passo(11, QStringLiteral("Fazendo Logout no servidor de e-mail."));
                    break;
                default:
                    break;
                }
            };
        }
        try {
            sessao_->envia(config_.email, destinatarios, mensagem);
            return;
        } catch (const ErroRede& e) {
            // Has to be read before the reset, which destroys the session that knows the answer.
            // Dropping the session makes the next attempt connect afresh.
            const bool recusa = sessao_->recusado();
            sessao_.reset();
            // The server's refusal stays a refusal, and so do the account's settings
            // (login, TLS, certificate); only a connection that broke or never came is
            // tried again.
            const int c = e.codigo();
            const bool passageira = c == CURLE_COULDNT_CONNECT || c == CURLE_OPERATION_TIMEDOUT ||
                                    c == CURLE_SEND_ERROR || c == CURLE_RECV_ERROR || c == CURLE_GOT_NOTHING;
            // A timeout on attempts 1 and 2 goes round again at once, without a pause, and on
            // attempt 3 it is rethrown. A failed login is rethrown on attempt 1.
            if (recusa || !passageira || tentativa >= kTentativas) throw;
        }
    }
}

// Failures derived from std::exception end in a false return with the reason in ultimo_, not in a
// throw. ordemFalha is filled in before the work starts, so that each failing path leaves it
// pointing at this message; only success sets it back to 0.
bool CaixaSaida::EnviaMsg(int ordem) {
    ultimo_ = ResultadoEnvio{};
    ultimo_.ordemFalha = ordem;
    try {
        tr_.ensureStarted();
        const std::optional<Linha> msg =
            LeLinha(tr_, QStringLiteral("TBEMAILS"), QStringLiteral("ORDEM"), ordem);
        if (!msg)
            throw std::runtime_error(QStringLiteral("Mensagem %1 não encontrada.").arg(ordem).toStdString());
        const std::vector<Linha> anexos =
            LinhasDoCodigo(tr_,
                           QStringLiteral("SELECT CAMINHOARQUIVO FROM TBANEXOSEMAIL WHERE ORDEM = :CODIGO "
                                          "ORDER BY ORDEMANEXO"),
                           ordem);
        passo(1, QStringLiteral("Iniciando processo de envio."));

        DadosMensagem d;
        d.remetente = config_.email;
        d.nomeRemetente = config_.razaoSocial;
        d.destinatarios = SeparaDestinatarios(msg->value("EMAILDE").toString());
        // Raised before any connection is made, and as ErroRede so that its text becomes the
        // reason shown to the user.
        if (d.destinatarios.isEmpty()) throw ErroRede(QStringLiteral("Nenhum destinatário informado."));
        d.nomeDestinatario = config_.fantasia;
        d.assunto = msg->value("TITULOEMAIL").toString();
        const QString corpo = msg->value("CORPOMSG").toString();
        // Any non-zero emailHtml marks the body as HTML, but only 1 wraps it with CorpoHtml. With
        // 0 the stored text goes as plain text; with 2 it goes unchanged, marked as HTML.
        d.html = config_.emailHtml != 0;
        d.corpo = config_.emailHtml == 1 ? CorpoHtml(corpo, config_.razaoSocial) : corpo;
        d.prioridade = config_.prioridade;
        d.confirmacaoLeitura = config_.confirmacaoLeitura;
        d.descricaoAnexo = kDescricaoAnexo;
        passo(2, QStringLiteral("Configurando o cabeçalho do e-mail."));
        for (const Linha& a : anexos) {
            const QString caminho = a.value("CAMINHOARQUIVO").toString();
            // isFile is also false for a folder, so a path that names a directory is skipped with
            // the same warning.
            if (QFileInfo(caminho).isFile()) {
                d.anexos << caminho;
            } else {
                // Sent without it, as the outbox always did; the caller hears of it.
                ultimo_.avisos
                    << QStringLiteral("Anexo não encontrado, mensagem enviada sem ele: %1").arg(caminho);
                if (aoProtocolo) aoProtocolo(ultimo_.avisos.constLast());
            }
        }
        // This step advances the count with no text of its own.
        passo(3, {});
        // Built once, outside the retry loop, so that each attempt sends the same bytes.
        const QByteArray mime = MontaMensagem(d);
        enviaComTentativas(d.destinatarios, mime);
        passo(kPassos, QStringLiteral("Finalizando envio."));
        ultimo_.ordemFalha = 0;
        ultimo_.enviadas = 1;
        return true;
    } catch (const ErroRede& e) {
        ultimo_.ok = false;
        ultimo_.motivo = e.texto();
        ultimo_.detalhe = e.detalhe();
    } catch (const DbError& e) {
        ultimo_.ok = false;
        ultimo_.motivo = QStringLiteral("Falha ao ler a mensagem no banco local.");
        ultimo_.detalhe = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        // Takes what is neither a network nor a database error, such as the message row not found
        // above; it has a reason but no separate detail.
        ultimo_.ok = false;
        ultimo_.motivo = QString::fromUtf8(e.what());
    }
    return false;
}

// Stops at the first message that fails and leaves the rest pending. With 4, 7 and 9 queued and 7
// failing, enviadas is 1, ordemFalha is 7 and 9 is not tried. The progress listener given here
// replaces the object's own for this run only.
ResultadoEnvio CaixaSaida::EnviaPendentes(const Progresso& progresso) {
    const Progresso anterior = aoProgresso;
    if (progresso) aoProgresso = progresso;
    ResultadoEnvio r;
    try {
        tr_.ensureStarted();
        // Outgoing rows before received ones ("E" < "R"); within them, as queued.
        Query lista(tr_, QStringLiteral("SELECT ORDEM, TIPO FROM TBEMAILS WHERE STATUS = :STATUS "
                                        "ORDER BY TIPO ASC, ORDEM ASC"));
        lista.setParam(QStringLiteral("STATUS"), QStringLiteral("P"));
        lista.open();
        // The codes are gathered and the query closed first, so that no cursor stays open during
        // the network work and the commits of the loop below.
        std::vector<int> ordens;
        // Stopping at the first "R" relies on the ORDER BY, which puts the received rows last.
        for (; !lista.eof() && lista.field("TIPO").asText() != QStringLiteral("R"); lista.next())
            ordens.push_back(lista.field("ORDEM").asInt());
        lista.close();

        Query marca(tr_, QStringLiteral("UPDATE TBEMAILS SET STATUS = :STATUS WHERE ORDEM = :ORDEM"));
        for (int ordem : ordens) {
            const bool ok = EnviaMsg(ordem);
            // Taken over before the outcome is looked at, so that the warnings of a failed message
            // are reported too.
            r.avisos << ultimo_.avisos;
            if (!ok) {
                r.ok = false;
                r.ordemFalha = ordem;
                r.motivo = ultimo_.motivo;
                r.detalhe = ultimo_.detalhe;
                break;
            }
            // In STATUS "E" means sent; the "E" of TIPO, used in the ordering above, marks an
            // outgoing row.
            marca.setParam(QStringLiteral("STATUS"), QStringLiteral("E"));
            marca.setParam(QStringLiteral("ORDEM"), ordem);
            marca.exec();
            // Sent is sent: committed now, so that neither a later failure nor a crash
            // sends it again.
            tr_.commitRetaining();
            ++r.enviadas;
        }
    } catch (const DbError& e) {
        r.ok = false;
        r.motivo = QStringLiteral("Falha ao atualizar a caixa de saída no banco local.");
        r.detalhe = QString::fromUtf8(e.what());
        try {
            // Undoes only what came after the last commit, so messages already marked as sent stay
            // marked. A failure of the rollback itself is swallowed to keep the first error as the
            // one reported.
            tr_.rollbackRetaining();
        } catch (const DbError&) {
        }
    }
    // Reached after a complete run, a refused message and a database error alike: the session does
    // not outlive the batch, and the previous listener comes back.
    encerra();
    aoProgresso = anterior;
    return r;
}

} // namespace velmora
