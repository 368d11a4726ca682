/*
 * Checks the carrier inquiry: prefix search by trade or legal name, grid layout, keyboard order,
 * and F2, which opens the carrier in its registry. The fixture stores five carriers and opens the
 * window; consulta then types a text, picks the kind of name and presses Enter, and coluna reads
 * the result back in grid order. Changing the text or kind afterwards empties the result, so a
 * test has to search again before using the grid. Rights come from the options granted: without
 * them F2 shows the carrier read-only.
 */
#include "ListasEnderecoKit.h"
#include "RegistroBotoesKit.h"

#include "db/RowsModel.h"
#include "registries/TFCadTransp.h"
#include "registries/TFConsultaTransp.h"
#include "support/Teclado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

using namespace velmora;
using namespace velmora::test;

namespace {

// Shown when a search finds no row.
const QString kNenhuma = "Não há transportadoras cadastradas com o conteúdo descrito.";

class TFConsultaTranspTest : public RegistroBotoesBase {
protected:
    void SetUp() override {
        RegistroBotoesBase::SetUp();
        // Carriers refer to a district and a city by code, so the address lists go in first.
        insereListasEndereco(w_.FbTrans);
        // Code, legal name, trade name.
        const struct {
            // Code 0 is the "no carrier" record. Its trade name also begins with TRANS, so a
            // search that failed to leave it out would list it.
            int codigo;
            const char *nome, *fantasia;
        } linhas[] = {{0, "SEM TRANSPORTADORA", "TRANS NENHUMA"},
                      {1, "ZETA CARGAS LTDA", "Transvale"},
                      {2, "ALFA TRANSPORTES", "RODOTRANS"},
                      {3, "TRANSPORTADORA BETA", "trans beta"},
                      {4, "GAMA LOG", "TRANSAMAZONICA"}};
        // One statement run for each row: only code and names change, while the other values are
        // fixed in the text.
        Query q(w_.FbTrans,
                "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP, FANTRANSP, CNPJTRANSP, FONE1TRANSP, "
                "FONE2TRANSP, CODBAITRANSP, CODCIDTRANSP, UFTRANSP) "
                "VALUES (:C, :N, :F, '1234', '1930000000', '1930000001', 1, 5, 'SP')");
        for (const auto& l : linhas) {
            q.setParam("C", l.codigo);
            q.setParam("N", QString::fromUtf8(l.nome));
            q.setParam("F", QString::fromUtf8(l.fantasia));
            q.exec();
        }
        w_.FbTrans.commitRetaining();
        tela_ = abre<TFConsultaTransp>();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // tela_ without checking it.
        ASSERT_TRUE(tela_);
    }

    // Types the text, picks the kind and leaves the kind list, as the user does.
    void consulta(const QString& texto, int tipo) {
        // The text comes first, because the search starts with Enter on the kind list and takes
        // the text as it stands then. Both changes close an earlier result, so the rows seen
        // afterwards belong to this search.
        digita(tela_->EdConteudo, texto);
        tela_->CbConsultaPor->setFocus(Qt::OtherFocusReason);
        tela_->CbConsultaPor->setCurrentIndex(tipo);
        enter();
    }
    QStringList coluna(const QString& campo) {
        QStringList out;
        RowsModel* r = tela_->resultado();
        for (int i = 0; i < r->rowCount(); ++i)
            out << Field(r->value(i, campo)).asText();
        return out;
    }

    QPointer<TFConsultaTransp> tela_;
};

} // namespace

