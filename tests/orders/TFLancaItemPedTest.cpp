/*
 * Drives the order item dialog through its widgets, as a user would, and checks what it shows,
 * where the focus goes and what it writes to the local database. The fixture inserts products,
 * fills the context with the manufacturer and tax rates, and creates the dialog hidden. A test
 * then prepares it for a new item or for an existing one, shows it, types into fields by leaving
 * them, saves, and reads the rows back through a connection of its own. An expected message has to
 * be queued in `msgs_` before the action that raises it, and `verifyAllShown` comes after.
 */
#include "orders/TFLancaItemPed.h"
#include "registries/TFPesqPro.h"

#include "support/JanelaTest.h"
#include "support/Teclado.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the global namespace,
// where QString lives. With it a failed comparison prints readable text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The item dialog on the window's databases: manufacturer 1 with a plain product,
// a packed one and one sold in colours and sizes; manufacturer 2 with its own.
class TFLancaItemPedTest : public JanelaTest {
protected:
    // The product rows go in before the dialog is created. TEN-05 has two colours and one size,
    // which is what makes the grid open for it; CX-12 is packed by 12.
    TFLancaItemPedTest() {
        for (const char* s : {
                 "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (1, 'TECIDOS SUL', 'TECSUL')",
                 "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (2, 'CALCADOS', 'CAL')",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                 "VALUES (1, 'CAL-02', 'CALÇA JEANS', 'PÇ', 120)",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, QTDEMB) "
                 "VALUES (1, 'CX-12', 'PARAFUSO CAIXA', 'CX', 10, 12)",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                 "VALUES (1, 'TEN-05', 'TENIS', 'PR', 200)",
                 "INSERT INTO TBGRADECORPRO (REPPRO, CODPRO, DESCCOR) VALUES (1, 'TEN-05', 'AZUL')",
                 "INSERT INTO TBGRADECORPRO (REPPRO, CODPRO, DESCCOR) VALUES (1, 'TEN-05', 'VERDE')",
                 "INSERT INTO TBGRADETAMPRO (REPPRO, CODPRO, DESCGRADE) VALUES (1, 'TEN-05', '38')",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                 "VALUES (2, 'BOTA', 'BOTA', 'PR', 80)",
             })
            sql(s);
        ctx.codRep = 1;
        ctx.nomeRep = "TECSUL";
        // These two rates come back as the proposed percentages, 10,00 in EdPercIpi and 5,00 in
        // EdPercSt.
        ctx.fatIpi = Money(10.0);
        ctx.fatSubTrib = Money(5.0);
        d = new TFLancaItemPed(w_.FbTrans, w_.FbTransLoc, &w_);
        // Keeps the code from each itemGravado signal in order, so a test can check both what was
        // recorded and how many times.
        QObject::connect(d, &TFLancaItemPed::itemGravado, [this](const QString& c) { gravados << c; });
    }
    // The dialog is a child of `w_`, but it is deleted here, while `w_` and `gravados` still
    // exist. A deleted child leaves its parent's list, so the window does not delete it again.
    ~TFLancaItemPedTest() override { delete d; }

    void abreInclusao() {
        d->PreparaInclusao(ctx);
        mostra();
    }
    // Qt gives keyboard focus only inside the active window, so the focus checks depend on this
    // wait. A failed ASSERT leaves this function but not the test that called it.
    void mostra() {
        d->show();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(waitFor([&] { return d->isActiveWindow(); }));
    }
    // Finds a control by its object name. A wrong name is reported and null is returned, so a
    // caller that uses the result at once still crashes after the message.
    template <class T = QLineEdit> T* c(const char* nome) {
        T* w = d->findChild<T*>(nome);
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // Types into the field and leaves it for another control.
    void digita(const char* nome, const QString& texto, const char* para = "CbAltPreco") {
        QLineEdit* e = c(nome);
        if (!d->isActiveWindow()) QApplication::setActiveWindow(d);
        e->setFocus();
        ASSERT_TRUE(waitFor([&] { return e->hasFocus(); }));
        e->setText(texto);
        // `para` must be another control that can take the focus, because leaving the field is
        // what makes the dialog look up the code or check the number. Setting the text alone does
        // not do it.
        QWidget* outro = d->findChild<QWidget*>(para);
        outro->setFocus();
        QApplication::processEvents();
    }
    void grava() {
        // `click()` does not move the focus to the button, so where the focus is afterwards is the
        // dialog's own choice, or simply where it was.
        c<QPushButton>("BtGravar")->click();
        QApplication::processEvents();
    }
    void sqlLocal(const QString& texto) {
        Query(w_.FbTransLoc, texto).exec();
        // Commits the row and keeps the same transaction open, which is the one the dialog works
        // with.
        w_.FbTransLoc.commitRetaining();
    }
    QStringList local(const QString& select) {
        // A separate connection sees only committed rows, so a match here also proves that the
        // dialog committed. The result has one string per row, as in "ITEM=7|QTDPRO=3".
        Database db = Database::attach(install_.localPath());
        Transaction t(db);
        return dumpQuery(t, select);
    }
    QWidget* foco() { return QApplication::focusWidget(); }

    ContextoItem ctx;
    TFLancaItemPed* d = nullptr;
    QStringList gravados;
};

