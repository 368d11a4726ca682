#include "ui/LarguraCampos.h"

#include "ui/AuxiliarUi.h"
#include "ui/CampoFone.h"
#include "ui/VinculoCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStyle>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct CasoLargura {
    const char* nome;
    TipoLargura tipo;
    int tamanho;
    int caracteres;
};

} // namespace

// How many characters each kind of field takes, as a form designer lays them out.
TEST(LarguraCampos, CharactersOfEachKind) {
    const CasoLargura casos[] = {
        {"state", TipoLargura::Uf, 0, 4},
        {"date", TipoLargura::Data, 0, 10},
        {"amount", TipoLargura::Valor, 0, 14},
        {"percentage", TipoLargura::Percentual, 0, 7},
        {"CEP", TipoLargura::Cep, 0, 10},
        {"CPF", TipoLargura::Cpf, 0, 15},
        {"CNPJ", TipoLargura::Cnpj, 0, 19},
        {"phone", TipoLargura::Fone, 0, 15},
        {"code of 4 digits", TipoLargura::Codigo, 4, 5},
        {"code of 9 digits", TipoLargura::Codigo, 9, 10},
        {"code, usual length", TipoLargura::Codigo, 0, 7},
        {"unit of 2 letters", TipoLargura::Texto, 2, 4},
        {"number of a street, 20", TipoLargura::Texto, 20, 21},
        {"registration, 30", TipoLargura::Texto, 30, 31},
        {"name of 50, capped", TipoLargura::Texto, 50, kLimiteNome},
        {"list of names", TipoLargura::Lista, 0, 30},
        {"list of short choices", TipoLargura::Lista, 7, 8},
        {"list of long names, capped", TipoLargura::Lista, 80, 30},
    };
    for (const CasoLargura& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CaracteresDoCampo(c.tipo, c.tamanho), c.caracteres);
        EXPECT_FALSE(EsticaNaLinha(c.tipo, c.tamanho));
    }
    // Descriptions and long names take the spare width of their row.
    for (int longo : {60, 100, 200, 0}) {
        SCOPED_TRACE(longo);
        EXPECT_TRUE(EsticaNaLinha(TipoLargura::Texto, longo));
    }
    EXPECT_FALSE(EsticaNaLinha(TipoLargura::Texto, 59));
}

// The widths in pixels keep the order of their kinds: a state narrower than a
// CEP, a CEP than a date... and a long description wider than any code.
TEST(LarguraCampos, WidthsFollowTheKindInTheFieldsFont) {
    QWidget tela;
    auto* grade = new QGridLayout(&tela);
    QLineEdit* uf = new QLineEdit(&tela);
    LarguraCampo(uf, TipoLargura::Uf);
    QLineEdit* cep = new QLineEdit(&tela);
    MascaraCampo(cep, TipoMascara::Cep);
    QLineEdit* data = new QLineEdit(&tela);
    MascaraCampo(data, TipoMascara::Data);
    QLineEdit* cpf = new QLineEdit(&tela);
    MascaraCampo(cpf, TipoMascara::Cpf);
    QLineEdit* cnpj = new QLineEdit(&tela);
    MascaraCampo(cnpj, TipoMascara::Cnpj);
    auto* valor = new QDoubleSpinBox(&tela);
    valor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* fone = new CampoFone("EdFone", &tela);
    QLineEdit* codigo = new QLineEdit(&tela);
    LarguraCampo(codigo, TipoLargura::Codigo, 6);
    QLineEdit* nome = new QLineEdit(&tela);
    nome->setMaxLength(50);
    QLineEdit* descricao = new QLineEdit(&tela);
    descricao->setMaxLength(100);
    int linha = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{uf, cep, data, cpf, cnpj, valor, fone, codigo, nome, descricao})
        grade->addWidget(w, linha++, 0);
    AjustaLarguras(&tela);
    tela.resize(1200, 600);
    tela.show();
    QApplication::processEvents();

    EXPECT_LT(uf->width(), cep->width());
    EXPECT_LE(cep->width(), data->width());
    EXPECT_LT(data->width(), cpf->width());
    EXPECT_LT(cpf->width(), cnpj->width());
    EXPECT_LT(codigo->width(), data->width());
    EXPECT_LT(data->width(), valor->width());
    EXPECT_LT(cnpj->width(), nome->width());
    EXPECT_LT(nome->width(), descricao->width());
    // A state shows its two letters whole, a date its ten characters.
    EXPECT_GE(uf->width(), uf->fontMetrics().horizontalAdvance("WW"));
    EXPECT_GE(data->width(), data->fontMetrics().horizontalAdvance("00/00/0000"));
    // Each fixed field is as wide as its kind says, whatever the room; the long
    // description takes the rest of the row.
    for (QWidget* w : std::initializer_list<QWidget*>{uf, cep, data, cpf, cnpj, valor, fone, codigo, nome}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->width(), LarguraPrevista(w));
        EXPECT_EQ(w->x(), descricao->x()) << "packed to the left";
    }
    EXPECT_EQ(LarguraPrevista(descricao), 0);
    EXPECT_GT(descricao->width(), 1000);
}

