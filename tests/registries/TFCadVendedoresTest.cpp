/*
 * Drives the seller screen, where one record spans a main row and three lists: commission factors,
 * group factors and monthly goals. The helpers switch to the tab concerned, enter one list item
 * and script the box it should raise; the tests then read the screen's lists through fatores(),
 * grupos() and metas(). After BtConfirmar the tables and the log are queried and compared as
 * COLUMN=value texts. Each step scripts its own FakeMessages just before the action that raises
 * the box.
 */
#include "registries/TFCadVendedores.h"
#include "CadastrosKit.h"
#include "registries/CamposCadastro.h"
#include "registries/TabelaTrabalho.h"

#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace velmora;
using namespace velmora::test;

namespace {

// The column order here fixes the order inside the expected texts, so a change must be made in
// both places.
const char* const kVendedor = "SELECT CODVEND, NOMEVEND, ENDERECOVEND, CODBAIVEND, CODCIDVEND, UFVEND, "
                              "REFERENCIAVEND, FONE1VEND, FONE2VEND, "
                              "FAXVEND, CPFVEND, RGVEND, DTADMVEND, EMAILVEND, ATIVO, ATIVAALERTAMETA, OBS "
                              "FROM TBVENDEDOR ORDER BY CODVEND";
// TBCOMISSAOVEND holds two kinds of rows. A factor has CODREP and FATCOM but no ORIGEM or
// NRDOCUMENTO; a commission entry is the reverse. NRDOCUMENTO is the last sort key because entries
// have no CODREP to order them by.
const char* const kFatores =
    "SELECT CODVEND, CODREP, FATCOM, ORIGEM, NRDOCUMENTO, VALORCOMISSAO FROM TBCOMISSAOVEND "
    "ORDER BY CODVEND, CODREP, NRDOCUMENTO";
// The group's description is read from the seller's own group row, not from TBGRUPO.
const char* const kGrupos =
    "SELECT CODVEND, CODGRU, FATCOM, DESCGRU FROM TBGRUPOVEND ORDER BY CODVEND, CODGRU";
// A goal is told apart by seller, year, month and manufacturer together, and the sort uses all
// four.
const char* const kMetas =
    "SELECT CODVEND, ANO, MES, CODREP, VLMETA FROM TBMETAVENDEDOR ORDER BY CODVEND, ANO, MES, CODREP";

// Gives each test one shown screen, three granted option codes and a small set of list values.
// Their codes come back in the expected rows: district 4, city 7, manufacturers 1 and 2, groups 3
// and 5.
class TFCadVendedoresTest : public CadastrosBase {
protected:
    void SetUp() override {
        sql("INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (4, 'CENTRO')");
        sql("INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (7, 'NOVO HAMBURGO')");
        sql("INSERT INTO TBUF (CODUF, DESCUF) VALUES ('RS', 'RIO GRANDE DO SUL')");
        sql("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (1, 'BEIRA RIO')");
        sql("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (2, 'PICCADILLY')");
        sql("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (3, 'CALCADOS')");
        sql("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (5, 'BOLSAS')");
        concede({"01.05.01", "01.05.02", "01.05.03"});
        // Built last, so the list rows and the rights are in place before the screen first reads
        // them.
        tela_ = std::make_unique<TFCadVendedores>();
        mostra(tela_.get());
    }
    // Destroys the screen while the base class that set up its surroundings is still alive.
    void TearDown() override { tela_.reset(); }

    QWidget* w() { return tela_.get(); }
    template <class T> T* campo(const char* nome) { return achaEm<T>(w(), nome); }
    QLineEdit* ed(const char* nome) { return campo<QLineEdit>(nome); }
    // Tab 0 holds the main fields, 1 the goals, 2 the manufacturer factors, 3 the group factors
    // and 4 the notes.
    void aba(int i) { campo<QTabWidget>("PcVendedores")->setCurrentIndex(i); }

