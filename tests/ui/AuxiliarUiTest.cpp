/*
 * Fills a form with one control of each kind, runs LimpaCampos or HabilitaEdits on it and reads
 * the controls back. The tests build their own Tela, so no state passes between them. The two
 * calls differ in reach: clearing covers line edits, text edits, combos and the spin box, while
 * enabling switches line edits alone. Both stop at a dialog that is a child of the form.
 */
#include "ui/AuxiliarUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A small screen with one control of each kind, filled in.
struct Tela {
    // Must stay the first member: the initialisers below pass its address as parent, and as parent
    // it deletes the controls.
    QWidget form;
    QLineEdit* nome = new QLineEdit("Fulano", &form);
    QLineEdit* cpf = new QLineEdit(&form);
    QPlainTextEdit* obs = new QPlainTextEdit("observação", &form);
    QTextEdit* corpo = new QTextEdit("corpo", &form);
    QComboBox* uf = new QComboBox(&form);
    QComboBox* cidade = new QComboBox(&form);
    QDoubleSpinBox* valor = new QDoubleSpinBox(&form);
    QCheckBox* ativo = new QCheckBox(&form);
    Tela() {
        cpf->setInputMask("999.999.999-99");
        cpf->setText("12345678909");
        uf->addItems({"SP", "MG"});
        uf->setCurrentIndex(1);
        cidade->setEditable(true);
        cidade->setEditText("Campinas");
        // The default maximum of 99.99 would clamp 123.45.
        valor->setMaximum(1e9);
        valor->setValue(123.45);
        ativo->setChecked(true);
    }
};

} // namespace

TEST(AuxiliarUi, LimpaCamposClearsEditsAndLeavesOtherControls) {
    Tela t;
    LimpaCampos(&t.form);
    EXPECT_EQ(t.nome->text(), "");
    EXPECT_EQ(t.cpf->text(), "..-") << "a masked edit keeps only its mask";
    EXPECT_EQ(t.obs->toPlainText(), "");
    EXPECT_EQ(t.corpo->toPlainText(), "");
    EXPECT_EQ(t.uf->currentIndex(), -1);
    EXPECT_EQ(t.uf->count(), 2) << "the items stay";
    EXPECT_EQ(t.cidade->currentText(), "");
    EXPECT_EQ(t.valor->value(), 0.0);
    EXPECT_TRUE(t.ativo->isChecked()) << "not an edit control";
}

TEST(AuxiliarUi, LimpaCamposAndHabilitaEditsLeaveTheScreensDialogsAlone) {
    Tela t;
    auto* dialogo = new QDialog(&t.form);
    auto* texto = new QLineEdit("ABC", dialogo);
    auto* ordem = new QComboBox(dialogo);
    ordem->addItems({"Código", "Descrição"});
    // Index 1 and not the automatic 0, so that a reset to -1 or to 0 would show.
    ordem->setCurrentIndex(1);
    auto* quantidade = new QSpinBox(dialogo);
    quantidade->setValue(3);
    LimpaCampos(&t.form);
    HabilitaEdits(&t.form, false);
    EXPECT_EQ(t.nome->text(), "");
    EXPECT_EQ(texto->text(), "ABC");
    EXPECT_TRUE(texto->isEnabled());
    EXPECT_EQ(ordem->currentIndex(), 1);
    EXPECT_EQ(quantidade->value(), 3);
}

TEST(AuxiliarUi, HabilitaEditsSwitchesOnlyLineEdits) {
    Tela t;
    HabilitaEdits(&t.form, false);
    EXPECT_FALSE(t.nome->isEnabled());
    EXPECT_FALSE(t.cpf->isEnabled());
    EXPECT_TRUE(t.obs->isEnabled());
    // An editable combo and a spin box hold a line edit of their own; the outer control must stay
    // enabled.
    EXPECT_TRUE(t.cidade->isEnabled());
    EXPECT_TRUE(t.valor->isEnabled());
    HabilitaEdits(&t.form, true);
    EXPECT_TRUE(t.nome->isEnabled());
    EXPECT_TRUE(t.cpf->isEnabled());
}
