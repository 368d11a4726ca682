#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// A failed network operation, with the text to show the user.
class ErroRede : public std::runtime_error {
public:
    // codigo: libcurl's result code, 0 for failures found before any network work.
    explicit ErroRede(const QString& texto, int codigo = 0);
    QString texto() const { return texto_; }
    int codigo() const { return codigo_; }

private:
    QString texto_;
    int codigo_;
};

} // namespace velmora
