/*
 * Drives the manufacturer screen as a user would, by clicks, keys and field values, and then
 * checks what reached the database, the log and the screen's own state. The fixture fills the
 * look-up tables, grants rights and opens a new screen, and its helpers choose a mode, fill
 * fields, add child rows through a modal search and answer the confirmation box. Order matters in
 * all of them: a mode button comes first, a code is loaded by leaving its field, and expected
 * boxes or dialog handlers are registered before the click that opens them. Child rows stay in the
 * screen's work tables until the confirmation writes them.
 */
#include "registries/TFCadRepresentadas.h"
#include "CadastrosKit.h"
#include "registries/TabelaTrabalho.h"
#include "ui/TFPesquisa.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

using namespace velmora;
using namespace velmora::test;

namespace {

// Whole-row dump used both for exact expectations and for before-and-after comparison. The column
// order here fixes the order of the NAME=value parts in the expected text, so a column added here
// must be added there at the same place.
const char* const kColunas =
    "SELECT CODREP, RAZSOC, FANTASIA, NOMEREF, LOGRADOURO, NUMEROLOGRADOURO, CODBAIRRO, CEP, CODMUNICIPIO, "
    "UF, "
    "FONE1, FONE2, FAX, EMAIL, EMAILRECPED, WEBSITE, CONTATO, FUNCAOCONTATO, CNPJ, INSCEST, DTINIREP, "
    "QTDDIASENTREGA, OBS, PERCDESC1, PERCDESC2, PERCDESC3, PERCDESC4, PERCDESC5, PERCDESC6, PERCDESC7, "
    "PERCDESC8, FATIPI, SUBSTRIB, TPCOMISSAO, FATCOMISSAO, IMGREP FROM TBREPRESENTADAS ORDER BY CODREP";

class TFCadRepresentadasTest : public CadastrosBase {
protected:
    // The look-up rows and the rights go in before the screen is built and shown, so whatever it
    // loads at that moment finds them. Tests rely on these codes: RONDONIA is stored as 5, NOVO
    // HAMBURGO as 7 and BOLSAS as 2.
    void SetUp() override {
        sql("INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (4, 'CENTRO')");
        sql("INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (5, 'RONDONIA')");
        sql("INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (7, 'NOVO HAMBURGO')");
        sql("INSERT INTO TBUF (CODUF, DESCUF) VALUES ('RS', 'RIO GRANDE DO SUL')");
        sql("INSERT INTO TBUF (CODUF, DESCUF) VALUES ('SC', 'SANTA CATARINA')");
        sql("INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND, NUMPARC) VALUES (1, 'A VISTA', 1)");
        sql("INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND, NUMPARC) VALUES (2, '30/60/90', 3)");
        sql("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (1, 'CALCADOS')");
        sql("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (2, 'BOLSAS')");
        // Include, Alter and Delete depend on the user's rights: once TBOPUSU is emptied, all
        // three buttons are refused.
        concede({"01.02.01", "01.02.02", "01.02.03"});
        tela_ = std::make_unique<TFCadRepresentadas>();
        mostra(tela_.get());
    }
    // Destroys the screen while the fixture is still whole, instead of leaving it to the member's
    // destructor.
    void TearDown() override { tela_.reset(); }

    QWidget* w() { return tela_.get(); }
    // Widgets are reached by object name and type, so renaming one in the screen means changing
    // the strings in these tests too.
    template <class T> T* campo(const char* nome) { return achaEm<T>(w(), nome); }
    QLineEdit* ed(const char* nome) { return campo<QLineEdit>(nome); }

