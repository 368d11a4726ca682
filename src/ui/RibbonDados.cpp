/*
 * Holds the main window's buttons as a table of string literals and turns it into BotaoRibbon
 * records on first use. BotoesRibbon calls Monta to fill one vector; Monta walks the rows from top
 * to bottom, converts their narrow strings to QString and asks Dica for the hint, the one field
 * the table does not carry. Callers then share that read-only vector. Nothing is sorted or
 * filtered on the way, so the order of the rows alone sets the order of the records.
 */
#include "ui/RibbonDados.h"

namespace velmora {

namespace {

// One row of the table in Monta. Rows are filled by position and every field has the same type, so
// two swapped columns still compile and show up only at run time, as a wrong caption, code or
// screen. A field added in the middle shifts the ones after it unless each row gains its value in
// the same place. The pointers refer to string literals, which live as long as the program, so
// nothing here is owned or freed.
struct Linha {
    // Tab, group and caption together identify a button, because Ribbon builds the object name
    // from the three. "Títulos" stands twice under "Financeiro", told apart by "Contas à receber"
    // and "Contas à pagar". Two rows equal in all three would give two buttons of one name, and
    // Ribbon::button returns a single match.
    const char* aba;
    const char* grupo;
    const char* legenda;
    const char* codigo;
    const char* tela;
    // Besides the two constants below, the table uses "startup" for "Pedidos" under "Consultas"
    // and "-" for "Danfe View", whose screen name is empty for that reason.
    const char* modo;
    const char* icone;
};

// Named once so that the many rows using these words cannot differ by a typing slip, which the
// compiler would not notice inside a plain string. The text must stay equal to the words listed at
// BotaoRibbon::modo.
constexpr const char* kFilha = "child";
constexpr const char* kModal = "modal";

// The hint repeats the caption except where the caption is abbreviated.
QString Dica(const QString& legenda) {
    // The whole caption is compared, so rewording it in the table without changing it here drops
    // the longer hint silently and shows the caption instead.
    if (legenda == QStringLiteral("Tipos de cob./pagto"))
        return QStringLiteral("Tipos de cobrança/pagamento");
    // Only the caption is looked at, not the tab or group: another button captioned just "Receber"
    // would get this hint too. "Contas à receber" does not match, since the comparison is neither
    // partial nor blind to case.
    if (legenda == QStringLiteral("Receber")) return QStringLiteral("Consulta de títulos a receber");
    if (legenda == QStringLiteral("Pagar")) return QStringLiteral("Consulta de títulos a pagar");
    return legenda;
}

// Accented captions sit in narrow literals that fromUtf8 decodes below, so this file has to be
// saved and compiled as UTF-8; under another character set "Usuários" would come out garbled.
std::vector<BotaoRibbon> Monta() {
    // clang-format off
    static const Linha linhas[] = {
        {"Cadastros", "Principal", "Usuários", "01.01", "TFCadUsuarios", kFilha, "system-users"},
        {"Cadastros", "Principal", "Representadas", "01.02", "TFCadRepresentadas", kFilha, "network-workgroup"},
        {"Cadastros", "Principal", "Produtos", "01.03", "TFCadProdutos", kFilha, "package-x-generic"},
        {"Cadastros", "Principal", "Clientes", "01.04", "TFCadCliente", kFilha, "x-office-address-book"},
        {"Cadastros", "Principal", "Vendedores", "01.05", "TFCadVendedores", kFilha, "avatar-default"},
        {"Cadastros", "Principal", "Transportadoras", "01.06", "TFCadTransp", kFilha, "document-send"},
        {"Cadastros", "Principal", "Fornecedores", "01.07", "TFCadFonecedores", kFilha, "emblem-package"},

        {"Tabelas", "Básicas", "Estados", "02.01", "TFCadUF", kFilha, "preferences-desktop-locale"},
        {"Tabelas", "Básicas", "Cidades", "02.02", "TFCadMunicipios", kFilha, "mark-location"},
        {"Tabelas", "Básicas", "Bairros", "02.03", "TFCadBairros", kFilha, "go-home"},
        {"Tabelas", "Básicas", "Regiões", "02.05", "TFCadRegiao", kFilha, "web-browser"},
        {"Tabelas", "Básicas", "Marcas", "02.19", "TFCadMarca", kFilha, "emblem-favorite"},
        {"Tabelas", "Básicas", "Grupos", "02.16", "TFCadGrupos", kFilha, "folder"},
        {"Tabelas", "Básicas", "Categorias", "02.04", "TFCadCategoria", kFilha, "folder-templates"},
        {"Tabelas", "Básicas", "Formas de pagamento", "02.18", "TFCadFormasPgto", kFilha, "input-dialpad"},
        {"Tabelas", "Básicas", "Planos de pagamento", "02.06", "TFCadCondPgto", kFilha, "x-office-calendar"},
        {"Tabelas", "Financeiro", "Filiais", "02.07", "TFCadFiliais", kFilha, "folder-remote"},
        {"Tabelas", "Financeiro", "Bancos", "02.08", "TFCadBancos", kFilha, "security-high"},
        {"Tabelas", "Financeiro", "Situações de cheques", "02.09", "TFCadSitCheques", kFilha, "emblem-default"},
        {"Tabelas", "Financeiro", "Tipos de cob./pagto", "02.10", "TFCadTpCobranca", kFilha, "document-properties"},
        {"Tabelas", "Fluxo de caixa", "Contas", "02.11", "TFCadContas", kFilha, "x-office-spreadsheet"},
        {"Tabelas", "Fluxo de caixa", "Grupo de contas", "02.12", "TFCadGrupoConta", kFilha, "folder-documents"},
        {"Tabelas", "Fluxo de caixa", "Planos de contas", "02.13", "TFCadPlanoConta", kFilha, "format-indent-more"},
        {"Tabelas", "Fluxo de caixa", "Históricos padrões", "02.14", "TFCadHistPadrao", kFilha, "document-open-recent"},
        {"Tabelas", "Fluxo de caixa", "Centros de custos", "02.15", "TFCadCentroCusto", kFilha, "preferences-system"},
        {"Tabelas", "Fluxo de caixa", "Provedores de custo", "02.17", "TFCadProvedorCusto", kFilha, "emblem-shared"},

        {"Faturamento", "Gerencial", "Pedidos", "07.01", "TFManuPed", kFilha, "document-new"},
        {"Faturamento", "Gerencial", "Enviar", "07.02.01", "TFEnviarPedidos", kFilha, "mail-send"},
        {"Faturamento", "Gerencial", "Faturar", "07.02.02", "TFFaturaPedidos", kFilha, "emblem-documents"},
        {"Faturamento", "Gerencial", "Cancelar", "07.02.03", "TFCancelarPedidos", kModal, "process-stop"},
        {"Faturamento", "Gerencial", "Programação", "07.02.04", "TFGeraProgramacaoPed", kFilha, "appointment-new"},
        {"Faturamento", "Gerencial", "Comissões", "07.03.01", "TFManuComissoesVend", kFilha, "trophy-gold"},

        // The receivable titles check the whole finance branch, not a code of their own.
        {"Financeiro", "Contas à receber", "Títulos", "03", "TFTituloReceber", kFilha, "x-office-document"},
        {"Financeiro", "Contas à receber", "Baixa", "03.01.02", "TFBaixaTitRec", kFilha, "changes-allow"},
        {"Financeiro", "Contas à receber", "Atribuir Taxas", "03.01.05", "TFAtribuirTaxasClientes", kModal, "accessories-calculator"},
        {"Financeiro", "Contas à receber", "Geração de títulos", "03.01.06", "TFGeraTitChRec", kFilha, "window-new"},
        {"Financeiro", "Contas à pagar", "Títulos", "03.02.01", "TFTituloPagar", kFilha, "text-x-generic"},
        {"Financeiro", "Contas à pagar", "Baixar", "03.02.02", "TFBaixaTitPag", kFilha, "task-due"},
        {"Financeiro", "Contas à pagar", "Geração de títulos", "03.02.05", "TFGeraTitChPag", kFilha, "list-add"},
        {"Financeiro", "Fluxo do caixa", "Movimentos", "04.01", "TFMovCaixa", kFilha, "network-transmit-receive"},
        {"Financeiro", "Recibos", "Gerenciamento", "03.03.01", "TFEmissaoReciboPer", kFilha, "text-x-generic-template"},

        {"Relatórios", "Faturamento", "Comissões", "07.03.02", "TFRelComissoesdeVendedores", kModal, "trophy-silver"},
        {"Relatórios", "Faturamento", "Situação de pedidos", "07.04.01", "TFRelSitPedidos", kModal, "x-office-document-template"},
        {"Relatórios", "Faturamento", "Curva ABC de produtos", "05.01.02", "TFRelABCProdutos", kModal, "x-office-presentation"},
        {"Relatórios", "Financeiro", "Contas à receber", "03.01.03", "TFRelContasRec", kModal, "document-print-preview"},
        {"Relatórios", "Financeiro", "Contas à pagar", "03.02.03", "TFRelContasPag", kModal, "document-print"},
        {"Relatórios", "Financeiro", "Recibos", "03.03.02", "TFRelRecibosEmitidos", kModal, "printer"},
        {"Relatórios", "Fluxo de caixa", "Contas", "04.02.01.01", "TFRelContas", kModal, "x-office-spreadsheet-template"},
        {"Relatórios", "Fluxo de caixa", "Grupos/Planos de contas", "04.02.01.02", "TFRelGrupoPlanoFluxoCaixa", kModal, "x-office-drawing"},
        {"Relatórios", "Fluxo de caixa", "Fechamento de caixa", "04.02.01.03", "TFRelFechamentoCaixa", kModal, "system-lock-screen"},
        {"Relatórios", "Fluxo de caixa", "Balancete", "04.02.01.04", "TFRelBalanceteFluxoCaixa", kModal, "applications-science"},
        {"Relatórios", "Listagens", "Clientes", "05.01", "TFRelListaCli", kModal, "contact-new"},
        {"Relatórios", "Listagens", "Tabela de preços", "05.01.01", "TFRelTabelaPrecos", kModal, "x-office-drawing-template"},
        {"Relatórios", "Listagens", "Cidades", "05.01.03", "TFRelListagemCidades", kModal, "applications-internet"},

        {"Consultas", "Cadastros", "Produtos", "08.01.02", "TFConsultaProRep", kModal, "system-search"},
        {"Consultas", "Cadastros", "Clientes", "08.01.04", "TFConsultaCli", kFilha, "edit-find"},
        {"Consultas", "Cadastros", "Transportadoras", "08.01.06", "TFConsultaTransp", kFilha, "preferences-system-search"},
        {"Consultas", "Financeiro", "Receber", "03.01.04", "TFConsultaTitRec", kModal, "zoom-in"},
        {"Consultas", "Financeiro", "Pagar", "03.02.04", "TFConsultaTitPag", kModal, "zoom-out"},
        {"Consultas", "Financeiro", "Recibos", "08.01.05", "TFPesqRecibo", kModal, "text-x-preview"},
        {"Consultas", "Faturamento", "Pedidos", "08.01.01", "TFConsultaPed", "startup", "folder-saved-search"},
        {"Consultas", "Faturamento", "Comissões de vendedores", "08.01.03", "TFPesqComissoesVend", kModal, "trophy-bronze"},
        {"Consultas", "Faturamento", "Acompanhamento de metas", "08.01.07", "TFConsultaAcompMetaVenda", kFilha, "starred"},
        {"Consultas", "Faturamento", "Tabela dinâmica", "06.01.08", "TFTabelaDinamica", kFilha, "object-rotate-right"},

        {"Gráficos", "Vendas", "Vendedores", "09.01.01", "TFGraficoVendaVendedor", kFilha, "applications-graphics"},
        {"Gráficos", "Vendas", "Clientes", "09.01.02", "TFGraficoVendaCliente", kFilha, "folder-pictures"},
        {"Gráficos", "Vendas", "Representadas", "09.01.03", "TFGraficoVendaRepresentadas", kFilha, "emblem-photos"},
        {"Gráficos", "Vendas", "Dia/Mês", "09.01.04", "TFGraficoVendasDiaMes", kFilha, "appointment-soon"},

        {"Utilitários", "Dados externos", "Importar produtos", "06.01", "TFLerArquivo", kModal, "document-open"},
        {"Utilitários", "Dados externos", "Importar produtos avançado", "06.01.03", "TFImportarCadProExcel", kModal, "insert-object"},
        {"Utilitários", "Sincronismo", "Importar dados", "06.01.06", "TFImportaDadosVqx", kModal, "network-receive"},
        {"Utilitários", "Sincronismo", "Exportar dados", "06.01.05", "TFExportarDados", kModal, "network-transmit"},
        {"Utilitários", "Funcional", "Trocar usuário", "", "TFLogin", kModal, "system-log-out"},
        {"Utilitários", "Funcional", "Gerenciador de e-mails", "06.01.02", "TFEMails", kFilha, "emblem-mail"},
        {"Utilitários", "Funcional", "Danfe View", "06.01.07", "", "-", "application-certificate"},
        {"Utilitários", "Funcional", "Gerenciador SQL", "06.01.04", "TFConsultaSQL", kModal, "utilities-terminal"},
        {"Utilitários", "Funcional", "Configurar tipo de impressão", "", "TFSelecionaImp", kModal, "document-page-setup"},
        {"Utilitários", "Funcional", "Configurações", "06.01.01", "TFConfiguracoes", kModal, "preferences-desktop"},

        {"Ajuda", "Ajuda do VQ", "Alterações da versão", "", "TFAltVersao", kModal, "software-update-available"},
        {"Ajuda", "Ajuda do VQ", "Sobre", "", "TFAbout", kModal, "help-about"},
    };
    // clang-format on

    std::vector<BotaoRibbon> botoes;
    // The array knows its own length, so the vector gets its room in one allocation, and the
    // figure follows by itself when a row is added or removed.
    botoes.reserve(std::size(linhas));
    for (const Linha& l : linhas) {
        // Decoded once because it serves as the caption and as the input of Dica. Where Dica hands
        // it back unchanged, both fields share the same text data.
        const QString legenda = QString::fromUtf8(l.legenda);
        // Filled by position in the field order of BotaoRibbon, which has the hint between caption
        // and code where Linha has nothing. The "Receber" row gives "Consultas", "Financeiro",
        // "Receber", "Consulta de títulos a receber", "03.01.04", "TFConsultaTitRec", "modal",
        // "zoom-in". Icon names are plain ASCII, so Latin-1 is enough for them.
        botoes.push_back({QString::fromUtf8(l.aba), QString::fromUtf8(l.grupo), legenda, Dica(legenda),
                          QString::fromUtf8(l.codigo), QString::fromUtf8(l.tela), QString::fromUtf8(l.modo),
                          QString::fromLatin1(l.icone)});
    }
    return botoes;
}

} // namespace

const std::vector<BotaoRibbon>& BotoesRibbon() {
    // Built at the first call and not before, and the language guarantees a single initialization
    // even when threads race to it. The returned reference stays valid until the program's static
    // objects are destroyed.
    static const std::vector<BotaoRibbon> botoes = Monta();
    return botoes;
}

} // namespace velmora