TEST_OF(TFLancaItemPed, IncludesAnItemAndStaysReadyForTheNext) {
    abreInclusao();
    EXPECT_EQ(d->windowTitle(), "Inclusão de ítens no pedido...");
    EXPECT_EQ(d->height(), 275);
    EXPECT_EQ(foco(), c("EdCodPro"));
    digita("EdCodPro", "CAL-02", "EdQtd");
    EXPECT_EQ(c<QLabel>("DBText1")->text(), "CALÇA JEANS");
    EXPECT_EQ(c("EdVlUnitario")->text(), "120,00");
    // The price stays locked while CbAltPreco is on its starting choice; TypedPrice covers the
    // other one.
    EXPECT_FALSE(c("EdVlUnitario")->isEnabled());
    EXPECT_EQ(c("EdPercIpi")->text(), "10,00");
    EXPECT_EQ(c("EdPercSt")->text(), "5,00");
    EXPECT_EQ(c("EdQtd")->text(), "1,000");
    digita("EdQtd", "3");
    digita("EdDescItem", "10");
    // 3 x 120,00 = 360,00, less 10 % gives 324,00, without taxes. The net value checked next is
    // for one unit and starts from 120,00 less 10 % = 108,00.
    EXPECT_EQ(c("EdTotalItem")->text(), "324,00");
    // 108 + IPI 10,80 + ST 5 % of 118,80 = 5,94
    EXPECT_EQ(c<QLabel>("LblVlLiqPro")->text(), "124,74");
    grava();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(gravados, QStringList{"CAL-02"});
    // PRALTERADO holds the price in use even when nobody typed one, here the list price of 120.
    EXPECT_EQ(
        local(
            "SELECT ITEM, CODPRO, QTDPRO, PRALTERADO, PERCDESCTO, PERCIPI, PERCSUBTRIBUT FROM TBITEMPEDTMP"),
        QStringList{"ITEM=1|CODPRO=CAL-02|QTDPRO=3|PRALTERADO=120|PERCDESCTO=10|PERCIPI=10|PERCSUBTRIBUT=5"});
    // Ready for the next one.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(c("EdCodPro")->text(), "");
    EXPECT_EQ(c("EdQtd")->text(), "1,000");
    EXPECT_EQ(c("EdVlUnitario")->text(), "0,00");
    EXPECT_EQ(foco(), c("EdCodPro"));

    // The same product again is refused.
    digita("EdCodPro", "CAL-02", "EdQtd");
    // Queued after the code is typed, because leaving the field accepts a repeated product; the
    // refusal comes on saving.
    msgs_->expect(MessageKind::Information, "Ítem já lançado no pedido!");
    grava();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(foco(), c("EdCodPro"));
}

