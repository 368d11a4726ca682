// Any bytes as an exchange script: the reader either refuses them with its error or
// returns statements whose parameters match their values, and never crashes.
#include "exchange/LeitorScript.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList tabelas{QStringLiteral("TBCLIENTE"), QStringLiteral("TBTESTE")};
    try {
        const auto comandos = velmora::LeitorScript::le(
            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), tabelas);
        for (const auto& c : comandos) {
            if (c.sql.count(QStringLiteral(":P")) != c.valores.size()) std::abort();
            if (c.sql.contains(u'\'') || c.sql.contains(u'"') || c.sql.contains(u';')) std::abort();
        }
    } catch (const velmora::ErroScript&) {
    }
    return 0;
}
