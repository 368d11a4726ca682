/*
 * Exercises the product registry from the widgets down to the stored rows, with manufacturer and
 * code together identifying a product and its colour and size grids. The shared base inserts the
 * lookup rows and builds the form, and two derived fixtures choose the edition and the rights.
 * Tests include products through the form or by direct SQL, then pick them for altering or
 * deleting in the modal inquiry, which supplies the manufacturer that the disabled list cannot.
 * Rows and log entries are read back outside the form and compared in sorted or logged order.
 * Expected messages have to be queued before the click that raises them.
 */
#include "registries/TFCadProdutos.h"
#include "CadastrosKit.h"
#include "registries/TFConsultaProRep.h"
#include "registries/TabelaTrabalho.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

// The sort by manufacturer and code fixes the order of the result, so whole lists can be compared
// whatever order the products were included in.
const char* const kProdutos =
    "SELECT REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, QTDEMB, ATIVO, CODGRUPO, CODMARCA, "
    "REFPRO FROM TBPRODUTO ORDER BY REPPRO, CODPRO";
// The letter tells the two grid tables apart in one list and sorts colours before sizes. Within a
// product the rows come by description, so PRETO entered before BRANCO is still expected after it.
const char* const kGrades = "SELECT 'C' AS K, REPPRO, CODPRO, DESCCOR AS D FROM TBGRADECORPRO UNION ALL "
                            "SELECT 'T', REPPRO, CODPRO, DESCGRADE FROM TBGRADETAMPRO ORDER BY 1, 2, 3, 4";

class TFCadProdutosBase : public CadastrosBase {
protected:
    explicit TFCadProdutosBase(int edicao) : CadastrosBase(edicao) {}
    // The lookup rows are inserted before the form is built, so that its lists can offer them.
    // Rights are left to the derived fixtures, and the codes 3 and 8 are what the tests expect in
    // CODGRUPO and CODMARCA.
    void SetUp() override {
        sql("INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (1, 'BEIRA RIO SA', 'BEIRA RIO')");
        sql("INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (2, 'PICCADILLY SA', "
            "'PICCADILLY')");
        sql("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (3, 'CALCADOS')");
        sql("INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (8, 'MOLECA')");
        tela_ = std::make_unique<TFCadProdutos>();
        mostra(tela_.get());
    }
    // The form is destroyed before googletest starts destroying the fixture; from here on w()
    // returns null.
    void TearDown() override { tela_.reset(); }

    QWidget* w() { return tela_.get(); }
    template <class T> T* campo(const char* nome) { return achaEm<T>(w(), nome); }
    QLineEdit* ed(const char* nome) { return campo<QLineEdit>(nome); }

    void adicionaGrade(const char* edit, const char* botao, const QString& texto) {
        ed(edit)->setText(texto);
        clica(w(), botao);
    }
    // The FakeMessages object lives for this one confirmation, so a test that expects further
    // boxes after the question has to queue them in an object of its own and click BtConfirmar
    // itself.
    void confirma(const char* pergunta) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, pergunta, true);
        clica(w(), "BtConfirmar");
        msgs.verifyAllShown();
    }
    // Takes a product from BtIncluir to the confirmation with the four required fields, the unit
    // being PR throughout. Fields left alone are stored with their defaults: price, packing
    // quantity, situation, group and brand as 0 and the reference blank.
    void inclui(const QString& rep, const QString& codigo, const QString& desc, QStringList cores = {},
                QStringList tams = {}) {
        clica(w(), "BtIncluir");
        escolheTexto(campo<QComboBox>("CbRep"), rep);
        ed("EdCodigo")->setText(codigo);
        ed("EdDescricao")->setText(desc);
        ed("EdUnd")->setText("PR");
        for (const QString& c : cores)
            adicionaGrade("EdCor", "BtIncCor", c);
        for (const QString& t : tams)
            adicionaGrade("EdTam", "BtIncTam", t);
        confirma("Confirma inclusão?");
    }
    // F11 on the code: the inquiry comes up; the product of that manufacturer and
    // code is picked.
    void escolhePelaConsulta(const QString& rep, const QString& codigo) {
        // Manufacturer and code are both set because one code may exist under two manufacturers.
        // No row is selected by hand before BtOk, so the search has to narrow the list down to the
        // wanted product.
        aoAbrirModal<TFConsultaProRep>([rep, codigo](TFConsultaProRep& dlg) {
            escolheTexto(dlg.findChild<QComboBox*>("CbRep"), rep);
            dlg.findChild<QLineEdit*>("EdCodigo")->setText(codigo);
            QTest::mouseClick(dlg.findChild<QPushButton*>("BtPesquisar"), Qt::LeftButton);
            QTest::mouseClick(dlg.findChild<QPushButton*>("BtOk"), Qt::LeftButton);
        });
        ed("EdCodigo")->setFocus();
        // The inquiry opens, is operated by the handler above and closes within this key press, so
        // on return the form already holds the product.
        QTest::keyClick(ed("EdCodigo"), Qt::Key_F11);
    }

    std::unique_ptr<TFCadProdutos> tela_;
};