TEST_OF(TFLancaItemPed, TypedPrice) {
    abreInclusao();
    digita("EdCodPro", "CAL-02", "EdQtd");
    c<QComboBox>("CbAltPreco")->setCurrentIndex(1);
    EXPECT_TRUE(c("EdVlUnitario")->isEnabled());
    EXPECT_EQ(c("EdVlUnitario")->text(), "120,00"); // the mode does not change the price
    // Typed price mode with the list price left in place is refused, and the focus goes back to
    // the mode, not to the price.
    msgs_->expectStartingWith(MessageKind::Warning,
                              "Preço unitário informado está igual ao preço do produto.");
    grava();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(foco(), c<QComboBox>("CbAltPreco"));
    // One cent below the list price is enough to be accepted.
    digita("EdVlUnitario", "119,99");
    grava();
    EXPECT_TRUE(msgs_->verifyAllShown());
    // PRUNITARIO keeps the list price and PRALTERADO the typed one. The single row also shows that
    // the refused save wrote nothing.
    EXPECT_EQ(local("SELECT PRALTERADO, PRUNITARIO, ALTEROUVALOR FROM TBITEMPEDTMP"),
              QStringList{"PRALTERADO=119,99|PRUNITARIO=120|ALTEROUVALOR=1"});
}

// Bad input: the message, the field that takes the focus, nothing written.
TEST_OF(TFLancaItemPed, BadInput) {
    // `grava` tells when the message is due: true means on saving, false on leaving `campo`, or
    // the code field when `campo` is null. BOTA exists, but under manufacturer 2 while the context
    // is on 1, so it counts as not found. 18 is refused for CX-12 because 18 / 12 leaves 6.
    struct Caso {
        const char* codigo;
        const char* campo; // typed after the code
        const char* texto;
        bool grava;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"NADA", nullptr, nullptr, false, "Código do produto não encontrado para a representada!",
         "EdCodPro"},
        {"BOTA", nullptr, nullptr, false, "Código do produto não encontrado para a representada!",
         "EdCodPro"},
        {"", nullptr, nullptr, true, "Informe o código do produto!", "EdCodPro"},
        {"CAL-02", "EdQtd", "abc", false, "Valor inválido!", "EdQtd"},
        {"CAL-02", "EdDescItem", "1x", false, "Valor inválido!", "EdDescItem"},
        {"CAL-02", "EdQtd", "0", true, "Quantidade inválida!", "EdQtd"},
        {"CAL-02", "EdQtd", "-2", true, "Quantidade inválida!", "EdQtd"},
        {"CX-12", "EdQtd", "18", true, "Quantidade informada deve ser multipla de: 12", "EdQtd"},
        {"TEN-05", nullptr, nullptr, true, "Grade do ítem deve ser informada!", "CbCor"},
    };
    abreInclusao();
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.codigo) + " " + (k.texto ? k.texto : ""));
        // Clears what the previous case left, since the dialog stays open through the whole loop.
        d->PreparaInclusao(ctx);
        QApplication::setActiveWindow(d);
        // True for the cases where leaving the code field already raises the message, so it has to
        // be queued before `digita`. The empty code is not one of them: it passes quietly until
        // the save.
        const bool naSaida = !k.campo && !k.grava;
        if (naSaida) msgs_->expect(MessageKind::Information, k.mensagem);
        digita("EdCodPro", k.codigo, "EdQtd");
        if (k.campo) {
            if (!k.grava) msgs_->expect(MessageKind::Information, k.mensagem);
            // The focus has to go to a field other than the one typed into, or the value would not
            // be checked.
            digita(k.campo, k.texto, k.campo == std::string("EdQtd") ? "EdDescItem" : "EdQtd");
        }
        if (k.grava) {
            msgs_->expect(MessageKind::Information, k.mensagem);
            grava();
        }
        EXPECT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(foco(), d->findChild<QWidget*>(k.foco));
    }
    // Counted once after the loop, so one row written by any of the cases would fail it.
    EXPECT_EQ(local("SELECT COUNT(*) AS N FROM TBITEMPEDTMP"), QStringList{"N=0"});
}

