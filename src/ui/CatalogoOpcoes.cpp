/*
 * Builds the two fixed lists of permission options and answers look-ups in them. MontaEscritorio()
 * and MontaCampo() append entries through a Montador, in the order the list must keep, and move
 * the result out. CatalogoOpcoes() builds both lists once and hands out references, and
 * BuscaOpcao() searches those same lists by exact code. The place of an entry in its tree is held
 * in grupo, which is empty or the code of an earlier entry of the same list; it is not worked out
 * from the dots in the entry's own code.
 */
#include "ui/CatalogoOpcoes.h"

#include <algorithm>

namespace velmora {

namespace {

// Keeps entries in the order of the calls. Codes and groups are stored as given, unchecked, so a
// new call must use a free code and an existing group.
class Montador {
public:
    // The total only reserves room: a wrong count costs a reallocation or some memory, not
    // entries. Keep it in step with the counts given beside Arvore.
    explicit Montador(std::size_t total) { lista_.reserve(total); }

    void Opcao(const char* codigo, const char* legenda, const char* grupo = "") {
        lista_.push_back(
            {QString::fromUtf8(codigo), QString::fromUtf8(legenda), QString::fromUtf8(grupo), false});
    }
    // Differs from Opcao() only in the valorada flag and in having no default group, so the caller
    // must state which box drives the limit.
    void Valorada(const char* codigo, const char* legenda, const char* grupo) {
        lista_.push_back(
            {QString::fromUtf8(codigo), QString::fromUtf8(legenda), QString::fromUtf8(grupo), true});
    }
    // A registry head followed by its include, alter and delete boxes.
    void Cadastro(const char* cabeca, const char* legenda) {
        // Cadastro("01.02", "Representadas") adds four entries: 01.02 with no group, then 01.02.01
        // Incluir, 01.02.02 Alterar and 01.02.03 Excluir, these three with the group 01.02.
        Opcao(cabeca, legenda);
        const QString head = QString::fromUtf8(cabeca);
        lista_.push_back({head + ".01", QStringLiteral("Incluir"), head, false});
        lista_.push_back({head + ".02", QStringLiteral("Alterar"), head, false});
        lista_.push_back({head + ".03", QStringLiteral("Excluir"), head, false});
    }