class TFCadProdutosTest : public TFCadProdutosBase {
protected:
    TFCadProdutosTest() : TFCadProdutosBase(0) {}
    // The rights are granted before the base SetUp builds the form.
    void SetUp() override {
        concede({"01.03.01", "01.03.02", "01.03.03"});
        TFCadProdutosBase::SetUp();
    }
};

} // namespace

TEST_OF(TFCadProdutos, IncludeStoresTheProductWithItsGridUnderEachManufacturer) {
    clica(w(), "BtIncluir");
    EXPECT_FALSE(campo<QToolButton>("BtPesqCodigo")->isEnabled());
    EXPECT_TRUE(campo<QComboBox>("CbRep")->hasFocus());
    escolheTexto(campo<QComboBox>("CbRep"), "BEIRA RIO");
    // Blanks around the code are dropped and letters raised: this is stored as X-100, which is
    // also what the duplicate check further down has to find.
    ed("EdCodigo")->setText("  x-100 ");
    ed("EdDescricao")->setText("sandália de couro");
    ed("EdUnd")->setText("pr");
    campo<QDoubleSpinBox>("EdPrVenda")->setValue(89.9);
    campo<QDoubleSpinBox>("EdQtdEmb")->setValue(12);
    // Inativo is stored as 1 in ATIVO, and a product whose situation is left alone gets 0, so the
    // column reads the other way round from its name.
    escolheTexto(campo<QComboBox>("CbSit"), "Inativo");
    escolheTexto(campo<QComboBox>("CbGrupo"), "CALCADOS");
    escolheTexto(campo<QComboBox>("CbMarca"), "MOLECA");
    ed("EdRefPro")->setText("ref 7");
    for (const char* c : {"PRETO", "branco"})
        adicionaGrade("EdCor", "BtIncCor", c);
    for (const char* t : {"35", "36", "37"})
        adicionaGrade("EdTam", "BtIncTam", t);
    confirma("Confirma inclusão?");
    // The same code under another manufacturer is another product, without grid.
    inclui("PICCADILLY", "X-100", "SAPATO");

    EXPECT_LINHAS(
        linhasDeFora(kProdutos),
        (QStringList{"REPPRO=1|CODPRO=X-100|DESCPRO=SANDÁLIA DE COURO|UNPRO=PR|PRVENDA=89,9|QTDEMB=12|"
                     "ATIVO=1|CODGRUPO=3|CODMARCA=8|REFPRO=REF 7",
                     "REPPRO=2|CODPRO=X-100|DESCPRO=SAPATO|UNPRO=PR|PRVENDA=0|QTDEMB=0|ATIVO=0|"
                     "CODGRUPO=0|CODMARCA=0|REFPRO="}));
    // Just manufacturer 1 has grid rows. The second product shares the code X-100, so rows written
    // or read by code alone would show up under it too.
    EXPECT_LINHAS(linhasDeFora(kGrades),
                  (QStringList{"K=C|REPPRO=1|CODPRO=X-100|D=BRANCO", "K=C|REPPRO=1|CODPRO=X-100|D=PRETO",
                               "K=T|REPPRO=1|CODPRO=X-100|D=35", "K=T|REPPRO=1|CODPRO=X-100|D=36",
                               "K=T|REPPRO=1|CODPRO=X-100|D=37"}));
    EXPECT_LINHAS(logsDeFora(),
                  (QStringList{"TPACAO=1|OBSACAO=Incluiu o produto: X-100 - SANDÁLIA DE COURO, da "
                               "rep.: BEIRA RIO",
                               "TPACAO=1|OBSACAO=Incluiu o produto: X-100 - SAPATO, da rep.: "
                               "PICCADILLY"}));

    // A second product of that code under the same manufacturer is refused
    // before the question.
    clica(w(), "BtIncluir");
    escolheTexto(campo<QComboBox>("CbRep"), "BEIRA RIO");
    ed("EdCodigo")->setText("X-100");
    ed("EdDescricao")->setText("OUTRO");
    ed("EdUnd")->setText("UN");
    FakeMessages msgs;
    msgs.expect(MessageKind::Information, "Código já cadastrado para a representada no sistema.");
    clica(w(), "BtConfirmar");
    // The focus goes to the manufacturer, the first half of the key in conflict, and the count
    // stays at the two products stored before.
    EXPECT_TRUE(campo<QComboBox>("CbRep")->hasFocus());
    EXPECT_EQ(linhasDeFora(kProdutos).size(), 2);
}

