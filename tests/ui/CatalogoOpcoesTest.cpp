/*
 * Checks the two option trees, office and field, and the table of ribbon buttons that refers to
 * the office one. An entry names its head by code in grupo, and BuscaOpcao turns that code back
 * into an entry, so the trees are flat lists whose links and order carry the meaning. The first
 * half checks those links, captions and positions against fixed lists. The second half follows the
 * code of each button into the office tree and compares the codes used with the set built by
 * OpcoesDoRibbon.
 */
#include "ui/CatalogoOpcoes.h"
#include "ui/RibbonDados.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Keeps the order of the catalogue, which the tests below rely on when they compare positions with
// indexOf.
QStringList Codigos(Arvore arvore) {
    QStringList codigos;
    for (const auto& o : CatalogoOpcoes(arvore))
        codigos << o.codigo;
    return codigos;
}

// Every code that a box reaches by ticking the head, directly or through nested heads.
QSet<QString> Alcance(Arvore arvore, const QString& cabeca) {
    // Climbs from each entry through grupo until it meets the head or an entry without one.
    // "03.02.01" goes to "03.02" and then to "03", so it is in the reach of both. "03.03.01" stops
    // at "03.03", which has no head, and so is outside "03". The head itself is not part of the
    // result.
    QSet<QString> alcance;
    for (const auto& o : CatalogoOpcoes(arvore)) {
        // The climb ends because a head's code is a shorter prefix of its member's, a rule
        // CabecaExisteEhPrefixoEVemAntes checks. A head that is not in the tree also ends it,
        // through the null pointer.
        for (const OpcaoCatalogo* p = &o; p && !p->grupo.isEmpty(); p = BuscaOpcao(arvore, p->grupo)) {
            if (p->grupo == cabeca) {
                alcance.insert(o.codigo);
                break;
            }
        }
    }
    return alcance;
}

// The dot added to the prefix keeps the match on whole levels: "03" takes "03.01" but not "03"
// itself.
QSet<QString> ComPrefixo(Arvore arvore, const QStringList& prefixos) {
    QSet<QString> codigos;
    for (const auto& c : Codigos(arvore))
        for (const auto& p : prefixos)
            if (c.startsWith(p + '.')) codigos.insert(c);
    return codigos;
}

// Also used as the suffix of the parameterised test names, where gtest accepts only letters,
// digits and underscores.
std::string Nome(Arvore a) {
    return a == Arvore::Escritorio ? "Escritorio" : "Campo";
}

} // namespace

// ---------------------------------------------------------------- both trees

class CatalogoOpcoesPorArvore : public ::testing::TestWithParam<Arvore> {};

TEST_P(CatalogoOpcoesPorArvore, CodigosUnicosEDeFormaValida) {
    // Groups of two digits joined by dots, such as "03.01.02", or one of the two codes of three
    // digits. Nothing else may have three digits in a group.
    static const QRegularExpression forma(QStringLiteral("^(\\d{2}(\\.\\d{2})*|100|101)$"));
    QSet<QString> vistos;
    for (const auto& o : CatalogoOpcoes(GetParam())) {
        SCOPED_TRACE(o.codigo.toStdString());
        EXPECT_TRUE(forma.match(o.codigo).hasMatch());
        // Twenty characters are room for seven levels: fourteen digits and six dots.
        EXPECT_LE(o.codigo.size(), 20);
        EXPECT_FALSE(o.legenda.isEmpty());
        EXPECT_FALSE(vistos.contains(o.codigo)) << "duplicated";
        vistos.insert(o.codigo);
    }
}

TEST_P(CatalogoOpcoesPorArvore, CabecaExisteEhPrefixoEVemAntes) {
    const Arvore arvore = GetParam();
    const QStringList codigos = Codigos(arvore);
    for (const auto& o : CatalogoOpcoes(arvore)) {
        // An entry without a head stands at the top and has no link to check.
        if (o.grupo.isEmpty()) continue;
        SCOPED_TRACE(o.codigo.toStdString());
        const OpcaoCatalogo* cabeca = BuscaOpcao(arvore, o.grupo);
        // Stops the test here, because the checks below dereference the pointer.
        ASSERT_NE(cabeca, nullptr) << o.grupo.toStdString();
        // The head need not be one level up: "03.01.02" belongs to "03" directly, although "03.01"
        // exists too.
        EXPECT_TRUE(o.codigo.startsWith(o.grupo + '.'));
        // An entry that carries a value cannot be the head of others.
        EXPECT_FALSE(cabeca->valorada);
        // A profile is written head first, so a head always precedes its boxes.
        EXPECT_LT(codigos.indexOf(o.grupo), codigos.indexOf(o.codigo));
    }
}

