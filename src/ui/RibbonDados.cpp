#include "ui/RibbonDados.h"

namespace velmora {

namespace {

struct Linha {
    const char* aba;
    const char* grupo;
    const char* legenda;
    const char* codigo;
    const char* tela;
    const char* modo;
};

constexpr const char* kFilha = "child";
constexpr const char* kModal = "modal";

// The hint repeats the caption except where the caption is abbreviated.
QString Dica(const QString& legenda) {
    if (legenda == QStringLiteral("Tipos de cob./pagto"))
        return QStringLiteral("Tipos de cobrança/pagamento");
    if (legenda == QStringLiteral("Receber")) return QStringLiteral("Consulta de títulos a receber");
    if (legenda == QStringLiteral("Pagar")) return QStringLiteral("Consulta de títulos a pagar");
    return legenda;
}

std::vector<BotaoRibbon> Monta() {
    // clang-format off
    static const Linha linhas[] = {
        {"Cadastros", "Principal", "Usuários", "01.01", "TFCadUsuarios", kFilha},
        {"Cadastros", "Principal", "Representadas", "01.02", "TFCadRepresentadas", kFilha},
        {"Cadastros", "Principal", "Produtos", "01.03", "TFCadProdutos", kFilha},
        {"Cadastros", "Principal", "Clientes", "01.04", "TFCadCliente", kFilha},
        {"Cadastros", "Principal", "Vendedores", "01.05", "TFCadVendedores", kFilha},
        {"Cadastros", "Principal", "Transportadoras", "01.06", "TFCadTransp", kFilha},
        {"Cadastros", "Principal", "Fornecedores", "01.07", "TFCadFonecedores", kFilha},

        {"Tabelas", "Básicas", "Estados", "02.01", "TFCadUF", kFilha},
        {"Tabelas", "Básicas", "Cidades", "02.02", "TFCadMunicipios", kFilha},
        {"Tabelas", "Básicas", "Bairros", "02.03", "TFCadBairros", kFilha},
        {"Tabelas", "Básicas", "Regiões", "02.05", "TFCadRegiao", kFilha},
        {"Tabelas", "Básicas", "Marcas", "02.19", "TFCadMarca", kFilha},
        {"Tabelas", "Básicas", "Grupos", "02.16", "TFCadGrupos", kFilha},
        {"Tabelas", "Básicas", "Categorias", "02.04", "TFCadCategoria", kFilha},
        {"Tabelas", "Básicas", "Formas de pagamento", "02.18", "TFCadFormasPgto", kFilha},
        {"Tabelas", "Básicas", "Planos de pagamento", "02.06", "TFCadCondPgto", kFilha},
        {"Tabelas", "Financeiro", "Filiais", "02.07", "TFCadFiliais", kFilha},
        {"Tabelas", "Financeiro", "Bancos", "02.08", "TFCadBancos", kFilha},
        {"Tabelas", "Financeiro", "Situações de cheques", "02.09", "TFCadSitCheques", kFilha},
        {"Tabelas", "Financeiro", "Tipos de cob./pagto", "02.10", "TFCadTpCobranca", kFilha},
        {"Tabelas", "Fluxo de caixa", "Contas", "02.11", "TFCadContas", kFilha},
        {"Tabelas", "Fluxo de caixa", "Grupo de contas", "02.12", "TFCadGrupoConta", kFilha},
        {"Tabelas", "Fluxo de caixa", "Planos de contas", "02.13", "TFCadPlanoConta", kFilha},
        {"Tabelas", "Fluxo de caixa", "Históricos padrões", "02.14", "TFCadHistPadrao", kFilha},
        {"Tabelas", "Fluxo de caixa", "Centros de custos", "02.15", "TFCadCentroCusto", kFilha},
        {"Tabelas", "Fluxo de caixa", "Provedores de custo", "02.17", "TFCadProvedorCusto", kFilha},

        {"Faturamento", "Gerencial", "Pedidos", "07.01", "TFManuPed", kFilha},
        {"Faturamento", "Gerencial", "Enviar", "07.02.01", "TFEnviarPedidos", kFilha},
        {"Faturamento", "Gerencial", "Faturar", "07.02.02", "TFFaturaPedidos", kFilha},
        {"Faturamento", "Gerencial", "Cancelar", "07.02.03", "TFCancelarPedidos", kModal},
        {"Faturamento", "Gerencial", "Programação", "07.02.04", "TFGeraProgramacaoPed", kFilha},
        {"Faturamento", "Gerencial", "Comissões", "07.03.01", "TFManuComissoesVend", kFilha},

        // The receivable titles check the whole finance branch, not a code of their own.
        {"Financeiro", "Contas à receber", "Títulos", "03", "TFTituloReceber", kFilha},
        {"Financeiro", "Contas à receber", "Baixa", "03.01.02", "TFBaixaTitRec", kFilha},
        {"Financeiro", "Contas à receber", "Atribuir Taxas", "03.01.05", "TFAtribuirTaxasClientes", kModal},
        {"Financeiro", "Contas à receber", "Geração de títulos", "03.01.06", "TFGeraTitChRec", kFilha},
        {"Financeiro", "Contas à pagar", "Títulos", "03.02.01", "TFTituloPagar", kFilha},
        {"Financeiro", "Contas à pagar", "Baixar", "03.02.02", "TFBaixaTitPag", kFilha},
        {"Financeiro", "Contas à pagar", "Geração de títulos", "03.02.05", "TFGeraTitChPag", kFilha},
        {"Financeiro", "Fluxo do caixa", "Movimentos", "04.01", "TFMovCaixa", kFilha},
        {"Financeiro", "Recibos", "Gerenciamento", "03.03.01", "TFEmissaoReciboPer", kFilha},

        {"Relatórios", "Faturamento", "Comissões", "07.03.02", "TFRelComissoesdeVendedores", kModal},
        {"Relatórios", "Faturamento", "Situação de pedidos", "07.04.01", "TFRelSitPedidos", kModal},
        {"Relatórios", "Faturamento", "Curva ABC de produtos", "05.01.02", "TFRelABCProdutos", kModal},
        {"Relatórios", "Financeiro", "Contas à receber", "03.01.03", "TFRelContasRec", kModal},
        {"Relatórios", "Financeiro", "Contas à pagar", "03.02.03", "TFRelContasPag", kModal},
        {"Relatórios", "Financeiro", "Recibos", "03.03.02", "TFRelRecibosEmitidos", kModal},
        {"Relatórios", "Fluxo de caixa", "Contas", "04.02.01.01", "TFRelContas", kModal},
        {"Relatórios", "Fluxo de caixa", "Grupos/Planos de contas", "04.02.01.02", "TFRelGrupoPlanoFluxoCaixa", kModal},
        {"Relatórios", "Fluxo de caixa", "Fechamento de caixa", "04.02.01.03", "TFRelFechamentoCaixa", kModal},
        {"Relatórios", "Fluxo de caixa", "Balancete", "04.02.01.04", "TFRelBalanceteFluxoCaixa", kModal},
        {"Relatórios", "Listagens", "Clientes", "05.01", "TFRelListaCli", kModal},
        {"Relatórios", "Listagens", "Tabela de preços", "05.01.01", "TFRelTabelaPrecos", kModal},
        {"Relatórios", "Listagens", "Cidades", "05.01.03", "TFRelListagemCidades", kModal},

        {"Consultas", "Cadastros", "Produtos", "08.01.02", "TFConsultaProRep", kModal},
        {"Consultas", "Cadastros", "Clientes", "08.01.04", "TFConsultaCli", kFilha},
        {"Consultas", "Cadastros", "Transportadoras", "08.01.06", "TFConsultaTransp", kFilha},
        {"Consultas", "Financeiro", "Receber", "03.01.04", "TFConsultaTitRec", kModal},
        {"Consultas", "Financeiro", "Pagar", "03.02.04", "TFConsultaTitPag", kModal},
        {"Consultas", "Financeiro", "Recibos", "08.01.05", "TFPesqRecibo", kModal},
        {"Consultas", "Faturamento", "Pedidos", "08.01.01", "TFConsultaPed", "startup"},
        {"Consultas", "Faturamento", "Comissões de vendedores", "08.01.03", "TFPesqComissoesVend", kModal},
        {"Consultas", "Faturamento", "Acompanhamento de metas", "08.01.07", "TFConsultaAcompMetaVenda", kFilha},
        {"Consultas", "Faturamento", "Tabela dinâmica", "06.01.08", "TFTabelaDinamica", kFilha},

        {"Gráficos", "Vendas", "Vendedores", "09.01.01", "TFGraficoVendaVendedor", kFilha},
        {"Gráficos", "Vendas", "Clientes", "09.01.02", "TFGraficoVendaCliente", kFilha},
        {"Gráficos", "Vendas", "Representadas", "09.01.03", "TFGraficoVendaRepresentadas", kFilha},
        {"Gráficos", "Vendas", "Dia/Mês", "09.01.04", "TFGraficoVendasDiaMes", kFilha},

        {"Utilitários", "Dados externos", "Importar produtos", "06.01", "TFLerArquivo", kModal},
        {"Utilitários", "Dados externos", "Importar produtos avançado", "06.01.03", "TFImportarCadProExcel", kModal},
        {"Utilitários", "Sincronismo", "Importar dados", "06.01.06", "TFImportaDadosVqx", kModal},
        {"Utilitários", "Sincronismo", "Exportar dados", "06.01.05", "TFExportarDados", kModal},
        {"Utilitários", "Funcional", "Trocar usuário", "", "TFLogin", kModal},
        {"Utilitários", "Funcional", "Gerenciador de e-mails", "06.01.02", "TFEMails", kFilha},
        {"Utilitários", "Funcional", "Danfe View", "06.01.07", "", "-"},
        {"Utilitários", "Funcional", "Gerenciador SQL", "06.01.04", "TFConsultaSQL", kModal},
        {"Utilitários", "Funcional", "Configurar tipo de impressão", "", "TFSelecionaImp", kModal},
        {"Utilitários", "Funcional", "Configurações", "06.01.01", "TFConfiguracoes", kModal},

        {"Ajuda", "Ajuda do VQ", "Alterações da versão", "", "TFAltVersao", kModal},
        {"Ajuda", "Ajuda do VQ", "Sobre", "", "TFAbout", kModal},
    };
    // clang-format on

    std::vector<BotaoRibbon> botoes;
    botoes.reserve(std::size(linhas));
    for (const Linha& l : linhas) {
        const QString legenda = QString::fromUtf8(l.legenda);
        botoes.push_back({QString::fromUtf8(l.aba), QString::fromUtf8(l.grupo), legenda, Dica(legenda),
                          QString::fromUtf8(l.codigo), QString::fromUtf8(l.tela), QString::fromUtf8(l.modo)});
    }
    return botoes;
}

} // namespace

const std::vector<BotaoRibbon>& BotoesRibbon() {
    static const std::vector<BotaoRibbon> botoes = Monta();
    return botoes;
}

} // namespace velmora