TEST_OF(TFCadProdutos, GridAndConfirmationMessages) {
    clica(w(), "BtIncluir");
    // The order of the rows matters: AZUL has to be accepted before azul can be refused as a
    // repetition, and likewise for P. A null message means the entry must go in silently. Two
    // blanks count as no entry, and the comparison of colours ignores case.
    const struct {
        const char* edit;
        const char* botao;
        const char* texto;
        const char* mensagem;
    } grade[] = {
        {"EdCor", "BtIncCor", "  ", "Cor da grade deve ser informada!"},
        {"EdCor", "BtIncCor", "AZUL", nullptr},
        {"EdCor", "BtIncCor", "azul", "Cor já inclusa na grade!"},
        {"EdTam", "BtIncTam", "", "Tamanho da grade deve ser informada!"},
        {"EdTam", "BtIncTam", "P", nullptr},
        {"EdTam", "BtIncTam", "P", "Tamanho já inclusa na grade!"},
    };
    for (const auto& c : grade) {
        FakeMessages msgs;
        if (c.mensagem) msgs.expect(MessageKind::Information, c.mensagem);
        ed(c.edit)->setText(c.texto);
        clica(w(), c.botao);
        EXPECT_TRUE(msgs.verifyAllShown()) << c.texto;
        // Accepted or refused, the entry returns the focus to its field, so several colours or
        // sizes can be typed in a row.
        EXPECT_TRUE(ed(c.edit)->hasFocus());
    }
    EXPECT_EQ(tela_->cores()->linhas(), 1);
    EXPECT_EQ(tela_->tamanhos()->linhas(), 1);

    // The four required fields are filled anew in each round and then one is emptied, so that its
    // own message is the single one due.
    const struct {
        const char* limpa;
        const char* mensagem;
    } regras[] = {
        {"CbRep", "Representada deve ser informada."},
        {"EdCodigo", "Código deve ser informado."},
        {"EdDescricao", "Descrição deve ser informada."},
        {"EdUnd", "Campo da Unidade deve ser informado."},
    };
    for (const auto& r : regras) {
        escolheTexto(campo<QComboBox>("CbRep"), "BEIRA RIO");
        for (const char* e : {"EdCodigo", "EdDescricao", "EdUnd"})
            ed(e)->setText("A");
        // The field is fetched as a plain QWidget because the table mixes a list with text fields.
        // One of the two casts succeeds: a text field is cleared, and the list goes to index -1,
        // meaning no choice.
        QWidget* alvo = campo<QWidget>(r.limpa);
        if (auto* e = qobject_cast<QLineEdit*>(alvo)) e->clear();
        if (auto* l = qobject_cast<QComboBox*>(alvo)) l->setCurrentIndex(-1);
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, r.mensagem);
        clica(w(), "BtConfirmar");
        EXPECT_TRUE(msgs.verifyAllShown()) << r.mensagem;
    }
    EXPECT_TRUE(linhasDeFora(kProdutos).isEmpty());
}