TEST_OF(TFConsultaTransp, LayoutAndGridColumns) {
    EXPECT_EQ(tela_->objectName(), "TFConsultaTransp");
    EXPECT_EQ(tela_->windowTitle(), "Consulta de transportadoras...");
    EXPECT_EQ(tela_->CbConsultaPor->currentText(), "Fantasia");
    EXPECT_EQ(tela_->CbConsultaPor->count(), 2);
    EXPECT_EQ(tela_->CbConsultaPor->itemText(1), "Nome/Razão Social");
    EXPECT_EQ(tela_->LblDica->text(), "F2 - Alterar cadastro.");
    EXPECT_EQ(tela_->BtSair->text(), "&Sair");

    consulta("trans", 0);
    QStringList titulos;
    QHeaderView* cab = tela_->DBGrid1->horizontalHeader();
    auto* modelo = tela_->DBGrid1->model();
    // Walks the columns as shown on screen, from left to right, and maps each position to its
    // model column. Hidden columns are skipped, so the titles are those a user sees.
    for (int v = 0; v < cab->count(); ++v) {
        const int c = cab->logicalIndex(v);
        if (!tela_->DBGrid1->isColumnHidden(c)) titulos << modelo->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titulos,
              QStringList({"Cód:", "Razão social:", "Nome de Fantasia:", "CNPJ:", "Fone1:", "Fone2:"}));
    // Odd records money green, the others white, black text.
    ASSERT_GE(modelo->rowCount(), 2);
    // Row 0 is the first record, hence an odd one.
    EXPECT_EQ(modelo->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(modelo->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(modelo->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
}

// For "TRANS" the second letter puts TRANSAMAZONICA before Transvale, and the small t puts "trans
// beta" last: 4, 1, 3. An empty text lists all carriers but code 0, with RODOTRANS in front.
// "transp" by legal name finds just TRANSPORTADORA BETA, because ALFA TRANSPORTES has the word in
// the middle.
TEST_OF(TFConsultaTransp, PrefixSearchIgnoresCaseAndNeverListsCodeZero) {
    const struct {
        QString texto;
        int tipo;
        QStringList codigos;
    } casos[] = {
        // By trade name as stored: capitals sort before small letters.
        {"TRANS", 0, {"4", "1", "3"}}, // TRANSAMAZONICA, Transvale, trans beta
        {"trans b", 0, {"3"}},         {"", 0, {"2", "4", "1", "3"}},
        {"transp", 1, {"3"}},          {"", 1, {"2", "4", "3", "1"}}, // by legal name
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " / " + std::to_string(c.tipo));
        consulta(c.texto, c.tipo);
        EXPECT_EQ(coluna("CODTRANSP"), c.codigos);
        // After a hit the focus moves to the grid, ready for the arrows and F2.
        EXPECT_TRUE(tela_->DBGrid1->hasFocus());
    }
    // Changing the text or the kind closes the result.
    digita(tela_->EdConteudo, "T");
    EXPECT_EQ(tela_->resultado()->rowCount(), 0);
    consulta("TRANS", 0);
    tela_->CbConsultaPor->setCurrentIndex(1);
    EXPECT_EQ(tela_->resultado()->rowCount(), 0);
}

// The only trade name holding this word is "TRANS NENHUMA", where it is not at the start. The text
// is left selected, so typing again replaces it.
TEST_OF(TFConsultaTransp, NothingFoundSelectsTheTextAgain) {
    msgs_->expect(MessageKind::Information, kNenhuma);
    consulta("NENHUMA", 0);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->EdConteudo->hasFocus());
    EXPECT_EQ(tela_->EdConteudo->selectedText(), "NENHUMA");
}

TEST_OF(TFConsultaTransp, F2OpensTheCarrierInTheRegistryToBeAltered) {
    concedeTudo("01.06");
    consulta("trans b", 0);
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F2);
    auto* cadastro = w_.areaFilhas()->findChild<TFCadTransp*>();
    ASSERT_TRUE(cadastro);
    // Mode 2 is altering: the fields are filled and open for change.
    EXPECT_EQ(cadastro->modo(), 2);
    EXPECT_EQ(cadastro->EdCodigo->text(), "3");
    EXPECT_EQ(cadastro->EdDescricao->text(), "TRANSPORTADORA BETA");
    EXPECT_TRUE(cadastro->EdDescricao->isEnabled());

    // Again from the inquiry: the open registry comes forward with the other carrier.
    w_.areaFilhas()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(tela_->parentWidget()));
    consulta("transa", 0);
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F2);
    // The same registry window is reused, so the pointer taken above now shows carrier 4.
    EXPECT_EQ(w_.areaFilhas()->findChildren<TFCadTransp*>().size(), 1);
    EXPECT_EQ(cadastro->EdCodigo->text(), "4");
    EXPECT_EQ(cadastro->EdFantasia->text(), "TRANSAMAZONICA");
}

