/*
 * Checks a ribbon that records its tabs, groups and captions at once but builds a tab's buttons
 * only when the tab is shown, is asked for a button or is prepared ahead. The Menu helper
 * registers six buttons, each with one callback that supplies the icon and one that connects the
 * click. Comparing the icons drawn with the button widgets found tells which tabs have been made,
 * and that showing a tab again repeats nothing.
 */
#include "ui/Ribbon.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The callbacks kept by the ribbon hold this object's address, so a Menu must stay in place as
// long as its ribbon lives.
struct Menu {
    Ribbon ribbon;
    int icones = 0;
    QStringList clicados;

    Menu() {
        // Títulos appears in two groups, so a caption alone cannot identify a button. Receber is
        // named again after Pagar, which must add to the existing group and not open a second one.
        const struct {
            const char *aba, *grupo, *legenda;
        } botoes[] = {
            {"Cadastros", "Pessoas", "Clientes"},  {"Cadastros", "Pessoas", "Fornecedores"},
            {"Cadastros", "Produtos", "Produtos"}, {"Financeiro", "Receber", "Títulos"},
            {"Financeiro", "Pagar", "Títulos"},    {"Financeiro", "Receber", "Cheques"},
        };
        for (const auto& b : botoes) {
            const QString aba = QString::fromUtf8(b.aba), grupo = QString::fromUtf8(b.grupo),
                          legenda = QString::fromUtf8(b.legenda);
            ribbon.addButton(
                aba, grupo, legenda, "dica " + legenda,
                [this] {
                    ++icones;
                    return QIcon();
                },
                [this, aba, grupo, legenda](QToolButton* bt) {
                    // The three texts are captured by value because they belong to one turn of the
                    // loop and the click comes much later. The full path keeps the two Títulos
                    // apart.
                    QObject::connect(bt, &QToolButton::clicked, [this, aba, grupo, legenda] {
                        clicados << aba + "/" + grupo + "/" + legenda;
                    });
                });
        }
    }
    // Captions of the buttons that exist now, sorted so that comparisons do not depend on the
    // order of the children. Repeats are kept, so the size is the number of buttons made.
    QStringList feitos() const {
        QStringList out;
        // The tab bar's own scroll buttons are not the menu's.
        for (QToolButton* b : ribbon.findChildren<QToolButton*>())
            if (b->objectName().startsWith("Btn_")) out << b->text();
        out.sort();
        return out;
    }
    // Left unsorted on purpose of the comparison: the order of the groups is part of what is
    // checked.
    QStringList legendasDosGrupos() const {
        QStringList out;
        for (QLabel* l : ribbon.findChildren<QLabel*>("LegendaGrupo"))
            out << l->text();
        return out;
    }
};

} // namespace

TEST(Ribbon, TabsAndGroupsAreKnownBeforeTheirButtonsAreMade) {
    Menu m;
    EXPECT_EQ(m.ribbon.abas(), (QStringList{"Cadastros", "Financeiro"}));
    EXPECT_EQ(m.ribbon.grupos("Financeiro"), (QStringList{"Receber", "Pagar"}));
    EXPECT_TRUE(m.feitos().isEmpty());
    EXPECT_EQ(m.icones, 0) << "no picture is drawn for a button not made";
}

TEST(Ribbon, ATabIsMadeWhenShownAndItsButtonsWork) {
    Menu m;
    m.ribbon.show();
    EXPECT_EQ(m.feitos(), (QStringList{"Clientes", "Fornecedores", "Produtos"})) << "only the current tab";
    EXPECT_EQ(m.icones, 3);

    m.ribbon.setAbaAtual("Financeiro");
    EXPECT_EQ(m.ribbon.abaAtual(), "Financeiro");
    EXPECT_EQ(m.feitos().size(), 6);
    // Groups in the order of their first buttons; the caption repeated in two groups.
    EXPECT_EQ(m.legendasDosGrupos(), (QStringList{"Pessoas", "Produtos", "Receber", "Pagar"}));

    QToolButton* pagar = m.ribbon.button("Financeiro", "Pagar", QString::fromUtf8("Títulos"));
    ASSERT_NE(pagar, nullptr);
    EXPECT_EQ(pagar->toolTip(), QString::fromUtf8("dica Títulos"));
    pagar->click();
    m.ribbon.button("Financeiro", "Receber", "Cheques")->click();
    EXPECT_EQ(m.clicados,
              (QStringList{QString::fromUtf8("Financeiro/Pagar/Títulos"), "Financeiro/Receber/Cheques"}));
    // Showing a tab again makes nothing twice.
    m.ribbon.setAbaAtual("Cadastros");
    m.ribbon.setAbaAtual("Financeiro");
    EXPECT_EQ(m.feitos().size(), 6);
    EXPECT_EQ(m.icones, 6);
}

TEST(Ribbon, AskingForAButtonMakesItsTabOnly) {
    Menu m;
    // The ribbon was never shown, so the lookup itself makes the three Financeiro buttons and
    // leaves Cadastros unmade.
    QToolButton* b = m.ribbon.button("Financeiro", "Receber", "Cheques");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m.feitos(),
              (QStringList{"Cheques", QString::fromUtf8("Títulos"), QString::fromUtf8("Títulos")}));
    // Clientes is registered, but under Cadastros/Pessoas; tab, group and caption must all match,
    // or the result is null.
    EXPECT_EQ(m.ribbon.button("Financeiro", "Receber", "Clientes"), nullptr);
    EXPECT_EQ(m.ribbon.button("Outra", "Receber", "Cheques"), nullptr);
    // A button added to a tab already made is made at once, in a new group too.
    m.ribbon.addButton("Financeiro", "Bancos", "Contas", "dica Contas");
    // Looked up by object name, because button() makes a tab on demand and would hide a button
    // that had not been made at once.
    EXPECT_NE(m.ribbon.findChild<QToolButton*>("Btn_Financeiro_Bancos_Contas"), nullptr);
    EXPECT_EQ(m.ribbon.grupos("Financeiro"), (QStringList{"Receber", "Pagar", "Bancos"}));
}

TEST(Ribbon, TheCurrentTabCanBeMadeBeforeTheFirstShow) {
    Menu m;
    m.ribbon.fazAbaAtual();
    EXPECT_FALSE(m.ribbon.isVisible());
    EXPECT_EQ(m.feitos(), (QStringList{"Clientes", "Fornecedores", "Produtos"})) << "only the current tab";
    m.ribbon.show();
    EXPECT_EQ(m.feitos().size(), 3) << "the show makes nothing twice";
    EXPECT_EQ(m.icones, 3);
    // Buttons made ahead of the first show must have gone through the connecting callback too.
    m.ribbon.button("Cadastros", "Pessoas", "Clientes")->click();
    EXPECT_EQ(m.clicados, QStringList{"Cadastros/Pessoas/Clientes"});
}
