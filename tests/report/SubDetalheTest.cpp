/*
 * Checks how orders, their items and each item's colours are laid out when sub-details nest two
 * deep, across page breaks and in groups with no rows. An in-memory data set hands the report one
 * opener per level; while pages are generated, the report calls it with the current row's context
 * and prints the rows it gets back. The report keeps pointers into that data set, which therefore
 * has to outlive it. Results are read back as text, one line per printed element with band,
 * position in millimetres and content.
 */
#include "report/Relatorio.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "LeituraRelatorio.h"

#include <map>
#include <random>
#include <stdexcept>

using namespace velmora;
using test::itensDaPagina;

namespace {

// Orders with their items and each item's colour and size rows, as the order print
// reads them: the items of the current order, the rows of the current item.
struct Pedidos {
    FonteMemoria pedidos{{"NUMERO", "CLIENTE"}};
    std::map<int, FonteMemoria> itens;                     // by order
    std::map<std::pair<int, QString>, FonteMemoria> grade; // by order and product
    int aberturasItens = 0;

    void pedido(int numero, const QString& cliente) {
        pedidos.adiciona({numero, cliente});
        // Gives the order an empty item source at once, so an order without items has a source
        // with no rows, not a null one. item() needs this entry: at() throws for an order not
        // added first.
        itens.emplace(numero, FonteMemoria({"CODPRO", "DESCPRO", "TOTAL"}));
    }
    void item(int numero, const QString& codigo, const QString& descricao, double total,
              const QStringList& cores = {}) {
        itens.at(numero).adiciona({codigo, descricao, total});
        // emplace leaves an existing entry alone, so adding a product twice to one order appends
        // its colours to the same source.
        FonteMemoria& g =
            grade.emplace(std::pair(numero, codigo), FonteMemoria({"COR", "QTD"})).first->second;
        for (const QString& c : cores)
            g.adiciona({c, 1});
    }

    SubDetalhe::Abre abreItens() {
        // The lambda keeps this, so the Pedidos object must stay in place while a report uses the
        // opener. The pointer returned aims into a map node: later insertions don't move it,
        // erasing the entry would leave it dangling.
        return [this](const Contexto& pedido) -> const FonteDados* {
            ++aberturasItens;
            const auto i = itens.find(pedido.valor("NUMERO").toInt());
            return i == itens.end() ? nullptr : &i->second;
        };
    }
    SubDetalhe::Abre abreGrade() {
        return [this](const Contexto& item) -> const FonteDados* {
            // The item row has no order number; it comes from mestre, the order row one level up.
            // For CAMISA in order 1 the key is {1, "A"}.
            const auto g =
                grade.find({item.mestre->valor("NUMERO").toInt(), item.valor("CODPRO").toString()});
            return g == grade.end() ? nullptr : &g->second;
        };
    }
};

// Order -> items -> colour rows, each band 5 mm (the order 10 mm), with captions
// on both sub-details and an item count under each order's items.
struct RelatorioPedidos {
    Relatorio r;
    SubDetalhe* itens = nullptr;
    SubDetalhe* grade = nullptr;

