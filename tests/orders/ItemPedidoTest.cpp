/*
 * Follows one item from typing to the order's work tables. Grid lines are gathered in TBGRADEJOB
 * through GradeJob, VerificaItem() checks the typed item against the product, that grid and the
 * items already entered, and GravaItem() then writes TBITEMPEDTMP, moves the grid to
 * TBGRADEITEMTMP and leaves TBGRADEJOB empty. The grid therefore has to be filled before an item
 * with colours and sizes is checked or saved. Products are read from the main database, while the
 * work itself stays in the local one.
 */
#include "orders/ItemPedido.h"
#include "orders/PedidosKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::pedidos;
using namespace velmora::test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

Money m(double v) {
    return Money(v);
}

// The kit's products, and a packed one and one sold in colours and sizes.
class ItemPedidoTest : public testing::Test {
protected:
    // CX-12 has a price with three decimals and a pack of 12, MEIO a pack below one, and TEN-05 is
    // the one product here that needs a grid.
    ItemPedidoTest() {
        kit.sqlMain("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, QTDEMB) "
                    "VALUES (1, 'CX-12', 'PARAFUSO CAIXA', 'CX', 10.559, 12)");
        kit.sqlMain("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, QTDEMB) "
                    "VALUES (1, 'MEIO', 'FIO METRO', 'MT', 3, 0.5)");
        kit.sqlMain("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, CODGRUPO) "
                    "VALUES (1, 'TEN-05', 'TÊNIS CORRIDA', 'PÇ', 199.9, NULL)");
        // Belongs to manufacturer 2 while item() asks for manufacturer 1, so the code exists but
        // must not be found.
        kit.sqlMain("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                    "VALUES (2, 'BOTA', 'BOTA COURO', 'PR', 80)");
        for (const char* cor : {"AZUL", "VERDE"})
            kit.sqlMain(
                QStringLiteral("INSERT INTO TBGRADECORPRO (REPPRO, CODPRO, DESCCOR) VALUES (1, 'TEN-05', "
                               "'%1')")
                    .arg(cor));
        for (const char* tam : {"38", "40"})
            kit.sqlMain(QStringLiteral("INSERT INTO TBGRADETAMPRO (REPPRO, CODPRO, DESCGRADE) VALUES (1, "
                                       "'TEN-05', '%1')")
                            .arg(tam));
    }

    // Gives an item of manufacturer 1 as an inclusion whose price was not typed by hand. The old
    // price equals the price, which is harmless until a case sets precoDigitado.
    ItemDigitado item(const QString& codPro, double qtd, double preco) {
        ItemDigitado i;
        i.codRep = 1;
        i.codPro = codPro;
        i.qtd = m(qtd);
        i.preco = m(preco);
        i.prVendaOld = m(preco);
        return i;
    }
    // No value means the item is accepted. A qtdMultipla of 0 keeps the check on pack multiples,
    // and 1 turns it off.
    std::optional<RecusaItem> verifica(const ItemDigitado& i, int qtdMultipla = 0) {
        return VerificaItem(kit.trMain(), kit.trLocal(), i, qtdMultipla);
    }

    PedidosKit kit;
    // Must stay below kit: members are built in the sequence they are declared, and this one takes
    // its transaction from the kit.
    GradeJob grade{kit.trLocal()};
};

TEST_F(ItemPedidoTest, ReadsTheProductOfTheManufacturerOnly) {
    const auto p = LeProdutoItem(kit.trMain(), 1, "CX-12");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->prVenda, m(10.55)); // cut, not rounded
    EXPECT_EQ(p->qtdEmb, m(12));
    // A code of another manufacturer and a code that does not exist give the same answer, no
    // product.
    EXPECT_FALSE(LeProdutoItem(kit.trMain(), 1, "BOTA"));
    EXPECT_FALSE(LeProdutoItem(kit.trMain(), 1, "NADA"));
    EXPECT_TRUE(LeCoresTamanhos(kit.trMain(), 1, "TEN-05").temGrade());
    EXPECT_EQ(LeCoresTamanhos(kit.trMain(), 1, "TEN-05").tamanhos, (QStringList{"38", "40"}));
    EXPECT_FALSE(LeCoresTamanhos(kit.trMain(), 1, "CX-12").temGrade());
}