TEST_P(CatalogoOpcoesPorArvore, BuscaAchaCadaEntradaDaPropriaLista) {
    const Arvore arvore = GetParam();
    // Addresses are compared, not contents: both functions must hand out the same stored entries.
    // Other code keeps pointers from BuscaOpcao, as Alcance does while it climbs, so the list must
    // not be rebuilt on each call.
    for (const auto& o : CatalogoOpcoes(arvore))
        EXPECT_EQ(BuscaOpcao(arvore, o.codigo), &o);
    // An empty code, an unknown one and one with a trailing space all give null. The match is
    // exact and nothing is trimmed.
    EXPECT_EQ(BuscaOpcao(arvore, QString()), nullptr);
    EXPECT_EQ(BuscaOpcao(arvore, QStringLiteral("99")), nullptr);
    EXPECT_EQ(BuscaOpcao(arvore, QStringLiteral("01.01 ")), nullptr);
}

// Runs each TEST_P above once per tree, with the tree's name at the end of the test name.
INSTANTIATE_TEST_SUITE_P(CatalogoArvores, CatalogoOpcoesPorArvore,
                         ::testing::Values(Arvore::Escritorio, Arvore::Campo),
                         [](const auto& info) { return Nome(info.param); });

// ---------------------------------------------------------------- totals and tags

TEST(CatalogoOpcoes, TotaisDasArvores) {
    const auto& escritorio = CatalogoOpcoes(Arvore::Escritorio);
    int valoradas = 0, alertas = 0, menu = 0;
    for (const auto& o : escritorio) {
        // Valued entries are sorted out first, then the two alerts by code; what is left counts as
        // menu.
        if (o.valorada)
            ++valoradas;
        else if (o.codigo == "100" || o.codigo == "101")
            ++alertas;
        else
            ++menu;
    }
    // The totals follow the catalogue; what is fixed is the kind of each entry.
    EXPECT_EQ(int(escritorio.size()), menu + alertas + valoradas);
    EXPECT_GT(menu, 0);
    EXPECT_EQ(alertas, 2);
    EXPECT_EQ(valoradas, 3);

    // The field tree has neither kind of special entry: no values and no alerts.
    const auto& campo = CatalogoOpcoes(Arvore::Campo);
    EXPECT_FALSE(campo.empty());
    for (const auto& o : campo)
        EXPECT_FALSE(o.valorada) << o.codigo.toStdString();
    EXPECT_EQ(BuscaOpcao(Arvore::Campo, QStringLiteral("100")), nullptr);
    EXPECT_EQ(BuscaOpcao(Arvore::Campo, QStringLiteral("101")), nullptr);
}

TEST(CatalogoOpcoes, TagsDasArvores) {
    // One tag is the beginning of the other, so they must be compared whole.
    EXPECT_EQ(TagArvore(Arvore::Escritorio), "VQ");
    EXPECT_EQ(TagArvore(Arvore::Campo), "VQX");
}

// ---------------------------------------------------------------- office registries

