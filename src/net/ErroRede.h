#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// A failed network operation. texto is what the user reads, in Portuguese; detalhe is
// the technical account (libcurl's words, the server's refusal) for the error log,
// empty when texto says it all.
class ErroRede : public std::runtime_error {
public:
    // codigo: libcurl's result code, 0 for failures found before any network work.
    explicit ErroRede(const QString& texto, int codigo = 0, const QString& detalhe = {});
    QString texto() const { return texto_; }
    int codigo() const { return codigo_; }
    QString detalhe() const { return detalhe_; }

    // The explanation for the user of a libcurl result code, by kind of failure.
    static QString explicacao(int codigoCurl);

private:
    QString texto_;
    int codigo_;
    QString detalhe_;
};

} // namespace velmora