// Each check in its order: the first that fails names its message and field.
TEST_F(ItemPedidoTest, SaveChecksInOrder) {
    // Puts CAM-01 in the order for the two cases about a repeated item. TBGRADEJOB stays empty for
    // the whole test, which is what makes TEN-05 fail.
    kit.sqlLocal("INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, CODREP, QTDPRO, PRALTERADO, PRBRUTO, SELECEXC) "
                 "VALUES ('CAM-01', 1, 1, 1, 50, 50, 'N')");
    // For an accepted case, campo and aviso only fill the row and are not compared.
    struct Caso {
        const char* nome;
        ItemDigitado item;
        int qtdMultipla;
        const char* mensagem; // empty: accepted
        CampoItem campo;
        bool aviso;
    };
    // Works on a copy and returns it, so an item can be adjusted inside the constant table.
    auto com = [&](ItemDigitado i, auto muda) {
        muda(i);
        return i;
    };
    // The check on multiples uses whole parts: 18 leaves 6 over a pack of 12 and is refused, while
    // 12.5 counts as 12 and passes. A pack of 0.5 has a whole part of 0, which cannot serve as a
    // divisor, so that item must simply be accepted. A code of one blank counts as empty.
    const Caso casos[] = {
        {"code empty", item(" ", 1, 10), 0, "Informe o código do produto!", CampoItem::Codigo, false},
        {"grid missing", item("TEN-05", 1, 199.9), 0, "Grade do ítem deve ser informada!", CampoItem::Cor,
         false},
        {"other manufacturer", item("BOTA", 1, 80), 0,
         "Código do produto não encontrado para a representada!", CampoItem::Codigo, false},
        {"quantity zero", item("CAL-02", 0, 120), 0, "Quantidade inválida!", CampoItem::Quantidade, false},
        {"quantity negative", item("CAL-02", -2, 120), 0, "Quantidade inválida!", CampoItem::Quantidade,
         false},
        {"price zero", item("CAL-02", 1, 0), 0,
         "Valor unitário do produto não pode ser menor ou igual a 0(zero)!", CampoItem::Valor, false},
        {"not a multiple", item("CX-12", 18, 10.55), 0, "Quantidade informada deve ser multipla de: 12",
         CampoItem::Quantidade, false},
        {"multiple", item("CX-12", 24, 10.55), 0, "", CampoItem::Codigo, false},
        {"whole part a multiple", item("CX-12", 12.5, 10.55), 0, "", CampoItem::Codigo, false},
        {"multiples off", item("CX-12", 18, 10.55), 1, "", CampoItem::Codigo, false},
        {"packing below one", item("MEIO", 3, 3), 0, "", CampoItem::Codigo, false},
        {"typed price equal",
         com(item("CAL-02", 1, 120.004),
             [](ItemDigitado& i) {
                 // At two decimals 120.004 is still 120.00, so the price counts as unchanged, and
                 // this is the one refusal in the table flagged as a warning.
                 i.precoDigitado = true;
                 i.prVendaOld = m(120);
             }),
         0,
         "Preço unitário informado está igual ao preço do produto. \rImpossível gravar como modo de preço "
         "manipulado!",
         CampoItem::ModoPreco, true},
        {"typed price differs",
         com(item("CAL-02", 1, 120.01),
             [](ItemDigitado& i) {
                 // One cent of difference is enough for the price to count as typed.
                 i.precoDigitado = true;
                 i.prVendaOld = m(120);
             }),
         0, "", CampoItem::Codigo, false},
        {"already in the order", item("CAM-01", 1, 50), 0, "Ítem já lançado no pedido!", CampoItem::Codigo,
         false},
        {"altering the one in the order",
         com(item("CAM-01", 1, 50), [](ItemDigitado& i) { i.inclusao = false; }), 0, "", CampoItem::Codigo,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = verifica(c.item, c.qtdMultipla);
        if (QString(c.mensagem).isEmpty()) {
            EXPECT_FALSE(r) << r->mensagem.toStdString();
            continue;
        }
        // Ends the whole test, not just this case, because the lines below read through r and need
        // it to hold a value.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensagem, QString(c.mensagem));
        EXPECT_EQ(r->campo, c.campo);
        EXPECT_EQ(r->aviso, c.aviso);
    }
}

// The cases run in sequence on one grid, so their order matters: the third is a repeat only
// because the first was accepted.
TEST_F(ItemPedidoTest, GridLines) {
    struct {
        const char *cor, *tam;
        double qtd;
        ResultadoGrade r;
    } casos[] = {
        {"AZUL", "38", 3, ResultadoGrade::Incluida},     {"AZUL", "", 2.5, ResultadoGrade::Incluida},
        {"AZUL", "38", 1, ResultadoGrade::Repetida},     {" ", "", 1, ResultadoGrade::SemCorTamanho},
        {"VERDE", "40", 0, ResultadoGrade::QtdInvalida}, {"VERDE", "40", -1, ResultadoGrade::QtdInvalida},
        {"AZUL", " ", 1, ResultadoGrade::Repetida},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cor) + "/" + c.tam);
        EXPECT_EQ(grade.Inclui(c.cor, c.tam, m(c.qtd)), c.r);
    }
    // Only the two accepted lines count, 3 + 2.5; a refused line must leave nothing behind.
    EXPECT_EQ(grade.Soma(), m(5.5));
    // An empty size is stored as "->". That is why the last case, with a blank size, repeated the
    // AZUL line entered with "".
    EXPECT_EQ(kit.linhasLocal("SELECT COR, TAMANHO, QTDGRADE FROM TBGRADEJOB ORDER BY TAMANHO"),
              (QStringList{"COR=AZUL|TAMANHO=->|QTDGRADE=2,5", "COR=AZUL|TAMANHO=38|QTDGRADE=3"}));
    // A refused quantity leaves the line at 3. The next call sets it to 4, and 4 + 2.5 gives the
    // 6.5 below.
    EXPECT_FALSE(grade.AlteraQtd("AZUL", "38", m(0)));
    EXPECT_TRUE(grade.AlteraQtd("AZUL", "38", m(4)));
    EXPECT_EQ(grade.Soma(), m(6.5));
    // Deleting takes the size as stored, "->", not the empty text it was entered with.
    grade.Exclui("AZUL", "->");
    grade.Exclui("AZUL", "38");
    // The sum over no lines is zero, not null.
    EXPECT_EQ(grade.Soma(), m(0));
    EXPECT_TRUE(grade.Vazia());
}