    // Fills every field of the main tab with the values of the first row of the
    // expected dump.
    void preencheTudo(const QString& razao) {
        // Values are given in the wrong case or without punctuation on purpose, so that the stored
        // row proves the conversion: "beira" must come out as BEIRA.
        ed("EdDescricao")->setText(razao);
        ed("EdFantasia")->setText("Calçados Beira Rio");
        ed("EdNomeRef")->setText("beira");
        ed("EdLogradouro")->setText("rua das flores");
        ed("EdNumero")->setText("12 B");
        escolheTexto(campo<QComboBox>("CbBairro"), "RONDONIA");
        // Eight bare digits go in and the column receives 93510-000, while the phones and the CNPJ
        // are stored as digits only.
        ed("EdCep")->setText("93510000");
        escolheTexto(campo<QComboBox>("CbCid"), "NOVO HAMBURGO");
        escolheTexto(campo<QComboBox>("CbUfEmit"), "RS");
        ed("EdFone1")->setText("5135551234");
        typeText(ed("EdFone2"), "51935554321"); // a mobile number keeps its 11 digits
        ed("EdFax")->setText("5135550000");
        ed("EdEmail")->setText("Vendas@BeiraRio.com.br");
        ed("EdEmailRecPed")->setText("Pedidos@BeiraRio.com.br");
        ed("EdWebSite")->setText("WWW.BeiraRio.com.br");
        ed("EdContato")->setText("joão");
        ed("EdFuncaoContato")->setText("gerente");
        ed("EdCnpj")->setText("88379771000182");
        ed("EdInscEst")->setText("0290012345");
        campo<QDateEdit>("EdDtIniRepresentacao")->setDate(QDate(2024, 3, 15));
        campo<QSpinBox>("EdDiasEntrega")->setValue(21);
        campo<QPlainTextEdit>("MObs")->setPlainText("linha 1\nlinha 2");
        // Gives each discount its own value, from 1.5 and 3 up to 12, so two swapped columns would
        // show in the dump. The temporary made by toLatin1 lives until the end of the whole
        // statement, long enough for the look-up by name.
        for (int i = 1; i <= 8; ++i)
            campo<QDoubleSpinBox>(QStringLiteral("EdDesc%1").arg(i).toLatin1())->setValue(i * 1.5);
        campo<QDoubleSpinBox>("EdIpi")->setValue(5);
        campo<QDoubleSpinBox>("EdSubsTrib")->setValue(12.25);
        // The button's number is what gets stored: this one gives TPCOMISSAO=1.
        campo<QRadioButton>("RgTpComissao1")->setChecked(true);
        campo<QDoubleSpinBox>("EdPercComissao")->setValue(7.5);
    }

    // Adds a payment condition through the search dialog and the panel.
    void incluiPlano(const QString& inicio, double minimo, double coef) {
        // The handler has to be in place before the click on BtIncPlano, because a modal dialog
        // holds that click until it closes. The text is captured by value, so the handler does not
        // depend on the caller's string.
        aoAbrirModal<TFPesquisa>([inicio](TFPesquisa& dlg) {
            // A failed assertion here leaves only the handler, not the test, and OK is then not
            // pressed.
            ASSERT_TRUE(dlg.posiciona(inicio));
            QTest::mouseClick(dlg.findChild<QPushButton*>("BtOk"), Qt::LeftButton);
        });
        campo<QTabWidget>("PcRepresentadas")->setCurrentIndex(2);
        clica(w(), "BtIncPlano");
        // Holds for a refused duplicate as well: the panel opens, and the values typed below are
        // simply not kept.
        ASSERT_TRUE(campo<QWidget>("PnlPlano")->isVisible());
        campo<QDoubleSpinBox>("EdVlMinParc")->setValue(minimo);
        campo<QDoubleSpinBox>("EdCoefRep")->setValue(coef);
        clica(w(), "BtConfPlano");
    }
    // Same path as for a payment condition, but on page 3 and with a single value, the commission
    // factor.
    void incluiGrupo(const QString& inicio, double fator) {
        aoAbrirModal<TFPesquisa>([inicio](TFPesquisa& dlg) {
            ASSERT_TRUE(dlg.posiciona(inicio));
            QTest::mouseClick(dlg.findChild<QPushButton*>("BtOk"), Qt::LeftButton);
        });
        campo<QTabWidget>("PcRepresentadas")->setCurrentIndex(3);
        clica(w(), "BtIncGrupo");
        campo<QDoubleSpinBox>("EdFatCom")->setValue(fator);
        clica(w(), "BtConfGrupo");
    }
    // Leaving the code field is what triggers the look-up, so setting the text alone would load
    // nothing. EdDescricao is the next stop only while it is enabled; in delete mode the tests
    // leave for BtConfirmar instead.
    void carrega(int codigo) { digitaESai(ed("EdCodigo"), QString::number(codigo), ed("EdDescricao")); }
    // Answers yes to one question and lets the expectation end with the call, so it cannot absorb
    // a box opened by a later step.
    void confirma(const char* pergunta) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, pergunta, true);
        clica(w(), "BtConfirmar");
        msgs.verifyAllShown();
    }
    // Fills just the eight fields that the confirmation demands, one for each case in
    // ConfirmationChecksInOrder. The code is not typed: the screen numbers the rows, and tests
    // count on 1, 2, 3 in the order of inclusion.
    void incluiMinimo(const QString& razao, const QString& cnpj = "11222333000181") {
        clica(w(), "BtIncluir");
        ed("EdDescricao")->setText(razao);
        ed("EdFantasia")->setText(razao);
        ed("EdLogradouro")->setText("RUA A");
        escolheTexto(campo<QComboBox>("CbBairro"), "CENTRO");
        escolheTexto(campo<QComboBox>("CbCid"), "NOVO HAMBURGO");
        escolheTexto(campo<QComboBox>("CbUfEmit"), "SC");
        ed("EdCnpj")->setText(cnpj);
        ed("EdEmailRecPed")->setText("p@x.com");
        confirma("Confirma inclusão?");
    }

    // Any box no test expects fails the test instead of waiting for a person.
    std::unique_ptr<TFCadRepresentadas> tela_;
};

} // namespace

