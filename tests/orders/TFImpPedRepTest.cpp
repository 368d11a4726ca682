// The order print: PDFs of fixture orders under each print setting, read back with
// poppler's tools, the preview, the layout the settings choose and the failures that
// must reach the caller.
#include "orders/TFImpPedRep.h"
#include "core/InstallRoot.h"
#include "orders/CabecalhoPedido.h"
#include "orders/ImpressaoPedido.h"
#include "orders/RegistraTelas.h"
#include "report/TFVisualizaRelatorio.h"
#include "support/FakeMessages.h"
#include "support/JanelaTest.h"
#include "support/TestKit.h"

#include "../report/LeituraRelatorio.h"
#include "PedidosKit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace velmora {

using namespace test;
using pedidos::LayoutPedido;

namespace {

// An order of manufacturer 1 for client 30, with two items (the first with a
// colour and size grid), and the registry rows its header names.
class TFImpPedRepTest : public testing::Test, public PedidosKit {
protected:
    // The UPDATE statements rely on rows of client 30, carrier 4, manufacturer 1 and seller 7 that
    // PedidosKit has already stored; the kit is a base class, so its constructor has run by now.
    // The single TBCONFIG row sets the starting point for the tests: no gross prices, no addition,
    // items in order 2.
    TFImpPedRepTest() {
        for (const char* s : {
                 "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('SP', 'SÃO PAULO')",
                 "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (1, 'SÃO PAULO')",
                 "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (2, 'CAMPINAS')",
                 "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (1, 'CENTRO')",
                 "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (2, 'VILA NOVA')",
                 "UPDATE TBCLIENTE SET TPCLI = 1, CNPJCPFCLI = '12345678000195', INSCESTRGCLI = "
                 "'111.222.333', "
                 "FANTASIACLI = 'ARAÚJO MODAS', LOGRADOUROCLI = 'RUA DAS FLORES', NUMLOGRADOURO = '10', "
                 "CODBAIRROCLI = 1, CODCIDADECLI = 1, UFCLI = 'SP', CEPCLI = '01000-000', FONE1CLI = "
                 "'1133334444', "
                 "FONE2CLI = '11999998888', EMAILCLI = 'compras@araujo.com.br', ENDCOB = 'AV. COBRANÇA, 500' "
                 "WHERE CODCLI = 30",
                 "UPDATE TBTRANSP SET FANTRANSP = 'RAPIDÃO', ENDTRANSP = 'RUA DO PORTO, 1', CODBAITRANSP = "
                 "2, "
                 "CODCIDTRANSP = 2, UFTRANSP = 'SP', CEPTRANSP = '13000-000', CNPJTRANSP = "
                 "'11.222.333/0001-81', "
                 "IETRANSP = '555', FONE1TRANSP = '1932323232' WHERE CODTRANSP = 4",
                 "UPDATE TBREPRESENTADAS SET FONE1 = '1140404040' WHERE CODREP = 1",
                 "UPDATE TBVENDEDOR SET FONE1VEND = '11955554444' WHERE CODVEND = 7",
                 "INSERT INTO TBCONDREP (CODREP, CODCOND, VLMINPARC, COEFREP) VALUES (1, 3, 0, 2.5)",
                 "INSERT INTO TBCONFIG (RAZAOSOCEMP, LOGRADOUROEMP, CODBAIRROEMP, CODCIDADEEMP, UFEMP, "
                 "FONE1EMP, "
                 "FONE2EMP, CNPJEMP, INSCESTEMP, EMAILEMP, OBSPEDIDO, MOSTRAPRBRUTO, FATADD, ORDEMITENSPED) "
                 "VALUES ('REPRESENTAÇÕES MODELO LTDA', 'RUA DIREITA, 100', 1, 1, 'SP', '1130001000', "
                 "'1130002000', '98.765.432/0001-10', '123456', 'contato@modelo.com.br', "
                 "'PEDIDO SUJEITO A CONFIRMAÇÃO', 0, 0, 2)",
             })
            sqlMain(s);
        gravaPedido(Numero);
        // The net prices are set by hand: 55 for CAM-01 differs from its price of 50, so a test
        // can tell which column a printed figure comes from.
        sqlMain("UPDATE TBITEMPED SET PRLIQUIDO = 55, PERCDESCTO = 0 WHERE CODPRO = 'CAM-01'");
        sqlMain("UPDATE TBITEMPED SET PRLIQUIDO = 120, PERCDESCTO = 0 WHERE CODPRO = 'CAL-02'");
    }

    // Writes the given assignments into the one TBCONFIG row. Columns not named keep their value,
    // so settings add up within a test.
    void config(const QString& atribuicoes) { sqlMain("UPDATE TBCONFIG SET " + atribuicoes); }
    void pedido(const QString& atribuicoes) {
        sqlMain("UPDATE TBPEDIDO SET " + atribuicoes + " WHERE CODPEDIDO = '" + Numero + "'");
    }