TEST(CatalogoOpcoes, CadastrosTemIncluirAlterarExcluirNaOrdem) {
    struct Caso {
        const char* cabeca;
        const char* legenda;
    };
    // Listed in catalogue order, since the loop below walks both lists side by side. Captions are
    // compared letter by letter, so a change of wording in the catalogue has to be made here too.
    const Caso casos[] = {
        {"01.01", "Usuários"},
        {"01.02", "Representadas"},
        {"01.03", "Produtos"},
        {"01.04", "Clientes"},
        {"01.05", "Vendedor"},
        {"01.06", "Transportadoras"},
        {"01.07", "Fornecedores"},
        {"02.01", "Estados (UFs)"},
        {"02.02", "Municípios"},
        {"02.03", "Bairros"},
        {"02.04", "Categorias"},
        {"02.05", "Regiões"},
        {"02.06", "Condições de pagamento"},
        {"02.07", "Filiais"},
        {"02.08", "Bancos"},
        {"02.09", "Stuações de cheques"},
        {"02.10", "Tipos de cobrança/pagamento"},
        {"02.11", "Contas"},
        {"02.12", "Grupo de Contas"},
        {"02.13", "Plano de contas"},
        {"02.14", "Históricos padrões"},
        {"02.15", "Centros de custos"},
        {"02.16", "Grupos"},
        {"02.17", "Provedores de custo"},
        {"02.18", "Formas de pagamentos"},
        {"02.19", "Marcas"},
    };
    const auto& lista = CatalogoOpcoes(Arvore::Escritorio);
    // Four entries per registry, a head and three actions: 26 heads make 104. The loop indexes
    // without a range check, so a shorter list must stop the test here.
    ASSERT_GE(lista.size(), std::size(casos) * 4);
    // Position of the current head. "01.01" is at 0 with its actions at 1 to 3, and "01.02"
    // follows at 4.
    std::size_t i = 0;
    for (const Caso& c : casos) {
        const QString cabeca = QString::fromUtf8(c.cabeca);
        SCOPED_TRACE(c.cabeca);
        EXPECT_EQ(lista[i].codigo, cabeca);
        EXPECT_EQ(lista[i].legenda, QString::fromUtf8(c.legenda));
        EXPECT_TRUE(lista[i].grupo.isEmpty());
        const char* acoes[] = {"Incluir", "Alterar", "Excluir"};
        for (int k = 0; k < 3; ++k) {
            const auto& acao = lista[i + 1 + k];
            // k counts from 0 and the codes from 1: for "02.19" and k = 1 the code is "02.19.02",
            // "Alterar".
            EXPECT_EQ(acao.codigo, cabeca + QStringLiteral(".0%1").arg(k + 1));
            EXPECT_EQ(acao.legenda, acoes[k]);
            EXPECT_EQ(acao.grupo, cabeca);
        }
        i += 4;
    }
    // After 26 rounds i is 104, the first entry past the registries.
    EXPECT_EQ(lista[i].codigo, "03") << "finance follows the registries";
}

// ---------------------------------------------------------------- captions, groups, order

TEST(CatalogoOpcoes, LegendasEGruposDocumentados) {
    struct Caso {
        Arvore arvore;
        const char* codigo;
        const char* legenda;
        const char* grupo;
    };
    const Caso casos[] = {
        {Arvore::Escritorio, "03", "Financeiro", ""},
        {Arvore::Escritorio, "03.01", "Manutenção de titulos", "03"},
        {Arvore::Escritorio, "03.01.01.02", "Alterar", "03.01"},
        {Arvore::Escritorio, "03.01.02", "Baixa de títulos", "03"},
        {Arvore::Escritorio, "03.01.03.03", "Títulos cancelados", "03.01.03"},
        {Arvore::Escritorio, "03.02", "Contas à pagar", "03"},
        {Arvore::Escritorio, "03.02.01", "Manutenção de títulos", "03.02"},
        {Arvore::Escritorio, "03.02.05", "Geração de títulos/cheques", "03.02"},
        {Arvore::Escritorio, "03.03", "Gerenciador de recibos", ""},
        {Arvore::Escritorio, "03.03.01.01", "Inclui", "03.03.01"},
        {Arvore::Escritorio, "03.03.01.03", "Exclui", "03.03.01"},
        {Arvore::Escritorio, "03.03.02", "Relatório de recibos emitidos", "03.03"},
        {Arvore::Escritorio, "04.02.01", "Relatórios", "04"},
        {Arvore::Escritorio, "04.02.01.02", "Grupos/Planos de contas", "04.02.01"},
        {Arvore::Escritorio, "05.01.04", "Vendas de produtos", "05"},
        {Arvore::Escritorio, "06.01.03", "Importar tabelas de produtos xls modo avançado", "06"},
        {Arvore::Escritorio, "06.01.07", "DANFE View", "06"},
        {Arvore::Escritorio, "07.01.01.04", "Faturar", "07.01"},
        {Arvore::Escritorio, "07.01.01.07", "Excluir produto", "07.01"},
        {Arvore::Escritorio, "07.02.01", "&Enviar pedido(s) p/ gerenciador de E-mail", "07.02"},
        {Arvore::Escritorio, "07.03.01", "Manutenção de comissões", "07.03"},
        {Arvore::Escritorio, "07.03.01.02", "Alterar", "07.03"},
        {Arvore::Escritorio, "07.03.02", "Relatório de Comissões", "07.03"},
        {Arvore::Escritorio, "07.04.01", "Situação de pedido", "07.04"},
        {Arvore::Escritorio, "08", "Consulta", ""},
        {Arvore::Escritorio, "08.01.07", "Acompanhamento de metas (Vendas)", "08"},
        {Arvore::Escritorio, "08.01.08", "Enviar cópia do pedido p/ cliente", "08"},
        {Arvore::Escritorio, "09.01.04", "Vendas por dia/mês", "09"},
        {Arvore::Escritorio, "100", "Alertar quanto à títulos vencidos (C.R)", ""},
        {Arvore::Escritorio, "101", "Alertar quanto à títulos vencidos (C.P)", ""},
        {Arvore::Campo, "01.01", "Produtos", ""},
        {Arvore::Campo, "01.02.03", "Excluir", "01.02"},
        {Arvore::Campo, "02", "Faturamento", ""},
        {Arvore::Campo, "02.01", "Pedido de venda", "02"},
        {Arvore::Campo, "02.01.01.04", "Incluir produto", "02.01"},
        {Arvore::Campo, "03.01", "Situação de pedidos", "03"},
        {Arvore::Campo, "04.01.04", "Consulta transportadoras", "04"},
        {Arvore::Campo, "05.01", "Gerenciador de E-Mails", "05"},
        {Arvore::Campo, "05.01.04", "Exportar dados", "05"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(Nome(c.arvore) + " " + c.codigo);
        // The look-up takes the tree as well, because the same code exists in both with different
        // meanings.
        const OpcaoCatalogo* o = BuscaOpcao(c.arvore, QString::fromUtf8(c.codigo));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->legenda, QString::fromUtf8(c.legenda));
        // A head given as "" matches an unset grupo, since Qt compares null and empty strings as
        // equal.
        EXPECT_EQ(o->grupo, QString::fromUtf8(c.grupo));
    }
}

