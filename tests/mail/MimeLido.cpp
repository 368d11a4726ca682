/*
 * Parses raw mail bytes and copies what a test wants to compare into a MimeLido: headers first,
 * then the leaf parts, sorted into attachments and body text. The parsed message stays alive in
 * msg so that cabecalho can look up other headers later, which requires a successful leMime first.
 */
#include "MimeLido.h"

namespace velmora::test {

namespace {

QByteArray conteudo(GMimePart* parte) {
    GMimeStream* saida = g_mime_stream_mem_new();
    // Writing through the wrapper undoes the transfer encoding, so base64 content comes out as the
    // original bytes.
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(parte), saida);
    GByteArray* b = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(saida));
    // The array belongs to the stream, so the bytes are copied before the stream is released.
    QByteArray r(reinterpret_cast<const char*>(b->data), qsizetype(b->len));
    g_object_unref(saida);
    return r;
}

QString tipoDe(GMimeObject* o) {
    GMimeContentType* t = g_mime_object_get_content_type(o);
    return QStringLiteral("%1/%2").arg(QString::fromUtf8(g_mime_content_type_get_media_type(t)),
                                       QString::fromUtf8(g_mime_content_type_get_media_subtype(t)));
}

} // namespace

MimeLido::~MimeLido() {
    // msg is null when parsing failed or never ran.
    if (msg) g_object_unref(msg);
}

QString MimeLido::cabecalho(const char* nome) const {
    const char* v = g_mime_object_get_header(GMIME_OBJECT(msg), nome);
    return v ? QString::fromUtf8(v).trimmed() : QString();
}

// Expects a fresh lido, since the lists are appended to and not cleared.
void leMime(const QByteArray& bruto, MimeLido& lido) {
    g_mime_init();
    GMimeStream* fluxo = g_mime_stream_mem_new_with_buffer(bruto.constData(), size_t(bruto.size()));
    GMimeParser* p = g_mime_parser_new_with_stream(fluxo);
    lido.msg = g_mime_parser_construct_message(p, nullptr);
    g_object_unref(p);
    g_object_unref(fluxo);
    if (!lido.msg) return;
    lido.ok = true;
    lido.assunto = QString::fromUtf8(g_mime_message_get_subject(lido.msg));
    InternetAddressList* de = g_mime_message_get_from(lido.msg);
    // Just the first From address is kept; with none, de stays empty.
    if (internet_address_list_length(de) > 0)
        lido.de = QString::fromUtf8(internet_address_mailbox_get_addr(
            INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(de, 0))));
    InternetAddressList* para = g_mime_message_get_to(lido.msg);
    for (int i = 0; i < internet_address_list_length(para); ++i) {
        InternetAddress* a = internet_address_list_get_address(para, i);
        lido.para << QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
        // Appended even when the address has no name, so nomesPara and para share the same
        // indexes.
        lido.nomesPara << QString::fromUtf8(internet_address_get_name(a));
    }
    GMimePartIter* it = g_mime_part_iter_new(GMIME_OBJECT(lido.msg));
    do {
        GMimeObject* o = g_mime_part_iter_get_current(it);
        // Skips containers such as multiparts; continue in a do-while still runs the condition, so
        // the iterator moves on.
        if (!GMIME_IS_PART(o)) continue;
        GMimePart* parte = GMIME_PART(o);
        // Tested before the text case so that an attached text file does not replace the body.
        if (g_mime_part_is_attachment(parte)) {
            const char* desc = g_mime_part_get_content_description(parte);
            lido.anexos << AnexoLido{QString::fromUtf8(g_mime_part_get_filename(parte)), tipoDe(o),
                                     QString::fromUtf8(desc ? desc : ""), conteudo(parte)};
        } else if (GMIME_IS_TEXT_PART(o)) {
            // A later text part overwrites an earlier one: for plain followed by html, tipoCorpo
            // ends as "text/html" and corpo holds the HTML.
            lido.tipoCorpo = tipoDe(o);
            char* t = g_mime_text_part_get_text(GMIME_TEXT_PART(o));
            lido.corpo = QString::fromUtf8(t);
            g_free(t);
        }
    } while (g_mime_part_iter_next(it));
    g_mime_part_iter_free(it);
}

} // namespace velmora::test