    // The lines of the PDF's text with their runs of blanks made one.
    QStringList linhas(LayoutPedido layout) {
        // Each call prints the order afresh, so it reflects the settings as they stand at that
        // moment.
        QStringList r;
        for (const QString& l : textoDoPdf(pdf(layout)).split('\n'))
            if (!l.trimmed().isEmpty()) r << l.simplified();
        return r;
    }
    // Gives the first such line, or an empty text when there is none, which makes a comparison
    // with the expected line fail.
    QString linhaQueComeca(LayoutPedido layout, const QString& inicio) {
        for (const QString& l : linhas(layout))
            if (l.startsWith(inicio)) return l;
        return {};
    }

    // The totals block as printed: "LABEL: amount" per line.
    QStringList totais(LayoutPedido layout) {
        QStringList r;
        // A label starting with a capital and ending in a colon, one blank, then an amount with
        // two decimals. Í is outside the class, so the line of "QUANTITATIVO DOS ÍTENS" does not
        // match.
        static const QRegularExpression linhaTotal(R"(^([A-Z][A-Z .()/%0-9,]*\.*:) ([-\d.]+,\d\d)$)");
        for (QString l : linhas(layout)) {
            // The first total shares its line with the item count: of "ÍTENS....: 2 TOTAL DOS
            // PRODUTOS..: 220,00" the first two words go and the total remains.
            if (l.startsWith("ÍTENS....: ")) l = l.section(' ', 2);
            // The general total is left out, while "TOTAL BRUTO GERAL" passes, as it does not
            // begin with these words.
            if (l.startsWith("TOTAL GERAL") || l.startsWith("T.GERAL")) continue;
            if (linhaTotal.match(l).hasMatch()) r << l;
        }
        return r;
    }

    static inline const QString Numero = QStringLiteral("000124-3");

    // Prints to a file and gives its path. Landscape has a class of its own, while the narrow
    // layout is a second method of the portrait class. The argument true asks for the PDF; false
    // would open the preview and block until it is closed. The check is an EXPECT because ASSERT
    // needs a function that returns void.
    QString pdf(LayoutPedido layout, const QString& numero = Numero) {
        bool ok = false;
        if (layout == LayoutPedido::Paisagem)
            ok = TFImpPedRepPaisagem(trMain(), "ANA").ImprimePedido(numero, true);
        else if (layout == LayoutPedido::Estreito)
            ok = TFImpPedRep(trMain(), "ANA").ImprimePedidoMobile(numero, true);
        else
            ok = TFImpPedRep(trMain(), "ANA").ImprimePedido(numero, true);
        EXPECT_TRUE(ok);
        return pedidos::ArquivoPdfPedido(numero);
    }

    FakeMessages msgs_;
};

} // namespace

// The narrow model wins over the page layout: a modelo other than 0, even -1, gives Estreito
// whatever the layout is. Only with modelo 0 does layout decide, where 0 is portrait and both 1
// and 2 are landscape.
TEST(EscolheLayout, NarrowFirstThenLandscapeThenPortrait) {
    struct Caso {
        int modelo, layout;
        LayoutPedido esperado;
    };
    for (const Caso& c : std::vector<Caso>{{0, 0, LayoutPedido::Retrato},
                                           {0, 1, LayoutPedido::Paisagem},
                                           {0, 2, LayoutPedido::Paisagem},
                                           {1, 0, LayoutPedido::Estreito},
                                           {1, 1, LayoutPedido::Estreito},
                                           {-1, 0, LayoutPedido::Estreito}})
        EXPECT_EQ(pedidos::EscolheLayout(c.modelo, c.layout), c.esperado) << c.modelo << "/" << c.layout;
}

// The decimals are kept as they are, with a comma and no point for thousands, unlike the amounts
// on the printed order: 1234,125 here, but 1.234,50 there. A Money without a value gives "0".
TEST(TextoDecimal, PlainDecimalWithoutTrailingZeros) {
    EXPECT_EQ(pedidos::TextoDecimal(Money(10.0)), "10");
    EXPECT_EQ(pedidos::TextoDecimal(Money(2.5)), "2,5");
    EXPECT_EQ(pedidos::TextoDecimal(Money(1234.125)), "1234,125");
    EXPECT_EQ(pedidos::TextoDecimal(Money(-0.05)), "-0,05");
    EXPECT_EQ(pedidos::TextoDecimal(Money()), "0");
}