    explicit RelatorioPedidos(Pedidos& p) {
        r.setTamanhoPagina(100, 100);
        r.setMargens(10, 10, 10, 10);
        r.setDados(&p.pedidos);
        Banda& cabecalho = r.adicionaBanda(TipoBanda::CabecalhoPagina, 10);
        cabecalho.texto({0, 0, 50, 5}, "PEDIDOS");
        cabecalho.numeroPaginaComTotal({50, 0, 30, 5});
        Banda& pedido = r.adicionaBanda(TipoBanda::Detalhe, 10);
        pedido.calculado({0, 0, 80, 5}, [](const Contexto& c) {
            return QStringLiteral("PEDIDO %1 - %2")
                .arg(c.valor("NUMERO").toInt())
                .arg(c.valor("CLIENTE").toString());
        });
        // Element positions count from the page margin, not from the parent band: x 5 prints at 15
        // mm and the colours' x 10 at 20 mm.
        itens = &pedido.adicionaSubDetalhe(p.abreItens(), 5);
        itens->adicionaCabecalho(5).texto({5, 0, 40, 5}, "PRODUTO");
        itens->detalhe().campo({5, 0, 40, 5}, "DESCPRO");
        itens->detalhe().campo({50, 0, 30, 5}, "TOTAL", "###,###,##0.00", Qt::AlignRight);
        // In a group's footer the context gives the totals of its rows, while the order number
        // comes from mestre. Totals of 10 and 2.5 print as "2 - 12,50".
        itens->adicionaRodape(5).calculado({5, 0, 75, 5}, [](const Contexto& c) {
            return QStringLiteral("ITENS DO PEDIDO %1: %2 - %3")
                .arg(c.mestre->valor("NUMERO").toInt())
                .arg(c.contagem())
                .arg(c.soma("TOTAL").toString());
        });
        grade = &itens->detalhe().adicionaSubDetalhe(p.abreGrade(), 5);
        Banda& cores = grade->adicionaCabecalho(5);
        cores.texto({10, 0, 30, 5}, "COR");
        cores.numeroPaginaComTotal({50, 0, 30, 5}, Qt::AlignRight, "%1/%2");
        grade->detalhe().campo({10, 0, 30, 5}, "COR");
    }
};

} // namespace

TEST(RelatorioSubDetalhe, DoisNiveisAtravessamAQuebraDePagina) {
    Pedidos p;
    p.pedido(1, "ANA");
    p.item(1, "A", "CAMISA", 10, {"AZUL", "VERDE"});
    p.item(1, "B", "MEIA", 2.5);
    p.pedido(2, "BRUNO");
    p.item(2, "C", "CALCA", 30, {"PRETO", "BRANCO", "ROXO"});
    RelatorioPedidos rel(p);

    // The body runs from 20 to 90 mm. The colour caption of CALCA would close page 1
    // with no colour under it: it goes over to page 2, where the item caption repeats
    // above it.
    const QStringList paginas = rel.r.dumpPaginas();
    // From y 20 the bands stack up: order to 30, caption to 35, CAMISA to 40, colour caption to
    // 45, two colours to 55. MEIA has no colours and so no colour caption. CALCA ends at 85,
    // leaving 5 mm that the colour caption alone would fill.
    const QStringList esperado1 = {
        "cabecalho-pagina 10,10 50x5 texto: PEDIDOS",
        "cabecalho-pagina 60,10 30x5 pagina: 1 de 2",
        "detalhe 10,20 80x5 calculado: PEDIDO 1 - ANA",
        "cabecalho-subdetalhe1 15,30 40x5 texto: PRODUTO",
        "subdetalhe1 15,35 40x5 campo: CAMISA",
        "subdetalhe1 60,35 30x5 campo: 10,00",
        "cabecalho-subdetalhe2 20,40 30x5 texto: COR",
        "cabecalho-subdetalhe2 60,40 30x5 pagina: 1/2",
        "subdetalhe2 20,45 30x5 campo: AZUL",
        "subdetalhe2 20,50 30x5 campo: VERDE",
        "subdetalhe1 15,55 40x5 campo: MEIA",
        "subdetalhe1 60,55 30x5 campo: 2,50",
        "rodape-subdetalhe1 15,60 75x5 calculado: ITENS DO PEDIDO 1: 2 - 12,50",
        "detalhe 10,65 80x5 calculado: PEDIDO 2 - BRUNO",
        "cabecalho-subdetalhe1 15,75 40x5 texto: PRODUTO",
        "subdetalhe1 15,80 40x5 campo: CALCA",
        "subdetalhe1 60,80 30x5 campo: 30,00",
    };
    // Only the captions of open groups repeat, not PEDIDO 2 or CALCA. The footer still counts 1
    // item, although that item was printed on page 1.
    const QStringList esperado2 = {
        "cabecalho-pagina 10,10 50x5 texto: PEDIDOS",
        "cabecalho-pagina 60,10 30x5 pagina: 2 de 2",
        "cabecalho-subdetalhe1 15,20 40x5 texto: PRODUTO",
        "cabecalho-subdetalhe2 20,25 30x5 texto: COR",
        "cabecalho-subdetalhe2 60,25 30x5 pagina: 2/2",
        "subdetalhe2 20,30 30x5 campo: PRETO",
        "subdetalhe2 20,35 30x5 campo: BRANCO",
        "subdetalhe2 20,40 30x5 campo: ROXO",
        "rodape-subdetalhe1 15,45 75x5 calculado: ITENS DO PEDIDO 2: 1 - 30,00",
    };
    ASSERT_EQ(paginas.size(), 2) << paginas.join("\n\n").toStdString();
    EXPECT_EQ(itensDaPagina(paginas[0]), esperado1) << paginas[0].toStdString();
    EXPECT_EQ(itensDaPagina(paginas[1]), esperado2) << paginas[1].toStdString();
    EXPECT_EQ(p.aberturasItens, 2) << "the items are opened once per order";
}