TEST_OF(TFLancaItemPed, ColourAndSizeGrid) {
    abreInclusao();
    digita("EdCodPro", "TEN-05", "EdQtd");
    EXPECT_TRUE(c<QGroupBox>("PlGrade")->isVisible());
    EXPECT_EQ(d->height(), 474);
    // With a grid the quantity is the sum of its lines, so it cannot be typed. The focus asked for
    // EdQtd ends up on CbAltPreco.
    EXPECT_FALSE(c("EdQtd")->isEnabled());
    EXPECT_EQ(foco(), c<QComboBox>("CbAltPreco"));
    auto* cor = c<QComboBox>("CbCor");
    auto* tam = c<QComboBox>("CbTam");
    auto* lista = c<QTableWidget>("GridGrade");
    // Fills in one grid line and adds it, with `aviso` as the warning expected, if there is one.
    // `findText` gives -1 for a text the list lacks, and index -1 clears the combo.
    auto linha = [&](const QString& co, const QString& ta, const QString& q, const char* aviso = nullptr) {
        cor->setCurrentText(co);
        cor->setCurrentIndex(cor->findText(co));
        tam->setCurrentIndex(tam->findText(ta));
        c("EdQtdGr")->setText(q);
        if (aviso) msgs_->expect(MessageKind::Warning, aviso);
        c<QPushButton>("BtIncluirGr")->click();
        EXPECT_TRUE(msgs_->verifyAllShown()) << aviso;
    };
    linha("AZUL", "38", "3");
    // A colour without a size is a valid line. The quantity becomes 3 + 2,5 = 5,500 and the total
    // 5,5 x 200,00 = 1.100,00.
    linha("AZUL", "", "2,5");
    EXPECT_EQ(c("EdQtd")->text(), "5,500");
    EXPECT_EQ(c("EdTotalItem")->text(), "1.100,00");
    // The pair of colour and size must be unique: AZUL/38 is already there, even though the
    // quantity differs. None of the three refused lines changes the row count.
    linha("AZUL", "38", "1", "Grade já inclusa na para o ítem!");
    linha("", "", "1", "Informe Cor/Tamanho da grade!");
    linha("VERDE", "38", "0", "Informe a quantidade da grade!");
    EXPECT_EQ(lista->rowCount(), 2);
    EXPECT_EQ(c("EdQtdGr")->text(), "0"); // kept after a refused quantity

    // F2 changes the current line's quantity.
    lista->setCurrentCell(1, 0); // AZUL/38 after AZUL/->
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_F2);
    EXPECT_TRUE(c<QWidget>("PlQtdGr")->isVisible());
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(c<QLabel>("LblTamAlt")->text(), "38");
    c("EdQtdGrAlt")->setText("0");
    msgs_->expect(MessageKind::Information, "Quantidade não pode ser menor ou igual a zero(0)!");
    c<QPushButton>("BtConfirmaAlt")->click();
    EXPECT_TRUE(msgs_->verifyAllShown());
    // A refused quantity leaves the editor open for another try.
    EXPECT_TRUE(c<QWidget>("PlQtdGr")->isVisible());
    c("EdQtdGrAlt")->setText("4");
    c<QPushButton>("BtConfirmaAlt")->click();
    EXPECT_FALSE(c<QWidget>("PlQtdGr")->isVisible());
    // The line goes from 3 to 4, so the sum is 4 + 2,5 = 6,500.
    EXPECT_EQ(c("EdQtd")->text(), "6,500");

    // Delete in the list removes the current line.
    lista->setCurrentCell(0, 0);
    QTest::keyClick(lista, Qt::Key_Delete);
    EXPECT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(c("EdQtd")->text(), "4,000");
    grava();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(local("SELECT CODPRO, COR, TAMANHO, QTDGRADE FROM TBGRADEITEMTMP"),
              QStringList{"CODPRO=TEN-05|COR=AZUL|TAMANHO=38|QTDGRADE=4"});
    EXPECT_EQ(local("SELECT QTDPRO FROM TBITEMPEDTMP"), QStringList{"QTDPRO=4"});
    // The grid lines of an item go to TBGRADEITEMTMP, and saving leaves TBGRADEJOB empty.
    EXPECT_EQ(local("SELECT COUNT(*) AS N FROM TBGRADEJOB"), QStringList{"N=0"});
    // Saving a new item resets the dialog, which closes the grid again.
    EXPECT_FALSE(c<QGroupBox>("PlGrade")->isVisible());
}

