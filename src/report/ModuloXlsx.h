#pragma once

// The function of the spreadsheet module (libxlsxwriter's work for the report exports).
// The module is opened the first time a spreadsheet is written, not at program start.
extern "C" {

// One cell: a UTF-8 text, or a number shown with the workbook's number format.
struct VelmoraCelulaXlsx {
    int linha;
    int coluna;
    const char* texto;
    int numero; // nonzero: the cell holds valor, not texto
    double valor;
    int negrito;
};

struct VelmoraColunaXlsx {
    int coluna;
    double largura; // in characters
};

// Writes a workbook of one sheet named folha to arquivo. Returns null, or why it could not.
const char* velmora_xlsx_grava(const char* arquivo, const char* folha, const char* formatoNumero,
                               const VelmoraCelulaXlsx* celulas, int quantasCelulas,
                               const VelmoraColunaXlsx* colunas, int quantasColunas);
}

namespace velmora {

struct ApiXlsx {
    decltype(&::velmora_xlsx_grava) grava;
};

// Opens the module once per process (core/Modulo). Throws std::runtime_error when it
// cannot.
const ApiXlsx& ModuloXlsx();

} // namespace velmora