TEST(RelatorioSubDetalhe, MuitasPaginasSemPerderNemRepetirLinhas) {
    // Orders with 0 to 3 items and items with 0 to 3 colours, drawn from a fixed
    // seed, so that breaks fall on every kind of band.
    std::minstd_rand sorteio(20261217);
    Pedidos p;
    QStringList esperado; // the data rows, in print order
    for (int k = 1; k <= 60; ++k) {
        p.pedido(k, QStringLiteral("CLIENTE %1").arg(k));
        // A single arg() fills both %1 marks: order 3 gives "PEDIDO 3 - CLIENTE 3".
        esperado << QStringLiteral("PEDIDO %1 - CLIENTE %1").arg(k);
        // Taken straight from the engine, whose sequence the C++ standard fixes; a distribution
        // could give other numbers with another library. Adding or moving a draw changes all the
        // data after it.
        const int itens = int(sorteio() % 4);
        for (int j = 0; j < itens; ++j) {
            const QString codigo = QStringLiteral("P%1-%2").arg(k).arg(j);
            QStringList nomes;
            const int cores = int(sorteio() % 4);
            for (int c = 0; c < cores; ++c)
                nomes << QStringLiteral("COR %1/%2").arg(codigo).arg(c);
            p.item(k, codigo, QStringLiteral("ITEM ") + codigo, 1, nomes);
            esperado << QStringLiteral("ITEM ") + codigo << nomes;
        }
    }
    RelatorioPedidos rel(p);
    Banda& rodape = rel.r.adicionaBanda(TipoBanda::RodapePagina, 5);
    rodape.texto({0, 0, 40, 5}, "RODAPE");
    rodape.texto({40, 0, 40, 5}, "RODAPE");

    const QStringList paginas = rel.r.dumpPaginas();
    // The orders alone need ten pages: 60 bands of 10 mm, at most six in the 65 mm between header
    // and footer.
    ASSERT_GT(paginas.size(), 5);
    QStringList impressos;
    int naoVazias = 0;
    for (int n = 0; n < paginas.size(); ++n) {
        SCOPED_TRACE(paginas[n].toStdString());
        // A row of a sub-detail always has its caption above it on its own page.
        bool legendaItens = false, legendaCores = false;
        // Stays empty when the page has nothing but its header and footer.
        QString ultimaDoCorpo;
        for (const QString& linha : itensDaPagina(paginas[n])) {
            const test::ItemDump i = test::leItem(linha);
            if (i.banda == "rodape-pagina") {
                EXPECT_EQ(i.y, 85);
                EXPECT_EQ(i.texto, "RODAPE") << "only page numbers get the total filled in";
                continue;
            }
            if (i.banda == "cabecalho-pagina") continue;
            EXPECT_LE(i.y + i.h, 85) << "runs into the page footer: " << linha.toStdString();
            ultimaDoCorpo = i.banda;
            if (i.banda == "cabecalho-subdetalhe1") legendaItens = true;
            if (i.banda == "cabecalho-subdetalhe2") legendaCores = true;
            if (i.banda == "detalhe" || i.banda == "rodape-subdetalhe1") legendaItens = legendaCores = false;
            // An item row prints two elements; x 15 picks the description, so the total at 60
            // isn't taken for a second row. A new item clears the colour flag because its colours
            // need their own caption.
            if (i.banda == "subdetalhe1" && i.x == 15) {
                EXPECT_TRUE(legendaItens) << linha.toStdString();
                legendaCores = false;
            }
            if (i.banda == "subdetalhe2") EXPECT_TRUE(legendaCores) << linha.toStdString();
            if (i.banda == "detalhe" || (i.banda == "subdetalhe1" && i.x == 15) || i.banda == "subdetalhe2")
                impressos << i.texto;
        }
        EXPECT_FALSE(ultimaDoCorpo.startsWith("cabecalho-")) << "captions left alone at the foot of the page";
        naoVazias += !ultimaDoCorpo.isEmpty();
        EXPECT_TRUE(paginas[n].contains(QStringLiteral("pagina: %1 de %2").arg(n + 1).arg(paginas.size())));
    }
    EXPECT_EQ(naoVazias, paginas.size()) << "no page without a body";
    // Joined into one string, so a lost, doubled or swapped row shows up as a line diff.
    EXPECT_EQ(impressos.join('\n').toStdString(), esperado.join('\n').toStdString())
        << "each row once, in order";
}