TEST_OF(TFCadProdutos, AlterKeepsThePickedManufacturerAndRewritesTheGrid) {
    // Both products have code 77 but grids of different sizes, two colours and one size against
    // one colour and no size, so a mix-up shows in the counts.
    inclui("BEIRA RIO", "77", "BOTA", {"PRETO", "MARROM"}, {"38"});
    inclui("PICCADILLY", "77", "SAPATILHA", {"ROSA"});

    clica(w(), "BtAlterar");
    EXPECT_FALSE(campo<QComboBox>("CbRep")->isEnabled());
    // Without a manufacturer a typed code is cleared with the hint.
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information,
                    "Informe a representada do produto! Aperte F11 para consultar.");
        // Leaving the field starts the lookup, and setText alone would not leave it; hence a
        // helper that types and moves on to the description.
        digitaESai(ed("EdCodigo"), "77", ed("EdDescricao"));
        EXPECT_TRUE(ed("EdCodigo")->text().isEmpty());
    }
    escolhePelaConsulta("BEIRA RIO", "77");
    EXPECT_TEXTO(ed("EdDescricao")->text(), "BOTA");
    EXPECT_TEXTO(campo<QComboBox>("CbRep")->currentText(), "BEIRA RIO");
    // The loaded product's manufacturer stays fixed while it is altered.
    EXPECT_FALSE(campo<QComboBox>("CbRep")->isEnabled());
    EXPECT_EQ(tela_->cores()->linhas(), 2);
    // Picking the other manufacturer's product of the same code reloads it whole.
    escolhePelaConsulta("PICCADILLY", "77");
    EXPECT_TEXTO(ed("EdDescricao")->text(), "SAPATILHA");
    // The counts drop from 2 to 1 and from 1 to 0, so loading replaces the grid of the product
    // picked before instead of adding to it.
    EXPECT_EQ(tela_->cores()->linhas(), 1);
    EXPECT_EQ(tela_->tamanhos()->linhas(), 0);
    ed("EdDescricao")->setText("SAPATILHA NOVA");
    // BtExcCor removes the current row, so one has to be made current first; row 0 is ROSA, the
    // single colour of this product.
    campo<QTableView>("GridCores")->setCurrentIndex(tela_->cores()->index(0, 0));
    clica(w(), "BtExcCor");
    adicionaGrade("EdTam", "BtIncTam", "34");
    confirma("Confirma alteração?");

    EXPECT_LINHAS(
        linhasDeFora("SELECT REPPRO, CODPRO, DESCPRO FROM TBPRODUTO ORDER BY REPPRO"),
        (QStringList{"REPPRO=1|CODPRO=77|DESCPRO=BOTA", "REPPRO=2|CODPRO=77|DESCPRO=SAPATILHA NOVA"}));
    // Of manufacturer 2 the size 34 alone is left, the colour being gone, while the three rows of
    // manufacturer 1 are as they were. Rewriting the grid by code alone would have wiped them.
    EXPECT_LINHAS(linhasDeFora(kGrades),
                  (QStringList{"K=C|REPPRO=1|CODPRO=77|D=MARROM", "K=C|REPPRO=1|CODPRO=77|D=PRETO",
                               "K=T|REPPRO=1|CODPRO=77|D=38", "K=T|REPPRO=2|CODPRO=77|D=34"}));
    EXPECT_TEXTO(logsDeFora().last(),
                 "TPACAO=2|OBSACAO=Alterou o produto: 77 - SAPATILHA NOVA, da rep.: PICCADILLY");
}

