// Before any Qt header: Qt's "signals" keyword is a name glib uses.
#include <gmime/gmime.h>

#include "mail/MensagemMime.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <fcntl.h>
#include <memory>
#include <stdexcept>

namespace velmora {

namespace {

void iniciaGMime() {
    // Once per process, before any other GMime call.
    static const bool feito = [] {
        g_mime_init();
        return true;
    }();
    (void)feito;
}

struct SoltaObjeto {
    void operator()(gpointer o) const {
        if (o) g_object_unref(o);
    }
};
template <class T> using Ref = std::unique_ptr<T, SoltaObjeto>;

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

GMimePart* parteAnexo(const QString& caminho, const QString& descricao) {
    GError* erro = nullptr;
    const QByteArray local = QFile::encodeName(caminho);
    GMimeStream* arquivo = g_mime_stream_fs_open(local.constData(), O_RDONLY, 0, &erro);
    if (!arquivo) {
        const QString motivo = erro ? QString::fromUtf8(erro->message) : QString();
        if (erro) g_error_free(erro);
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o anexo \"%1\": %2").arg(caminho, motivo).toStdString());
    }
    Ref<GMimeStream> fluxo(arquivo);
    const QString tipo = QMimeDatabase().mimeTypeForFile(caminho, QMimeDatabase::MatchExtension).name();
    const QByteArray principal = tipo.section('/', 0, 0).toUtf8(), sub = tipo.section('/', 1).toUtf8();
    GMimePart* parte = g_mime_part_new_with_type(principal.constData(), sub.constData());
    Ref<GMimeDataWrapper> conteudo(
        g_mime_data_wrapper_new_with_stream(arquivo, GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(parte, conteudo.get());
    g_mime_part_set_content_encoding(parte, GMIME_CONTENT_ENCODING_BASE64);
    g_mime_part_set_filename(parte, utf8(QFileInfo(caminho).fileName()).constData());
    if (!descricao.isEmpty()) g_mime_part_set_content_description(parte, utf8(descricao).constData());
    return parte;
}

} // namespace

QString CorpoHtml(const QString& corpo, const QString& razaoSocial) {
    // The meta line declares UTF-8: the message goes out in UTF-8, and a reader that
    // trusts the page's own declaration must not garble the accents.
    return QStringLiteral(
               "<html>\r\n<head>\r\n\r\n  <meta http-equiv=\"content-type\" content=\"text/html; "
               "charset=UTF-8\">\r\n</head>\r\n<body text=\"#000000\" bgcolor=\"#FFFFFF\">\r\n<h2>") +
           corpo + QStringLiteral("</h2><br>\r\n<h4>E-mail enviado atravéz do sistema Velmora da empresa ") +
           razaoSocial + QStringLiteral("</h2><br>\r\n</body>\r\n</html>\r\n");
}

QByteArray MontaMensagem(const DadosMensagem& d) {
    iniciaGMime();
    Ref<GMimeMessage> m(g_mime_message_new(TRUE));
    g_mime_message_add_mailbox(m.get(), GMIME_ADDRESS_TYPE_FROM, utf8(d.nomeRemetente).constData(),
                               utf8(d.remetente).constData());
    for (const QString& para : d.destinatarios)
        g_mime_message_add_mailbox(m.get(), GMIME_ADDRESS_TYPE_TO, utf8(d.nomeDestinatario).constData(),
                                   utf8(para).constData());
    g_mime_message_set_subject(m.get(), utf8(d.assunto).constData(), "utf-8");
    GDateTime* agora = g_date_time_new_now_local();
    g_mime_message_set_date(m.get(), agora);
    g_date_time_unref(agora);
    const QByteArray dominio = d.remetente.section('@', 1).toUtf8();
    char* id = g_mime_utils_generate_message_id(dominio.isEmpty() ? "localhost" : dominio.constData());
    g_mime_message_set_message_id(m.get(), id);
    g_free(id);

    GMimeObject* cabecalhos = GMIME_OBJECT(m.get());
    switch (d.prioridade) {
    case PrioridadeEmail::Alta:
        g_mime_object_set_header(cabecalhos, "X-Priority", "1 (Highest)", nullptr);
        g_mime_object_set_header(cabecalhos, "Importance", "high", nullptr);
        break;
    case PrioridadeEmail::Baixa:
        g_mime_object_set_header(cabecalhos, "X-Priority", "5 (Lowest)", nullptr);
        g_mime_object_set_header(cabecalhos, "Importance", "low", nullptr);
        break;
    case PrioridadeEmail::Normal:
        g_mime_object_set_header(cabecalhos, "X-Priority", "3 (Normal)", nullptr);
        g_mime_object_set_header(cabecalhos, "Importance", "normal", nullptr);
        break;
    case PrioridadeEmail::Desconhecida:
        break;
    }
    if (d.confirmacaoLeitura)
        g_mime_object_set_header(cabecalhos, "Disposition-Notification-To",
                                 ('<' + utf8(d.remetente) + '>').constData(), nullptr);

    // The body goes as UTF-8, whatever its letters: GMime's own choice of a narrower
    // charset would disagree with the HTML page's declaration.
    GMimeTextPart* texto = g_mime_text_part_new_with_subtype(d.html ? "html" : "plain");
    QString corpo = d.corpo;
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    const QByteArray bytesCorpo = utf8(corpo);
    Ref<GMimeStream> fluxoCorpo(
        g_mime_stream_mem_new_with_buffer(bytesCorpo.constData(), size_t(bytesCorpo.size())));
    Ref<GMimeDataWrapper> conteudoCorpo(
        g_mime_data_wrapper_new_with_stream(fluxoCorpo.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(texto), conteudoCorpo.get());
    g_mime_text_part_set_charset(texto, "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(texto), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);

    if (d.anexos.isEmpty()) {
        g_mime_message_set_mime_part(m.get(), GMIME_OBJECT(texto));
        g_object_unref(texto);
    } else {
        Ref<GMimeMultipart> misto(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(misto.get(), GMIME_OBJECT(texto));
        g_object_unref(texto);
        for (const QString& caminho : d.anexos) {
            GMimePart* parte = parteAnexo(caminho, d.descricaoAnexo);
            g_mime_multipart_add(misto.get(), GMIME_OBJECT(parte));
            g_object_unref(parte);
        }
        g_mime_message_set_mime_part(m.get(), GMIME_OBJECT(misto.get()));
    }

    GMimeFormatOptions* formato = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(formato, GMIME_NEWLINE_FORMAT_DOS);
    Ref<GMimeStream> saida(g_mime_stream_mem_new());
    const ssize_t escritos = g_mime_object_write_to_stream(GMIME_OBJECT(m.get()), formato, saida.get());
    g_mime_format_options_free(formato);
    if (escritos < 0) throw std::runtime_error("Não foi possível montar a mensagem de e-mail.");
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(saida.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

} // namespace velmora
