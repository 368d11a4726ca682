#pragma once

// A message as a mail reader sees it, read back with GMime: the decoded headers, the
// body part and every attachment with its decoded bytes.

#include <gmime/gmime.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::test {

struct AnexoLido {
    QString nome;
    QString tipo;
    QString descricao;
    QByteArray bytes;
};

struct MimeLido {
    bool ok = false;
    QString assunto;
    QString de;
    QStringList para; // addresses of To
    QStringList nomesPara;
    QString tipoCorpo; // "text/plain" or "text/html"
    QString corpo;
    QList<AnexoLido> anexos;
    QString cabecalho(const char* nome) const;
    GMimeMessage* msg = nullptr;
    ~MimeLido();
};

// Parses the message; ok false when GMime cannot.
void leMime(const QByteArray& bruto, MimeLido& lido);

} // namespace velmora::test
