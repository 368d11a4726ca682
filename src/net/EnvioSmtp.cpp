/*
 * Sends mail over SMTP through one libcurl easy handle, and splits typed recipients into
 * addresses. The constructor only checks the account and builds the URL; the first envia opens the
 * handle through abre, and later sends reuse it until one fails in libcurl or desconecta drops it.
 * While easy_perform runs, libcurl calls back into the object: le hands over the message, and
 * depura feeds linhaProtocolo, which reports steps, masks the login and remembers a refusal. envia
 * then turns the result code and that refusal into an ErroRede.
 */
#include "net/EnvioSmtp.h"

#include "net/ErroRede.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

// A libcurl string list, freed with the call that used it.
struct ListaCurl {
    curl_slist* l = nullptr;
    ~ListaCurl() { curl().slist_free_all(l); }
    // slist_append copies the string, so temporaries may be passed. On failure it returns null and
    // leaves the old list alone, which is why l changes only after the test: the destructor can
    // still free what was gathered.
    void junta(const QByteArray& s) {
        curl_slist* nova = curl().slist_append(l, s.constData());
        if (!nova) throw ErroRede(QStringLiteral("Sem memória para a conexão SMTP."), CURLE_OUT_OF_MEMORY);
        l = nova;
    }
};

} // namespace

// One bad entry throws and discards the rest. "Ana <a@b>; c@d," gives "a@b" and "c@d"; the empty
// piece after the last comma is skipped. Text with no entries gives an empty list, which envia
// refuses.
QStringList SeparaDestinatarios(const QString& texto) {
    static const QRegularExpression separadores(QStringLiteral("[,;]"));
    static const QRegularExpression comNome(QStringLiteral("^[^<>]*<([^<>]*)>$"));
    static const QRegularExpression endereco(QStringLiteral("^[^@\\s<>,;\"]+@[^@\\s<>,;\"]+$"));
    QStringList saida;
    for (QString parte : texto.split(separadores)) {
        parte = parte.trimmed();
        if (parte.isEmpty()) continue;
        // Checked on the whole entry, before the display name is cut off, so a control character
        // in the name is refused too. The address pattern bars white space but not other controls
        // such as 0x01.
        for (QChar c : parte)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                throw ErroRede(
                    QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(parte.simplified()));
        const auto m = comNome.match(parte);
        if (m.hasMatch()) parte = m.captured(1).trimmed();
        if (!endereco.match(parte).hasMatch())
            throw ErroRede(QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(parte));
        saida << parte;
    }
    return saida;
}

EnvioSmtp::EnvioSmtp(const ContaSmtp& conta) : conta_(conta) {
    inicializaCurl();
    if (conta_.servidor.trimmed().isEmpty()) throw ErroRede(QStringLiteral("Servidor SMTP não informado."));
    if (conta_.porta < 1 || conta_.porta > 65535)
        throw ErroRede(QStringLiteral("Porta SMTP inválida: %1.").arg(conta_.porta));
    if (TemQuebraDeLinha(conta_.usuario) || TemQuebraDeLinha(conta_.senha))
        throw ErroRede(QStringLiteral("Usuário ou senha com caracteres inválidos."));

    url_ = UrlServidor(conta_.seguranca == SegurancaSmtp::TlsImplicito ? "smtps" : "smtp",
                       conta_.servidor.trimmed(), conta_.porta);
    if (url_.isEmpty())
        throw ErroRede(QStringLiteral("Servidor SMTP inválido: \"%1\".").arg(conta_.servidor));
}

EnvioSmtp::~EnvioSmtp() {
    // Done here rather than left to h_'s own destructor: members declared after h_, such as the
    // line buffers the debug callback fills, are destroyed before it, and closing the connection
    // may still produce protocol traffic.
    desconecta();
}

void EnvioSmtp::desconecta() {
    if (h_ && aoEtapa) aoEtapa(EtapaSmtp::Logout);
    // Cleaning the handle closes its connection, which sends QUIT.
    h_.reset();
}

