#include "finance/BaixaTitulos.h"

#include "db/Database.h"

namespace velmora {

ResultadoBaixa BaixaTitulos::executa(Database&, const ContextoBaixa&, const EntradaBaixa& entrada,
                                     const Progresso&) {
    return CalculoBaixa::calcula(entrada);
}

DescontoTitulo BaixaTitulos::aplicaDesconto(Database&, const ContextoBaixa&, const QString&, double) {
    return {};
}

std::vector<TituloBaixa> BaixaTitulos::titulosAbertos(Database&, int, const FiltroBaixa&) {
    return {};
}

} // namespace velmora