// MOSTRAPRBRUTO 0 prints one product total, 1 a gross and a net total. FATADD 1 adds the addition
// line, the condition's coefficient as a percentage of the total: 220 x 2,5 / 100 = 5,50. A line
// whose amount is missing or zero is not printed, so with TOTPRO 0 and no freight the block is
// empty.
TEST_OF(TFImpPedRep, TotalsBlockFollowsTheSettings) {
    // The fixture order: items 2 x 50 and 1 x 120 (gross 220), TOTPRO 220, percent
    // discounts 10 and 5, freight FOB 12,50; condition coefficient 2,5.
    struct Caso {
        const char* nome;
        QString config;
        QString pedido;
        LayoutPedido layout;
        QStringList esperado;
    };
    // FRETE 0 reads CIF and 1 reads FOB; 2 prints no freight line even with VLFRETE 50. VLDESC
    // 7.25 prints with TPDESC 0 and not with 1, the discount on the items. The percentages in the
    // labels are not worked out from the amounts: 11,00 is 5% of 220,00, yet the label says 10%.
    const std::vector<Caso> casos = {
        {"0/0 every line",
         "MOSTRAPRBRUTO = 0, FATADD = 0",
         "VLDESC = 20, TPDESC = 0, VLIPI = 11, VLSUBSTTRIBUT = 5.5",
         LayoutPedido::Retrato,
         {"TOTAL DOS PRODUTOS..: 220,00", "DESCONTOS...........: 20,00", "FRETE(FOB)..........: 12,50",
          "IPI(10%)............: 11,00", "SUBST.TRIBUT(5,00%).: 5,50"}},
        {"0/1 addition",
         "MOSTRAPRBRUTO = 0, FATADD = 1",
         "FRETE = 0",
         LayoutPedido::Retrato,
         {"TOTAL DOS PRODUTOS..: 220,00", "ACRESCIMOS..........: 5,50", "FRETE(CIF)..........: 12,50"}},
        {"1/0 percent discounts without VLDESC",
         "MOSTRAPRBRUTO = 1, FATADD = 0",
         "VLFRETE = 0",
         LayoutPedido::Retrato,
         {"TOTAL BRUTO GERAL...: 220,00", "TOTAL LIQ. C/ DESC..: 220,00"}},
        {"1/0 no percent discounts",
         "MOSTRAPRBRUTO = 1, FATADD = 0",
         "PERCDESC1 = 0, PERCDESC2 = 0, FRETE = 2, VLFRETE = 50",
         LayoutPedido::Retrato,
         {"TOTAL BRUTO GERAL...: 220,00", "TOTAL LIQUIDO.......: 220,00"}},
        {"1/1 extra discount",
         "MOSTRAPRBRUTO = 1, FATADD = 1",
         "VLDESC = 7.25, TPDESC = 0",
         LayoutPedido::Retrato,
         {"TOTAL BRUTO GERAL...: 220,00", "TOTAL LIQUIDO.......: 220,00", "ACRESCIMOS..........: 5,50",
          "DESC. EXTRAS........: 7,25", "FRETE(FOB)..........: 12,50"}},
        {"discount on the items prints no discount line",
         "MOSTRAPRBRUTO = 0, FATADD = 0",
         "VLDESC = 7.25, TPDESC = 1, VLFRETE = 0",
         LayoutPedido::Retrato,
         {"TOTAL DOS PRODUTOS..: 220,00"}},
        {"no product total",
         "MOSTRAPRBRUTO = 0, FATADD = 0",
         "TOTPRO = 0, VLFRETE = 0",
         LayoutPedido::Retrato,
         {}},
        {"landscape as portrait",
         "MOSTRAPRBRUTO = 1, FATADD = 1",
         "VLDESC = 7.25",
         LayoutPedido::Paisagem,
         {"TOTAL BRUTO GERAL...: 220,00", "TOTAL LIQUIDO.......: 220,00", "ACRESCIMOS..........: 5,50",
          "DESC. EXTRAS........: 7,25", "FRETE(FOB)..........: 12,50"}},
        {"narrow 0/0",
         "MOSTRAPRBRUTO = 0, FATADD = 0",
         "VLDESC = 20, VLIPI = 11, VLSUBSTTRIBUT = 5.5",
         LayoutPedido::Estreito,
         {"TOT.PROD: 220,00", "DESCONTO: 20,00", "FRE(FOB): 12,50", "IPI(10%): 11,00", "S.TRIB(5%): 5,50"}},
        {"narrow 1/0",
         "MOSTRAPRBRUTO = 1, FATADD = 0",
         "FRETE = 0",
         LayoutPedido::Estreito,
         {"T.B.GER.: 220,00", "T.LI.C/D: 220,00", "FRE(CIF): 12,50"}},
        {"narrow 1/1",
         "MOSTRAPRBRUTO = 1, FATADD = 1",
         "PERCDESC1 = 0, PERCDESC2 = 0, VLDESC = 3",
         LayoutPedido::Estreito,
         {"T.B.G...: 220,00", "T.LIQ...: 220,00", "ACRESC..: 5,50", "DESCONTO: 3,00", "FRE(FOB): 12,50"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case must set both settings, because they are not put back between cases; the
        // order's columns are, by the statement at the end of the loop. A case that changes a
        // column missing from that statement would carry over into the next.
        config(c.config);
        pedido(c.pedido);
        EXPECT_EQ(totais(c.layout), c.esperado);
        // Back to the fixture's order for the next case.
        pedido("VLDESC = NULL, TPDESC = 0, VLIPI = NULL, VLSUBSTTRIBUT = NULL, TOTPRO = 220, PERCDESC1 = 10, "
               "PERCDESC2 = 5, FRETE = 1, VLFRETE = 12.5");
    }
}

// Without a TBCONDREP row there is no coefficient, so FATADD 1 adds no line; the print still
// succeeds and the other totals stay.
TEST_OF(TFImpPedRep, AdditionNeedsTheConditionRow) {
    config("MOSTRAPRBRUTO = 0, FATADD = 1");
    sqlMain("DELETE FROM TBCONDREP");
    EXPECT_EQ(totais(LayoutPedido::Retrato),
              (QStringList{"TOTAL DOS PRODUTOS..: 220,00", "FRETE(FOB)..........: 12,50"}));
}

TEST_OF(TFImpPedRep, TotalsColumnsAlignInThePdf) {
    config("MOSTRAPRBRUTO = 1, FATADD = 1");
    // The amounts have different widths, from 5,50 to 1.234,50, so equal end columns prove that
    // they are aligned to the right.
    pedido("VLDESC = 1234.5, VLIPI = 11, VLSUBSTTRIBUT = 5.5");
    // The block prints in a monospace face: every amount ends in the same column
    // and every colon stands in the same column, whatever the label.
    QList<qsizetype> fins, doisPontos;
    // Works on the raw text, since linhas() folds the runs of blanks that carry the column
    // positions.
    for (const QString& l : textoDoPdf(pdf(LayoutPedido::Retrato)).split('\n')) {
        // Not tied to the start of the line, unlike the pattern in totais(), because the item
        // count and the quantity stand to the left of two of the totals.
        static const QRegularExpression total(R"(([A-Z][A-Z .()/%0-9,]*\.*:) +[\d.]+,\d\d\s*$)");
        const auto m = total.match(l);
        if (!m.hasMatch()) continue;
        QString semFim = l;
        while (!semFim.isEmpty() && semFim.back().isSpace())
            semFim.chop(1);
        fins << semFim.size();
        doisPontos << m.capturedEnd(1);
    }
    ASSERT_EQ(fins.size(), 8); // seven lines of the block and the general total
    for (qsizetype f : fins)
        EXPECT_EQ(f, fins.first());
    for (qsizetype p : doisPontos)
        EXPECT_EQ(p, doisPontos.first());
}

// Portrait shows discount and net price only with MOSTRAPRBRUTO 1; in landscape the setting
// changes just the title of the price column. The 55,00 is the net price from the fixture, while
// the total stays at 2 x 50,00 = 100,00.
TEST_OF(TFImpPedRep, ItemColumnsByGrossPriceSetting) {
    struct Caso {
        int mostraBruto;
        LayoutPedido layout;
        QString titulos;
        QString item;
    };
    const std::vector<Caso> casos = {
        {0, LayoutPedido::Retrato,
         "CÓDIGO: DESCRIÇÃO DOS PRODUTOS: UN: QTD: VALOR TOTAL:", "CAM-01 CAMISA ALGODÃO PC 2 50,00 100,00"},
        {1, LayoutPedido::Retrato, "CÓDIGO: DESCRIÇÃO DOS PRODUTOS: UN: QTD: PR.BRUTO: DES(%) PR.LIQ: TOTAL:",
         "CAM-01 CAMISA ALGODÃO PC 2 50,00 0,00 55,00 100,00"},
        // Landscape always shows the discount and the net price.
        {0, LayoutPedido::Paisagem, "CÓDIGO DESCRIÇÃO DOS PRODUTOS UN QTD: VALOR DES(%) PR.LIQ TOTAL",
         "CAM-01 CAMISA ALGODÃO PC 2 50,00 0,00 55,00 100,00"},
        {1, LayoutPedido::Paisagem, "CÓDIGO DESCRIÇÃO DOS PRODUTOS UN QTD: PR.BRUTO: DES(%) PR.LIQ TOTAL",
         "CAM-01 CAMISA ALGODÃO PC 2 50,00 0,00 55,00 100,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mostraBruto);
        config(QStringLiteral("MOSTRAPRBRUTO = %1").arg(c.mostraBruto));
        const QStringList l = linhas(c.layout);
        // QStringList::contains compares whole lines, so a column too many or too few fails as
        // well.
        EXPECT_TRUE(l.contains(c.titulos)) << l.join('\n').toStdString();
        EXPECT_TRUE(l.contains(c.item)) << l.join('\n').toStdString();
    }
}

// 0 sorts by description, 1 by code and 2 by item number. The added product is first by code
// (AAA-9), last by description (ZÍPER) and third by number, so the three settings give three
// different sequences; with the two fixture items alone 0 and 1 would agree.
TEST_OF(TFImpPedRep, ItemsInTheConfiguredOrder) {
    sqlMain("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) VALUES (1, 'AAA-9', 'ZÍPER', "
            "'UN', 3)");
    sqlMain(
        "INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, UND, QTDPRO, PRALTERADO, PRBRUTO, "
        "TOTAL) VALUES ('" +
        Numero + "', 3, 'AAA-9', 'ZÍPER', 1, 'UN', 4, 3, 3, 12)");
    struct Caso {
        int ordem;
        QStringList codigos;
    };
    for (const Caso& c : std::vector<Caso>{{0, {"CAL-02", "CAM-01", "AAA-9"}},
                                           {1, {"AAA-9", "CAL-02", "CAM-01"}},
                                           {2, {"CAM-01", "CAL-02", "AAA-9"}}}) {
        config(QStringLiteral("ORDEMITENSPED = %1").arg(c.ordem));
        for (LayoutPedido layout : {LayoutPedido::Retrato, LayoutPedido::Estreito}) {
            QStringList vistos;
            for (const QString& l : linhas(layout))
                for (const QString& cod : c.codigos)
                    if (l.startsWith(cod + " ")) vistos << cod;
            EXPECT_EQ(vistos, c.codigos) << "ORDEMITENSPED " << c.ordem;
        }
    }
}

// Stored values are formatted on the way: client 30 becomes 00030 and the CNPJ gets its
// punctuation. The figures fit together: 1,5 + 0,5 is the 2 of CAM-01, 2 + 1 makes the quantity 3,
// and 220,00 plus freight 12,50 gives 232,50.
TEST_OF(TFImpPedRep, HeaderLinesOfThePortraitOrder) {
    const QStringList l = linhas(LayoutPedido::Retrato);
    for (const char* esperada : {
             "REPRESENTAÇÕES MODELO LTDA",
             "CENTRO - SÃO PAULO - SP",
             "1130001000 / 1130002000",
             "CNPJ: 98.765.432/0001-10 IE: 123456",
             "contato@modelo.com.br Data: 10/03/2024",
             "REPRES.: TECSUL FONE REP: 1140404040 DOC.: 000124-3",
             "CLIENTE: 00030 - CASA ARAÚJO CONT.: ZÉ",
             "CNPJ...: 12.345.678/0001-95 I.E: 111.222.333 SUFRAMA:",
             "FANT.: ARAÚJO MODAS FONE: 1133334444 CEL: 11999998888 FAX:",
             "ENDEREÇO: RUA DAS FLORES, 10 BAIRRO: CENTRO",
             "CIDADE..: SÃO PAULO UF: SP CEP: 01000-000",
             "E-MAIL..: compras@araujo.com.br",
             "TRANSP..: RAPIDO FAN.TRAN: RAPIDÃO",
             "END.TRAN: RUA DO PORTO, 1 BAI.TRAN: VILA NOVA",
             "CID.TRAN: CAMPINAS UF: SP CEP TRAN: 13000-000",
             "CNPJ TRAN: 11.222.333/0001-81 I.E.TRAN: 555 VENDEDOR: JOÃO VENDAS",
             "C.PAGTO.: 30/60 FONE TRAN: 1932323232",
             "DESCTO..: 10% + 5% + 0% + 0% + 0% + 0% + 0% + 0%",
             "M AZUL 1,5",
             "G AÇAÍ 0,5",
             "ÍTENS....: 2 TOTAL DOS PRODUTOS..: 220,00",
             "QUANTITATIVO DOS ÍTENS: 3 TOTAL GERAL LIQ.....: 232,50",
             "OBS: Entregar às 8h",
             "End. de cobrança: AV. COBRANÇA, 500",
             "PEDIDO SUJEITO A CONFIRMAÇÃO",
             "SITUAÇÃO DO PEDIDO: PEDIDO EM ABERTO",
         })
        EXPECT_TRUE(l.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                             << l.join('\n').toStdString();
}

TEST_OF(TFImpPedRep, OptionalBandsAndLinesGoAway) {
    // Each assignment removes one part: zero percentages the discount line, IMPENDENT 'N' the
    // billing address, a null OBSMEMO the order's remarks, and the null OBSPEDIDO below the
    // office's closing text.
    pedido("PERCDESC1 = 0, PERCDESC2 = 0, IMPENDENT = 'N', OBSMEMO = NULL");
    config("OBSPEDIDO = NULL");
    for (LayoutPedido layout : {LayoutPedido::Retrato, LayoutPedido::Paisagem, LayoutPedido::Estreito}) {
        const QString texto = linhas(layout).join('\n');
        // Captions from the different layouts in one list: "DESCTO" is the portrait's, "DES:" the
        // narrow one's. Each is searched in all three.
        for (const char* ausente :
             {"DESCTO", "DESCONTO.:", "DES:", "OBS:", "Obs:", "End. de cobrança", "SUJEITO"})
            EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente << "\n"
                                                                     << texto.toStdString();
    }
}

TEST_OF(TFImpPedRep, PicturesPrintWhenTheirFilesExist) {
    const QString logo = InstallRoot::file("logo.png");
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(logo));
    // Without trimmed() a newline at the end would count as one more line. A PDF with one image
    // gives three lines, 3 - 2 = 1.
    auto imagens = [&](LayoutPedido layout) {
        // pdfimages lists one line per image under two header lines.
        return int(poppler("pdfimages", {"-list", pdf(layout)}).trimmed().split('\n').size()) - 2;
    };
    // The office logo is there, the manufacturer's picture is missing: only that one is left out.
    config("IMGPEDCLI = '" + logo + "'");
    // This path names no file, and the print must succeed all the same, since pdf() expects true.
    sqlMain("UPDATE TBREPRESENTADAS SET IMGREP = '" + InstallRoot::file("sumiu.png") + "'");
    for (LayoutPedido layout : {LayoutPedido::Retrato, LayoutPedido::Paisagem, LayoutPedido::Estreito})
        EXPECT_EQ(imagens(layout), 1);
    sqlMain("UPDATE TBREPRESENTADAS SET IMGREP = '" + logo + "'");
    for (LayoutPedido layout : {LayoutPedido::Retrato, LayoutPedido::Paisagem, LayoutPedido::Estreito})
        EXPECT_EQ(imagens(layout), 2);
}

// TPCLI chooses the captions, CPF and RG for 0, CNPJ and I.E for 1. The number prints the same
// whether stored with or without punctuation.
TEST_OF(TFImpPedRep, DocumentCaptionsAndMasksByClientKind) {
    struct Caso {
        int tpCli;
        QString gravado;
        QString retrato;
    };
    for (const Caso& c : std::vector<Caso>{
             {0, "123.456.789-09", "CPF....: 123.456.789-09 RG: 111.222.333 SUFRAMA:"},
             {0, "12345678909", "CPF....: 123.456.789-09 RG: 111.222.333 SUFRAMA:"},
             {1, "12345678000195", "CNPJ...: 12.345.678/0001-95 I.E: 111.222.333 SUFRAMA:"},
             {1, "12.345.678/0001-95", "CNPJ...: 12.345.678/0001-95 I.E: 111.222.333 SUFRAMA:"}}) {
        sqlMain(QStringLiteral("UPDATE TBCLIENTE SET TPCLI = %1, CNPJCPFCLI = '%2' WHERE CODCLI = 30")
                    .arg(c.tpCli)
                    .arg(c.gravado));
        // The first eight characters are the caption, such as "CNPJ...:", which finds the client's
        // line and not the office's, beginning "CNPJ: ". The whole line is then compared.
        EXPECT_EQ(linhaQueComeca(LayoutPedido::Retrato, c.retrato.left(8)), c.retrato);
    }
}

TEST_OF(TFImpPedRep, StatusLineForEveryStatus) {
    struct Caso {
        QString atribuicoes;
        QString esperado;
    };
    for (const Caso& c : std::vector<Caso>{
             {"SIT = 'A'", "SITUAÇÃO DO PEDIDO: PEDIDO EM ABERTO"},
             {"SIT = 'E', DTENVIO = '2024-03-11', USUENVIO = 'CARLOS'",
              "SITUAÇÃO DO PEDIDO: ENVIADO DIA 11/03/2024 USU.: CARLOS"},
             // The user who billed, not the one printing (ANA).
             {"SIT = 'F', DTFATURA = '2024-04-02', USUFATURA = 'BETO', TOTPEDIDO = 1234.5",
              "SITUAÇÃO DO PEDIDO: FATURADO DIA 02/04/2024 USU.: BETO - VALOR: 1.234,50"},
             {"SIT = 'C', DTCANCELA = '2024-05-20'",
              "SITUAÇÃO DO PEDIDO: CANCELADO DIA 20/05/2024 USU.: ANA"},
         }) {
        // The assignments pile up from case to case, so each status must take its own date and
        // user and ignore those left by the earlier ones. A cancelled order names the user given
        // to the print, ANA.
        pedido(c.atribuicoes);
        for (LayoutPedido layout : {LayoutPedido::Retrato, LayoutPedido::Paisagem})
            EXPECT_EQ(linhaQueComeca(layout, "SITUAÇÃO DO PEDIDO:"), c.esperado);
    }
    // A status after a sent order's print does not keep that order's text.
    pedido("SIT = 'E', DTENVIO = '2024-03-11', USUENVIO = 'CARLOS'");
    pdf(LayoutPedido::Retrato);
    // 'X' is none of the four statuses above, so the caption stands alone.
    pedido("SIT = 'X'");
    EXPECT_EQ(linhaQueComeca(LayoutPedido::Retrato, "SITUAÇÃO DO PEDIDO:"), "SITUAÇÃO DO PEDIDO:");
}

TEST_OF(TFImpPedRep, NarrowLayoutOnItsOwnPage) {
    const QStringList l = linhas(LayoutPedido::Estreito);
    for (const char* esperada : {"REPRESENTAÇÕES MODELO LTDA", "JOÃO VENDAS", "11955554444", "1130001000",
                                 "REP: TECSUL", "CLI: 00030 - CASA ARAÚJO", "CID: SÃO PAULO UF: SP",
                                 "TRA: RAPIDO", "PAG: 30/60 Dt: 10/03/2024", "DES: 10%+5%+0%+0%+0%+0%+0%+0%",
                                 "ÍTENS DO PEDIDO", "Cód: Descrição do produtos:", "CAM-01 CAMISA ALGODÃO",
                                 "2 PC X 50,00 = 100,00", "T.GERAL LIQ: 232,50", "ÍTENS:2 Q.ÍTENS:3",
                                 "NR.PED: 000124-3", "Obs: Entregar às 8h", "PEDIDO SUJEITO A CONFIRMAÇÃO"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                             << l.join('\n').toStdString();
    EXPECT_FALSE(l.join('\n').contains("SITUAÇÃO"));

    // Many items run over several pages, every one 75 x 100 mm.
    for (int i = 10; i < 40; ++i) {
        // Item numbers 10 to 39 give thirty more items and stay clear of the fixture's two.
        const QString cod = QStringLiteral("P-%1").arg(i);
        sqlMain("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) VALUES (1, '" + cod +
                "', 'ITEM', 'UN', 1)");
        sqlMain(
            QStringLiteral("INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, UND, QTDPRO, "
                           "PRALTERADO, PRBRUTO, TOTAL) VALUES ('%1', %2, '%3', 'ITEM', 1, 'UN', 1, 1, 1, 1)")
                .arg(Numero)
                .arg(i)
                .arg(cod));
    }
    // A page of 75 x 100 mm is 75 / 25,4 x 72 = 212,6 by 283,46 points, which the pattern below
    // expects as 213 x 283. The range 1 to 99 makes pdfinfo list the box of each page, so the
    // matches can be counted against the number of pages.
    const QString info = poppler("pdfinfo", {"-box", "-f", "1", "-l", "99", pdf(LayoutPedido::Estreito)});
    const int paginas = info.section("Pages:", 1).section('\n', 0, 0).trimmed().toInt();
    EXPECT_GT(paginas, 2);
    // 75 x 100 mm to the whole point, as Qt's PDF writer sizes pages.
    EXPECT_EQ(info.count(QRegularExpression(R"(Page +\d+ MediaBox: +0\.00 +0\.00 +213\.00 +283\.00)")),
              paginas)
        << info.toStdString();
}

// The product total still reads 220,00 because it comes from the order's TOTPRO and not from a sum
// of the items. The title row of the items goes away.
TEST_OF(TFImpPedRep, OrderWithoutItemsPrintsItsHeaderAndTotals) {
    sqlMain("DELETE FROM TBITEMPED");
    const QStringList l = linhas(LayoutPedido::Retrato);
    EXPECT_TRUE(l.contains("ÍTENS....: 0 TOTAL DOS PRODUTOS..: 220,00")) << l.join('\n').toStdString();
    EXPECT_FALSE(l.join('\n').contains("CÓDIGO:"));
}

// A missing order is a normal answer, a message and false, not an exception. Portrait tells it as
// Information, the narrow and landscape layouts as a Warning titled "Atenção!", and the preview
// checks the number as well.
TEST_OF(TFImpPedRep, UnknownNumberIsAnsweredAndWritesNothing) {
    msgs_.expect(MessageKind::Information, "Número do pedido não encontrado no sistema!");
    EXPECT_FALSE(TFImpPedRep(trMain(), "ANA").ImprimePedido("999999-1", true));
    msgs_.expect(MessageKind::Warning, "Número do pedido não encontrado no sistema!");
    EXPECT_FALSE(TFImpPedRep(trMain(), "ANA").ImprimePedidoMobile("999999-1", true));
    msgs_.expect(MessageKind::Warning, "Número do pedido não encontrado no sistema!");
    EXPECT_FALSE(TFImpPedRepPaisagem(trMain(), "ANA").ImprimePedido("999999-1", false));
    ASSERT_EQ(msgs_.shown().size(), 3);
    EXPECT_EQ(msgs_.shown()[1].title, "Atenção!");
    EXPECT_EQ(msgs_.shown()[2].title, "Atenção!");
    EXPECT_FALSE(QFile::exists(InstallRoot::file("PEDREP/999999-1.PDF")));
}

TEST_OF(TFImpPedRep, PdfReplacesTheOlderFile) {
    QDir().mkpath(InstallRoot::file("PEDREP"));
    const QString arquivo = InstallRoot::file("PEDREP/000124-3.PDF");
    {
        QFile velho(arquivo);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("an earlier print");
    }
    EXPECT_TRUE(TFImpPedRep(trMain(), "ANA").ImprimePedido(Numero, true));
    QFile novo(arquivo);
    ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(novo.readAll().startsWith("%PDF"));
}

// A print that cannot write its file throws instead of returning false, so a caller has to be
// ready for both.
TEST_OF(TFImpPedRep, PdfFailuresReachTheCaller) {
    // The folder cannot be made: a file stands in its place.
    {
        QFile f(InstallRoot::file("PEDREP"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_THROW(TFImpPedRep(trMain(), "ANA").ImprimePedido(Numero, true), std::runtime_error);
    EXPECT_THROW(TFImpPedRep(trMain(), "ANA").ImprimePedidoMobile(Numero, true), std::runtime_error);
    EXPECT_THROW(TFImpPedRepPaisagem(trMain(), "ANA").ImprimePedido(Numero, true), std::runtime_error);
    // The file has to go first, or the folder of the same name below could not be made.
    QFile::remove(InstallRoot::file("PEDREP"));

    // The older file cannot be replaced: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(InstallRoot::file("PEDREP/000124-3.PDF/x")));
    // The folder x inside makes the one in the way non-empty, so it cannot be removed like a file.
    EXPECT_THROW(TFImpPedRep(trMain(), "ANA").ImprimePedido(Numero, true), pedidos::ErroImpressao);
    QDir(InstallRoot::file("PEDREP/000124-3.PDF")).removeRecursively();

    // A number that is not one names no file outside the folder.
    sqlMain("INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, CODVEND, CODTRANSP, CODCOND) "
            "VALUES ('../X', '2024-03-10', 1, 30, 7, 4, 3)");
    // The order exists in the table, so the refusal is about its number as a file name and not
    // about a missing order.
    EXPECT_THROW(TFImpPedRep(trMain(), "ANA").ImprimePedido("../X", true), pedidos::ErroImpressao);
    EXPECT_FALSE(QFile::exists(InstallRoot::file("X.PDF")));
}

TEST_OF(TFImpPedRep, PreviewShowsTheOrderWithoutWritingAFile) {
    int paginas = 0;
    QSizeF tamanho;
    auto visto = aoAbrirModal<TFVisualizaRelatorio>([&](TFVisualizaRelatorio& d) {
        paginas = d.totalPaginas();
        tamanho = d.paginas().front().tamanho;
        d.reject();
    });
    // Closing the preview counts as a successful print, so the result is true even after reject().
    EXPECT_TRUE(TFImpPedRep(trMain(), "ANA").ImprimePedidoMobile(Numero, false));
    EXPECT_TRUE(visto->completo());
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(tamanho, QSizeF(75, 100));
    EXPECT_FALSE(QFile::exists(InstallRoot::file("PEDREP/000124-3.PDF")));
}

// The print the order screen asks for after storing an order, through the seam the
// orders' registration fills.
class ImprimePedidoConformeTest : public JanelaTest {
protected:
    // An order with no items and no TBCONDREP row, and a TBCONFIG row with nothing but the office
    // name. The hooks are emptied before RegistraTelasPedidos fills them.
    ImprimePedidoConformeTest() {
        for (const char* s : {
                 "INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (1, 'TECSUL')",
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'JOÃO')",
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (30, 'CASA ARAÚJO')",
                 "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP) VALUES (4, 'RAPIDO')",
                 "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (3, '30/60')",
                 "INSERT INTO TBCONFIG (RAZAOSOCEMP) VALUES ('MODELO')",
                 "INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, CODVEND, CODTRANSP, CODCOND) "
                 "VALUES ('000001-1', '2024-03-10', 1, 30, 7, 4, 3)",
             })
            sql(s);
        pedidos::DialogosPedido::instancia() = {};
        RegistraTelasPedidos(w_);
    }
    ~ImprimePedidoConformeTest() override { pedidos::DialogosPedido::instancia() = {}; }
};

TEST_OF(ImprimePedidoConforme, PreviewInTheLayoutTheSettingsChoose) {
    struct Caso {
        int modelo, layout;
        QSizeF pagina;
    };
    // With ModeloImpressao 1 the page is 75 x 100 for either layout; with 0 LayoutImpPed turns 210
    // x 297 into 297 x 210.
    for (const Caso& c :
         std::vector<Caso>{{0, 0, {210, 297}}, {0, 1, {297, 210}}, {1, 0, {75, 100}}, {1, 1, {75, 100}}}) {
        // The hook follows both settings as they are when it is called, so they can change without
        // a new registration.
        w_.ModeloImpressao = c.modelo;
        w_.LayoutImpPed = c.layout;
        QSizeF tamanho;
        auto visto = aoAbrirModal<TFVisualizaRelatorio>([&](TFVisualizaRelatorio& d) {
            tamanho = d.paginas().front().tamanho;
            d.reject();
        });
        ASSERT_TRUE(pedidos::DialogosPedido::instancia().imprimePedido);
        pedidos::DialogosPedido::instancia().imprimePedido(&w_, "000001-1");
        EXPECT_TRUE(visto->completo());
        EXPECT_EQ(tamanho, c.pagina) << c.modelo << "/" << c.layout;
    }
    EXPECT_FALSE(QFile::exists(InstallRoot::file("PEDREP/000001-1.PDF")));
}

TEST_OF(ImprimePedidoConforme, UnknownNumberGetsTheLayoutsMessage) {
    // The kind of message shows which layout was reached: Information comes from portrait,
    // Warning, after ModeloImpressao 1, from the narrow one.
    msgs_->expect(MessageKind::Information, "Número do pedido não encontrado no sistema!");
    pedidos::DialogosPedido::instancia().imprimePedido(&w_, "000404-1");
    w_.ModeloImpressao = 1;
    msgs_->expect(MessageKind::Warning, "Número do pedido não encontrado no sistema!");
    pedidos::DialogosPedido::instancia().imprimePedido(&w_, "000404-1");
}

// The hook catches what the print throws, shows it and writes it to the error log, so the order
// screen that calls it sees no exception.
TEST_OF(ImprimePedidoConforme, AFailedPrintIsToldAndLogged) {
    // A database the print cannot read: the condition row lost its coefficient.
    sql("ALTER TABLE TBCONDREP DROP COEFREP");
    sql("INSERT INTO TBCONDREP (CODREP, CODCOND) VALUES (1, 3)");
    tr().commit();
    // Only the beginning is compared, as the rest depends on the error itself; the log must then
    // name the missing column.
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!\nDescrição: ");
    pedidos::DialogosPedido::instancia().imprimePedido(&w_, "000001-1");
    EXPECT_TRUE(msgs_->verifyAllShown());
    QFile log(InstallRoot::errorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("COEFREP"));
}

} // namespace velmora