// No option is granted here. The refusal is announced, yet the registry still opens on the carrier
// with its fields and confirm button disabled.
TEST_OF(TFConsultaTransp, F2WithoutTheAlterOptionShowsTheCarrierReadOnly) {
    consulta("rodo", 0);
    msgs_->expect(MessageKind::Information, "Usuário não habilitado para esta operação.");
    QTest::keyClick(tela_->DBGrid1, Qt::Key_F2);
    ASSERT_TRUE(msgs_->verifyAllShown());
    auto* cadastro = w_.areaFilhas()->findChild<TFCadTransp*>();
    ASSERT_TRUE(cadastro);
    EXPECT_EQ(cadastro->EdDescricao->text(), "ALFA TRANSPORTES");
    EXPECT_FALSE(cadastro->EdDescricao->isEnabled());
    EXPECT_FALSE(cadastro->BtConfirmar->isEnabled());

    // F2 on an empty result does nothing.
    digita(tela_->EdConteudo, "X");
    w_.areaFilhas()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(tela_->parentWidget()));
    QTest::keyClick(tela_->EdConteudo, Qt::Key_F2);
}

TEST_OF(TFConsultaTransp, OpensEmptyWithTheFocusInTheText) {
    // Focus arrives through the event loop after the window opens, so it is waited for.
    EXPECT_TRUE(waitFor([&] { return tela_->EdConteudo->hasFocus(); }));
    EXPECT_EQ(tela_->EdConteudo->text(), "");
    // What is typed at once lands in the text.
    typeText(QApplication::focusWidget(), "RODO");
    EXPECT_EQ(tela_->EdConteudo->text(), "RODO");
}

TEST_OF(TFConsultaTransp, ACarrierDeletedMeanwhileLeavesTheResultOnActivation) {
    consulta("TRANS", 0);
    ASSERT_EQ(coluna("CODTRANSP"), QStringList({"4", "1", "3"}));
    // Row 2 is carrier 3. The current column is kept so that only the row changes.
    tela_->DBGrid1->setCurrentIndex(
        tela_->DBGrid1->model()->index(2, tela_->DBGrid1->currentIndex().column()));
    executaDdl({"DELETE FROM TBTRANSP WHERE CODTRANSP = 1"});

    // Coming back to the window reads the result again. Carrier 3 moves up from row 2 to row 1
    // once carrier 1 is gone, so the cursor has to be put back by code; keeping the row number
    // would point past the end.
    voltaParaTela(tela_);
    EXPECT_EQ(coluna("CODTRANSP"), QStringList({"4", "3"}));
    const int atual = tela_->DBGrid1->currentIndex().row();
    ASSERT_GE(atual, 0);
    EXPECT_EQ(Field(tela_->resultado()->value(atual, "CODTRANSP")).asText(), "3")
        << "the carrier under the cursor stays there";
    EXPECT_EQ(tela_->EdConteudo->text(), "TRANS");
}

TEST_OF(TFConsultaTransp, EscCloses) {
    tela_->EdConteudo->setFocus();
    QTest::keyClick(tela_->EdConteudo, Qt::Key_Escape);
    // Waits for the window to be destroyed, not just hidden; that happens after the key event has
    // returned.
    EXPECT_TRUE(waitFor([&] { return tela_.isNull(); }));
}

// Tab and Enter go through the inquiry in reading order, round the whole chain,
// with a result listed.
TEST_OF(TFConsultaTransp, TabAndEnterFollowTheReadingOrder) {
    // A listed result brings the grid into the round as well.
    consulta("trans", 1);
    for (const bool porEnter : {false, true}) {
        SCOPED_TRACE(porEnter ? "Enter" : "Tab");
        QWidget* inicio = tela_->EdConteudo;
        inicio->setFocus();
        ASSERT_TRUE(waitFor([&] { return inicio->hasFocus(); }));
        QList<QWidget*> ordem{inicio};
        // The round normally ends when a control comes up a second time or the window is no longer
        // visible. The limit of 20 steps stops the test from running forever if neither happens.
        for (int i = 0; i < 20; ++i) {
            QWidget* atual = QApplication::focusWidget();
            // The grid keeps Enter for itself: Tab leaves it, as a person does.
            QTest::keyClick(atual, porEnter && !qobject_cast<QAbstractItemView*>(atual) ? Qt::Key_Return
                                                                                        : Qt::Key_Tab);
            QWidget* proximo = QApplication::focusWidget();
            if (!proximo || ordem.contains(proximo) || !tela_->isVisible()) break;
            ordem << proximo;
        }
        EXPECT_EQ(nomesDe(ordem).join(' ').toStdString(), "EdConteudo CbConsultaPor DBGrid1 BtSair");
        EXPECT_EQ(foraDeOrdemNaVolta(ordem).toStdString(), "") << nomesDe(ordem).join(' ').toStdString();
    }
}