TEST_OF(TFCadRepresentadas, IncludeStoresEveryColumnWithItsConditionsAndGroupFactors) {
    // Include mode is 1. The code field is closed because the number is assigned by the program,
    // and the date and delivery days start with defaults that preencheTudo later overwrites.
    clica(w(), "BtIncluir");
    EXPECT_EQ(tela_->modo(), 1);
    EXPECT_FALSE(ed("EdCodigo")->isEnabled());
    EXPECT_EQ(campo<QDateEdit>("EdDtIniRepresentacao")->date(), QDate::currentDate());
    EXPECT_EQ(campo<QSpinBox>("EdDiasEntrega")->value(), 1);
    // The name has 76 characters and the stored one stops at 50, in the middle of "CALÇADOS". The
    // log text further down keeps all 76, so the cut concerns the column and not the field.
    const QString razao = "Calçados Beira Rio Indústria e Comércio de Calçados e Acessórios Ltda Filial";
    preencheTudo(razao);
    // Code 2 is added before code 1, so finding code 1 in row 0 shows sorting and not the order of
    // entry.
    incluiPlano("30", 150.5, 1.0125);
    incluiPlano("A VISTA", 0, 0);
    incluiGrupo("BOL", 2.5);
    // The conditions are listed by their code.
    EXPECT_EQ(tela_->planos()->valor(0, "CODCOND").toInt(), 1);
    confirma("Confirma inclusão?");

    // The lists are stored by code, CODBAIRRO=5 and CODMUNICIPIO=7, while the state is stored by
    // its letters. The notes keep both their case and their line break.
    EXPECT_LINHAS(
        linhasDeFora(kColunas),
        QStringList{"CODREP=1|RAZSOC=CALÇADOS BEIRA RIO INDÚSTRIA E COMÉRCIO DE CALÇADO|"
                    "FANTASIA=CALÇADOS BEIRA RIO|NOMEREF=BEIRA|LOGRADOURO=RUA DAS FLORES|"
                    "NUMEROLOGRADOURO=12 B|CODBAIRRO=5|CEP=93510-000|CODMUNICIPIO=7|UF=RS|"
                    "FONE1=5135551234|FONE2=51935554321|FAX=5135550000|EMAIL=vendas@beirario.com.br|"
                    "EMAILRECPED=pedidos@beirario.com.br|WEBSITE=www.beirario.com.br|CONTATO=JOÃO|"
                    "FUNCAOCONTATO=GERENTE|CNPJ=88379771000182|INSCEST=0290012345|DTINIREP=15/03/2024|"
                    "QTDDIASENTREGA=21|OBS=linha 1\nlinha 2|PERCDESC1=1,5|PERCDESC2=3|PERCDESC3=4,5|"
                    "PERCDESC4=6|PERCDESC5=7,5|PERCDESC6=9|PERCDESC7=10,5|PERCDESC8=12|FATIPI=5|"
                    "SUBSTRIB=12,25|TPCOMISSAO=1|FATCOMISSAO=7,5|IMGREP="});
    EXPECT_LINHAS(linhasDeFora("SELECT CODREP, CODCOND, VLMINPARC, COEFREP FROM TBCONDREP ORDER BY CODCOND"),
                  (QStringList{"CODREP=1|CODCOND=1|VLMINPARC=0|COEFREP=0",
                               "CODREP=1|CODCOND=2|VLMINPARC=150,5|COEFREP=1,0125"}));
    // The group's name is copied into the child row beside its code, which is why the alter test
    // checks which of the two names is shown.
    EXPECT_LINHAS(linhasDeFora("SELECT CODREP, CODGRU, FATCOM, DESCGRU FROM TBGRUPOREP"),
                  QStringList{"CODREP=1|CODGRU=2|FATCOM=2,5|DESCGRU=BOLSAS"});
    // The log carries the name as typed.
    EXPECT_LINHAS(logsDeFora(), QStringList{"TPACAO=1|OBSACAO=Incluiu representada: 1 - " + razao.toUpper()});
    // A successful save takes the screen back to mode 0 and puts the focus on Include, ready for
    // the next record.
    EXPECT_EQ(tela_->modo(), 0);
    EXPECT_EQ(w()->focusWidget(), campo<QPushButton>("BtIncluir"));
}

