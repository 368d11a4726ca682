// The MIME work over GMime, built as a module of its own: the mail library opens it the
// first time a message is built or read (mail/ModuloMime), so that GMime and the
// libraries it brings stay out of the program's start.

// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include "mail/ModuloMime.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace velmora {

namespace {

// Initialises GMime once per process, even if several threads arrive together. constroi and
// montaMensagem call it before they touch any GMime object.
void iniciaGmime() {
    static std::once_flag uma;
    std::call_once(uma, [] { g_mime_init(); });
}

// GMime returns null for an absent header or parameter; that becomes a null QString, so callers
// need no check of their own.
QString texto(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// Takes a GLib string and frees it.
QString textoLiberado(char* s) {
    // The copy has to be made before the free. A null pointer passes through both calls.
    QString r = texto(s);
    g_free(s);
    return r;
}

// The byte array belongs to the stream, so the bytes are copied and the caller may release the
// stream afterwards.
QByteArray bytesDoStream(GMimeStream* mem) {
    GByteArray* a = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem));
    return a ? QByteArray(reinterpret_cast<const char*>(a->data), static_cast<qsizetype>(a->len))
             : QByteArray();
}

// Writing the wrapper out undoes the transfer encoding, so a base64 part comes back as the
// original file's bytes. A part without content gives an empty array.
QByteArray conteudoDecodificado(GMimePart* parte) {
    GMimeDataWrapper* dados = g_mime_part_get_content(parte);
    if (!dados) return {};
    GMimeStream* mem = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(dados, mem);
    QByteArray r = bytesDoStream(mem);
    g_object_unref(mem);
    return r;
}

// The sender's name for a part: the disposition's filename or the type's name.
QString nomeDaParte(GMimeObject* o) {
    // For ordinary parts GMime's own getter already falls back from the filename to the type's
    // name; the lines below do the same for other objects, such as an attached message.
    if (GMIME_IS_PART(o)) return texto(g_mime_part_get_filename(GMIME_PART(o)));
    if (GMimeContentDisposition* d = g_mime_object_get_content_disposition(o))
        if (const char* n = g_mime_content_disposition_get_parameter(d, "filename")) return texto(n);
    return texto(g_mime_content_type_get_parameter(g_mime_object_get_content_type(o), "name"));
}

// Walks the tree depth first, filling m.corpo and m.anexos. Containers take no number and leaves
// are counted from 0: a mixed message holding an alternative (plain, HTML) and then a PDF numbers
// them 0, 1 and 2, so the HTML becomes the body and the PDF is attachment 2.
void percorre(GMimeObject* o, MensagemLida& m, int& indice) {
    if (GMIME_IS_MULTIPART(o)) {
        GMimeMultipart* mp = GMIME_MULTIPART(o);
        const int n = g_mime_multipart_get_count(mp);
        for (int i = 0; i < n; ++i)
            percorre(g_mime_multipart_get_part(mp, i), m, indice);
        return;
    }
    // Taken before the kind of leaf is known, so body texts use up numbers too and an attachment's
    // number is its place among the leaves, not in m.anexos.
    const int este = indice++;
    if (GMIME_IS_MESSAGE_PART(o)) {
        // A message sent along is kept whole, as a file of its own.
        AnexoLido a{este, nomeDaParte(o), {}};
        if (a.nome.isEmpty()) a.nome = QStringLiteral("mensagem.eml");
        // The inner message is written out with its headers and not walked, so its own text and
        // attachments do not mix with the outer ones.
        if (GMimeMessage* interna = g_mime_message_part_get_message(GMIME_MESSAGE_PART(o))) {
            GMimeStream* mem = g_mime_stream_mem_new();
            g_mime_object_write_to_stream(GMIME_OBJECT(interna), nullptr, mem);
            a.conteudo = bytesDoStream(mem);
            g_object_unref(mem);
        }
        m.anexos.push_back(std::move(a));
        return;
    }
    if (!GMIME_IS_PART(o)) return;
    GMimePart* parte = GMIME_PART(o);
    GMimeContentType* tipo = g_mime_object_get_content_type(o);
    const QString nome = nomeDaParte(o);
    // Only plain or HTML text can be the body, and only when it has no name and is not marked as
    // an attachment. A text/plain part named notas.txt therefore goes to the attachments.
    const bool texto = GMIME_IS_TEXT_PART(o) && (g_mime_content_type_is_type(tipo, "text", "plain") ||
                                                 g_mime_content_type_is_type(tipo, "text", "html"));
    if (texto && nome.isEmpty() && !g_mime_part_is_attachment(parte)) {
        // A later text replaces an earlier one: the HTML alternative after the plain one.
        m.corpo = textoLiberado(g_mime_text_part_get_text(GMIME_TEXT_PART(o)));
        return;
    }
    m.anexos.push_back(
        AnexoLido{este, nome.isEmpty() ? QStringLiteral("anexo") : nome, conteudoDecodificado(parte)});
}