TEST_OF(TFCadProdutos, TheInquiryKeepsItsOwnChoicesWhenTheScreenIsCleared) {
    inclui("BEIRA RIO", "77", "BOTA", {"PRETO"});
    clica(w(), "BtAlterar");
    escolhePelaConsulta("BEIRA RIO", "77");
    // Cancelling after a pick clears the form once the inquiry has been used. If that clearing
    // reached the inquiry's own lists, they would come up blank the next time.
    clica(w(), "BtCancelar");
    clica(w(), "BtAlterar");
    QString situacao, ordem;
    aoAbrirModal<TFConsultaProRep>([&](TFConsultaProRep& dlg) {
        // The texts are copied out while the dialog is open, and it is then closed without a pick;
        // the comparison waits until the key press has returned.
        situacao = dlg.findChild<QComboBox*>("CbSituacao")->currentText();
        ordem = dlg.findChild<QComboBox*>("CbOrdem")->currentText();
        QTest::mouseClick(dlg.findChild<QPushButton*>("BtCancelar"), Qt::LeftButton);
    });
    ed("EdCodigo")->setFocus();
    QTest::keyClick(ed("EdCodigo"), Qt::Key_F11);
    EXPECT_TEXTO(situacao, "Todos");
    EXPECT_TEXTO(ordem, "Descrição");
}

TEST_OF(TFCadProdutos, AProductSavedUnchangedKeepsTheValuesAnImportStored) {
    // Four decimals and a broken packing quantity, which the fields do not show.
    sql("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, QTDEMB, ATIVO, CODGRUPO, CODMARCA, "
        "REFPRO) VALUES (1, 'imp1', 'IMPORTADO', 'UN', 12.3456, 2.5, 0, 3, 8, 'R1')");
    clica(w(), "BtAlterar");
    escolhePelaConsulta("BEIRA RIO", "imp1");
    EXPECT_TEXTO(ed("EdDescricao")->text(), "IMPORTADO");
    // Taken after loading and before confirming, so the two lists differ if saving writes back
    // what a field displays, for instance a price rounded to 12,35.
    const QStringList antes = linhasDeFora(kProdutos);
    confirma("Confirma alteração?");
    EXPECT_LINHAS(linhasDeFora(kProdutos), antes);
}

// Both products have code 9 and the colour AZUL, so a delete that ignored the manufacturer would
// also take the second product or its grid row.
TEST_OF(TFCadProdutos, DeleteTakesTheGridAlong) {
    inclui("BEIRA RIO", "9", "CHINELO", {"AZUL"}, {"40"});
    inclui("PICCADILLY", "9", "CHINELO", {"AZUL"});
    clica(w(), "BtExcluir");
    EXPECT_FALSE(ed("EdDescricao")->isEnabled());
    escolhePelaConsulta("BEIRA RIO", "9");
    EXPECT_FALSE(campo<QComboBox>("CbRep")->isEnabled());
    // focusWidget() gives the child that holds the focus inside the form even when its window is
    // not the active one, where hasFocus() would be false.
    EXPECT_EQ(w()->focusWidget(), campo<QWidget>("BtConfirmar"));
    confirma("Confirma exclusão?");
    EXPECT_LINHAS(linhasDeFora("SELECT REPPRO, CODPRO FROM TBPRODUTO"), QStringList{"REPPRO=2|CODPRO=9"});
    EXPECT_LINHAS(linhasDeFora(kGrades), QStringList{"K=C|REPPRO=2|CODPRO=9|D=AZUL"});
    EXPECT_TEXTO(logsDeFora().last(), "TPACAO=3|OBSACAO=Excluiu o produto: 9 - CHINELO, da rep.: BEIRA RIO");
}

namespace {

// The same form in edition 1. No rights are granted in SetUp, so a test here starts with none from
// this fixture.
class TFCadProdutosCampoTest : public TFCadProdutosBase {
protected:
    TFCadProdutosCampoTest() : TFCadProdutosBase(1) {}
};

} // namespace