    void preenche(const QString& nome) {
        ed("EdDescricao")->setText(nome);
        ed("EdEndVend")->setText("Rua Um, 10");
        escolheTexto(campo<QComboBox>("CbBairro"), "CENTRO");
        escolheTexto(campo<QComboBox>("CbCidade"), "NOVO HAMBURGO");
        escolheTexto(campo<QComboBox>("CbUF"), "RS");
        ed("EdRefVend")->setText("perto da praça");
        ed("EdFone1")->setText("5135551234");
        typeText(ed("EdFone2"), "51991234567"); // a mobile number keeps its 11 digits
        ed("EdFax")->setText("5135550000");
        ed("EdCpf")->setText("12345678909");
        ed("EdRg")->setText("ab123");
        ed("EdDtCadastro")->setText("02/05/2023");
        ed("EdEmail")->setText("Ana@Loja.com");
        escolheTexto(campo<QComboBox>("CbAtivo"), "Não");
        escolheTexto(campo<QComboBox>("CbAtivaAlerta"), "Não");
        campo<QPlainTextEdit>("EdObsVend")->setPlainText("atende o litoral");
    }
    // A factor through the panel: the add button, the manufacturer, the factor,
    // and leaving the factor field.
    void fator(const QString& rep, double valor, bool responde = true, const char* mensagem = nullptr) {
        // A null mensagem means that the entry is accepted and the question comes up, answered by
        // responde. Otherwise the given refusal is expected in place of the question and responde
        // has no effect.
        aba(2);
        clica(w(), "BtIncCom");
        // An empty rep leaves the picker alone, which is how the missing manufacturer is tested.
        if (!rep.isEmpty()) escolheTexto(campo<QComboBox>("CbRep"), rep);
        campo<QDoubleSpinBox>("EdVlFat")->setValue(valor);
        FakeMessages msgs;
        if (mensagem)
            msgs.expect(MessageKind::Information, mensagem);
        else
            msgs.expect(MessageKind::Question, "Confirma inclusão", responde);
        // No button submits a factor. Leaving the value field starts the checks and the question,
        // so the script has to exist by now.
        saiDoFator("EdVlFat");
        EXPECT_TRUE(msgs.verifyAllShown()) << (mensagem ? mensagem : "question");
    }
    // Covers the accepted case only, with the answer Yes; refusals of a group are scripted by hand
    // in their test.
    void grupo(const QString& nome, double valor) {
        aba(3);
        clica(w(), "BtIncComGru");
        escolheTexto(campo<QComboBox>("CbGrupo"), nome);
        campo<QDoubleSpinBox>("EdVlFatGru")->setValue(valor);
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Confirma inclusão", true);
        saiDoFator("EdVlFatGru");
    }
    // Moves the keyboard focus for real, since leaving the field is what triggers the screen's
    // checks. The field must first have the focus, otherwise there is nothing to leave.
    void saiDoFator(const char* nome) {
        auto* f = campo<QDoubleSpinBox>(nome);
        // Widgets get the focus only in the active window, and a test window is not sure to be
        // active.
        if (!w()->isActiveWindow()) QApplication::setActiveWindow(w());
        f->setFocus();
        ASSERT_TRUE(waitFor([&] { return f->hasFocus(); }));
        // The focus goes to the grid on the same tab, because a widget on a hidden page could not
        // take it.
        campo<QTableView>(QString(nome) == "EdVlFat" ? "GridComissao" : "GridGrupo")->setFocus();
        // Lets events still waiting run before the caller checks the boxes.
        QApplication::processEvents();
    }
    void meta(int mes, int ano, const QString& rep, double valor, const char* mensagem = nullptr) {
        aba(1);
        // The picker counts from 0, so March, month 3, is index 2.
        campo<QComboBox>("CbMes")->setCurrentIndex(mes - 1);
        escolheTexto(campo<QComboBox>("CbAno"), QString::number(ano));
        if (rep.isEmpty())
            campo<QComboBox>("CbRepMeta")->setCurrentIndex(-1);
        else
            escolheTexto(campo<QComboBox>("CbRepMeta"), rep);
        campo<QDoubleSpinBox>("EdVlMeta")->setValue(valor);
        FakeMessages msgs;
        if (mensagem) msgs.expect(MessageKind::Information, mensagem);
        // Goals have a button that adds them, unlike factors. A goal that is accepted raises no
        // question, so without mensagem nothing is scripted.
        clica(w(), "cxButton1");
        EXPECT_TRUE(msgs.verifyAllShown()) << (mensagem ? mensagem : "");
    }
    void confirma(const char* pergunta) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, pergunta, true);
        clica(w(), "BtConfirmar");
        msgs.verifyAllShown();
    }
    // Leaving the code edit loads the seller. The tests that delete leave towards BtConfirmar
    // instead of the name field.
    void carrega(int codigo) { digitaESai(ed("EdCodigo"), QString::number(codigo), ed("EdDescricao")); }

    std::unique_ptr<TFCadVendedores> tela_;
};

} // namespace