// Parses raw bytes into a message that the caller owns and must unref; null when the parser finds
// none. The memory stream holds its own copy of the bytes.
GMimeMessage* constroi(const QByteArray& bruta) {
    iniciaGmime();
    GMimeStream* s = g_mime_stream_mem_new_with_buffer(bruta.constData(), static_cast<size_t>(bruta.size()));
    GMimeParser* p = g_mime_parser_new_with_stream(s);
    GMimeMessage* m = g_mime_parser_construct_message(p, nullptr);
    g_object_unref(p);
    g_object_unref(s);
    return m;
}

QString idDe(GMimeMessage* m) {
    return texto(g_mime_message_get_message_id(m)).trimmed();
}

// Gives up one reference instead of deleting, so an object that a GMime container also holds lives
// on. Through Ref the release happens on exceptions too, such as the one parteAnexo throws.
struct SoltaObjeto {
    void operator()(gpointer o) const {
        if (o) g_object_unref(o);
    }
};
template <class T> using Ref = std::unique_ptr<T, SoltaObjeto>;

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

// Returns a new reference that the caller must release. The part keeps the open stream and not the
// bytes: the file is read when montaMensagem writes the message, so it has to stay in place until
// then.
GMimePart* parteAnexo(const QString& caminho, const QString& descricao) {
    GError* erro = nullptr;
    // The C call needs the path in the file system's encoding, which need not be UTF-8.
    const QByteArray local = QFile::encodeName(caminho);
    GMimeStream* arquivo = g_mime_stream_fs_open(local.constData(), O_RDONLY, 0, &erro);
    if (!arquivo) {
        const QString motivo = erro ? QString::fromUtf8(erro->message) : QString();
        if (erro) g_error_free(erro);
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o anexo \"%1\": %2").arg(caminho, motivo).toStdString());
    }
    Ref<GMimeStream> fluxo(arquivo);
    // Judged by the extension alone, without reading the file; an unknown extension gives
    // application/octet-stream.
    const QString tipo = QMimeDatabase().mimeTypeForFile(caminho, QMimeDatabase::MatchExtension).name();
    // Splits at the slash: "application/pdf" gives "application" and "pdf".
    const QByteArray principal = tipo.section('/', 0, 0).toUtf8(), sub = tipo.section('/', 1).toUtf8();
    GMimePart* parte = g_mime_part_new_with_type(principal.constData(), sub.constData());
    Ref<GMimeDataWrapper> conteudo(
        g_mime_data_wrapper_new_with_stream(arquivo, GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(parte, conteudo.get());
    // Base64 carries arbitrary bytes through mail servers that handle only text lines.
    g_mime_part_set_content_encoding(parte, GMIME_CONTENT_ENCODING_BASE64);
    g_mime_part_set_filename(parte, utf8(QFileInfo(caminho).fileName()).constData());
    if (!descricao.isEmpty()) g_mime_part_set_content_description(parte, utf8(descricao).constData());
    return parte;
}

// Fills a MensagemLida from raw bytes. Input that cannot be parsed is not an error: its text
// becomes the body and the other fields stay at their defaults.
MensagemLida leMensagem(const QByteArray& bruta) {
    MensagemLida r;
    GMimeMessage* m = constroi(bruta);
    if (!m) {
        r.corpo = QString::fromUtf8(bruta);
        return r;
    }
    r.idMensagem = idDe(m);
    r.assunto = texto(g_mime_message_get_subject(m));
    // The address list belongs to the message and is not released here, while the string made from
    // it is new and has to be freed.
    if (InternetAddressList* de = g_mime_message_get_from(m))
        r.remetente = textoLiberado(internet_address_list_to_string(de, nullptr, FALSE));
    if (GDateTime* d = g_mime_message_get_date(m)) {
        // The header's time is moved to this machine's zone: 15:00 +0000 becomes 12:00 where the
        // zone is -03:00.
        GDateTime* local = g_date_time_to_local(d);
        if (local) {
            // The local clock reading is stored under a UTC label, so QDateTime keeps these digits
            // as they are and no daylight-saving gap can make them invalid.
            r.data = QDateTime(QDate(g_date_time_get_year(local), g_date_time_get_month(local),
                                     g_date_time_get_day_of_month(local)),
                               QTime(g_date_time_get_hour(local), g_date_time_get_minute(local),
                                     g_date_time_get_second(local)),
                               Qt::UTC);
            g_date_time_unref(local);
        }
    }
    int indice = 0;
    if (GMimeObject* corpo = g_mime_message_get_mime_part(m)) percorre(corpo, r, indice);
    g_object_unref(m);
    return r;
}

// Header lines are enough, because no part is walked. Unparsable input and a missing identifier
// both give an empty string.
QString idDoCabecalho(const QByteArray& cabecalho) {
    GMimeMessage* m = constroi(cabecalho);
    if (!m) return {};
    QString r = idDe(m);
    g_object_unref(m);
    return r;
}

// Builds the tree of headers, body and attachments, then writes it out as bytes. It throws when an
// attachment cannot be opened or the writing fails; the Ref holders release the message either
// way.
QByteArray montaMensagem(const DadosMensagem& d) {
    iniciaGmime();
    Ref<GMimeMessage> m(g_mime_message_new(TRUE));
    g_mime_message_add_mailbox(m.get(), GMIME_ADDRESS_TYPE_FROM, utf8(d.nomeRemetente).constData(),
                               utf8(d.remetente).constData());
    // Each recipient becomes a To mailbox of its own, all under the same display name.
    for (const QString& para : d.destinatarios)
        g_mime_message_add_mailbox(m.get(), GMIME_ADDRESS_TYPE_TO, utf8(d.nomeDestinatario).constData(),
                                   utf8(para).constData());
    g_mime_message_set_subject(m.get(), utf8(d.assunto).constData(), "utf-8");
    GDateTime* agora = g_date_time_new_now_local();
    g_mime_message_set_date(m.get(), agora);
    g_date_time_unref(agora);
    // The identifier takes the part of the sender's address after the @; an address without one
    // falls back to "localhost".
    const QByteArray dominio = d.remetente.section('@', 1).toUtf8();
    char* id = g_mime_utils_generate_message_id(dominio.isEmpty() ? "localhost" : dominio.constData());
    g_mime_message_set_message_id(m.get(), id);
    g_free(id);

    GMimeObject* cabecalhos = GMIME_OBJECT(m.get());
    // An unknown priority adds no header, which leaves the choice to the reader's program.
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
    // The pair must be replaced first: turning single returns into newlines before it would make
    // "a\r\nb" into "a\n\nb", an extra blank line.
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    const QByteArray bytesCorpo = utf8(corpo);
    Ref<GMimeStream> fluxoCorpo(
        g_mime_stream_mem_new_with_buffer(bytesCorpo.constData(), size_t(bytesCorpo.size())));
    Ref<GMimeDataWrapper> conteudoCorpo(
        g_mime_data_wrapper_new_with_stream(fluxoCorpo.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(texto), conteudoCorpo.get());
    // Only labels the part; the bytes were already encoded as UTF-8 above and are not converted
    // here.
    g_mime_text_part_set_charset(texto, "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(texto), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);

    if (d.anexos.isEmpty()) {
        g_mime_message_set_mime_part(m.get(), GMIME_OBJECT(texto));
        // The message holds its own reference by now, so the one from the creation is dropped. The
        // same goes for each part added to the multipart below.
        g_object_unref(texto);
    } else {
        // The text is added first, so readers meet the body before the attachments, which follow
        // in the order of d.anexos.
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
    // Mail lines end in CRLF, so the plain newlines used while building are converted on the way
    // out.
    g_mime_format_options_set_newline_format(formato, GMIME_NEWLINE_FORMAT_DOS);
    Ref<GMimeStream> saida(g_mime_stream_mem_new());
    const ssize_t escritos = g_mime_object_write_to_stream(GMIME_OBJECT(m.get()), formato, saida.get());
    g_mime_format_options_free(formato);
    if (escritos < 0) throw std::runtime_error("Não foi possível montar a mensagem de e-mail.");
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(saida.get()));
    // Copied because the array goes away with saida on return.
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

} // namespace

} // namespace velmora

extern "C" {

// C linkage keeps the exported name plain, so it can be looked up when the module is opened. The
// result goes into an object the caller supplies, and neither pointer may be null. Exceptions from
// montaMensagem are not caught here and reach the caller.
void velmora_mime_monta(const velmora::DadosMensagem* dados, QByteArray* mensagem) {
    *mensagem = velmora::montaMensagem(*dados);
}

void velmora_mime_le(const QByteArray* bruta, velmora::MensagemLida* lida) {
    *lida = velmora::leMensagem(*bruta);
}

void velmora_mime_id(const QByteArray* cabecalho, QString* id) {
    *id = velmora::idDoCabecalho(*cabecalho);
}
}