TEST_OF(TFCadProdutosCampo, OptionCodesFollowTheEdition) {
    // The office's codes grant nothing in the field edition, and the other way round.
    concede({"01.03.01", "01.03.02", "01.03.03", "01.01.02"});
    const struct {
        const char* botao;
        bool permitido;
    } casos[] = {{"BtIncluir", false}, {"BtAlterar", true}, {"BtExcluir", false}};
    for (const auto& c : casos) {
        FakeMessages msgs;
        if (!c.permitido) msgs.expect(MessageKind::Warning, "Usuário não habilitado para esta operação.");
        clica(w(), c.botao);
        EXPECT_TRUE(msgs.verifyAllShown()) << c.botao;
        // The permitted button raises no box, and first() on an empty list would be invalid.
        if (!msgs.shown().isEmpty()) {
            EXPECT_TEXTO(msgs.shown().first().title, "Atenção.");
        }
        // modo() is 0 while no operation is open. An operation that did open is cancelled below,
        // so that the next button is pressed from the idle state.
        EXPECT_EQ(tela_->modo() != 0, c.permitido) << c.botao;
        if (tela_->modo() != 0) clica(w(), "BtCancelar");
    }
}

TEST_OF(TFCadProdutos, GroupAndBrandGoBackToNone) {
    clica(w(), "BtIncluir");
    escolheTexto(campo<QComboBox>("CbRep"), "BEIRA RIO");
    ed("EdCodigo")->setText("5");
    ed("EdDescricao")->setText("SANDALIA");
    ed("EdUnd")->setText("PR");
    escolheTexto(campo<QComboBox>("CbGrupo"), "CALCADOS");
    escolheTexto(campo<QComboBox>("CbMarca"), "MOLECA");
    confirma("Confirma inclusão?");
    EXPECT_LINHAS(linhasDeFora("SELECT CODGRUPO, CODMARCA FROM TBPRODUTO"),
                  QStringList{"CODGRUPO=3|CODMARCA=8"});

    clica(w(), "BtAlterar");
    escolhePelaConsulta("BEIRA RIO", "5");
    EXPECT_TEXTO(campo<QComboBox>("CbGrupo")->currentText(), "CALCADOS");
    // Two ways of taking a choice back are covered, the Delete key on the group and the blank
    // entry on the brand. Either has to store 0, as for a product that had no choice from the
    // start.
    QTest::keyClick(campo<QComboBox>("CbGrupo"), Qt::Key_Delete);
    escolheTexto(campo<QComboBox>("CbMarca"), ""); // the blank entry
    confirma("Confirma alteração?");
    EXPECT_LINHAS(linhasDeFora("SELECT CODGRUPO, CODMARCA FROM TBPRODUTO"),
                  QStringList{"CODGRUPO=0|CODMARCA=0"});
}

TEST_OF(TFCadProdutos, AProductDeletedByAnotherWorkstationIsNeitherAlteredNorLogged) {
    // Without colours or sizes, so that nothing but the check refuses the write.
    inclui("BEIRA RIO", "77", "BOTA");
    for (const char* botao : {"BtAlterar", "BtExcluir"}) {
        SCOPED_TRACE(botao);
        clica(w(), botao);
        escolhePelaConsulta("BEIRA RIO", "77");
        ASSERT_EQ(ed("EdDescricao")->text().toStdString(), "BOTA");
        // The row disappears after it was loaded and before it is confirmed, so the form still
        // shows a product that the write can no longer find.
        executaDeFora("DELETE FROM TBPRODUTO WHERE REPPRO=1 AND CODPRO='77'");
        // The log is read after the inclusion has been logged, so a new entry could come from
        // nothing but the failed alteration or deletion.
        const QStringList logs = logsDeFora();
        const bool altera = QString(botao) == "BtAlterar";
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, altera ? "Confirma alteração?" : "Confirma exclusão?", true)
            .expect(altera ? MessageKind::Information : MessageKind::Error,
                    "Problemas na atualização dos dados.")
            .expectStartingWith(MessageKind::Error, "Alerta de erro!");
        clica(w(), "BtConfirmar");
        EXPECT_TRUE(msgs.verifyAllShown());
        EXPECT_LINHAS(logsDeFora(), logs);
        clica(w(), "BtCancelar");
        // Puts the product back for the next round. The key is free because the row was deleted
        // outside the form.
        inclui("BEIRA RIO", "77", "BOTA");
    }
}