TEST_OF(TFCadRepresentadas, AlterRewritesTheRowAndReplacesItsChildRows) {
    // Three rows are stored and the middle one is altered, so an update that touched a neighbour
    // would show in the full dump.
    incluiMinimo("PRIMEIRA");
    clica(w(), "BtIncluir");
    preencheTudo("SEGUNDA");
    incluiPlano("A VISTA", 10, 1);
    incluiGrupo("CALC", 3);
    confirma("Confirma inclusão?");
    incluiMinimo("TERCEIRA");

    clica(w(), "BtAlterar");
    carrega(2);
    EXPECT_TEXTO(ed("EdDescricao")->text(), "SEGUNDA");
    // Row 2 has one condition and row 1 has none. Going 2, 1, 2 shows that a load empties the
    // child tables even when the new code brings nothing to put in them.
    EXPECT_EQ(tela_->planos()->linhas(), 1);
    // A second code loaded replaces the first one's child rows.
    carrega(1);
    EXPECT_TEXTO(ed("EdDescricao")->text(), "PRIMEIRA");
    EXPECT_EQ(tela_->planos()->linhas(), 0);
    EXPECT_EQ(tela_->grupos()->linhas(), 0);
    carrega(2);
    // The field shows the number with its mask although the column holds the bare digits
    // 51935554321.
    EXPECT_TEXTO(ed("EdFone2")->text(), "(51)93555-4321");
    // The loaded row comes back into the fields unchanged: saving it as it is
    // rewrites the same values.
    const QStringList antes = linhasDeFora(kColunas);
    // Brings in every registered condition with zero values. Code 1 was stored with 10 and 1 and
    // ends as 0 and 0, so the button also resets a condition that was already listed.
    clica(w(), "BtTodosPlano");
    EXPECT_EQ(tela_->planos()->linhas(), 2);
    confirma("Confirma alteração?");
    EXPECT_LINHAS(linhasDeFora(kColunas), antes);
    EXPECT_LINHAS(linhasDeFora("SELECT CODREP, CODCOND, VLMINPARC, COEFREP FROM TBCONDREP ORDER BY CODCOND"),
                  (QStringList{"CODREP=2|CODCOND=1|VLMINPARC=0|COEFREP=0",
                               "CODREP=2|CODCOND=2|VLMINPARC=0|COEFREP=0"}));
    // The group was not touched in this edit, so its factor of 3 must survive the rewriting of the
    // child rows.
    EXPECT_LINHAS(linhasDeFora("SELECT CODREP, CODGRU, FATCOM FROM TBGRUPOREP"),
                  QStringList{"CODREP=2|CODGRU=1|FATCOM=3"});
    EXPECT_TEXTO(logsDeFora().last(), "TPACAO=2|OBSACAO=Alterou o representada: 2 - SEGUNDA");

    // The group's current name is shown, not the copy stored with the factor.
    sql("UPDATE TBGRUPO SET DESCGRU='SAPATOS' WHERE CODGRU=1");
    // The save left the screen in mode 0, so Alter has to be chosen again before a code can be
    // loaded.
    clica(w(), "BtAlterar");
    carrega(2);
    EXPECT_EQ(tela_->grupos()->valor(0, "DESCGRU").toString(), "SAPATOS");
}

