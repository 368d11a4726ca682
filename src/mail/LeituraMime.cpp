#include "mail/LeituraMime.h"

// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
#include <mutex>

namespace velmora {

namespace {

void iniciaGmime() {
    static std::once_flag uma;
    std::call_once(uma, [] { g_mime_init(); });
}

QString texto(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// Takes a GLib string and frees it.
QString textoLiberado(char* s) {
    QString r = texto(s);
    g_free(s);
    return r;
}

QByteArray bytesDoStream(GMimeStream* mem) {
    GByteArray* a = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem));
    return a ? QByteArray(reinterpret_cast<const char*>(a->data), static_cast<qsizetype>(a->len))
             : QByteArray();
}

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
    if (GMIME_IS_PART(o)) return texto(g_mime_part_get_filename(GMIME_PART(o)));
    if (GMimeContentDisposition* d = g_mime_object_get_content_disposition(o))
        if (const char* n = g_mime_content_disposition_get_parameter(d, "filename")) return texto(n);
    return texto(g_mime_content_type_get_parameter(g_mime_object_get_content_type(o), "name"));
}

void percorre(GMimeObject* o, MensagemLida& m, int& indice) {
    if (GMIME_IS_MULTIPART(o)) {
        GMimeMultipart* mp = GMIME_MULTIPART(o);
        const int n = g_mime_multipart_get_count(mp);
        for (int i = 0; i < n; ++i)
            percorre(g_mime_multipart_get_part(mp, i), m, indice);
        return;
    }
    const int este = indice++;
    if (GMIME_IS_MESSAGE_PART(o)) {
        // A message sent along is kept whole, as a file of its own.
        AnexoLido a{este, nomeDaParte(o), {}};
        if (a.nome.isEmpty()) a.nome = QStringLiteral("mensagem.eml");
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

} // namespace

MensagemLida LeMensagem(const QByteArray& bruta) {
    MensagemLida r;
    GMimeMessage* m = constroi(bruta);
    if (!m) {
        r.corpo = QString::fromUtf8(bruta);
        return r;
    }
    r.idMensagem = idDe(m);
    r.assunto = texto(g_mime_message_get_subject(m));
    if (InternetAddressList* de = g_mime_message_get_from(m))
        r.remetente = textoLiberado(internet_address_list_to_string(de, nullptr, FALSE));
    if (GDateTime* d = g_mime_message_get_date(m)) {
        GDateTime* local = g_date_time_to_local(d);
        if (local) {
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

QString IdDoCabecalho(const QByteArray& cabecalho) {
    GMimeMessage* m = constroi(cabecalho);
    if (!m) return {};
    QString r = idDe(m);
    g_object_unref(m);
    return r;
}

QString NomeSeguroAnexo(const QString& nome, int maxCaracteres) {
    QString n = nome;
    const qsizetype barra = std::max(n.lastIndexOf('/'), n.lastIndexOf('\\'));
    n = n.mid(barra + 1);
    QString limpo;
    for (QChar c : n)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) limpo += c;
    n = limpo.trimmed();
    // No "." nor "..", and no hidden file.
    while (n.startsWith('.'))
        n.remove(0, 1);
    n = n.trimmed();
    if (n.isEmpty()) return QStringLiteral("anexo");

    const qsizetype ponto = n.lastIndexOf('.');
    QString extensao = ponto > 0 && n.size() - ponto <= 10 ? n.mid(ponto) : QString();
    QString base = n.left(n.size() - extensao.size());
    const auto corta = [&] {
        base.chop(1);
        // Never half of a pair of surrogates.
        if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
    };
    while (!base.isEmpty() && base.size() + extensao.size() > maxCaracteres)
        corta();
    while (!base.isEmpty() && (base + extensao).toUtf8().size() > 200)
        corta();
    base = base.trimmed();
    if (base.isEmpty()) base = QStringLiteral("anexo");
    return base + extensao;
}

} // namespace velmora
