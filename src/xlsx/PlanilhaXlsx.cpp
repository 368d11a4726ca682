// The spreadsheet module: a workbook written with libxlsxwriter from plain data.
#include "report/ModuloXlsx.h"

#include <xlsxwriter.h>

extern "C" {

// Returns null on success and otherwise a message with static storage, which the caller does not
// free. The worksheet and the formats belong to the workbook and live until it is closed.
const char* velmora_xlsx_grava(const char* arquivo, const char* folha, const char* formatoNumero,
                               const VelmoraCelulaXlsx* celulas, int quantasCelulas,
                               const VelmoraColunaXlsx* colunas, int quantasColunas) {
    lxw_workbook* livro = workbook_new(arquivo);
    if (!livro) return "falha ao criar a planilha";
    lxw_worksheet* planilha = workbook_add_worksheet(livro, folha);
    lxw_format* negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format* valor = workbook_add_format(livro);
    format_set_num_format(valor, formatoNumero);
    lxw_format* valorNegrito = workbook_add_format(livro);
    format_set_num_format(valorNegrito, formatoNumero);
    format_set_bold(valorNegrito);

    for (int i = 0; i < quantasCelulas; ++i) {
        const VelmoraCelulaXlsx& c = celulas[i];
        // The flag decides which of valor and texto is read. A number takes the number format
        // whether bold or not; plain text passes null for the default format.
        if (c.numero)
            worksheet_write_number(planilha, c.linha, c.coluna, c.valor, c.negrito ? valorNegrito : valor);
        else
            worksheet_write_string(planilha, c.linha, c.coluna, c.texto, c.negrito ? negrito : nullptr);
    }
    for (int i = 0; i < quantasColunas; ++i)
        worksheet_set_column(planilha, colunas[i].coluna, colunas[i].coluna, colunas[i].largura, nullptr);

    // The file is assembled and written here, so an unwritable path shows up at this call. Closing
    // also frees the workbook, whatever the result.
    const lxw_error fechou = workbook_close(livro);
    return fechou == LXW_NO_ERROR ? nullptr : lxw_strerror(fechou);
}
}
