// The child-rows page: its buttons and the grid keys that press them.

#include "registries/GradeFilhos.h"
#include "registries/TabelaTrabalho.h"

#include "support/Teclado.h"
#include "support/TestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// One page serves the six key cases. Clicks are recorded by the button's object name, so a case
// compares which buttons fired and how often, not just that something happened.
TEST(GradeFilhosTest, GridKeysPressTheirEnabledButtonOnly) {
    TabelaTrabalho dados(std::vector<TabelaTrabalho::Coluna>{{"CODGRU", "Código:"}});
    dados.acrescenta({{"CODGRU", 1}});
    GradeFilhos pagina({"GridX", {"BtInc", "BtAlt", "BtExc"}, {"I&ncluir", "A&lterar", "E&xcluir"}, "teclas"},
                       &dados);
    EXPECT_EQ(pagina.todos(), nullptr);
    EXPECT_EQ(pagina.grade()->objectName(), "GridX");
    EXPECT_EQ(pagina.findChild<QPushButton*>("BtAlt")->text(), "A&lterar");
    QStringList pressionados;
    // The lambda copies the button pointer because the loop variable changes on the next turn, and
    // holds the list by reference, so the list has to outlive the page's clicks and be emptied
    // between cases.
    for (QPushButton* b : {pagina.incluir(), pagina.alterar(), pagina.excluir()})
        QObject::connect(b, &QPushButton::clicked, [&pressionados, b] { pressionados << b->objectName(); });

    // Insert, F2 and Delete each press one button. Delete with the buttons disabled presses none,
    // and so do Shift+Delete and the plain letter A, so a modifier is enough to stop the match.
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        bool habilitado;
        QStringList esperado;
    } casos[] = {
        {Qt::Key_Insert, Qt::NoModifier, true, {"BtInc"}}, {Qt::Key_F2, Qt::NoModifier, true, {"BtAlt"}},
        {Qt::Key_Delete, Qt::NoModifier, true, {"BtExc"}}, {Qt::Key_Delete, Qt::NoModifier, false, {}},
        {Qt::Key_Delete, Qt::ShiftModifier, true, {}},     {Qt::Key_A, Qt::NoModifier, true, {}},
    };
    for (const auto& c : casos) {
        pressionados.clear();
        // The state is set again in each round. The fourth case disables the buttons, and without
        // this the two after it would find them disabled and pass without testing the key.
        for (QPushButton* b : {pagina.incluir(), pagina.alterar(), pagina.excluir()})
            b->setEnabled(c.habilitado);
        QTest::keyClick(pagina.grade(), c.tecla, c.mods);
        EXPECT_EQ(pressionados, c.esperado) << c.tecla << " " << c.habilitado;
    }
}

TEST(GradeFilhosTest, AFourthButtonIsOfferedAndAWrongButtonListIsRefused) {
    TabelaTrabalho dados(std::vector<TabelaTrabalho::Coluna>{{"CODCOND", "Código:"}});
    GradeFilhos pagina({"GridY", {"A", "B", "C", "D"}, {"a", "b", "c", "Todos"}, {}}, &dados);
    // Asserted rather than expected, since the next line goes through the pointer.
    ASSERT_NE(pagina.todos(), nullptr);
    EXPECT_EQ(pagina.todos()->text(), "Todos");
    // Two names with two captions agree with each other but are too few. The next line has enough
    // names and one caption missing, so both the count and the pairing are checked.
    EXPECT_THROW(GradeFilhos({"GridZ", {"A", "B"}, {"a", "b"}, {}}, &dados), std::invalid_argument);
    EXPECT_THROW(GradeFilhos({"GridZ", {"A", "B", "C"}, {"a", "b"}, {}}, &dados), std::invalid_argument);
}

// The edit panel of a page, built from its table of fields: the fields in the
// table's order, named as it says, each after its caption; the line naming the row
// and Confirm / Cancel only where the table has them; Tab goes through the fields
// to Confirm.
TEST(GradeFilhosTest, TheEditPanelIsBuiltFromItsTableOfFields) {
    const struct {
        const char* caso;
        PainelFilho::Config config;
        // The starting field is left out: from EdA the first case expects EdB, BtConf and BtCanc.
        QStringList tab; // the Tab walk from the first field
        bool rotulo;
    } casos[] = {
        {"one under the other, with the row's line and the buttons",
         {"PnlX",
          {},
          "LblX",
          {PainelFilho::valor("EdA", "Vl. A:", 2), PainelFilho::valor("EdB", "Coef. B:", 4)},
          false,
          "BtConf",
          "Confirmar",
          "BtCanc",
          "Cancelar"},
         {"EdB", "BtConf", "BtCanc"},
         true},
        {"side by side, taken on leaving the last field",
         {"PnlY",
          "TITULO",
          {},
          {PainelFilho::lista("CbK", "Chave:"), PainelFilho::valor("EdF", "Fator:", 4)},
          true},
         {"EdF"},
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TabelaTrabalho dados(std::vector<TabelaTrabalho::Coluna>{{"COD", "Código:"}});
        GradeFilhos pagina({"GridP", {"I", "A", "E"}, {"Incluir", "Alterar", "Excluir"}, {}}, &dados);
        PainelFilho* p = pagina.painel(c.config);
        EXPECT_EQ(pagina.findChild<PainelFilho*>(c.config.nome), p);
        EXPECT_EQ(p->title(), c.config.titulo);
        ASSERT_EQ(p->campos().size(), c.config.campos.size());
        const QList<QLabel*> rotulos = p->findChildren<QLabel*>();
        for (size_t i = 0; i < c.config.campos.size(); ++i) {
            QWidget* campo = p->campo(int(i));
            // The label must have this field as its buddy and carry its caption. Matching the text
            // alone would accept a caption tied to the wrong field.
            const bool achou = std::any_of(rotulos.cbegin(), rotulos.cend(), [&](QLabel* l) {
                return l->buddy() == campo && l->text() == c.config.campos[i].rotulo;
            });
            EXPECT_TRUE(achou) << campo->objectName().toStdString();
        }
        EXPECT_EQ(p->rotulo() != nullptr, c.rotulo);
        if (c.rotulo) EXPECT_EQ(p->rotulo()->objectName(), c.config.nomeRotulo);
        EXPECT_EQ(p->confirmar() != nullptr, !c.config.nomeConfirmar.isEmpty());
        if (p->confirmar()) {
            EXPECT_EQ(p->confirmar()->objectName(), c.config.nomeConfirmar);
            EXPECT_EQ(p->cancelar()->text(), c.config.textoCancelar);
        }
        pagina.show();
        QApplication::setActiveWindow(&pagina);
        // Focus moves only inside the active window, so the walk waits for the activation, which
        // may arrive later than the call.
        ASSERT_TRUE(test::waitFor([&] { return pagina.isActiveWindow(); }));
        // The walk stops at the last expected name. The comparison below then shows a control that
        // was skipped, added or visited out of turn on the way there.
        const QList<QWidget*> ordem =
            test::caminha(&pagina, p->campo(0), [&](QWidget* w) { return w->objectName() == c.tab.last(); });
        EXPECT_EQ(test::nomesDe(ordem), c.tab);
    }
}

} // namespace
} // namespace velmora