    // Moves the list out of the builder, so it has to be the last call made on a Montador.
    std::vector<OpcaoCatalogo> Lista() { return std::move(lista_); }

private:
    std::vector<OpcaoCatalogo> lista_;
};

std::vector<OpcaoCatalogo> MontaEscritorio() {
    // The 26 registries of four entries make 104 and the single calls after them add 98, which
    // gives the 202 reserved.
    Montador m(202);

    m.Cadastro("01.01", "Usuários");
    m.Cadastro("01.02", "Representadas");
    m.Cadastro("01.03", "Produtos");
    m.Cadastro("01.04", "Clientes");
    m.Cadastro("01.05", "Vendedor");
    m.Cadastro("01.06", "Transportadoras");
    m.Cadastro("01.07", "Fornecedores");
    m.Cadastro("02.01", "Estados (UFs)");
    m.Cadastro("02.02", "Municípios");
    m.Cadastro("02.03", "Bairros");
    m.Cadastro("02.04", "Categorias");
    m.Cadastro("02.05", "Regiões");
    m.Cadastro("02.06", "Condições de pagamento");
    m.Cadastro("02.07", "Filiais");
    m.Cadastro("02.08", "Bancos");
    m.Cadastro("02.09", "Stuações de cheques");
    m.Cadastro("02.10", "Tipos de cobrança/pagamento");
    m.Cadastro("02.11", "Contas");
    m.Cadastro("02.12", "Grupo de Contas");
    m.Cadastro("02.13", "Plano de contas");
    m.Cadastro("02.14", "Históricos padrões");
    m.Cadastro("02.15", "Centros de custos");
    m.Cadastro("02.16", "Grupos");
    m.Cadastro("02.17", "Provedores de custo");
    m.Cadastro("02.18", "Formas de pagamentos");
    m.Cadastro("02.19", "Marcas");

    // "Financeiro" ticks everything from 03.01 to 03.02.05, the discount limits
    // included; the receipts manager stays outside it.
    m.Opcao("03", "Financeiro");
    m.Opcao("03.01", "Manutenção de titulos", "03");
    // There is no entry 03.01.01, so the three actions name 03.01 as their group.
    m.Opcao("03.01.01.01", "Incluir", "03.01");
    m.Opcao("03.01.01.02", "Alterar", "03.01");
    m.Opcao("03.01.01.03", "Excluir", "03.01");
    m.Opcao("03.01.02", "Baixa de títulos", "03");
    // The limits name 03 and not 03.01.02, so they hang beside the settlement option rather than
    // below it.
    m.Valorada("03.01.02.01", "Desconto no título(%):", "03");
    m.Valorada("03.01.02.02", "Desconto juros(%):", "03");
    m.Valorada("03.01.02.03", "Desconto multa(%):", "03");
    m.Opcao("03.01.03", "Relatórios", "03");
    m.Opcao("03.01.03.01", "Títulos em aberto", "03.01.03");
    m.Opcao("03.01.03.02", "Títulos quitados", "03.01.03");
    m.Opcao("03.01.03.03", "Títulos cancelados", "03.01.03");
    m.Opcao("03.01.04", "Consulta de títulos", "03");
    m.Opcao("03.01.05", "Atribuição de taxas", "03");
    m.Opcao("03.01.06", "Geração de títulos/cheques", "03");
    m.Opcao("03.02", "Contas à pagar", "03");
    m.Opcao("03.02.01", "Manutenção de títulos", "03.02");
    m.Opcao("03.02.01.01", "Incluir", "03.02.01");
    m.Opcao("03.02.01.02", "Alterar", "03.02.01");
    m.Opcao("03.02.01.03", "Excluir", "03.02.01");
    m.Opcao("03.02.02", "Baixa de títulos", "03.02");
    m.Opcao("03.02.03", "Relatórios", "03.02");
    m.Opcao("03.02.03.01", "Títulos em aberto", "03.02.03");
    m.Opcao("03.02.03.02", "Títulos quitados", "03.02.03");
    m.Opcao("03.02.03.03", "Títulos cancelados", "03.02.03");
    m.Opcao("03.02.04", "Consulta de títulos", "03.02");
    m.Opcao("03.02.05", "Geração de títulos/cheques", "03.02");
    m.Opcao("03.03", "Gerenciador de recibos");
    m.Opcao("03.03.01", "Emissão de recibos", "03.03");
    m.Opcao("03.03.01.01", "Inclui", "03.03.01");
    m.Opcao("03.03.01.02", "Alterar", "03.03.01");
    m.Opcao("03.03.01.03", "Exclui", "03.03.01");
    m.Opcao("03.03.02", "Relatório de recibos emitidos", "03.03");

    m.Opcao("04", "Fluxo de caixa");
    m.Opcao("04.01", "Movimentos", "04");
    m.Opcao("04.01.01.01", "Incluir", "04.01");
    m.Opcao("04.01.01.02", "Alterar", "04.01");
    m.Opcao("04.01.01.03", "Excluir", "04.01");
    m.Opcao("04.02.01", "Relatórios", "04");
    m.Opcao("04.02.01.01", "Contas", "04.02.01");
    m.Opcao("04.02.01.02", "Grupos/Planos de contas", "04.02.01");
    m.Opcao("04.02.01.03", "Fechamento de caixa", "04.02.01");
    m.Opcao("04.02.01.04", "Balancete", "04.02.01");

    m.Opcao("05", "Relatórios");
    m.Opcao("05.01", "Listagem de clientes", "05");
    // The codes do not show the nesting here: 05.01.01 to 05.01.04 are siblings of 05.01, all in
    // group 05. Cutting the last part off a code to find its group would wrongly put them under
    // the client listing.
    m.Opcao("05.01.01", "Tabela de preços", "05");
    m.Opcao("05.01.02", "Curva ABC de produtos", "05");
    m.Opcao("05.01.03", "Listagem de municípios", "05");
    m.Opcao("05.01.04", "Vendas de produtos", "05");

    m.Opcao("06", "Utilitários");
    m.Opcao("06.01", "Importar cadastro de produtos", "06");
    m.Opcao("06.01.01", "Configurações do sistema", "06");
    m.Opcao("06.01.02", "Gerenciador de E-Mails", "06");
    m.Opcao("06.01.03", "Importar tabelas de produtos xls modo avançado", "06");
    m.Opcao("06.01.04", "Consulta SQL", "06");
    m.Opcao("06.01.05", "Exportar dados", "06");
    m.Opcao("06.01.06", "Importar dados", "06");
    m.Opcao("06.01.07", "DANFE View", "06");
    m.Opcao("06.01.08", "Tabela dinâmica", "06");

    // "Faturamento" reaches 07.02.04 only through the group of 07.02.
    m.Opcao("07", "Faturamento");
    m.Opcao("07.01", "Pedido de venda", "07");
    m.Opcao("07.01.01.01", "Incluir", "07.01");
    m.Opcao("07.01.01.02", "Alterar", "07.01");
    m.Opcao("07.01.01.03", "Excluir", "07.01");
    m.Opcao("07.01.01.04", "Faturar", "07.01");
    m.Opcao("07.01.01.05", "Incluir produto", "07.01");
    m.Opcao("07.01.01.06", "Alterar produto", "07.01");
    m.Opcao("07.01.01.07", "Excluir produto", "07.01");
    m.Opcao("07.02", "Gerenciamento de pedidos", "07");
    m.Opcao("07.02.01", "&Enviar pedido(s) p/ gerenciador de E-mail", "07.02");
    m.Opcao("07.02.02", "Faturar Pedidos", "07.02");
    m.Opcao("07.02.03", "Cancelar Pedidos", "07.02");
    m.Opcao("07.02.04", "Gerar programação de pedidos", "07.02");
    // The commission records head no group of their own: their actions belong
    // to the commission management box.
    m.Opcao("07.03", "Gerenciamento de comissões", "07");
    m.Opcao("07.03.01", "Manutenção de comissões", "07.03");
    m.Opcao("07.03.01.01", "Incluir", "07.03");
    m.Opcao("07.03.01.02", "Alterar", "07.03");
    m.Opcao("07.03.01.03", "Excluir", "07.03");
    m.Opcao("07.03.02", "Relatório de Comissões", "07.03");
    m.Opcao("07.04", "Relatórios", "07");
    m.Opcao("07.04.01", "Situação de pedido", "07.04");

    m.Opcao("08", "Consulta");
    // Neither 08.01 nor 09.01 is an entry, so the codes here and under 09 name the two-digit head.
    m.Opcao("08.01.01", "Consulta pedido", "08");
    m.Opcao("08.01.02", "Consulta produto", "08");
    m.Opcao("08.01.03", "Comissões de vendedores", "08");
    m.Opcao("08.01.04", "Consulta cliente", "08");
    m.Opcao("08.01.05", "Consulta recibos emitidos", "08");
    m.Opcao("08.01.06", "Consulta transportadoras", "08");
    m.Opcao("08.01.07", "Acompanhamento de metas (Vendas)", "08");
    m.Opcao("08.01.08", "Enviar cópia do pedido p/ cliente", "08");

    m.Opcao("09", "Gráficos");
    m.Opcao("09.01.01", "Vendas por vendedor", "09");
    m.Opcao("09.01.02", "Vendas por clientes", "09");
    m.Opcao("09.01.03", "Vendas por representadas", "09");
    m.Opcao("09.01.04", "Vendas por dia/mês", "09");

    m.Opcao("100", "Alertar quanto à títulos vencidos (C.R)");
    m.Opcao("101", "Alertar quanto à títulos vencidos (C.P)");
    return m.Lista();
}

// This tree has a numbering of its own: 01.01 is Produtos here but Usuários in the office tree, so
// a code means something only together with its Arvore. The registries are written out in the same
// shape that Cadastro() gives, and no entry carries a value.
std::vector<OpcaoCatalogo> MontaCampo() {
    Montador m(37);

    m.Opcao("01.01", "Produtos");
    m.Opcao("01.01.01", "Incluir", "01.01");
    m.Opcao("01.01.02", "Alterar", "01.01");
    m.Opcao("01.01.03", "Excluir", "01.01");
    m.Opcao("01.02", "Clientes");
    m.Opcao("01.02.01", "Incluir", "01.02");
    m.Opcao("01.02.02", "Alterar", "01.02");
    m.Opcao("01.02.03", "Excluir", "01.02");
    m.Opcao("01.03", "Transportadoras");
    m.Opcao("01.03.01", "Incluir", "01.03");
    m.Opcao("01.03.02", "Alterar", "01.03");
    m.Opcao("01.03.03", "Excluir", "01.03");

    m.Opcao("02", "Faturamento");
    m.Opcao("02.01", "Pedido de venda", "02");
    m.Opcao("02.01.01.01", "Incluir", "02.01");
    m.Opcao("02.01.01.02", "Alterar", "02.01");
    m.Opcao("02.01.01.03", "Excluir", "02.01");
    m.Opcao("02.01.01.04", "Incluir produto", "02.01");
    m.Opcao("02.01.01.05", "Alterar produto", "02.01");
    m.Opcao("02.01.01.06", "Excluir produto", "02.01");

    m.Opcao("03", "Relatórios");
    m.Opcao("03.01", "Situação de pedidos", "03");
    m.Opcao("03.02", "Curva ABC de produtos", "03");
    m.Opcao("03.03", "Tabela de preços", "03");
    m.Opcao("03.04", "Listagem de clientes", "03");
    m.Opcao("03.05", "Listagem de municípios", "03");

    m.Opcao("04", "Consulta");
    m.Opcao("04.01.01", "Consulta pedido", "04");
    m.Opcao("04.01.02", "Consulta produto", "04");
    m.Opcao("04.01.03", "Consulta cliente", "04");
    m.Opcao("04.01.04", "Consulta transportadoras", "04");

    m.Opcao("05", "Utilitários");
    m.Opcao("05.01", "Gerenciador de E-Mails", "05");
    m.Opcao("05.01.01", "Consulta SQL", "05");
    m.Opcao("05.01.02", "Configurações do sistema", "05");
    m.Opcao("05.01.03", "Importar dados", "05");
    m.Opcao("05.01.04", "Exportar dados", "05");
    return m.Lista();
}

} // namespace

const std::vector<OpcaoCatalogo>& CatalogoOpcoes(Arvore arvore) {
    // Both trees are built on the first call, whichever is asked for, and C++ runs each
    // initialisation once even with several threads. The lists are const, so references to them,
    // and the pointers from BuscaOpcao(), stay valid until the statics are destroyed at program
    // exit.
    static const std::vector<OpcaoCatalogo> escritorio = MontaEscritorio();
    static const std::vector<OpcaoCatalogo> campo = MontaCampo();
    return arvore == Arvore::Escritorio ? escritorio : campo;
}

const OpcaoCatalogo* BuscaOpcao(Arvore arvore, const QString& codigo) {
    const auto& lista = CatalogoOpcoes(arvore);
    // Goes through the list from the start and compares the whole text: "1.1" does not find
    // "01.01". The result points into the static list, so the caller must not delete it and has to
    // check for nullptr.
    const auto it =
        std::find_if(lista.begin(), lista.end(), [&](const OpcaoCatalogo& o) { return o.codigo == codigo; });
    return it == lista.end() ? nullptr : &*it;
}

// Any value but Escritorio gets the Campo tag, just as CatalogoOpcoes() gives it the Campo list; a
// third tree would need both functions changed.
QString TagArvore(Arvore arvore) {
    return arvore == Arvore::Escritorio ? QStringLiteral("VQ") : QStringLiteral("VQX");
}

} // namespace velmora
