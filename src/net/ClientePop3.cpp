/*
 * Runs mailbox commands as libcurl transfers, one per command, on handles kept between them. The
 * constructor checks the settings and reduces them to a base URL, a TLS level and login options. A
 * command goes through executa, which opens the handles if there are none, sets the request, has
 * realiza drive it and returns the collected body or throws. Meanwhile recebe fills corpo_ and
 * depura picks refusals out of the trace, both in members that executa clears beforehand. A failed
 * transfer drops the handles, so the next command logs in again.
 */
#include "net/ClientePop3.h"

#include "net/ErroRede.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// libcurl's names of the password mechanisms it can speak; EXTERNAL, GSSAPI and the
// token ones do not apply to a user with a password.
constexpr const char* kSomenteSasl = "AUTH=DIGEST-MD5;AUTH=CRAM-MD5;AUTH=PLAIN;AUTH=LOGIN";

} // namespace

ClientePop3::ClientePop3(const ContaPop3& conta, CancelamentoRede* cancela)
    : conta_(conta), cancela_(cancela) {
    inicializaCurl();

    bool ok = false;
    const int porta = conta_.porta.toInt(&ok);
    // ok is false for text that is not a number, an empty one included; the range then refuses 0
    // or 70000, while 110 and 995 pass.
    if (!ok || porta < 1 || porta > 65535)
        throw ErroRede(QStringLiteral("Porta POP inválida: \"%1\".").arg(conta_.porta));
    if (conta_.servidor.isEmpty()) throw ErroRede(QStringLiteral("Servidor POP3 não informado."));
    if (TemQuebraDeLinha(conta_.usuario) || TemQuebraDeLinha(conta_.senha))
        throw ErroRede(QStringLiteral("Usuário ou senha com caracteres inválidos."));

    bool implicito = false;
    if (!conta_.ssl) {
        if (conta_.tls != ModoTlsPop::SemTls)
            throw ErroRede(QStringLiteral("O modo TLS escolhido requer a conexão segura SSL/TLS."));
    } else {
        switch (conta_.tls) {
        case ModoTlsPop::SemTls:
            break;
        case ModoTlsPop::Implicito:
            // The pop3s scheme is enough for TLS here, so usaSsl_ keeps CURLUSESSL_NONE: that
            // option governs the upgrade of a connection that starts plain.
            implicito = true;
            break;
        case ModoTlsPop::Exigido:
        case ModoTlsPop::Explicito:
            usaSsl_ = CURLUSESSL_ALL;
            break;
        // An enum class can carry a number that has no named value, such as 7 cast from an
        // integer; without this case it would pass for a plain connection.
        default:
            throw ErroRede(QStringLiteral("Modo TLS desconhecido."));
        }
    }

    if (conta_.requerAutenticacao) {
        switch (conta_.autenticacao) {
        case AutenticacaoPop::Apop:
            opcoesLogin_ = "AUTH=+APOP";
            break;
        case AutenticacaoPop::Sasl:
            opcoesLogin_ = kSomenteSasl;
            break;
        case AutenticacaoPop::UsuarioSenha:
            break;
        default:
            throw ErroRede(QStringLiteral("Tipo de autenticação desconhecido."));
        }
    }

    urlBase_ = UrlServidor(implicito ? "pop3s" : "pop3", conta_.servidor, porta);
    if (urlBase_.isEmpty())
        throw ErroRede(QStringLiteral("Servidor POP3 inválido: \"%1\".").arg(conta_.servidor), 0);
    while (urlBase_.endsWith('/'))
        urlBase_.chop(1);
}

ClientePop3::~ClientePop3() {
    fechaSessao();
}

// Works on a half-opened or already closed session too, as resetting an empty pointer does
// nothing. The null h_ it leaves is what makes executa open a new session.
void ClientePop3::fechaSessao() {
    conectado_ = false;
    h_.reset();
    // Closing the multi handle closes the cached connection, which sends QUIT.
    multi_.reset();
}

// Sets the options that hold for the whole session; those that change with the command are set in
// executa. Nothing is sent yet: connection and login happen in the first realiza.
void ClientePop3::abreSessao() {
    multi_.reset(curl().multi_init());
    h_.reset(curl().easy_init());
    if (!h_ || !multi_) {
        fechaSessao();
        throw ErroRede(QStringLiteral("Sem memória para a conexão POP."), CURLE_OUT_OF_MEMORY);
    }
    CURL* h = h_.get();
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "pop3,pop3s");
    ConfiguraSessao(h, conta_.timeoutMs, conta_.arquivoCa);
    // libcurl keeps the addresses of erro_ and, below, of this object, so both must stay in place
    // while h_ lives. The string options are copied, which is why temporaries will do for them.
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, erro_);
    curl().easy_setopt(h, CURLOPT_USE_SSL, usaSsl_);
    curl().easy_setopt(h, CURLOPT_USERNAME, conta_.usuario.toUtf8().constData());
    curl().easy_setopt(h, CURLOPT_PASSWORD, conta_.senha.toUtf8().constData());
    if (!opcoesLogin_.isEmpty()) curl().easy_setopt(h, CURLOPT_LOGIN_OPTIONS, opcoesLogin_.constData());
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &ClientePop3::recebe);
    curl().easy_setopt(h, CURLOPT_WRITEDATA, this);
    // The protocol trace gives the server's refusals ("-ERR ..."), which say more than
    // libcurl's code, and the protocol log when one is asked for.
    AcompanhaProtocolo(h, &ClientePop3::depura, this);
}