TEST_F(ItemPedidoTest, IncludesNumberedItemsWithTheirGridThenAltersOne) {
    // The quantity of 5 matches the grid lines entered below, 3 + 2.
    ItemDigitado i = item("TEN-05", 5, 199.9);
    i.descItem = m(10);
    i.percIpi = m(10);
    ASSERT_EQ(grade.Inclui("AZUL", "38", m(3)), ResultadoGrade::Incluida);
    ASSERT_EQ(grade.Inclui("VERDE", "40", m(2)), ResultadoGrade::Incluida);
    // The same product was refused in the checks above while the grid was empty; the two lines are
    // what let it pass.
    ASSERT_FALSE(verifica(i));
    EXPECT_EQ(GravaItem(kit.trMain(), kit.trLocal(), i), 1); // the first of an empty order
    // Saving returns the item's number, and the next inclusion follows on from the one before.
    EXPECT_EQ(GravaItem(kit.trMain(), kit.trLocal(), item("CAL-02", 2, 120)), 2);
    EXPECT_TRUE(grade.Vazia());
    // Description and unit come from the product and arrive without accents: TÊNIS CORRIDA in PÇ
    // is held as TENIS CORRIDA in PC. CAL-02 was registered without a group, and that stays null,
    // not 0.
    EXPECT_EQ(kit.linhasLocal("SELECT ITEM, CODREP, CODGRU, CODMARCA, ALTEROUVALOR, DESCPRO, UND, QTDPRO, "
                              "PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PERCIPI, DESCTOITEM, SELECEXC "
                              "FROM TBITEMPEDTMP ORDER BY ITEM"),
              (QStringList{
                  "ITEM=1|CODREP=1|CODGRU=<null>|CODMARCA=<null>|ALTEROUVALOR=0|DESCPRO=TENIS CORRIDA|UND=PC|"
                  "QTDPRO=5|PRUNITARIO=199,9|PRALTERADO=199,9|PRBRUTO=199,9|PERCDESCTO=10|PERCIPI=10|"
                  "DESCTOITEM=98,95|SELECEXC=N",
                  "ITEM=2|CODREP=1|CODGRU=<null>|CODMARCA=<null>|ALTEROUVALOR=0|DESCPRO=CALCA JEANS|UND=PC|"
                  "QTDPRO=2|PRUNITARIO=120|PRALTERADO=120|PRBRUTO=120|PERCDESCTO=0|PERCIPI=0|"
                  "DESCTOITEM=0|SELECEXC=N"}));
    EXPECT_EQ(kit.linhasLocal("SELECT CODPRO, COR, TAMANHO, QTDGRADE FROM TBGRADEITEMTMP ORDER BY COR"),
              (QStringList{"CODPRO=TEN-05|COR=AZUL|TAMANHO=38|QTDGRADE=3",
                           "CODPRO=TEN-05|COR=VERDE|TAMANHO=40|QTDGRADE=2"}));

    // Altered: the grid copied back, one line changed, the item keeps its number.
    grade.CopiaDoItem("TEN-05");
    EXPECT_EQ(grade.Soma(), m(5));
    grade.Exclui("VERDE", "40");
    // The quantity is taken from the grid after the deletion, so item and grid agree on 3.
    ItemDigitado a = item("TEN-05", grade.Soma().toDouble(), 150);
    // Without this the check would refuse TEN-05 as already in the order.
    a.inclusao = false;
    a.precoDigitado = true;
    // The price before typing; as 150 differs from it, the typed price is accepted and
    // ALTEROUVALOR becomes 1.
    a.prVendaOld = m(199.9);
    ASSERT_FALSE(verifica(a));
    EXPECT_EQ(GravaItem(kit.trMain(), kit.trLocal(), a), 1);
    EXPECT_EQ(kit.linhasLocal("SELECT ITEM, QTDPRO, PRALTERADO, ALTEROUVALOR FROM TBITEMPEDTMP WHERE "
                              "CODPRO='TEN-05'"),
              QStringList{"ITEM=1|QTDPRO=3|PRALTERADO=150|ALTEROUVALOR=1"});
    // Saving replaces the item's earlier grid rows: the VERDE row is gone and AZUL is not doubled.
    EXPECT_EQ(kit.linhasLocal("SELECT COR, TAMANHO, QTDGRADE FROM TBGRADEITEMTMP"),
              QStringList{"COR=AZUL|TAMANHO=38|QTDGRADE=3"});
}

// The decimal sign is a comma, and zeros at the end are dropped, so 12.50 reads "12,5". It needs
// no database, hence no fixture.
TEST(TextoQuantidade, WholeAndDecimals) {
    EXPECT_EQ(TextoQuantidade(Money(12.0)), "12");
    EXPECT_EQ(TextoQuantidade(Money(12.5)), "12,5");
    EXPECT_EQ(TextoQuantidade(Money(0.25)), "0,25");
}

} // namespace