TEST_OF(TFCadRepresentadas, ChildRowsRefuseDuplicatesAndEditInPlace) {
    clica(w(), "BtIncluir");
    incluiPlano("A VISTA", 10, 1);
    {
        // The inner block limits the expected message to this one addition; the same message from
        // a later step would fail the test.
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Plano de pagamento já cadastrado para a representada.");
        incluiPlano("A VISTA", 99, 9);
    }
    ASSERT_EQ(tela_->planos()->linhas(), 1);
    // The first values stay: a duplicate is refused, not merged, so 10 is not replaced by 99.
    EXPECT_EQ(tela_->planos()->valor(0, "VLMINPARC").toDouble(), 10);

    incluiGrupo("CALC", 1);
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Grupo já cadastrado para a representada.");
        incluiGrupo("CALC", 5);
    }
    EXPECT_EQ(tela_->grupos()->linhas(), 1);

    // F2 on the grid alters the current row; Delete removes it.
    auto* grade = campo<QTableView>("GridPlanos");
    campo<QTabWidget>("PcRepresentadas")->setCurrentIndex(2);
    grade->setFocus();
    // The panel must open with the row's own values. Only the coefficient is changed afterwards,
    // and confirming must not take the row for a duplicate of itself.
    QTest::keyClick(grade, Qt::Key_F2);
    ASSERT_TRUE(campo<QWidget>("PnlPlano")->isVisible());
    EXPECT_EQ(campo<QDoubleSpinBox>("EdVlMinParc")->value(), 10);
    campo<QDoubleSpinBox>("EdCoefRep")->setValue(2.5);
    clica(w(), "BtConfPlano");
    EXPECT_EQ(tela_->planos()->valor(0, "COEFREP").toDouble(), 2.5);
    EXPECT_EQ(tela_->planos()->linhas(), 1);
    grade->setFocus();
    // No question is expected here, so removing a child row happens at once, unlike deleting the
    // manufacturer.
    QTest::keyClick(grade, Qt::Key_Delete);
    EXPECT_EQ(tela_->planos()->linhas(), 0);
    // Esc closes an open panel before the screen.
    campo<QTabWidget>("PcRepresentadas")->setCurrentIndex(3);
    // The group added earlier is still listed, so there is a current row to alter.
    clica(w(), "BtAltGrupo");
    ASSERT_TRUE(campo<QWidget>("PnlGrupo")->isVisible());
    QTest::keyClick(campo<QDoubleSpinBox>("EdFatCom"), Qt::Key_Escape);
    EXPECT_FALSE(campo<QWidget>("PnlGrupo")->isVisible());
    EXPECT_TRUE(w()->isVisible());
}

// Where the two child pages differ: conditions are kept by code, a new one starts
// from 0 and a delete goes to the row that followed; a group keeps the factor last
// typed, stays in the order added and a delete goes to the first row.
TEST_OF(TFCadRepresentadas, TheTwoChildPagesDifferWhereDocumented) {
    // With these rows the possible orders differ. Groups are added as 2 3 1, sort by code as 1 2 3
    // and by name as 3 2 1, so the expected text can match only one rule.
    sql("INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND, NUMPARC) VALUES (3, 'B 28 DIAS', 1)");
    sql("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (3, 'ACESSORIOS')");
    clica(w(), "BtIncluir");
    const struct {
        const char* pagina;
        int aba;
        const char *grade, *alterar, *cancelar, *campo, *coluna, *chave;
        // Adds codes 2 and 3 with the values 40 and 30. A panel that keeps the last value then
        // shows 30, and one that starts afresh shows 0.
        std::function<void()> inclui;
        const char* ultimo;   // chosen in the dialog, its value left as the panel shows it
        QString ordem;        // the keys after adding 2, 3, 1 (the last with the panel's value)
        double valorDoPainel; // the panel's value when the last one was chosen
        int aposExcluir;      // the current row after deleting the middle one
    } casos[] = {
        {"conditions", 2, "GridPlanos", "BtAltPlano", "BtCancPlano", "EdVlMinParc", "VLMINPARC", "CODCOND",
         [&] {
             incluiPlano("30/60", 40, 1);
             incluiPlano("B 28", 30, 1);
         },
         "A VISTA", "1 2 3", 0, 1},
        {"groups", 3, "GridGrupos", "BtAltGrupo", "BtCancGrupo", "EdFatCom", "FATCOM", "CODGRU",
         [&] {
             incluiGrupo("BOLSAS", 40);
             incluiGrupo("ACESS", 30);
         },
         "CALC", "2 3 1", 30, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        c.inclui();
        // The third row is added by hand because incluiPlano and incluiGrupo overwrite the panel's
        // value, which is exactly what has to be read before confirming.
        aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
            ASSERT_TRUE(dlg.posiciona(c.ultimo));
            QTest::mouseClick(dlg.findChild<QPushButton*>("BtOk"), Qt::LeftButton);
        });
        clica(w(), c.aba == 2 ? "BtIncPlano" : "BtIncGrupo");
        EXPECT_EQ(campo<QDoubleSpinBox>(c.campo)->value(), c.valorDoPainel);
        clica(w(), c.aba == 2 ? "BtConfPlano" : "BtConfGrupo");
        TabelaTrabalho* dados = c.aba == 2 ? tela_->planos() : tela_->grupos();
        QStringList chaves;
        for (int i = 0; i < dados->linhas(); ++i)
            chaves << dados->valor(i, c.chave).toString();
        EXPECT_EQ(chaves.join(' ').toStdString(), c.ordem.toStdString());

        auto* grade = campo<QTableView>(c.grade);
        // Row 1 is the middle of three. Conditions 1 2 3 lose code 2 and the cursor stays on row
        // 1, now code 3; groups 2 3 1 lose code 3 and the cursor goes to row 0, code 2.
        grade->setCurrentIndex(grade->model()->index(1, 0));
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Delete);
        EXPECT_EQ(dados->linhas(), 2);
        EXPECT_EQ(grade->currentIndex().row(), c.aposExcluir);
    }
}