size_t ClientePop3::recebe(char* dados, size_t tamanho, size_t n, void* cliente) {
    auto* self = static_cast<ClientePop3*>(cliente);
    self->corpo_.append(dados, static_cast<qsizetype>(tamanho * n));
    // Any other count would make libcurl end the transfer with a write error.
    return tamanho * n;
}

// A piece of trace need not end at a line break, so each direction gathers in its own buffer until
// a line is complete. Sent lines matter only to a protocol listener; received ones are read even
// without one, for the refusal text.
int ClientePop3::depura(CURL*, curl_infotype tipo, char* dados, size_t n, void* cliente) {
    auto* self = static_cast<ClientePop3*>(cliente);
    if (tipo == CURLINFO_HEADER_OUT) {
        if (!self->protocolo_) return 0;
        JuntaLinhas(self->linhaEnviada_, dados, n, [self](const QByteArray& linha) { self->registraEnviada(linha); });
        return 0;
    }
    if (tipo != CURLINFO_HEADER_IN) return 0;
    JuntaLinhas(self->linhaParcial_, dados, n, [self](const QByteArray& linha) {
        // "-ERR no such message" is kept as "no such message"; a later refusal within the same
        // command replaces it.
        if (linha.startsWith("-ERR")) self->recusaServidor_ = linha.mid(4).trimmed();
        if (self->protocolo_) self->protocolo_(QStringLiteral("<< ") + QString::fromUtf8(linha));
    });
    return 0;
}

// Needs protocolo_ to be set, which depura checks first. "RETR 3" is shown whole, "PASS abc"
// becomes "PASS ****", and a base64 line of a SASL exchange becomes "****".
void ClientePop3::registraEnviada(const QByteArray& linha) {
    // Only commands that carry no secret are shown as sent; the password, the SASL
    // exchange and the APOP digest are not.
    static const QList<QByteArray> abertos = {"USER", "STAT", "LIST", "RETR", "DELE", "TOP",
                                              "UIDL", "NOOP", "QUIT", "STLS", "CAPA", "RSET"};
    const QByteArray comando = linha.left(linha.indexOf(' ')).toUpper();
    QString texto;
    if (abertos.contains(comando))
        texto = QString::fromUtf8(linha);
    else if (comando == "PASS" || comando == "AUTH" || comando == "APOP")
        texto = QString::fromLatin1(comando) + QStringLiteral(" ****");
    else
        texto = QStringLiteral("****");
    protocolo_(QStringLiteral(">> ") + texto);
}

// Prefers the specific text libcurl left in erro_ over the general one for the code. A refused
// command with code 8 ends, for example, in "(no such message) [libcurl 8]".
QString ClientePop3::textoErro(CURLcode codigo) const {
    QString texto = QString::fromUtf8(erro_).trimmed();
    if (texto.isEmpty()) texto = QString::fromUtf8(curl().easy_strerror(codigo));
    if (!recusaServidor_.isEmpty()) texto += QStringLiteral(" (%1)").arg(QString::fromUtf8(recusaServidor_));
    return QStringLiteral("POP3 %1: %2 [libcurl %3]")
        .arg(QString::fromUtf8(urlBase_), texto)
        .arg(int(codigo));
}

