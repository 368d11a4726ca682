// The child-rows page: its buttons and the grid keys that press them.

#include "registries/GradeFilhos.h"
#include "registries/TabelaTrabalho.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(GradeFilhosTest, GridKeysPressTheirEnabledButtonOnly) {
    TabelaTrabalho dados(std::vector<TabelaTrabalho::Coluna>{{"CODGRU", "Código:"}});
    dados.acrescenta({{"CODGRU", 1}});
    GradeFilhos pagina({"GridX", {"BtInc", "BtAlt", "BtExc"}, {"I&ncluir", "A&lterar", "E&xcluir"}, "teclas"},
                       &dados);
    EXPECT_EQ(pagina.todos(), nullptr);
    EXPECT_EQ(pagina.grade()->objectName(), "GridX");
    EXPECT_EQ(pagina.findChild<QPushButton*>("BtAlt")->text(), "A&lterar");
    QStringList pressionados;
    for (QPushButton* b : {pagina.incluir(), pagina.alterar(), pagina.excluir()})
        QObject::connect(b, &QPushButton::clicked, [&pressionados, b] { pressionados << b->objectName(); });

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
        for (QPushButton* b : {pagina.incluir(), pagina.alterar(), pagina.excluir()})
            b->setEnabled(c.habilitado);
        QTest::keyClick(pagina.grade(), c.tecla, c.mods);
        EXPECT_EQ(pressionados, c.esperado) << c.tecla << " " << c.habilitado;
    }
}

TEST(GradeFilhosTest, AFourthButtonIsOfferedAndAWrongButtonListIsRefused) {
    TabelaTrabalho dados(std::vector<TabelaTrabalho::Coluna>{{"CODCOND", "Código:"}});
    GradeFilhos pagina({"GridY", {"A", "B", "C", "D"}, {"a", "b", "c", "Todos"}, {}}, &dados);
    ASSERT_NE(pagina.todos(), nullptr);
    EXPECT_EQ(pagina.todos()->text(), "Todos");
    EXPECT_THROW(GradeFilhos({"GridZ", {"A", "B"}, {"a", "b"}, {}}, &dados), std::invalid_argument);
    EXPECT_THROW(GradeFilhos({"GridZ", {"A", "B", "C"}, {"a", "b"}, {}}, &dados), std::invalid_argument);
}

} // namespace
} // namespace velmora