TEST_OF(TFCadRepresentadas, ConfirmationChecksInOrder) {
    const struct {
        const char* limpa;
        const char* mensagem;
    } casos[] = {
        {"EdDescricao", "Razão social deve ser informada."},
        {"EdFantasia", "Fantasia deve ser informada."},
        {"EdLogradouro", "Logradouro deve ser informada."},
        {"CbCid", "Município deve ser informado."},
        {"CbBairro", "Bairro deve ser informado."},
        {"CbUfEmit", "Estado deve ser informado."},
        {"EdCnpj", "CNPJ deve ser informado."},
        {"EdEmailRecPed", "E-mail para recepção de pedidos deve ser informado."},
    };
    for (const auto& c : casos) {
        // Each round starts from a complete form and blanks one field, so the message can come
        // only from that field.
        clica(w(), "BtIncluir");
        preencheTudo("RAZAO");
        QWidget* alvo = campo<QWidget>(c.limpa);
        // The names cover both line edits and combo boxes, and just one of the two casts succeeds.
        // A combo is emptied by index -1, which means no selection.
        if (auto* e = qobject_cast<QLineEdit*>(alvo)) e->clear();
        if (auto* l = qobject_cast<QComboBox*>(alvo)) l->setCurrentIndex(-1);
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, c.mensagem);
        clica(w(), "BtConfirmar");
        EXPECT_TRUE(msgs.verifyAllShown()) << c.mensagem;
        // The focus must go to the field at fault. It may sit on a widget inside that field, hence
        // the ancestor test.
        EXPECT_TRUE(alvo->hasFocus() || alvo->isAncestorOf(QApplication::focusWidget())) << c.limpa;
        EXPECT_EQ(tela_->modo(), 1);
        // The refusal keeps the screen in include mode, so it is cancelled before the next round
        // presses Include again.
        clica(w(), "BtCancelar");
    }
    EXPECT_TRUE(linhasDeFora(kColunas).isEmpty());
    // In alter mode the code comes first.
    clica(w(), "BtAlterar");
    // Every other field is empty too at this point, so this message shows that the code is checked
    // before them.
    FakeMessages msgs;
    msgs.expect(MessageKind::Information, "Código deve ser informado.");
    clica(w(), "BtConfirmar");
}

