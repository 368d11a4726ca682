/*
 * Turns a plain description of a mail into raw bytes with CRLF line ends. monta starts from the
 * text body and wraps it outward, in multipart/alternative when there is HTML and then in
 * multipart/mixed when there are attachments; serializa writes out the finished tree. The part
 * builders return a reference the caller owns, and monta drops it once a container or the message
 * holds its own.
 */
#pragma once

// Test mail built by GMime: the canned messages the receiving tests put into the POP3
// test server's mailbox.

#include <QByteArray>
#include <QString>
#include <ostream>
// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
#include <utility>
#include <vector>

// Texts in failures as text, not as code units.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace velmora::test {

struct AnexoTeste {
    QString nome;
    QByteArray conteudo;
    // Borrowed pointers, like subtipo: they have to stay valid until monta has run, as string
    // literals do.
    const char* tipo = "application";
    const char* subtipo = "octet-stream";
};

// The defaults alone give a single text/plain message with a date, so a test sets just the fields
// it cares about.
struct MensagemTeste {
    QString id = QStringLiteral("id-1@velmora.test"); // empty: no Message-ID header
    QString de = QStringLiteral("Padaria São João <loja@example.com>");
    QString assunto = QStringLiteral("Orçamento nº 123");
    QString texto = QStringLiteral("Segue o orçamento.\n");
    QString html; // non-empty: multipart/alternative with this after the text
    std::vector<AnexoTeste> anexos;
    // 2026-03-15 10:30 in the local zone.
    bool comData = true;
};

inline QByteArray serializa(GMimeMessage* m) {
    GMimeFormatOptions* fo = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(fo, GMIME_NEWLINE_FORMAT_DOS);
    char* s = g_mime_object_to_string(GMIME_OBJECT(m), fo);
    // Copies up to the terminating NUL. Binary attachments survive this because parteAnexo has
    // them written as base64.
    QByteArray r(s);
    g_free(s);
    g_mime_format_options_free(fo);
    return r;
}

inline GMimeObject* parteTexto(const char* subtipo, const QString& texto) {
    GMimeTextPart* t = g_mime_text_part_new_with_subtype(subtipo);
    g_mime_text_part_set_text(t, texto.toUtf8().constData());
    return GMIME_OBJECT(t);
}

inline GMimeObject* parteAnexo(const AnexoTeste& a) {
    GMimePart* p = g_mime_part_new_with_type(a.tipo, a.subtipo);
    g_mime_part_set_filename(p, a.nome.toUtf8().constData());
    // The explicit size keeps NUL bytes in the attachment from cutting it short.
    GMimeStream* ms = g_mime_stream_mem_new_with_buffer(a.conteudo.constData(), size_t(a.conteudo.size()));
    // DEFAULT marks the stream as holding raw bytes; the base64 set on the part below is applied
    // when the message is written.
    GMimeDataWrapper* dw = g_mime_data_wrapper_new_with_stream(ms, GMIME_CONTENT_ENCODING_DEFAULT);
    g_mime_part_set_content(p, dw);
    g_mime_part_set_content_encoding(p, GMIME_CONTENT_ENCODING_BASE64);
    g_object_unref(dw);
    g_object_unref(ms);
    return GMIME_OBJECT(p);
}

inline QByteArray monta(const MensagemTeste& t) {
    g_mime_init();
    GMimeMessage* m = g_mime_message_new(TRUE);
    InternetAddressList* de = internet_address_list_parse(nullptr, t.de.toUtf8().constData());
    internet_address_list_append(g_mime_message_get_from(m), de);
    g_object_unref(de);
    g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_TO, "Vendas", "vendas@example.com");
    g_mime_message_set_subject(m, t.assunto.toUtf8().constData(), "utf-8");
    if (!t.id.isEmpty()) g_mime_message_set_message_id(m, t.id.toUtf8().constData());
    if (t.comData) {
        // Months count from 1 here, so 3 is March. The UTC offset in the header follows the zone
        // of the machine.
        GDateTime* d = g_date_time_new_local(2026, 3, 15, 10, 30, 0);
        g_mime_message_set_date(m, d);
        g_date_time_unref(d);
    }
    // corpo holds the one owned reference to the outermost part so far, and each wrapping step
    // passes that role to the new container.
    GMimeObject* corpo = parteTexto("plain", t.texto);
    if (!t.html.isEmpty()) {
        GMimeMultipart* alt = g_mime_multipart_new_with_subtype("alternative");
        g_mime_multipart_add(alt, corpo);
        g_object_unref(corpo);
        // HTML goes in after the plain text because multipart/alternative lists its versions from
        // least to most preferred.
        GMimeObject* h = parteTexto("html", t.html);
        g_mime_multipart_add(alt, h);
        g_object_unref(h);
        corpo = GMIME_OBJECT(alt);
    }
    // With HTML and one attachment the tree becomes mixed(alternative(plain, html), attachment);
    // without HTML it is mixed(plain, attachment).
    if (!t.anexos.empty()) {
        GMimeMultipart* mixed = g_mime_multipart_new_with_subtype("mixed");
        g_mime_multipart_add(mixed, corpo);
        g_object_unref(corpo);
        for (const AnexoTeste& a : t.anexos) {
            GMimeObject* p = parteAnexo(a);
            g_mime_multipart_add(mixed, p);
            g_object_unref(p);
        }
        corpo = GMIME_OBJECT(mixed);
    }
    g_mime_message_set_mime_part(m, corpo);
    g_object_unref(corpo);
    QByteArray r = serializa(m);
    g_object_unref(m);
    return r;
}

} // namespace velmora::test