// Follows a complete seller from the widgets to four tables and the log, then includes a second
// one to show that nothing of the first is carried over.
TEST_OF(TFCadVendedores, IncludeWritesTheSellerWithFactorsGroupsAndGoals) {
    clica(w(), "BtIncluir");
    EXPECT_FALSE(ed("EdCodigo")->isEnabled());
    preenche("ana paula");
    // Manufacturer 2 is entered before 1. The screen's list keeps the order of entry, so row 0 is
    // PICCADILLY, while the table query sorts by code.
    fator("PICCADILLY", 2.5);
    fator("BEIRA RIO", -1); // a negative factor is taken
    grupo("BOLSAS", 1.25);
    meta(3, 2025, "BEIRA RIO", 15000);
    meta(1, 2026, "PICCADILLY", 9000.5);
    // The list shows a month name that follows from the month picked; the table stores the number
    // 3.
    EXPECT_TEXTO(tela_->metas()->valor(0, "DESCMES").toString(), "MARÇO");
    EXPECT_TEXTO(tela_->fatores()->valor(0, "NOMEREP").toString(), "PICCADILLY");
    confirma("Confirma inclusão?");

    // The first seller on an empty table gets code 1. The phones are stored as digits, without the
    // mask shown on screen.
    EXPECT_LINHAS(
        linhasDeFora(kVendedor),
        QStringList{"CODVEND=1|NOMEVEND=ANA PAULA|ENDERECOVEND=Rua Um, 10|CODBAIVEND=4|CODCIDVEND=7|"
                    "UFVEND=RS|REFERENCIAVEND=perto da praça|FONE1VEND=5135551234|FONE2VEND=51991234567|"
                    "FAXVEND=5135550000|CPFVEND=12345678909|RGVEND=AB123|DTADMVEND=02/05/2023|"
                    "EMAILVEND=ana@loja.com|ATIVO=1|ATIVAALERTAMETA=1|OBS=ATENDE O LITORAL"});
    EXPECT_LINHAS(
        linhasDeFora(kFatores),
        (QStringList{"CODVEND=1|CODREP=1|FATCOM=-1|ORIGEM=<null>|NRDOCUMENTO=<null>|VALORCOMISSAO=<null>",
                     "CODVEND=1|CODREP=2|FATCOM=2,5|ORIGEM=<null>|NRDOCUMENTO=<null>|VALORCOMISSAO=<null>"}));
    EXPECT_LINHAS(linhasDeFora(kGrupos), QStringList{"CODVEND=1|CODGRU=5|FATCOM=1,25|DESCGRU=BOLSAS"});
    // The two goals differ in year, month and manufacturer, and values read back with a decimal
    // comma.
    EXPECT_LINHAS(linhasDeFora(kMetas), (QStringList{"CODVEND=1|ANO=2025|MES=3|CODREP=1|VLMETA=15000",
                                                     "CODVEND=1|ANO=2026|MES=1|CODREP=2|VLMETA=9000,5"}));
    EXPECT_LINHAS(logsDeFora(), QStringList{"TPACAO=1|OBSACAO=Incluiu o vendedor: 1 - ANA PAULA"});

    // A seller with empty lists writes its own row only.
    clica(w(), "BtIncluir");
    preenche("BRUNO");
    confirma("Confirma inclusão?");
    // Two sellers now exist but still only two factor rows. Had the lists not been emptied after
    // the first confirmation, BRUNO would have received Ana's factors.
    EXPECT_EQ(linhasDeFora(kVendedor).size(), 2);
    EXPECT_EQ(linhasDeFora(kFatores).size(), 2);
}