TEST_OF(TFCadRepresentadas, DeleteTakesItsChildRowsAndIsRefusedWhileProductsNameIt) {
    clica(w(), "BtIncluir");
    preencheTudo("COM FILHOS");
    incluiPlano("A VISTA", 10, 1);
    incluiGrupo("CALC", 3);
    confirma("Confirma inclusão?");
    incluiMinimo("COM PRODUTO");
    // The product names manufacturer 2 and so blocks its deletion; manufacturer 1 has only child
    // rows, which go with it.
    sql("INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO) VALUES (2, 'X1', 'PRODUTO')");

    clica(w(), "BtExcluir");
    EXPECT_FALSE(ed("EdDescricao")->isEnabled());
    // The data fields are closed in delete mode, so the code field is left for the confirm button,
    // which must hold the focus after a good look-up.
    digitaESai(ed("EdCodigo"), "1", campo<QWidget>("BtConfirmar"));
    EXPECT_TRUE(campo<QWidget>("BtConfirmar")->hasFocus());
    confirma("Confirma exclusão?");
    EXPECT_LINHAS(linhasDeFora("SELECT CODREP FROM TBREPRESENTADAS"), QStringList{"CODREP=2"});
    EXPECT_TRUE(linhasDeFora("SELECT * FROM TBCONDREP").isEmpty());
    EXPECT_TRUE(linhasDeFora("SELECT * FROM TBGRUPOREP").isEmpty());
    EXPECT_TEXTO(logsDeFora().last(), "TPACAO=3|OBSACAO=Excluiu o representada: 1 - COM FILHOS");

    clica(w(), "BtExcluir");
    digitaESai(ed("EdCodigo"), "2", campo<QWidget>("BtConfirmar"));
    {
        // Two boxes in sequence: the user agrees first, and only then does the database refuse the
        // deletion.
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Confirma exclusão?", true);
        msgs.expect(MessageKind::Information, "Problemas na atualização dos dados.\r"
                                              "Este registro está em uso em outro cadastro e por isso não "
                                              "pode ser excluído nem ter o código alterado.");
        clica(w(), "BtConfirmar");
        msgs.verifyAllShown();
    }
    // Refused: the row stays, and so does the screen's mode.
    EXPECT_LINHAS(linhasDeFora("SELECT CODREP FROM TBREPRESENTADAS"), QStringList{"CODREP=2"});
    EXPECT_EQ(tela_->modo(), 3);
    // Two inclusions and one deletion were logged; the refused deletion adds no entry.
    EXPECT_EQ(logsDeFora().size(), 3);
}

TEST_OF(TFCadRepresentadas, CodeLookUpAndPermissions) {
    incluiMinimo("UMA");
    clica(w(), "BtAlterar");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Código não cadastrado no sistema.");
        carrega(9);
    }
    // A failed look-up sends the focus back to the code, so the user can correct it at once.
    EXPECT_TRUE(ed("EdCodigo")->hasFocus());
    // A code that failed its look-up after another was loaded leaves the first
    // one's fields: confirming must not write them to the code typed.
    carrega(1);
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Código não cadastrado no sistema.");
        carrega(9);
    }
    {
        // Leaving the code for the button looks it up once more, then the
        // confirmation refuses.
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Código não cadastrado no sistema.");
        msgs.expect(MessageKind::Information, "Código não cadastrado no sistema.");
        clica(w(), "BtConfirmar");
    }
    // Only the inclusion is in the log, so neither failed code led to an alteration.
    EXPECT_EQ(logsDeFora().size(), 1);
    // An empty code gives nothing to look up, so going to Cancel opens no further box; with 9
    // still there the look-up could run again.
    ed("EdCodigo")->clear();
    clica(w(), "BtCancelar");

    // The rights are removed while the screen is already open, so the refusals show that they are
    // checked at the click and not just when the screen is created.
    sql("DELETE FROM TBOPUSU");
    for (const char* b : {"BtIncluir", "BtAlterar", "BtExcluir"}) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Usuário não habilitado para esta operação.");
        clica(w(), b);
        EXPECT_EQ(tela_->modo(), 0) << b;
    }
}

TEST_OF(TFCadRepresentadas, StoredLogoPathSurvivesAlterUnlessTheBoxIsTicked) {
    incluiMinimo("COM LOGO");
    // The path leads to no image on purpose: the stored text must survive a load and a save even
    // when there is nothing to draw.
    sql("UPDATE TBREPRESENTADAS SET IMGREP='/nao/existe/logo.png' WHERE CODREP=1");
    clica(w(), "BtAlterar");
    carrega(1);
    EXPECT_FALSE(campo<QCheckBox>("CbImg")->isChecked());
    EXPECT_TRUE(campo<QWidget>("ImgRep")->isVisible());
    EXPECT_EQ(tela_->StrImgRep, "/nao/existe/logo.png");
    confirma("Confirma alteração?");
    EXPECT_LINHAS(linhasDeFora("SELECT IMGREP FROM TBREPRESENTADAS"),
                  QStringList{"IMGREP=/nao/existe/logo.png"});

    clica(w(), "BtAlterar");
    carrega(1);
    // Ticking the box hides the picture at once, but the column is emptied only by the
    // confirmation.
    campo<QCheckBox>("CbImg")->setChecked(true);
    EXPECT_FALSE(campo<QWidget>("ImgRep")->isVisible());
    confirma("Confirma alteração?");
    EXPECT_LINHAS(linhasDeFora("SELECT IMGREP FROM TBREPRESENTADAS"), QStringList{"IMGREP="});
}