TEST_OF(TFLancaItemPed, AltersAnItemAndCloses) {
    // The first item of an empty order gets number 1, so a 7 still there after saving shows that
    // the item kept its own number. Its quantity of 2 agrees with the single grid line inserted
    // next.
    sqlLocal("INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, CODREP, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, "
             "PERCDESCTO, "
             "PERCIPI, PERCSUBTRIBUT, TOTAL, ALTEROUVALOR, SELECEXC) VALUES ('TEN-05', 7, 1, 2, 200, 200, "
             "200, 0, 10, 0, "
             "400, 0, 'N')");
    sqlLocal(
        "INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('TEN-05', '38', 'AZUL', 2)");
    // Both rows must be in place before this call, which loads the item and its grid into the
    // dialog.
    d->PreparaAlteracao(ctx, "TEN-05");
    mostra();
    EXPECT_FALSE(c("EdCodPro")->isEnabled());
    EXPECT_EQ(c("EdCodPro")->text(), "TEN-05");
    EXPECT_EQ(c("EdQtd")->text(), "2,000");
    EXPECT_FALSE(c("EdQtd")->isEnabled());
    EXPECT_EQ(c<QTableWidget>("GridGrade")->rowCount(), 1);
    EXPECT_EQ(d->height(), 474);
    EXPECT_EQ(foco(), c<QComboBox>("CbAltPreco"));
    c<QComboBox>("CbCor")->setCurrentIndex(c<QComboBox>("CbCor")->findText("VERDE"));
    c<QComboBox>("CbTam")->setCurrentIndex(c<QComboBox>("CbTam")->findText("38"));
    c("EdQtdGr")->setText("1");
    c<QPushButton>("BtIncluirGr")->click();
    grava();
    EXPECT_TRUE(msgs_->verifyAllShown());
    // Saving an altered item closes the dialog as accepted, whereas saving a new one keeps it
    // open.
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The quantity is summed again from the old and the new line, 2 + 1 = 3.
    EXPECT_EQ(local("SELECT ITEM, QTDPRO FROM TBITEMPEDTMP"), QStringList{"ITEM=7|QTDPRO=3"});
    EXPECT_EQ(local("SELECT COR, QTDGRADE FROM TBGRADEITEMTMP ORDER BY COR"),
              (QStringList{"COR=AZUL|QTDGRADE=2", "COR=VERDE|QTDGRADE=1"}));
}

} // namespace