// Enter normally moves to the next field, so the notes need another key for a new line.
TEST_OF(TFCadVendedores, NotesBreakLinesWithCtrlEnterAndEnterMovesOn) {
    clica(w(), "BtIncluir");
    aba(4);
    auto* obs = campo<QPlainTextEdit>("EdObsVend");
    obs->setFocus();
    ASSERT_TRUE(waitFor([&] { return obs->hasFocus(); }));
    typeText(obs, "um");
    QTest::keyClick(obs, Qt::Key_Return, Qt::ControlModifier);
    typeText(obs, "dois");
    QTest::keyClick(obs, Qt::Key_Return);
    EXPECT_FALSE(obs->hasFocus());
    // Exactly one line break: the plain Enter left the field without adding a second one.
    EXPECT_TEXTO(obs->toPlainText(), "um\ndois");
}

// Works on the lists of a seller that is never confirmed, going through refusals, changes and
// removals of factors and goals.
TEST_OF(TFCadVendedores, FactorAndGoalMessages) {
    clica(w(), "BtIncluir");
    fator("", 1, true, "Representada deve ser informada.");
    // Mode 1 is adding. The refusal keeps it, so the steps below go on with the same factor
    // without pressing the add button again.
    EXPECT_EQ(tela_->modoFator(), 1);
    escolheTexto(campo<QComboBox>("CbRep"), "BEIRA RIO");
    // Zero counts as not filled in, whereas a negative factor such as -1 is accepted.
    campo<QDoubleSpinBox>("EdVlFat")->setValue(0);
    {
        // The block ends this script before the next one begins, so each exit from the field is
        // checked against its own box.
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Fator deve ser informado.");
        saiDoFator("EdVlFat");
    }
    // The factor field keeps the focus until it has a factor; answering No adds
    // nothing and goes back to the manufacturer.
    campo<QDoubleSpinBox>("EdVlFat")->setValue(3);
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Confirma inclusão", false);
        saiDoFator("EdVlFat");
    }
    EXPECT_EQ(tela_->fatores()->linhas(), 0);
    EXPECT_TRUE(campo<QComboBox>("CbRep")->hasFocus());
    fator("BEIRA RIO", 3);
    // The manufacturer alone makes a duplicate; the different value 4 does not help, and the list
    // keeps its single row.
    fator("BEIRA RIO", 4, true, "Representada já cadastrada para o vendedor.");
    EXPECT_EQ(tela_->fatores()->linhas(), 1);

    // Changing a factor keeps its manufacturer.
    aba(2);
    clica(w(), "BtAltICom");
    // The manufacturer identifies the row, so only the value may change; another manufacturer
    // takes a removal and a new entry.
    EXPECT_FALSE(campo<QComboBox>("CbRep")->isEnabled());
    campo<QDoubleSpinBox>("EdVlFat")->setValue(6);
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Confirma alteração", true);
        saiDoFator("EdVlFat");
    }
    EXPECT_EQ(tela_->fatores()->valor(0, "FATCOM").toDouble(), 6);
    {
        FakeMessages msgs;
        // The Delete key in the grid asks first, and with Yes the row leaves the list at once,
        // without BtConfirmar.
        msgs.expect(MessageKind::Question, "Confirma exclusão", true);
        QTest::keyClick(campo<QTableView>("GridComissao"), Qt::Key_Delete);
    }
    EXPECT_EQ(tela_->fatores()->linhas(), 0);

    meta(3, 2025, "BEIRA RIO", 0, "Informe um valor para a meta do mês.");
    meta(3, 2025, "", 10, "Representada deve ser informada!");
    meta(3, 2025, "BEIRA RIO", 10);
    // Same month, year and manufacturer as the goal just added, so it is refused although the
    // value is different.
    meta(3, 2025, "BEIRA RIO", 20, "Meta já cadastrada para a representada informada.");
    // The year is part of the goal: March of another year is another goal.
    meta(3, 2026, "BEIRA RIO", 30);
    meta(3, 2025, "PICCADILLY", 40);
    // Left are March 2025 for both manufacturers and March 2026 for the first.
    EXPECT_EQ(tela_->metas()->linhas(), 3);
    // Removing one goal of a month leaves the other manufacturer's goal of it.
    auto* grade = campo<QTableView>("GridMetas");
    // Looks the row up by manufacturer and year, so the test does not depend on the order of the
    // list. A result below 0 means not found.
    const int linha = tela_->metas()->procura([&](int i) {
        return tela_->metas()->valor(i, "CODREP").toInt() == 1 &&
               tela_->metas()->valor(i, "ANO").toInt() == 2025;
    });
    // The Delete key works on the grid's current row, so the cursor has to be placed first.
    PosicionaLinha(grade, linha);
    QTest::keyClick(grade, Qt::Key_Delete);
    ASSERT_EQ(tela_->metas()->linhas(), 2);
    // Comparing the month alone would have removed this goal too; the year and the manufacturer
    // must both count.
    EXPECT_EQ(tela_->metas()->procura([&](int i) {
        return tela_->metas()->valor(i, "CODREP").toInt() == 2 &&
               tela_->metas()->valor(i, "ANO").toInt() == 2025;
    }) >= 0,
              true);
}