TEST(CatalogoOpcoes, MesmoCodigoSignificaCoisasDiferentesPorArvore) {
    // The results are dereferenced without a check, so these four codes must stay in their trees.
    EXPECT_EQ(BuscaOpcao(Arvore::Escritorio, QStringLiteral("01.01"))->legenda, "Usuários");
    EXPECT_EQ(BuscaOpcao(Arvore::Campo, QStringLiteral("01.01"))->legenda, "Produtos");
    EXPECT_EQ(BuscaOpcao(Arvore::Escritorio, QStringLiteral("03"))->legenda, "Financeiro");
    EXPECT_EQ(BuscaOpcao(Arvore::Campo, QStringLiteral("03"))->legenda, "Relatórios");
}

TEST(CatalogoOpcoes, RamosNaOrdemDeGravacao) {
    struct Caso {
        Arvore arvore;
        QStringList ordem;
    };
    // Landmarks, not the full list: neighbours here may have other entries between them in the
    // tree. The first and last ones must be the real ends of the tree.
    const Caso casos[] = {
        {Arvore::Escritorio,
         {"01.01", "01.07", "02.01", "02.19", "03", "03.03.02", "04", "04.02.01.04", "05", "06", "07",
          "07.04.01", "08", "09", "09.01.04", "100", "101"}},
        {Arvore::Campo, {"01.01", "01.03.03", "02", "03", "04", "05", "05.01.04"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(Nome(c.arvore));
        const QStringList codigos = Codigos(c.arvore);
        // Compares each landmark with the one before it. A code missing from the tree has position
        // -1 and fails as the right-hand side; the first landmark is never on that side, and the
        // check on codigos.first() covers it.
        for (qsizetype i = 1; i < c.ordem.size(); ++i)
            EXPECT_LT(codigos.indexOf(c.ordem[i - 1]), codigos.indexOf(c.ordem[i]))
                << c.ordem[i].toStdString();
        EXPECT_EQ(codigos.first(), c.ordem.first());
        EXPECT_EQ(codigos.last(), c.ordem.last());
    }
}

TEST(CatalogoOpcoes, MembrosDiretosDeCadaCabeca) {
    struct Caso {
        Arvore arvore;
        const char* cabeca;
        QStringList membros;
    };
    // The members are in catalogue order, and the comparison includes that order. The empty lists
    // matter too: "03.01.02" and "07.03.01" look like heads because longer codes follow them, but
    // those entries name "03" and "07.03" as their head.
    const Caso casos[] = {
        {Arvore::Escritorio,
         "03",
         {"03.01", "03.01.02", "03.01.02.01", "03.01.02.02", "03.01.02.03", "03.01.03", "03.01.04",
          "03.01.05", "03.01.06", "03.02"}},
        {Arvore::Escritorio, "03.01", {"03.01.01.01", "03.01.01.02", "03.01.01.03"}},
        {Arvore::Escritorio, "03.01.02", {}},
        {Arvore::Escritorio, "03.02", {"03.02.01", "03.02.02", "03.02.03", "03.02.04", "03.02.05"}},
        {Arvore::Escritorio, "03.03", {"03.03.01", "03.03.02"}},
        {Arvore::Escritorio, "04", {"04.01", "04.02.01"}},
        {Arvore::Escritorio, "05", {"05.01", "05.01.01", "05.01.02", "05.01.03", "05.01.04"}},
        {Arvore::Escritorio,
         "06",
         {"06.01", "06.01.01", "06.01.02", "06.01.03", "06.01.04", "06.01.05", "06.01.06", "06.01.07",
          "06.01.08"}},
        {Arvore::Escritorio, "07", {"07.01", "07.02", "07.03", "07.04"}},
        {Arvore::Escritorio,
         "07.01",
         {"07.01.01.01", "07.01.01.02", "07.01.01.03", "07.01.01.04", "07.01.01.05", "07.01.01.06",
          "07.01.01.07"}},
        {Arvore::Escritorio, "07.02", {"07.02.01", "07.02.02", "07.02.03", "07.02.04"}},
        {Arvore::Escritorio, "07.03", {"07.03.01", "07.03.01.01", "07.03.01.02", "07.03.01.03", "07.03.02"}},
        {Arvore::Escritorio, "07.03.01", {}},
        {Arvore::Escritorio, "07.04", {"07.04.01"}},
        {Arvore::Escritorio,
         "08",
         {"08.01.01", "08.01.02", "08.01.03", "08.01.04", "08.01.05", "08.01.06", "08.01.07", "08.01.08"}},
        {Arvore::Escritorio, "09", {"09.01.01", "09.01.02", "09.01.03", "09.01.04"}},
        {Arvore::Campo, "02", {"02.01"}},
        {Arvore::Campo,
         "02.01",
         {"02.01.01.01", "02.01.01.02", "02.01.01.03", "02.01.01.04", "02.01.01.05", "02.01.01.06"}},
        {Arvore::Campo, "03", {"03.01", "03.02", "03.03", "03.04", "03.05"}},
        {Arvore::Campo, "04", {"04.01.01", "04.01.02", "04.01.03", "04.01.04"}},
        {Arvore::Campo, "05", {"05.01", "05.01.01", "05.01.02", "05.01.03", "05.01.04"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(Nome(c.arvore) + " " + c.cabeca);
        // Only direct links are collected here; nested ones are the business of Alcance.
        QStringList membros;
        for (const auto& o : CatalogoOpcoes(c.arvore))
            if (o.grupo == QString::fromUtf8(c.cabeca)) membros << o.codigo;
        EXPECT_EQ(membros, c.membros);
    }
}

// The fixed-list heads reach, through their nested groups, exactly the codes they
// are documented to tick.
TEST(CatalogoOpcoes, AlcanceDasCabecasDeListaFixa) {
    struct Caso {
        Arvore arvore;
        const char* cabeca;
        QStringList ramos;
    };
    // The branches whose codes the head must reach. "03" gets two branches and not its whole
    // prefix, because "03.03" stands on its own.
    const Caso casos[] = {
        {Arvore::Escritorio, "03", {"03.01", "03.02"}},
        {Arvore::Escritorio, "03.02", {"03.02"}},
        {Arvore::Escritorio, "03.03", {"03.03"}},
        {Arvore::Escritorio, "04", {"04"}},
        {Arvore::Escritorio, "07", {"07"}},
        {Arvore::Campo, "02", {"02"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(Nome(c.arvore) + " " + c.cabeca);
        // Built from the codes alone, while Alcance follows the grupo links, so the two sides
        // reach the same set by different routes.
        QSet<QString> esperado = ComPrefixo(c.arvore, c.ramos);
        // ComPrefixo leaves out the branch's own code, so it is added here. For "03" that adds
        // "03.01" and "03.02". When the branch is the head itself, as with "03.02", nothing is
        // added, since a head is not in its own reach.
        for (const auto& r : c.ramos)
            if (r != QString::fromUtf8(c.cabeca) && BuscaOpcao(c.arvore, r)) esperado.insert(r);
        EXPECT_EQ(Alcance(c.arvore, QString::fromUtf8(c.cabeca)), esperado);
    }
}

TEST(CatalogoOpcoes, OpcoesValoradas) {
    const QStringList esperadas = {"03.01.02.01", "03.01.02.02", "03.01.02.03"};
    const QStringList legendas = {"Desconto no título(%):", "Desconto juros(%):", "Desconto multa(%):"};
    QStringList valoradas;
    for (const auto& o : CatalogoOpcoes(Arvore::Escritorio))
        if (o.valorada) valoradas << o.codigo;
    // The full list is compared before the positions, so a fourth valued entry, or these three in
    // another order, stops the test here.
    ASSERT_EQ(valoradas, esperadas);

    const QStringList codigos = Codigos(Arvore::Escritorio);
    const qsizetype baixa = codigos.indexOf("03.01.02");
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].toStdString());
        // The three follow "03.01.02" without a gap: if it is at position n, they are at n + 1, n
        // + 2 and n + 3.
        EXPECT_EQ(codigos.indexOf(esperadas[i]), baixa + 1 + i) << "written right after the settlement box";
        const OpcaoCatalogo* o = BuscaOpcao(Arvore::Escritorio, esperadas[i]);
        EXPECT_EQ(o->legenda, legendas[i]);
        // Ticking "Financeiro" is what enables and clears the three percentages.
        EXPECT_EQ(o->grupo, "03");
    }
}

// ---------------------------------------------------------------- ribbon

// The catalogue entries the ribbon is meant to ask for.
static QSet<QString> OpcoesDoRibbon() {
    // Fifty codes outside the registries. "03" is here and "03.01" is not, and some office
    // entries, such as "05.01.04" and "08.01.08", are left out because no button asks for them. A
    // new button with a code of its own needs its code added here.
    const QSet<QString> fixas = {
        "03",          "03.01.02",    "03.01.03",    "03.01.04",    "03.01.05", "03.01.06", "03.02.01",
        "03.02.02",    "03.02.03",    "03.02.04",    "03.02.05",    "03.03.01", "03.03.02", "04.01",
        "04.02.01.01", "04.02.01.02", "04.02.01.03", "04.02.01.04", "05.01",    "05.01.01", "05.01.02",
        "05.01.03",    "06.01",       "06.01.01",    "06.01.02",    "06.01.03", "06.01.04", "06.01.05",
        "06.01.06",    "06.01.07",    "06.01.08",    "07.01",       "07.02.01", "07.02.02", "07.02.03",
        "07.02.04",    "07.03.01",    "07.03.02",    "07.04.01",    "08.01.01", "08.01.02", "08.01.03",
        "08.01.04",    "08.01.05",    "08.01.06",    "08.01.07",    "09.01.01", "09.01.02", "09.01.03",
        "09.01.04"};
    // Registry heads: the ribbon asks for the head, the registry for its actions.
    QSet<QString> cabecas;
    // An empty grupo tells a registry's head from its actions: "01.01" is taken, "01.01.01" is
    // not. A new registry therefore joins the set without a change here.
    for (const auto& o : CatalogoOpcoes(Arvore::Escritorio))
        if ((o.codigo.startsWith("01.") || o.codigo.startsWith("02.")) && o.grupo.isEmpty())
            cabecas.insert(o.codigo);
    // The two parts never meet.
    EXPECT_EQ((fixas & cabecas).size(), 0);
    return fixas | cabecas;
}

TEST(RibbonDados, AbasEGruposNaOrdem) {
    const QStringList abas = {"Cadastros", "Tabelas",  "Faturamento", "Financeiro", "Relatórios",
                              "Consultas", "Gráficos", "Utilitários", "Ajuda"};
    const QStringList grupos = {
        "Cadastros/Principal",       "Tabelas/Básicas",           "Tabelas/Financeiro",
        "Tabelas/Fluxo de caixa",    "Faturamento/Gerencial",     "Financeiro/Contas à receber",
        "Financeiro/Contas à pagar", "Financeiro/Fluxo do caixa", "Financeiro/Recibos",
        "Relatórios/Faturamento",    "Relatórios/Financeiro",     "Relatórios/Fluxo de caixa",
        "Relatórios/Listagens",      "Consultas/Cadastros",       "Consultas/Financeiro",
        "Consultas/Faturamento",     "Gráficos/Vendas",           "Utilitários/Dados externos",
        "Utilitários/Sincronismo",   "Utilitários/Funcional",     "Ajuda/Ajuda do VQ"};
    QStringList vistasAbas, vistosGrupos;
    // Takes down a tab or group whenever it differs from the last one noted. A tab whose buttons
    // were split by another tab would be noted twice and fail, so this checks that buttons stay
    // together as well as their order.
    for (const auto& b : BotoesRibbon()) {
        if (vistasAbas.isEmpty() || vistasAbas.last() != b.aba) vistasAbas << b.aba;
        // The tab is part of the key because group names repeat: "Financeiro" is a group in
        // "Tabelas", "Relatórios" and "Consultas".
        const QString g = b.aba + '/' + b.grupo;
        if (vistosGrupos.isEmpty() || vistosGrupos.last() != g) vistosGrupos << g;
    }
    // One button per option the ribbon asks for, and four that ask for none.
    EXPECT_EQ(BotoesRibbon().size(), size_t(OpcoesDoRibbon().size() + 4));
    EXPECT_EQ(vistasAbas, abas);
    EXPECT_EQ(vistosGrupos, grupos);
}

TEST(RibbonDados, CodigosExistemNoEscritorioSemRepetir) {
    QSet<QString> usados;
    QStringList semCodigo;
    for (const auto& b : BotoesRibbon()) {
        SCOPED_TRACE((b.aba + '/' + b.legenda).toStdString());
        // Buttons without a code are gathered by caption and skip the catalogue checks, which need
        // an entry to look at.
        if (b.codigo.isEmpty()) {
            semCodigo << b.legenda;
            continue;
        }
        const OpcaoCatalogo* o = BuscaOpcao(Arvore::Escritorio, b.codigo);
        ASSERT_NE(o, nullptr) << b.codigo.toStdString();
        // A button may not ask for one of the percentages, which hold a value and are not a plain
        // option.
        EXPECT_FALSE(o->valorada);
        EXPECT_FALSE(usados.contains(b.codigo)) << "two buttons check " << b.codigo.toStdString();
        usados.insert(b.codigo);
    }
    // The order counts too: it is the order of the buttons on the ribbon.
    EXPECT_EQ(semCodigo, QStringList({"Trocar usuário", "Configurar tipo de impressão",
                                      "Alterações da versão", "Sobre"}));
}

// Every catalogue entry that the ribbon is meant to ask for is checked by exactly
// one button, and the ribbon checks nothing else.
TEST(RibbonDados, CobreAsOpcoesQueOCatalogoAtribuiAoRibbon) {
    const QSet<QString> esperado = OpcoesDoRibbon();
    // Without this, two empty sets would compare as equal and the test would prove nothing.
    ASSERT_FALSE(esperado.isEmpty());

    QSet<QString> usados;
    // A set hides repeats; CodigosExistemNoEscritorioSemRepetir is what finds two buttons with the
    // same code.
    for (const auto& b : BotoesRibbon())
        if (!b.codigo.isEmpty()) usados.insert(b.codigo);
    EXPECT_EQ(usados, esperado);
    EXPECT_FALSE(usados.contains("03.01")) << "receivable titles check the whole branch";
}

TEST(RibbonDados, DicasIguaisALegendaSalvoTresAbreviadas) {
    // Keyed by the button's caption, with the longer hint expected in its place.
    const QHash<QString, QString> excecoes = {
        {"Tipos de cob./pagto", "Tipos de cobrança/pagamento"},
        {"Receber", "Consulta de títulos a receber"},
        {"Pagar", "Consulta de títulos a pagar"},
    };
    // Counts the exceptions met, so that renaming one of these three captions fails here and does
    // not leave its row unused.
    int achadas = 0;
    for (const auto& b : BotoesRibbon()) {
        SCOPED_TRACE(b.legenda.toStdString());
        if (excecoes.contains(b.legenda)) {
            EXPECT_EQ(b.dica, excecoes.value(b.legenda));
            ++achadas;
        } else {
            EXPECT_EQ(b.dica, b.legenda);
        }
    }
    EXPECT_EQ(achadas, 3);
}

TEST(RibbonDados, BotoesDocumentados) {
    struct Caso {
        const char* aba;
        const char* grupo;
        const char* legenda;
        const char* codigo;
        const char* tela;
        const char* modo;
    };
    // An empty code means the button asks for no option. An empty screen goes with the mode "-",
    // as for "Danfe View", which has a code but opens no screen of its own.
    const Caso casos[] = {
        {"Cadastros", "Principal", "Usuários", "01.01", "TFCadUsuarios", "child"},
        {"Cadastros", "Principal", "Fornecedores", "01.07", "TFCadFonecedores", "child"},
        {"Tabelas", "Básicas", "Cidades", "02.02", "TFCadMunicipios", "child"},
        {"Tabelas", "Financeiro", "Tipos de cob./pagto", "02.10", "TFCadTpCobranca", "child"},
        {"Faturamento", "Gerencial", "Cancelar", "07.02.03", "TFCancelarPedidos", "modal"},
        {"Faturamento", "Gerencial", "Comissões", "07.03.01", "TFManuComissoesVend", "child"},
        {"Financeiro", "Contas à receber", "Títulos", "03", "TFTituloReceber", "child"},
        {"Financeiro", "Contas à pagar", "Títulos", "03.02.01", "TFTituloPagar", "child"},
        {"Financeiro", "Contas à receber", "Atribuir Taxas", "03.01.05", "TFAtribuirTaxasClientes", "modal"},
        {"Relatórios", "Listagens", "Clientes", "05.01", "TFRelListaCli", "modal"},
        {"Consultas", "Cadastros", "Produtos", "08.01.02", "TFConsultaProRep", "modal"},
        {"Consultas", "Cadastros", "Clientes", "08.01.04", "TFConsultaCli", "child"},
        {"Consultas", "Faturamento", "Pedidos", "08.01.01", "TFConsultaPed", "startup"},
        {"Consultas", "Faturamento", "Tabela dinâmica", "06.01.08", "TFTabelaDinamica", "child"},
        {"Gráficos", "Vendas", "Dia/Mês", "09.01.04", "TFGraficoVendasDiaMes", "child"},
        {"Utilitários", "Funcional", "Trocar usuário", "", "TFLogin", "modal"},
        {"Utilitários", "Funcional", "Danfe View", "06.01.07", "", "-"},
        {"Utilitários", "Funcional", "Configurações", "06.01.01", "TFConfiguracoes", "modal"},
        {"Ajuda", "Ajuda do VQ", "Sobre", "", "TFAbout", "modal"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.aba) + "/" + c.legenda);
        // Found by tab, group and caption together, as captions repeat: "Títulos" is in both
        // "Contas à receber" and "Contas à pagar", with different codes and screens. The pointer
        // outlives the loop, so BotoesRibbon must return a lasting list and not a copy.
        const BotaoRibbon* achado = nullptr;
        for (const auto& b : BotoesRibbon())
            if (b.aba == QString::fromUtf8(c.aba) && b.grupo == QString::fromUtf8(c.grupo) &&
                b.legenda == QString::fromUtf8(c.legenda))
                achado = &b;
        ASSERT_NE(achado, nullptr);
        EXPECT_EQ(achado->codigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(achado->tela, QString::fromUtf8(c.tela));
        EXPECT_EQ(achado->modo, QString::fromUtf8(c.modo));
    }
}

TEST(RibbonDados, ModosConhecidosETelaSoQuandoAbreTela) {
    const QSet<QString> modos = {"child", "modal", "startup", "-"};
    for (const auto& b : BotoesRibbon()) {
        SCOPED_TRACE(b.legenda.toStdString());
        EXPECT_TRUE(modos.contains(b.modo)) << b.modo.toStdString();
        // Holds in both directions: a button with the mode "-" has no screen, and a button with
        // another mode must name one.
        EXPECT_EQ(b.tela.isEmpty(), b.modo == "-");
        EXPECT_TRUE(b.tela.isEmpty() || b.tela.startsWith("TF"));
        // Registry buttons open their registry as a child window.
        const OpcaoCatalogo* o = BuscaOpcao(Arvore::Escritorio, b.codigo);
        if (o && (b.codigo.startsWith("01.") || b.codigo.startsWith("02."))) {
            // The button has to ask for the registry's head; one that carried the code of an
            // action such as "01.01.01" would fail here.
            EXPECT_TRUE(o->grupo.isEmpty());
            EXPECT_EQ(b.modo, "child");
        }
    }
}