TEST_OF(TFCadProdutos, APointTypedInAnAmountIsTheDecimalCommaOnlyFromTheKeypad) {
    // The pt-BR field would take a point for a thousands separator: "2.5" became 25.
    const struct {
        // The modifier decides how a point is read. In the third case 1, 2 and 5 come from the
        // main keys and just the point from the keypad, which is enough for 1,25; in the last the
        // point is dropped and 2 remains.
        QList<std::pair<char, Qt::KeyboardModifiers>> teclas;
        QString mostrado;
        double valor;
    } casos[] = {
        {{{'2', {}}, {',', {}}, {'5', {}}}, "2,5", 2.5},
        {{{'2', Qt::KeypadModifier}, {'.', Qt::KeypadModifier}, {'5', Qt::KeypadModifier}}, "2,5", 2.5},
        {{{'1', {}}, {'.', Qt::KeypadModifier}, {'2', {}}, {'5', {}}}, "1,25", 1.25},
        // Any other point is refused as it is typed: nothing is read into it.
        {{{'2', {}}, {'.', {}}}, "2", 2},
    };
    clica(w(), "BtIncluir");
    auto* preco = campo<QDoubleSpinBox>("EdPrVenda");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostrado.toStdString());
        // The value of the round before is selected and deleted, so the keys go into an empty
        // field instead of being added to the old number.
        preco->setFocus();
        preco->selectAll();
        QTest::keyClick(preco, Qt::Key_Backspace);
        for (const auto& [tecla, modificadores] : c.teclas)
            QTest::keyClick(preco, tecla, modificadores);
        EXPECT_EQ(preco->text(), c.mostrado);
        EXPECT_DOUBLE_EQ(preco->value(), c.valor);
    }

    // What the keypad typed is what is stored.
    escolheTexto(campo<QComboBox>("CbRep"), "BEIRA RIO");
    ed("EdCodigo")->setText("P1");
    ed("EdDescricao")->setText("PALMILHA");
    ed("EdUnd")->setText("PR");
    preco->setFocus();
    preco->selectAll();
    QTest::keyClick(preco, Qt::Key_Backspace);
    for (char t : {'2', '.', '5'})
        QTest::keyClick(preco, t, Qt::KeypadModifier);
    confirma("Confirma inclusão?");
    ASSERT_EQ(linhasDeFora(kProdutos).size(), 1);
    // The bars on both sides tie the match to the whole value, so neither 25 nor 2,55 would pass.
    EXPECT_TRUE(linhasDeFora(kProdutos)[0].contains("|PRVENDA=2,5|"))
        << linhasDeFora(kProdutos)[0].toStdString();
}

TEST_OF(TFCadProdutos, ALongDescriptionLoadedIsShownFromItsStart) {
    sql("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, QTDEMB, ATIVO, CODGRUPO, "
        "CODMARCA, REFPRO) VALUES (1, 'S1', 'PALMILHA COM SOLADO DE BORRACHA ANTIDERRAPANTE', 'PR', 0, "
        "0, 0, 3, 8, 'REFERENCIA MUITO LONGA DO FORNECEDOR')");
    clica(w(), "BtAlterar");
    escolhePelaConsulta("BEIRA RIO", "S1");
    for (const char* nome : {"EdDescricao", "EdRefPro"}) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(ed(nome)->text().isEmpty());
        // QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its tail;
        // position 0 shows that the form moved it back after loading.
        EXPECT_EQ(ed(nome)->cursorPosition(), 0);
    }
    // Typing in the field that has the focus goes on where the cursor is.
    ed("EdDescricao")->setFocus();
    // Position 8 is just behind PALMILHA, so the S makes PALMILHAS and the cursor ends at 9. Were
    // it sent back to the start on a change of text and not just on loading, it would be at 0.
    ed("EdDescricao")->setCursorPosition(8);
    typeText(ed("EdDescricao"), "S");
    EXPECT_TRUE(ed("EdDescricao")->text().startsWith("PALMILHAS COM"))
        << ed("EdDescricao")->text().toStdString();
    EXPECT_EQ(ed("EdDescricao")->cursorPosition(), 9);
}