TEST_OF(TFCadRepresentadas, NotesBreakLinesWithCtrlEnterAndEscClosesTheScreen) {
    clica(w(), "BtIncluir");
    campo<QTabWidget>("PcRepresentadas")->setCurrentIndex(1);
    auto* obs = campo<QPlainTextEdit>("MObs");
    obs->setFocus();
    // Focus may arrive only after the window system has activated the window, so the test waits
    // for it before typing.
    ASSERT_TRUE(waitFor([&] { return obs->hasFocus(); }));
    typeText(obs, "um");
    QTest::keyClick(obs, Qt::Key_Return, Qt::ControlModifier);
    typeText(obs, "dois");
    EXPECT_TEXTO(obs->toPlainText(), "um\ndois");
    // Enter alone moves on to another field and leaves the text as it was; only the Ctrl
    // combination breaks the line.
    QTest::keyClick(obs, Qt::Key_Return);
    EXPECT_FALSE(obs->hasFocus());
    EXPECT_TEXTO(obs->toPlainText(), "um\ndois");
    // The key goes to whichever widget took the focus. No child panel is open, so Esc closes the
    // screen itself, without a question although an inclusion was under way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w()->isVisible());
}

TEST_OF(TFCadRepresentadas, AManufacturerDeletedMeanwhileIsNeitherWrittenNorLogged) {
    incluiMinimo("PRIMEIRA");
    for (const char* botao : {"BtAlterar", "BtExcluir"}) {
        SCOPED_TRACE(botao);
        clica(w(), botao);
        // BtConfirmar is the next stop in both rounds because it can take the focus in alter and
        // in delete mode.
        digitaESai(ed("EdCodigo"), "1", campo<QWidget>("BtConfirmar"));
        ASSERT_EQ(ed("EdDescricao")->text().toStdString(), "PRIMEIRA");
        // Gives the alteration a child row to write, so the check on TBCONDREP below would reveal
        // one left without its manufacturer.
        if (QString(botao) == "BtAlterar") incluiPlano("A VISTA", 10, 1);
        // Must come after the load, so that the screen holds a record that has since vanished, and
        // before the log is copied for comparison.
        executaDeFora("DELETE FROM TBREPRESENTADAS WHERE CODREP=1");
        const QStringList logs = logsDeFora();
        FakeMessages msgs;
        // Even after a yes, two boxes follow: the general failure notice and an error of which
        // only the start is compared, as the rest of its text is not fixed here.
        msgs.expect(MessageKind::Question,
                    QString(botao) == "BtAlterar" ? "Confirma alteração?" : "Confirma exclusão?", true)
            .expect(MessageKind::Information, "Problemas na atualização dos dados.")
            .expectStartingWith(MessageKind::Error, "Alerta de erro!");
        clica(w(), "BtConfirmar");
        EXPECT_TRUE(msgs.verifyAllShown());
        EXPECT_LINHAS(logsDeFora(), logs);
        EXPECT_LINHAS(linhasDeFora("SELECT CODREP, CODCOND FROM TBCONDREP"), QStringList{});
        clica(w(), "BtCancelar");
        incluiMinimo("PRIMEIRA"); // code 1 again: the largest is gone
    }
}

// Each text edit holds what it shows in the case its column keeps: names and
// addresses in capitals, mail and site in small letters, the rest as typed.
TEST_OF(TFCadRepresentadas, EditsHoldTheirColumnsCase) {
    EXPECT_EQ(txt(caixasErradas(w(), {{"EdDescricao", CaixaDoCampo::Alta},
                                      {"EdFantasia", CaixaDoCampo::Alta},
                                      {"EdNomeRef", CaixaDoCampo::Alta},
                                      {"EdLogradouro", CaixaDoCampo::Alta},
                                      {"EdContato", CaixaDoCampo::Alta},
                                      {"EdFuncaoContato", CaixaDoCampo::Alta},
                                      {"EdEmail", CaixaDoCampo::Baixa},
                                      {"EdEmailRecPed", CaixaDoCampo::Baixa},
                                      {"EdWebSite", CaixaDoCampo::Baixa},
                                      {"EdNumero", CaixaDoCampo::Livre}})),
              "");
}
