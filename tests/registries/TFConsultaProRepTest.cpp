/*
 * Checks the product inquiry by supplier: its filters and sort orders, the clearing of brand and
 * group, and the quick edit panel opened with F2 on a grid row. The fixture seeds five products,
 * opens the dialog and picks the first supplier; tests then set fields by object name, call
 * Pesquisa and read the codes listed. Quick edit tests grant an option, place the cursor by row
 * number, which depends on the chosen order, and then compare the stored rows and the log. A
 * derived fixture repeats the permission check under edition 1.
 */
#include "registries/TFConsultaProRep.h"
#include "CadastrosKit.h"
#include "db/RowsModel.h"
#include "registries/ListaProdutos.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace velmora;
using namespace velmora::test;

namespace {

class TFConsultaProRepTest : public CadastrosBase {
protected:
    // The edition has to reach the base constructor, so a derived fixture passes it here and not
    // in SetUp.
    explicit TFConsultaProRepTest(int edicao = 0) : CadastrosBase(edicao) {}
    void SetUp() override {
        sql("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (1, 'BEIRA RIO')");
        sql("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (2, 'PICCADILLY')");
        sql("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (3, 'CALCADOS')");
        sql("INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (8, 'MOLECA')");
        // Codes are text, so they sort as "10", "2", "30", "4". ATIVO 0 marks an active product
        // and 1 an inactive one. Code 10 exists under both suppliers, which shows whether a search
        // or an update keeps to the chosen one.
        const char* produtos[][7] = {
            // rep, code, description, unit, price, active, brand
            {"1", "10", "TENIS", "PR", "50", "0", "8"},
            {"1", "2", "BOTA", "UN", "90", "1", "0"},
            {"1", "30", "BOLSA", "CX", "20", "0", "8"},
            {"1", "4", "TENIS INFANTIL", "DZ", "40", "0", "0"},
            {"2", "10", "SAPATILHA", "PR", "30", "0", "0"},
        };
        for (const auto& p : produtos) {
            // The code is used twice, as the key and to build the reference: product 30 gets
            // REFPRO "REF30". Group 3 and six per pack are the same for all rows.
            Query q(tr(), "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, ATIVO, CODMARCA, "
                          "CODGRUPO, QTDEMB, REFPRO) VALUES (:R, :C, :D, :U, :P, :A, :M, 3, 6, 'REF' || :C)");
            q.setParam("R", QString(p[0]).toInt());
            q.setParam("C", QString(p[1]));
            q.setParam("D", QString(p[2]));
            q.setParam("U", QString(p[3]));
            q.setParam("P", QString(p[4]).toDouble());
            q.setParam("A", QString(p[5]).toInt());
            q.setParam("M", QString(p[6]).toInt());
            q.exec();
        }
        sql("INSERT INTO TBGRADETAMPRO (REPPRO, CODPRO, DESCGRADE) VALUES (1, '10', '40')");
        // Created after the rows are stored, so that its lists of suppliers, brands and groups can
        // already offer them.
        dlg_ = std::make_unique<TFConsultaProRep>();
        mostra(dlg_.get());
        // A supplier is required: without one Pesquisa refuses to run.
        escolheTexto(campo<QComboBox>("CbRep"), "BEIRA RIO");
    }
    // Destroys the dialog while the base fixture it works with still exists.
    void TearDown() override { dlg_.reset(); }

    template <class T> T* campo(const char* nome) { return achaEm<T>(dlg_.get(), nome); }
    // A closed result, where produtos() is null, and a result without rows both give an empty
    // list. Tests that need to tell them apart ask produtos() directly.
    QStringList codigos() {
        QStringList out;
        if (const RowsModel* dados = dlg_->lista()->produtos())
            for (int i = 0; i < dados->rowCount(); ++i)
                out << dados->value(i, "CODPRO").toString();
        return out;
    }

    std::unique_ptr<TFConsultaProRep> dlg_;
};

} // namespace