namespace {

// F11 opens the product search for the dialog's manufacturer; Esc closes the grid
// quantity editor first, then the dialog.
TEST_OF(TFLancaItemPed, SearchAndKeys) {
    ctx.codRep = 1;
    abreInclusao();
    // Set to 0 first, so the 1 seen later can only have been put there when the search was opened.
    CodRepPesqPro = 0;
    int repDaPesquisa = -1;
    // Registered before F11 is pressed, as the search is modal and has to be closed from inside
    // this callback. It copies the manufacturer while the search is open; -1 means that it never
    // opened.
    auto vistos = aoAbrirModal<TFPesqPro>([&](TFPesqPro& p) {
        repDaPesquisa = CodRepPesqPro;
        p.reject();
    });
    QTest::keyClick(c("EdCodPro"), Qt::Key_F11);
    ASSERT_TRUE(waitFor([&] { return repDaPesquisa != -1; }));
    EXPECT_EQ(repDaPesquisa, 1);
    // The search took the activation, and the focus checks that follow need it back on the dialog.
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(waitFor([&] { return d->isActiveWindow(); }));

    digita("EdCodPro", "TEN-05", "EdQtd");
    auto* cor = c<QComboBox>("CbCor");
    cor->setCurrentIndex(cor->findText("AZUL"));
    // The colour alone makes the line, with the quantity left as the dialog presents it.
    c<QPushButton>("BtIncluirGr")->click();
    auto* lista = c<QTableWidget>("GridGrade");
    lista->setCurrentCell(0, 0);
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_F2);
    ASSERT_TRUE(c<QWidget>("PlQtdGr")->isVisible());
    QTest::keyClick(c("EdQtdGrAlt"), Qt::Key_Escape);
    EXPECT_FALSE(c<QWidget>("PlQtdGr")->isVisible());
    EXPECT_TRUE(lista->isVisible());
    EXPECT_TRUE(d->isVisible());
    // The same key again, now with the editor closed, reaches the dialog and closes it.
    QTest::keyClick(lista, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(msgs_->verifyAllShown());
}

// A client that pays no IPI gets 0 proposed; Enter moves on; F5 saves.
TEST_OF(TFLancaItemPed, NoIpiAndF5) {
    // This overrides the 10 % that the context still carries in `fatIpi`.
    ctx.semIpi = true;
    abreInclusao();
    digita("EdCodPro", "CAL-02", "EdQtd");
    EXPECT_EQ(c("EdPercIpi")->text(), "0,00");
    // Enter moves on to the next control.
    ASSERT_EQ(foco(), c("EdQtd"));
    QTest::keyClick(c("EdQtd"), Qt::Key_Return);
    EXPECT_EQ(foco(), c<QComboBox>("CbAltPreco"));
    // The key is sent to EdQtd although the focus has moved to the combo; F5 saves without the
    // button being clicked.
    QTest::keyClick(c("EdQtd"), Qt::Key_F5);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(local("SELECT CODPRO, PERCIPI FROM TBITEMPEDTMP"), QStringList{"CODPRO=CAL-02|PERCIPI=0"});
}

} // namespace

// The keyboard without Enter: Tab from the last field reaches "[F5] &Gravar",
// Space on it and Alt+G record the item, Alt+C leaves, and no two controls in
// view share an Alt letter, with the colour and size grid shut or open.
TEST_OF(TFLancaItemPed, SpaceTabAndAltLettersRecordTheItem) {
    abreInclusao();
    // Joined into one text, so a failure lists the controls at fault instead of just a count.
    EXPECT_EQ(conflitosVisiveis(d).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(d).join('\n').toStdString(), "");
    digita("EdCodPro", "CAL-02", "EdQtd");
    // Presses on from EdQtd until the save button is reached. The list leaves out the starting
    // field and includes the button, which is why EdQtd is put in front for the order check below.
    const QList<QWidget*> ordem =
        caminha(d, c("EdQtd"), [](QWidget* w) { return w->objectName() == "BtGravar"; });
    EXPECT_EQ(nomesDe(ordem).join(' ').toStdString(), "CbAltPreco EdDescItem EdPercIpi EdPercSt BtGravar")
        << "the price is not typed while the list price holds";
    EXPECT_EQ(foraDeOrdem(QList<QWidget*>{c("EdQtd")} + ordem).toStdString(), "");
    ASSERT_EQ(foco(), c<QPushButton>("BtGravar"));
    QTest::keyClick(foco(), Qt::Key_Space);
    EXPECT_EQ(gravados, QStringList{"CAL-02"});

    // A second product is needed, since CAL-02 is now in the order and would be refused. Adding it
    // with the dialog open works because the code is looked up on leaving the field.
    sql("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) VALUES (1, 'MEIA', 'MEIA', 'PR', "
        "5)");
    digita("EdCodPro", "MEIA", "EdQtd");
    altLetra(d, 'G');
    EXPECT_TRUE(waitFor([&] { return gravados.size() == 2; }));
    EXPECT_TRUE(msgs_->verifyAllShown());

    // TEN-05 opens the grid and brings more controls into view, so the Alt letters are checked a
    // second time.
    digita("EdCodPro", "TEN-05", "EdQtd");
    ASSERT_TRUE(c<QGroupBox>("PlGrade")->isVisible());
    EXPECT_EQ(conflitosVisiveis(d).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(d).join('\n').toStdString(), "");
    altLetra(d, 'C');
    EXPECT_TRUE(waitFor([&] { return !d->isVisible(); }));
    // Still the two earlier items: leaving with Alt+C does not record TEN-05.
    EXPECT_EQ(gravados.size(), 2);
}