// The group panel follows the same rules as the factor panel: a group is required, and it may
// appear once per seller.
TEST_OF(TFCadVendedores, GroupFactorMessages) {
    clica(w(), "BtIncluir");
    aba(3);
    clica(w(), "BtIncComGru");
    campo<QDoubleSpinBox>("EdVlFatGru")->setValue(2);
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Grupo deve ser informado.");
        saiDoFator("EdVlFatGru");
    }
    EXPECT_TRUE(campo<QComboBox>("CbGrupo")->hasFocus());
    grupo("CALCADOS", 2);
    // The steps of grupo() are repeated by hand because that helper expects the question, and a
    // duplicate gets an information box.
    aba(3);
    clica(w(), "BtIncComGru");
    escolheTexto(campo<QComboBox>("CbGrupo"), "CALCADOS");
    campo<QDoubleSpinBox>("EdVlFatGru")->setValue(3);
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Grupo já cadastrado para o vendedor.");
        saiDoFator("EdVlFatGru");
    }
    ASSERT_EQ(tela_->grupos()->linhas(), 1);
    EXPECT_TEXTO(tela_->grupos()->valor(0, "DESCGRU").toString(), "CALCADOS");
    // The refused entry must not overwrite the first one, so the factor stays 2 and does not
    // become 3.
    EXPECT_EQ(tela_->grupos()->valor(0, "FATCOM").toDouble(), 2);
}