// Each pass sets every filter, so nothing carries over from the one before. By unit the order is
// CX, DZ, PR, UN, which gives 30, 4, 10, 2; by price it is 20, 40, 50, 90, which gives the same
// codes. Code "1" finds nothing although "10" begins with it. SAPATILHA, of the other supplier, is
// never listed.
TEST_OF(TFConsultaProRep, FiltersAndOrders) {
    const struct {
        const char* codigo;
        const char* descricao;
        const char* marca;
        const char* situacao;
        const char* ordem;
        QStringList esperado;
    } casos[] = {
        {"", "", "", "Todos", "Código", {"10", "2", "30", "4"}},
        {"", "", "", "Todos", "Unidade", {"30", "4", "10", "2"}},
        {"", "", "", "Todos", "Preço", {"30", "4", "10", "2"}},
        {"", "", "", "Ativo", "Descrição", {"30", "10", "4"}},
        {"", "", "", "Inativo", "Descrição", {"2"}},
        // The code is an exact match; the description a prefix ignoring case.
        {"1", "", "", "Todos", "Código", {}},
        {"10", "", "", "Todos", "Código", {"10"}},
        {"", "tenis", "", "Todos", "Código", {"10", "4"}},
        {"", "", "MOLECA", "Todos", "Código", {"10", "30"}},
    };
    for (const auto& c : casos) {
        campo<QLineEdit>("EdCodigo")->setText(c.codigo);
        campo<QLineEdit>("EdDescricao")->setText(c.descricao);
        if (*c.marca)
            escolheTexto(campo<QComboBox>("CbMarca"), c.marca);
        else
            campo<QComboBox>("CbMarca")->setCurrentIndex(-1);
        escolheTexto(campo<QComboBox>("CbSituacao"), c.situacao);
        escolheTexto(campo<QComboBox>("CbOrdem"), c.ordem);
        FakeMessages msgs;
        // An empty result is both announced in a box and returned as false; a search with rows
        // must show no box.
        if (c.esperado.isEmpty()) msgs.expect(MessageKind::Information, "Pesquisa não obteve resultado!");
        EXPECT_EQ(dlg_->Pesquisa(), !c.esperado.isEmpty());
        EXPECT_LINHAS(codigos(), c.esperado);
        EXPECT_TEXTO(campo<QLabel>("LblQtd")->text(), QString::number(c.esperado.size()));
    }
    // A filter change closes the result.
    campo<QLineEdit>("EdDescricao")->setText("X");
    // Closed, not merely empty: the result is gone as soon as the filter stops matching it, and
    // the counter falls to 0.
    EXPECT_EQ(dlg_->lista()->produtos(), nullptr);
    EXPECT_TEXTO(campo<QLabel>("LblQtd")->text(), "0");
    campo<QComboBox>("CbRep")->setCurrentIndex(-1);
    FakeMessages msgs;
    msgs.expect(MessageKind::Information, "Informe a REPRESENTADA.");
    EXPECT_FALSE(dlg_->Pesquisa());
}