CURLcode ClientePop3::realiza() {
    CURL* h = h_.get();
    CURLM* m = multi_.get();
    conectado_ = false;
    if (curl().multi_add_handle(m, h) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode rc = CURLE_OK;
    // Names the multi handle before the first wait, so that pede() has something to wake. If the
    // stop was already asked for, the loop is skipped and nothing is sent.
    if (cancela_ && !cancela_->espera(m)) rc = CURLE_ABORTED_BY_CALLBACK;
    for (bool fim = rc != CURLE_OK; !fim;) {
        int ativos = 0;
        if (curl().multi_perform(m, &ativos) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        int restantes = 0;
        // The transfer's result comes as a message; multi_perform's own return value tells only of
        // trouble with the multi handle.
        while (CURLMsg* msg = curl().multi_info_read(m, &restantes))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) {
                rc = msg->data.result;
                fim = true;
            }
        if (fim) break;
        // A stop asked for before this poll wakes it at once: the wake-up stays pending.
        if (cancela_ && cancela_->pedido()) {
            rc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early on socket activity, a wake-up or a due libcurl timer; 1000 ms is just the
        // upper bound of one wait.
        if (curl().multi_poll(m, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
    }
    // Must come before executa can destroy the multi handle: a late pede() then finds nullptr
    // instead of a freed handle.
    if (cancela_) cancela_->espera(nullptr);
    // Asked while the handle is still in the multi handle, which holds the connection.
    curl_socket_t s = CURL_SOCKET_BAD;
    conectado_ = rc == CURLE_OK && curl().easy_getinfo(h, CURLINFO_ACTIVESOCKET, &s) == CURLE_OK &&
                 s != CURL_SOCKET_BAD;
    // Once detached, h can be added again by the next command, while the connection stays cached
    // in multi_.
    curl().multi_remove_handle(m, h);
    return rc;
}

// A null comando leaves libcurl's default, LIST without a number and RETR with one: (3, nullptr)
// sends "RETR 3", (3, "DELE") sends "DELE 3" and (0, "NOOP") sends "NOOP". semCorpo must be true
// for commands answered by a single line, or libcurl would wait for a body.
QByteArray ClientePop3::executa(int numero, const char* comando, bool semCorpo) {
    if (!h_) abreSessao();
    CURL* h = h_.get();
    const QByteArray url = numero > 0 ? urlBase_ + '/' + QByteArray::number(numero) : urlBase_ + '/';
    curl().easy_setopt(h, CURLOPT_URL, url.constData());
    // Options stay on the handle from one command to the next, so nullptr is passed on too: it
    // removes the request an earlier call left.
    curl().easy_setopt(h, CURLOPT_CUSTOMREQUEST, comando);
    curl().easy_setopt(h, CURLOPT_NOBODY, semCorpo ? 1L : 0L);
    // Leftovers of an earlier command would show up in this one's error text, trace lines or body.
    erro_[0] = '\0';
    recusaServidor_.clear();
    linhaParcial_.clear();
    linhaEnviada_.clear();
    corpo_.clear();
    const CURLcode rc = realiza();
    if (rc != CURLE_OK) {
        const QString detalhe = textoErro(rc);
        // A refusal of a command (not of the login) is the server's answer, not a
        // broken connection.
        const QString texto = rc == CURLE_WEIRD_SERVER_REPLY && !recusaServidor_.isEmpty()
                                  ? QStringLiteral("O servidor recusou a operação.")
                                  : ErroRede::explicacao(rc);
        // A failed session is not reused: the next command starts afresh.
        fechaSessao();
        throw ErroRede(texto, rc, detalhe);
    }
    // Moves the buffer out, so a large message is not held here until the next command.
    return std::exchange(corpo_, {});
}

void ClientePop3::conecta() {
    executa(0, "NOOP", true);
}

bool ClientePop3::conectado() const {
    return h_ && conectado_;
}

// POP3 message numbers hold for one session only; after a reconnection, list again before using
// them.
std::vector<MensagemPop3> ClientePop3::lista() {
    const QByteArray corpo = executa(0, nullptr, false);
    std::vector<MensagemPop3> mensagens;
    for (const QByteArray& linha : corpo.split('\n')) {
        // An empty mailbox answers with an empty line.
        const QList<QByteArray> partes = linha.simplified().split(' ');
        // "2 1200\r" gives the parts "2" and "1200"; a blank line gives a single empty part and is
        // skipped.
        if (partes.size() < 2) continue;
        bool ok1 = false, ok2 = false;
        MensagemPop3 m{partes[0].toInt(&ok1), partes[1].toLongLong(&ok2)};
        if (ok1 && ok2 && m.numero > 0) mensagens.push_back(m);
    }
    return mensagens;
}

QByteArray ClientePop3::recupera(int numero) {
    if (numero < 1) throw ErroRede(QStringLiteral("Número de mensagem inválido: %1.").arg(numero));
    return executa(numero, nullptr, false);
}

QByteArray ClientePop3::cabecalho(int numero) {
    if (numero < 1) throw ErroRede(QStringLiteral("Número de mensagem inválido: %1.").arg(numero));
    // libcurl would append a number from the URL after the command, so both arguments are written
    // here and executa gets 0.
    const QByteArray comando = "TOP " + QByteArray::number(numero) + " 0";
    return executa(0, comando.constData(), false);
}

void ClientePop3::apaga(int numero) {
    if (numero < 1) throw ErroRede(QStringLiteral("Número de mensagem inválido: %1.").arg(numero));
    executa(numero, "DELE", true);
}

void ClientePop3::desconecta() {
    fechaSessao();
}

} // namespace velmora