// Factors and commission entries share TBCOMISSAOVEND, so altering or deleting a seller must pick
// out the factor rows and leave the entries as they are.
TEST_OF(TFCadVendedores, AlterAndDeleteTouchOnlyTheFactorRowsOfTheCommissionTable) {
    clica(w(), "BtIncluir");
    preenche("CARLA");
    fator("BEIRA RIO", 2);
    grupo("CALCADOS", 1);
    meta(6, 2025, "BEIRA RIO", 100);
    confirma("Confirma inclusão?");
    // Two commission entries of the settlement for the seller.
    sql("INSERT INTO TBCOMISSAOVEND (NRDOCUMENTO, ORIGEM, CODVEND, VALORCOMISSAO, INFSISTEMA) "
        "VALUES ('T1', 1, 1, 12.5, 'TITULO BAIXADO NR.: T1')");
    sql("INSERT INTO TBCOMISSAOVEND (NRDOCUMENTO, ORIGEM, CODVEND, VALORCOMISSAO) VALUES ('T2', 1, 1, 3)");
    // The screen writes 1 for "Não"; a 5 checks how it reads a value it did not write itself.
    sql("UPDATE TBVENDEDOR SET ATIVAALERTAMETA=5 WHERE CODVEND=1");

    clica(w(), "BtAlterar");
    carrega(1);
    // The entries never show among the factors; any alert value but 0 reads "Não".
    EXPECT_EQ(tela_->fatores()->linhas(), 1);
    EXPECT_TEXTO(campo<QComboBox>("CbAtivaAlerta")->currentText(), "Não");
    EXPECT_EQ(tela_->grupos()->linhas(), 1);
    EXPECT_EQ(tela_->metas()->linhas(), 1);
    // Adds to the loaded list, so confirming must keep the factor of manufacturer 1 as well as
    // store the new one.
    fator("PICCADILLY", 7);
    confirma("Confirma alteração?");
    // The entries come first because their CODREP is null, and both are unchanged next to the two
    // factors.
    EXPECT_LINHAS(
        linhasDeFora(kFatores),
        (QStringList{"CODVEND=1|CODREP=<null>|FATCOM=<null>|ORIGEM=1|NRDOCUMENTO=T1|VALORCOMISSAO=12,5",
                     "CODVEND=1|CODREP=<null>|FATCOM=<null>|ORIGEM=1|NRDOCUMENTO=T2|VALORCOMISSAO=3",
                     "CODVEND=1|CODREP=1|FATCOM=2|ORIGEM=<null>|NRDOCUMENTO=<null>|VALORCOMISSAO=<null>",
                     "CODVEND=1|CODREP=2|FATCOM=7|ORIGEM=<null>|NRDOCUMENTO=<null>|VALORCOMISSAO=<null>"}));
    EXPECT_TEXTO(logsDeFora().last(), "TPACAO=2|OBSACAO=Alterou o vendedor: 1 - CARLA");

    clica(w(), "BtExcluir");
    digitaESai(ed("EdCodigo"), "1", campo<QWidget>("BtConfirmar"));
    confirma("Confirma exclusão?");
    EXPECT_TRUE(linhasDeFora(kVendedor).isEmpty());
    EXPECT_TRUE(linhasDeFora(kGrupos).isEmpty());
    EXPECT_TRUE(linhasDeFora(kMetas).isEmpty());
    // The seller, groups, goals and factors are gone, but both entries outlive the seller they
    // name.
    EXPECT_LINHAS(linhasDeFora("SELECT NRDOCUMENTO FROM TBCOMISSAOVEND ORDER BY NRDOCUMENTO"),
                  (QStringList{"NRDOCUMENTO=T1", "NRDOCUMENTO=T2"}));
    EXPECT_TEXTO(logsDeFora().last(), "TPACAO=3|OBSACAO=Excluiu o vendedor: 1 - CARLA");
}

// Each round starts from a completely filled seller and breaks one field, so the expected message
// can come from that field alone.
TEST_OF(TFCadVendedores, ConfirmationChecksInOrder) {
    const struct {
        const char* campo;
        const char* mensagem;
    } casos[] = {
        {"EdDescricao", "Descrição deve ser informada."}, {"CbBairro", "Bairro deve ser informado."},
        {"CbCidade", "Cidade deve ser informada."},       {"CbUF", "UF deve ser informado."},
        {"EdDtCadastro", "Data de admissão inválida!"},
    };
    for (const auto& c : casos) {
        clica(w(), "BtIncluir");
        preenche("DANI");
        QWidget* alvo = campo<QWidget>(c.campo);
        // A picker is cleared and an edit emptied, except for the date, which gets 31/02/2024:
        // well formed, but no such day exists.
        if (auto* l = qobject_cast<QComboBox*>(alvo)) l->setCurrentIndex(-1);
        if (auto* e = qobject_cast<QLineEdit*>(alvo))
            e->setText(QString(c.campo) == "EdDtCadastro" ? "31/02/2024" : "");
        // Leaves the main tab first, so that returning to tab 0 can be seen as the work of the
        // refusal.
        aba(3);
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, c.mensagem);
        clica(w(), "BtConfirmar");
        EXPECT_TRUE(msgs.verifyAllShown()) << c.mensagem;
        EXPECT_EQ(campo<QTabWidget>("PcVendedores")->currentIndex(), 0);
        // Mode 1 is including; the refusal does not end it, so the round has to cancel before the
        // next one.
        EXPECT_EQ(tela_->modo(), 1);
        clica(w(), "BtCancelar");
    }
    EXPECT_TRUE(linhasDeFora(kVendedor).isEmpty());

    // The rights are taken away while the screen is open. The refusal that follows shows that they
    // are read at the click and not only when the screen opens.
    sql("DELETE FROM TBOPUSU");
    FakeMessages msgs;
    msgs.expect(MessageKind::Information, "Usuário não habilitado para esta operação.");
    clica(w(), "BtAlterar");
    EXPECT_EQ(tela_->modo(), 0);
}