TEST(RelatorioSubDetalhe, SemLinhasNaoImprimeOuImprimeLegendasERodapes) {
    struct Caso {
        const char* nome;
        bool imprimeSeVazio;
        QStringList esperado;
    };
    // With the option on, the footer follows the caption directly, at 35, with a count of 0 and a
    // sum of 0,00.
    const std::vector<Caso> casos = {
        {"omitido", false, {"detalhe 10,20 80x5 calculado: PEDIDO 7 - SEM ITENS"}},
        {"impresso",
         true,
         {"detalhe 10,20 80x5 calculado: PEDIDO 7 - SEM ITENS",
          "cabecalho-subdetalhe1 15,30 40x5 texto: PRODUTO",
          "rodape-subdetalhe1 15,35 75x5 calculado: ITENS DO PEDIDO 7: 0 - 0,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pedidos p;
        p.pedido(7, "SEM ITENS");
        RelatorioPedidos rel(p);
        rel.itens->setImprimeSeVazio(c.imprimeSeVazio);
        // mid(2) drops the page header's title and number, leaving the body.
        QStringList corpo = itensDaPagina(rel.r.dumpPaginas().value(0)).mid(2);
        EXPECT_EQ(corpo, c.esperado);
    }
    // A null source is a sub-detail with no rows too.
    Pedidos p;
    p.pedido(8, "SEM FONTE");
    // Removes the empty source that pedido() made, so the opener returns null for order 8. The
    // option keeps its default, which omits the group.
    p.itens.clear();
    RelatorioPedidos rel(p);
    EXPECT_EQ(itensDaPagina(rel.r.dumpPaginas().value(0)).mid(2),
              QStringList{"detalhe 10,20 80x5 calculado: PEDIDO 8 - SEM FONTE"});
}

TEST(RelatorioSubDetalhe, SoBandasDeDetalheTemSubDetalhes) {
    Relatorio r;
    auto nada = [](const Contexto&) -> const FonteDados* { return nullptr; };
    for (TipoBanda tipo : {TipoBanda::Titulo, TipoBanda::CabecalhoPagina, TipoBanda::Sumario})
        EXPECT_THROW(r.adicionaBanda(tipo, 5).adicionaSubDetalhe(nada, 5), std::invalid_argument);
    // These bands belong to a sub-detail and are made through it, so the report refuses them at
    // the top level.
    for (TipoBanda tipo :
         {TipoBanda::CabecalhoSubDetalhe, TipoBanda::SubDetalhe, TipoBanda::RodapeSubDetalhe})
        EXPECT_THROW(r.adicionaBanda(tipo, 5), std::invalid_argument);
    // Levels count from 1 and are the digit in names such as subdetalhe2. The detail band of a
    // sub-detail can carry another one, its footer can't.
    SubDetalhe& itens = r.adicionaBanda(TipoBanda::Detalhe, 5).adicionaSubDetalhe(nada, 5);
    EXPECT_EQ(itens.nivel(), 1);
    EXPECT_EQ(itens.detalhe().adicionaSubDetalhe(nada, 5).nivel(), 2);
    EXPECT_THROW(itens.adicionaRodape(5).adicionaSubDetalhe(nada, 5), std::invalid_argument);
}
