/*
 * Resolves the spreadsheet library's function through ModuloUmaVez and hands out the resulting
 * table, with the raw symbol cast to its declared type.
 */
#include "report/ModuloXlsx.h"

#include "core/Modulo.h"

namespace velmora {

namespace {

ApiXlsx abre() {
    const std::vector<void*> f =
        AbreModulo(QStringLiteral("planilhas"), "libvelmora_xlsx.so", {"velmora_xlsx_grava"});
    return {reinterpret_cast<decltype(ApiXlsx::grava)>(f[0])};
}

} // namespace

const ApiXlsx& ModuloXlsx() {
    return ModuloUmaVez(&abre);
}

} // namespace velmora