// A row of short fields is packed to the left and leaves its spare width empty at
// its right end; with a long text in it, the long text takes it.
TEST(LarguraCampos, RowsPackToTheLeft) {
    QWidget tela;
    auto* linha = new QHBoxLayout(&tela);
    auto* rotulo = new QLabel("UF:", &tela);
    QLineEdit* uf = new QLineEdit(&tela);
    uf->setMaxLength(2);
    QLineEdit* data = new QLineEdit(&tela);
    MascaraCampo(data, TipoMascara::Data);
    linha->addWidget(rotulo);
    linha->addWidget(uf);
    linha->addWidget(data);
    AjustaLarguras(&tela);
    tela.resize(900, 100);
    tela.show();
    QApplication::processEvents();
    EXPECT_LT(data->geometry().right(), 400);
    EXPECT_LT(uf->x(), data->x());

    QWidget outra;
    auto* grade = new QGridLayout(&outra);
    QLineEdit* cep = new QLineEdit(&outra);
    MascaraCampo(cep, TipoMascara::Cep);
    QLineEdit* endereco = new QLineEdit(&outra);
    endereco->setMaxLength(100);
    grade->addWidget(new QLabel("CEP:", &outra), 0, 0);
    grade->addWidget(cep, 0, 1);
    grade->addWidget(new QLabel("Endereço:", &outra), 0, 2);
    grade->addWidget(endereco, 0, 3);
    AjustaLarguras(&outra);
    outra.resize(1000, 100);
    outra.show();
    QApplication::processEvents();
    EXPECT_EQ(cep->width(), LarguraPrevista(cep));
    EXPECT_GT(endereco->geometry().right(), 950);
}

// Lists read from a table keep a name's width whatever names they hold; a list of
// fixed choices is as wide as its longest choice.
TEST(LarguraCampos, ListsDoNotGrowWithTheirNames) {
    QWidget tela;
    auto* grade = new QGridLayout(&tela);
    auto* nomes = new QComboBox(&tela);
    LarguraCampo(nomes, TipoLargura::Lista);
    auto* simNao = new QComboBox(&tela);
    simNao->addItems({"Não", "Sim"});
    // Read when the screen shows: for now only its blank "none".
    auto* aLer = new QComboBox(&tela);
    ListaOpcional(aLer);
    grade->addWidget(nomes, 0, 0);
    grade->addWidget(simNao, 1, 0);
    grade->addWidget(aLer, 2, 0);
    AjustaLarguras(&tela);
    tela.show();
    QApplication::processEvents();
    const int antes = nomes->width();
    nomes->addItem(QString(50, 'W'));
    tela.adjustSize();
    QApplication::processEvents();
    EXPECT_EQ(nomes->width(), antes);
    EXPECT_EQ(aLer->width(), antes);
    EXPECT_LT(simNao->width(), nomes->width());
    EXPECT_GE(simNao->width(), simNao->fontMetrics().horizontalAdvance("Não"));
}

// A list of fixed choices shows its widest choice whole, even when its letters are
// wider than the font's average (capitals, "m", "W").
TEST(LarguraCampos, FixedChoicesShowTheirWidestWhole) {
    QWidget tela;
    auto* grade = new QGridLayout(&tela);
    auto* escolhas = new QComboBox(&tela);
    escolhas->addItems({"Nome/Razão Social", "Fantasia", "CNPJ/CPF"});
    auto* largas = new QComboBox(&tela);
    largas->addItems({"MMMMMMMMMMMM", "WWWW"});
    grade->addWidget(escolhas, 0, 0);
    grade->addWidget(largas, 1, 0);
    AjustaLarguras(&tela);
    tela.show();
    QApplication::processEvents();
    for (QComboBox* cb : {escolhas, largas}) {
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        const QRect campo =
            cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        EXPECT_GE(campo.width(), cb->fontMetrics().horizontalAdvance(cb->itemText(0))) << cb->itemText(0).toStdString();
    }
}

// The binding of a field to its column gives it its kind: the column's length for
// texts, an amount, a date, a phone.
TEST(LarguraCampos, TheBindingGivesTheColumnsKind) {
    QWidget tela;
    auto* curto = new QLineEdit(&tela);
    auto* longo = new QLineEdit(&tela);
    auto* data = new QLineEdit(&tela);
    auto* valor = new QDoubleSpinBox(&tela);
    auto* fone = new CampoFone("EdFone", &tela);
    VinculoCampos v;
    v.texto("NUM", curto, 10)
        .texto("DESCR", longo, 100)
        .data("DT", data)
        .valor("VL", valor)
        .fone("FONE", fone);
    EXPECT_EQ(LarguraPrevista(curto), LarguraDeCaracteres(curto, 11, false));
    EXPECT_EQ(LarguraPrevista(longo), 0);
    EXPECT_EQ(LarguraPrevista(data), LarguraDeCaracteres(data, 10, true));
    EXPECT_EQ(LarguraPrevista(valor), LarguraDeCaracteres(valor, 14, true));
    EXPECT_EQ(LarguraPrevista(fone), LarguraDeCaracteres(fone, 15, true));
}
