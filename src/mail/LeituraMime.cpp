/*
 * Hands raw message bytes to the MIME module and turns a sender's attachment name into one fit for
 * a file. The name is cut to its last path element and cleaned before its length is limited, so
 * the limits apply to what is stored.
 */
#include "mail/LeituraMime.h"

#include "mail/ModuloMime.h"

#include <algorithm>

namespace velmora {

MensagemLida LeMensagem(const QByteArray& bruta) {
    MensagemLida lida;
    ModuloMime().le(&bruta, &lida);
    return lida;
}

QString IdDoCabecalho(const QByteArray& cabecalho) {
    QString id;
    ModuloMime().id(&cabecalho, &id);
    return id;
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
    // A dot counts as an extension only after a first character and with at most 10 characters
    // from it on: "nota.pdf" keeps ".pdf".
    QString extensao = ponto > 0 && n.size() - ponto <= 10 ? n.mid(ponto) : QString();
    QString base = n.left(n.size() - extensao.size());
    const auto corta = [&] {
        base.chop(1);
        // Never half of a pair of surrogates.
        if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
    };
    while (!base.isEmpty() && base.size() + extensao.size() > maxCaracteres)
        corta();
    // The character limit does not bound the bytes: 80 characters of three bytes each take 240.
    while (!base.isEmpty() && (base + extensao).toUtf8().size() > 200)
        corta();
    base = base.trimmed();
    if (base.isEmpty()) base = QStringLiteral("anexo");
    return base + extensao;
}

} // namespace velmora