void EnvioSmtp::etapa(EtapaSmtp e) {
    if (aoEtapa) aoEtapa(e);
}

void EnvioSmtp::abre() {
    h_.reset(curl().easy_init());
    if (!h_) throw ErroRede(QStringLiteral("Sem memória para a conexão SMTP."), CURLE_OUT_OF_MEMORY);
    CURL* h = h_.get();
    curl().easy_setopt(h, CURLOPT_URL, url_.constData());
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    ConfiguraSessao(h, conta_.timeoutMs, conta_.arquivoCa);
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, erro_);
    // STARTTLS chosen means STARTTLS or nothing: a server that does not offer it is
    // refused rather than handed the password in the clear.
    curl().easy_setopt(h, CURLOPT_USE_SSL,
                       conta_.seguranca == SegurancaSmtp::StartTls ? long(CURLUSESSL_ALL)
                                                                   : long(CURLUSESSL_NONE));
    if (!conta_.usuario.isEmpty()) {
        curl().easy_setopt(h, CURLOPT_USERNAME, conta_.usuario.toUtf8().constData());
        curl().easy_setopt(h, CURLOPT_PASSWORD, conta_.senha.toUtf8().constData());
    }
    curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl().easy_setopt(h, CURLOPT_READFUNCTION, &EnvioSmtp::le);
    // The handle keeps a raw pointer to this object, as it does to erro_, so the object must stay
    // in place while h_ lives.
    curl().easy_setopt(h, CURLOPT_READDATA, this);
    AcompanhaProtocolo(h, &EnvioSmtp::depura, this);
}

// Copies at most one buffer from lido_ onward; returning 0 tells libcurl that the upload is over.
// A message of 10000 bytes read through a 4096-byte buffer goes out as 4096, 4096 and 1808.
size_t EnvioSmtp::le(char* destino, size_t tamanho, size_t n, void* envio) {
    auto* self = static_cast<EnvioSmtp*>(envio);
    const qsizetype resta = self->mensagem_->size() - self->lido_;
    const qsizetype copia = std::min<qsizetype>(resta, qsizetype(tamanho * n));
    std::memcpy(destino, self->mensagem_->constData() + self->lido_, size_t(copia));
    self->lido_ += copia;
    return size_t(copia);
}

void EnvioSmtp::linhaProtocolo(bool saida, const QByteArray& linha) {
    if (saida) {
        const QByteArray cmd = linha.left(10).toUpper();
        if (cmd.startsWith("AUTH"))
            etapa(EtapaSmtp::Login);
        else if (cmd.startsWith("MAIL FROM"))
            etapa(EtapaSmtp::InicioEnvios);
        else if (cmd.startsWith("RCPT TO"))
            etapa(EtapaSmtp::Destinatarios);
        else if (cmd.startsWith("DATA"))
            etapa(EtapaSmtp::Dados);
        else if (cmd.startsWith("QUIT"))
            etapa(EtapaSmtp::Logout);
    } else if (!linha.isEmpty() && (linha[0] == '4' || linha[0] == '5')) {
        // A later 4xx or 5xx line overwrites the one before, so of a multi-line refusal the last
        // line stays.
        recusaServidor_ = linha;
    }
    // The login's exchange carries the user and password (base64 is no protection):
    // only the command's name reaches the log.
    QByteArray mostrada = linha;
    if (saida && linha.toUpper().startsWith("AUTH ")) {
        autenticando_ = true;
        // The search starts after "AUTH ", five characters. "AUTH PLAIN xyz" has its next blank at
        // 10 and is shown as "AUTH PLAIN ****"; "AUTH LOGIN" has no second blank, carries no
        // secret and is shown whole.
        const qsizetype fimMecanismo = linha.indexOf(' ', 5);
        if (fimMecanismo > 0) mostrada = linha.left(fimMecanismo) + " ****";
    } else if (saida && autenticando_) {
        mostrada = "****";
    } else if (!saida && autenticando_ && !linha.startsWith("334")) {
        // 334 asks for the next login answer, so the masking goes on; any other reply, such as 235
        // or 535, ends the exchange.
        autenticando_ = false;
    }
    if (aoProtocolo)
        aoProtocolo((saida ? QStringLiteral(">> ") : QStringLiteral("<< ")) + QString::fromUtf8(mostrada));
}