// A seller another workstation deleted is neither altered nor deleted again: no
// log, and no factor rows written for a seller that no longer exists.
TEST_OF(TFCadVendedores, ASellerDeletedMeanwhileIsNeitherWrittenNorLogged) {
    clica(w(), "BtIncluir");
    preenche("CARLA");
    confirma("Confirma inclusão?");
    // Runs once for altering and once for deleting. Each round removes the seller, so the end of
    // the loop includes it again for the next.
    for (const char* botao : {"BtAlterar", "BtExcluir"}) {
        SCOPED_TRACE(botao);
        clica(w(), botao);
        digitaESai(ed("EdCodigo"), "1", campo<QWidget>("BtConfirmar"));
        ASSERT_EQ(ed("EdDescricao")->text().toStdString(), "CARLA");
        EXPECT_TEXTO(ed("EdFone2")->text(), "(51)99123-4567");
        const bool altera = QString(botao) == "BtAlterar";
        // Only altering can write factors, so a pending one is added to expose a row left without
        // its seller.
        if (altera) fator("BEIRA RIO", 2);
        // The moment matters: the screen has already loaded the seller but has not yet confirmed,
        // so it still holds data of a row that is gone.
        executaDeFora("DELETE FROM TBVENDEDOR WHERE CODVEND=1");
        // Taken as the baseline because including CARLA has already logged; the failed step must
        // add nothing to it.
        const QStringList logs = logsDeFora();
        FakeMessages msgs;
        // Answering Yes brings up two more boxes within the same click, so all three are scripted
        // in order beforehand.
        msgs.expect(MessageKind::Question, altera ? "Confirma alteração?" : "Confirma exclusão?", true)
            .expect(MessageKind::Information, "Problemas na atualização dos dados.")
            .expectStartingWith(MessageKind::Error, "Alerta de erro!");
        clica(w(), "BtConfirmar");
        EXPECT_TRUE(msgs.verifyAllShown());
        EXPECT_LINHAS(logsDeFora(), logs);
        EXPECT_LINHAS(linhasDeFora(kFatores), QStringList{}) << "no orphan factor rows";
        clica(w(), "BtCancelar");
        clica(w(), "BtIncluir"); // code 1 again: the largest is gone
        preenche("CARLA");
        confirma("Confirma inclusão?");
    }
}

// Months run from 1 to 12; the neighbours 0 and 13 give an empty text instead of failing.
TEST(TFCadVendedoresMes, MonthNames) {
    EXPECT_TEXTO(TFCadVendedores::DescMes(1), "JANEIRO");
    EXPECT_TEXTO(TFCadVendedores::DescMes(3), "MARÇO");
    EXPECT_TEXTO(TFCadVendedores::DescMes(12), "DEZEMBRO");
    EXPECT_TEXTO(TFCadVendedores::DescMes(0), "");
    EXPECT_TEXTO(TFCadVendedores::DescMes(13), "");
}

// Each text edit holds what it shows in the case its column keeps: the name and
// the identity number in capitals, the mail in small letters, the rest as typed.
TEST_OF(TFCadVendedores, EditsHoldTheirColumnsCase) {
    // The helper reports the edits that differ from the case listed for them, so an empty text
    // means that all five agree.
    EXPECT_EQ(txt(caixasErradas(w(), {{"EdDescricao", CaixaDoCampo::Alta},
                                      {"EdRg", CaixaDoCampo::Alta},
                                      {"EdEmail", CaixaDoCampo::Baixa},
                                      {"EdEndVend", CaixaDoCampo::Livre},
                                      {"EdRefVend", CaixaDoCampo::Livre}})),
              "");
}