TEST_OF(TFConsultaProRep, QuickEditNeedsTheAlterOptionAndFindsTheRowAgain) {
    // Fixes the row numbers used below: by code the rows are 10, 2, 30, 4, so row 2 is product 30.
    escolheTexto(campo<QComboBox>("CbOrdem"), "Código");
    ASSERT_TRUE(dlg_->Pesquisa());
    auto* grade = campo<QTableView>("GridPro");
    dlg_->lista()->posiciona(2); // 30 BOLSA
    {
        // Consulting is not altering.
        FakeMessages msgs;
        msgs.expect(MessageKind::Warning, "Usuário não habilitado para esta operação.");
        QTest::keyClick(grade, Qt::Key_F2);
    }
    EXPECT_FALSE(campo<QWidget>("PnlAlteracao")->isVisible());

    // Granted while the dialog is open, and the next F2 already obeys it.
    concede({"01.03.02"});
    QTest::keyClick(grade, Qt::Key_F2);
    ASSERT_TRUE(campo<QWidget>("PnlAlteracao")->isVisible());
    EXPECT_TEXTO(dlg_->CdReg, "30");
    EXPECT_TEXTO(campo<QLineEdit>("EdDescAlt")->text(), "BOLSA");
    EXPECT_TEXTO(campo<QComboBox>("CbMarcaAlt")->currentText(), "MOLECA");
    // Typed in small letters and expected in capitals in the table: the description is converted
    // on saving.
    campo<QLineEdit>("EdDescAlt")->setText("bolsa de couro");
    campo<QDoubleSpinBox>("EdPrVendaAlt")->setValue(25.5);
    campo<QComboBox>("CbMarcaAlt")->setCurrentIndex(-1);
    {
        FakeMessages msgs;
        // The last argument is the answer given to the question: yes.
        msgs.expect(MessageKind::Question, "Confirma alteração do produto?", true);
        QTest::mouseClick(campo<QPushButton>("BtConfirmarAlt"), Qt::LeftButton);
    }
    EXPECT_FALSE(campo<QWidget>("PnlAlteracao")->isVisible());
    // The new description could move the row under another order, so the cursor is checked by code
    // and not by row number.
    EXPECT_TEXTO(dlg_->codigoAtual(), "30");
    // Supplier, active mark and pack quantity must come through untouched. The cleared brand is
    // stored as 0.
    EXPECT_LINHAS(
        linhasDeFora("SELECT REPPRO, CODPRO, DESCPRO, PRVENDA, CODMARCA, ATIVO, QTDEMB FROM TBPRODUTO "
                     "WHERE CODPRO='30'"),
        QStringList{"REPPRO=1|CODPRO=30|DESCPRO=BOLSA DE COURO|PRVENDA=25,5|CODMARCA=0|ATIVO=0|QTDEMB=6"});
    EXPECT_TEXTO(logsDeFora().last(),
                 "TPACAO=2|OBSACAO=Alt. o prod. pela consulta: 30 - BOLSA DE COURO, da rep.: 1");

    // Blank description, then Esc hides the panel and keeps the dialog.
    QTest::keyClick(grade, Qt::Key_F2);
    campo<QLineEdit>("EdDescAlt")->clear();
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Descrição deve ser informada.");
        QTest::mouseClick(campo<QPushButton>("BtConfirmarAlt"), Qt::LeftButton);
    }
    // The refused confirmation left the panel open. Esc in one of its fields closes just the
    // panel; the same key must not reach the dialog and close that too.
    QTest::keyClick(campo<QLineEdit>("EdDescAlt"), Qt::Key_Escape);
    EXPECT_FALSE(campo<QWidget>("PnlAlteracao")->isVisible());
    EXPECT_TRUE(dlg_->isVisible());
    // Leaving the panel hides it too.
    QTest::keyClick(grade, Qt::Key_F2);
    ASSERT_TRUE(campo<QWidget>("PnlAlteracao")->isVisible());
    // Moving the focus to a filter field is enough to drop the edit, with no question asked.
    campo<QLineEdit>("EdCodigo")->setFocus();
    EXPECT_FALSE(campo<QWidget>("PnlAlteracao")->isVisible());
}

namespace {

class TFConsultaProRepCampoTest : public TFConsultaProRepTest {
protected:
    // Edition 1 is the only difference; data and dialog are those of the base fixture.
    TFConsultaProRepCampoTest() : TFConsultaProRepTest(1) {}
};

} // namespace

// The option that is enough in edition 0 is refused here: edition 1 asks for 01.01.02. No order is
// set, because any row will do for this check.
TEST_OF(TFConsultaProRepCampo, FieldEditionAsksTheFieldAlterOption) {
    concede({"01.03.02"});
    ASSERT_TRUE(dlg_->Pesquisa());
    auto* grade = campo<QTableView>("GridPro");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Warning, "Usuário não habilitado para esta operação.");
        QTest::keyClick(grade, Qt::Key_F2);
    }
    concede({"01.01.02"});
    QTest::keyClick(grade, Qt::Key_F2);
    EXPECT_TRUE(campo<QWidget>("PnlAlteracao")->isVisible());
}