int EnvioSmtp::depura(CURL*, curl_infotype tipo, char* dados, size_t n, void* envio) {
    // Only protocol lines pass; the message body and TLS data come under other types and are left
    // out of the log.
    if (tipo != CURLINFO_HEADER_IN && tipo != CURLINFO_HEADER_OUT) return 0;
    auto* self = static_cast<EnvioSmtp*>(envio);
    const bool saida = tipo == CURLINFO_HEADER_OUT;
    JuntaLinhas(saida ? self->parcialSaida_ : self->parcialEntrada_, dados, n,
                [self, saida](const QByteArray& linha) { self->linhaProtocolo(saida, linha); });
    return 0;
}

void EnvioSmtp::envia(const QString& remetente, const QStringList& destinatarios,
                      const QByteArray& mensagem) {
    if (destinatarios.isEmpty()) throw ErroRede(QStringLiteral("Nenhum destinatário informado."));
    if (TemQuebraDeLinha(remetente) || remetente.trimmed().isEmpty())
        throw ErroRede(QStringLiteral("E-mail do remetente inválido: \"%1\".").arg(remetente));
    if (!h_) abre();
    CURL* h = h_.get();
    ListaCurl rcpt;
    for (const QString& d : destinatarios) {
        if (TemQuebraDeLinha(d))
            throw ErroRede(QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(d));
        rcpt.junta('<' + d.toUtf8() + '>');
    }
    const QByteArray de = '<' + remetente.trimmed().toUtf8() + '>';
    curl().easy_setopt(h, CURLOPT_MAIL_FROM, de.constData());
    curl().easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.l);
    curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mensagem.size()));
    mensagem_ = &mensagem;
    lido_ = 0;
    // libcurl may leave the buffer untouched on a failure, so the text of an earlier send must not
    // survive here.
    erro_[0] = '\0';
    recusaServidor_.clear();
    parcialEntrada_.clear();
    parcialSaida_.clear();
    autenticando_ = false;
    // Blocks until the transfer ends. aoProtocolo and aoEtapa run inside this call, beneath
    // libcurl's C code, so they must neither throw nor call desconecta.
    const CURLcode rc = curl().easy_perform(h);
    // The list dies with this call: libcurl must not keep pointing at it.
    curl().easy_setopt(h, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
    mensagem_ = nullptr;
    if (rc == CURLE_OK) {
        etapa(EtapaSmtp::Fim);
        return;
    }
    QString detalhe = QString::fromUtf8(erro_).trimmed();
    if (detalhe.isEmpty()) detalhe = QString::fromUtf8(curl().easy_strerror(rc));
    if (!recusaServidor_.isEmpty())
        detalhe += QStringLiteral(" (%1)").arg(QString::fromUtf8(recusaServidor_));
    detalhe = QStringLiteral("SMTP %1: %2 [libcurl %3]").arg(QString::fromUtf8(url_), detalhe).arg(int(rc));
    QString texto = ErroRede::explicacao(rc);
    // A refusal of the sender, a recipient or the message is the server's answer, not a
    // broken connection: say what it said.
    if (!recusaServidor_.isEmpty() && rc != CURLE_LOGIN_DENIED && rc != CURLE_USE_SSL_FAILED)
        texto = QStringLiteral("O servidor de e-mail recusou o envio: %1")
                    .arg(QString::fromUtf8(recusaServidor_));
    // A failed session is not reused.
    h_.reset();
    throw ErroRede(texto, rc, detalhe);
}

} // namespace velmora