// The brand and group filters, and the quick edit's brand and group, go back to
// "none" as a person would: the blank entry, or Delete and Backspace.
TEST_OF(TFConsultaProRep, BrandAndGroupGoBackToNone) {
    auto* marca = campo<QComboBox>("CbMarca");
    auto* grupo = campo<QComboBox>("CbGrupo");
    escolheTexto(campo<QComboBox>("CbOrdem"), "Código");
    escolheTexto(marca, "MOLECA");
    escolheTexto(grupo, "CALCADOS");
    ASSERT_TRUE(dlg_->Pesquisa());
    EXPECT_LINHAS(codigos(), (QStringList{"10", "30"}));
    // The two keys are tried on different boxes, and both must leave the filter empty, so that the
    // next search covers all four products again.
    QTest::keyClick(marca, Qt::Key_Delete);
    QTest::keyClick(grupo, Qt::Key_Backspace);
    EXPECT_TEXTO(marca->currentText(), "");
    ASSERT_TRUE(dlg_->Pesquisa());
    EXPECT_LINHAS(codigos(), (QStringList{"10", "2", "30", "4"})) << "every brand and group again";
    escolheTexto(marca, "MOLECA");
    escolheTexto(marca, ""); // the blank entry of the list
    ASSERT_TRUE(dlg_->Pesquisa());
    EXPECT_EQ(codigos().size(), 4);

    concede({"01.03.02"});
    // By code the first row is product 10.
    dlg_->lista()->posiciona(0); // 10 TENIS: brand 8, group 3
    QTest::keyClick(campo<QTableView>("GridPro"), Qt::Key_F2);
    ASSERT_TRUE(campo<QWidget>("PnlAlteracao")->isVisible());
    EXPECT_TEXTO(campo<QComboBox>("CbMarcaAlt")->currentText(), "MOLECA");
    QTest::keyClick(campo<QComboBox>("CbMarcaAlt"), Qt::Key_Delete);
    // Home goes to the first entry of the list, which is the blank one; the brand next to it is
    // cleared with Delete.
    QTest::keyClick(campo<QComboBox>("CbGrupoAlt"), Qt::Key_Home);
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Confirma alteração do produto?", true);
        QTest::mouseClick(campo<QPushButton>("BtConfirmarAlt"), Qt::LeftButton);
    }
    // "None" is stored as 0 in both columns, not as NULL.
    EXPECT_LINHAS(linhasDeFora("SELECT CODMARCA, CODGRUPO FROM TBPRODUTO WHERE REPPRO=1 AND CODPRO='10'"),
                  QStringList{"CODMARCA=0|CODGRUPO=0"});
}

TEST_OF(TFConsultaProRep, AQuickEditOfAProductDeletedMeanwhileIsAFailure) {
    concede({"01.03.02"});
    escolheTexto(campo<QComboBox>("CbOrdem"), "Código");
    ASSERT_TRUE(dlg_->Pesquisa());
    dlg_->lista()->posiciona(2); // 30 BOLSA
    QTest::keyClick(campo<QTableView>("GridPro"), Qt::Key_F2);
    ASSERT_TRUE(campo<QWidget>("PnlAlteracao")->isVisible());
    // The row disappears while the panel still shows it, so the update finds no row to change.
    // That must count as a failure and not pass as a quiet success.
    sql("DELETE FROM TBPRODUTO WHERE REPPRO=1 AND CODPRO='30'");
    const QStringList logs = logsDeFora();
    FakeMessages msgs;
    // Three boxes in this order: the question, answered yes, the notice that the update had
    // problems, and the error itself.
    msgs.expect(MessageKind::Question, "Confirma alteração do produto?", true)
        .expect(MessageKind::Information, "Problemas na atualização dos dados.")
        .expectStartingWith(MessageKind::Error, "Alerta de erro!");
    QTest::mouseClick(campo<QPushButton>("BtConfirmarAlt"), Qt::LeftButton);
    EXPECT_TRUE(msgs.verifyAllShown());
    // The log is as it was before the click: a change that failed leaves no entry.
    EXPECT_LINHAS(logsDeFora(), logs);
}
