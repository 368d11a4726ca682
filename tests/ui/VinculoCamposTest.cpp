/*
 * Checks the binding between form fields and table columns by a full round trip through a real
 * database. SetUp creates a one-row table and binds one widget per column. Loading reads that row
 * into the widgets, the tests then edit them, and saving writes the columns the binding yields and
 * reads the row back. The binding and the widgets are shared fixture state, so a load must come
 * before edits and a save after them.
 */
#include "ui/VinculoCampos.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"
#include "ui/CampoFone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// One row of a table with a column of every kind the screens bind, and a form
// with one field of each kind bound to it.
class VinculoCamposTest : public testing::Test {
public:
    void SetUp() override {
        db_.executeImmediate("CREATE TABLE TBVINCULO (COD INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10), "
                             "APELIDO VARCHAR(10), EMAIL VARCHAR(20), UNID CHAR(2), VALOR NUMERIC(15,4), "
                             "DATA DATE, CODLISTA INTEGER, UF CHAR(2), ATIVO INTEGER, MARCADO INTEGER, "
                             "DOC VARCHAR(20), FONE VARCHAR(14), OBS VARCHAR(200))");
        Query ins(tr_, "INSERT INTO TBVINCULO VALUES (1, 'Ana', 'ZECA', 'a@b.com', 'CX', 12.3456, "
                       "'2024-02-29', 2, 'SP', 1, 1, '12345678901', '1133334444', 'linha um')");
        ins.exec();
        // Makes the row permanent but leaves tr_ usable, as the later reads and updates go through
        // the same transaction.
        tr_.commitRetaining();

        doc_->setInputMask(QStringLiteral("999.999.999-99;_"));
        // The column keeps four decimals and the field shows two, so 12.3456 appears as 12.35.
        // That gap lets a test tell an untouched amount from one rewritten as displayed.
        valor_->setDecimals(2);
        valor_->setRange(0, 1e9);
        for (int k : {1, 2, 3})
            lista_->addItem(QStringLiteral("Item %1").arg(k), k);
        // Puts a blank entry at index 0, which moves the items up by one: Item 3, with code 3,
        // sits at index 3.
        ListaOpcional(lista_);
        for (const char* uf : {"RJ", "SP"})
            uf_->addItem(uf, QString(uf));
        ListaOpcional(uf_);
        // These entries carry no data of their own; the index is what is stored, 0 for the first
        // and 1 for the second.
        ativo_->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});

        using C = VinculoCampos::Caixa;
        // The limit of 5 is below the column's 10 characters on purpose: typing "Beatriz Silva"
        // must save "Beatr", which shows that the binding's limit applies and not the column's.
        campos_.texto("NOME", nome_, 5)
            .texto("APELIDO", apelido_, 10, C::Maiusculas)
            .texto("EMAIL", email_, 20, C::Minusculas)
            .sigla("UNID", unid_, 2)
            .valor("VALOR", valor_)
            .data("DATA", data_)
            .lista("CODLISTA", lista_)
            .listaTexto("UF", uf_)
            .simNao("ATIVO", ativo_)
            .marca("MARCADO", marcado_)
            .documento("DOC", doc_, 11)
            .fone("FONE", fone_)
            .memo("OBS", obs_, C::Maiusculas);
    }

    void carrega() {
        const std::optional<Linha> linha = LeLinha(tr_, "TBVINCULO", "COD", 1);
        // A failed assertion leaves only this function, so the calling test would go on with
        // unloaded fields.
        ASSERT_TRUE(linha);
        campos_.carrega(*linha);
    }
    // Writes the fields to the row and reads it back.
    Linha grava() {
        AlteraLinha(tr_, "TBVINCULO", campos_.colunas(), "COD", 1);
        return *LeLinha(tr_, "TBVINCULO", "COD", 1);
    }

    // Declaration order matters, since members are destroyed in reverse: the transaction goes
    // before its database, and the database before the folder that holds its file.
    TempInstall install_{0};
    Database db_ = Database::create(install_.root() + "/vinculo.fdb");
    Transaction tr_{db_};
    // Parent of the widgets below, which it deletes; it must be declared before campos_, so that
    // the binding is gone before the widgets it refers to.
    QWidget tela_;
    QLineEdit* nome_ = new QLineEdit(&tela_);
    QLineEdit* apelido_ = new QLineEdit(&tela_);
    QLineEdit* email_ = new QLineEdit(&tela_);
    QLineEdit* unid_ = new QLineEdit(&tela_);
    QDoubleSpinBox* valor_ = new QDoubleSpinBox(&tela_);
    QLineEdit* data_ = new QLineEdit(&tela_);
    QComboBox* lista_ = new QComboBox(&tela_);
    QComboBox* uf_ = new QComboBox(&tela_);
    QComboBox* ativo_ = new QComboBox(&tela_);
    QCheckBox* marcado_ = new QCheckBox(&tela_);
    QLineEdit* doc_ = new QLineEdit(&tela_);
    CampoFone* fone_ = new CampoFone(QStringLiteral("EdFone"), &tela_);
    QPlainTextEdit* obs_ = new QPlainTextEdit(&tela_);
    VinculoCampos campos_;
};

// Per kind: what the field shows after loading the row, what the user types, and
// what the column holds after saving.
struct Caso {
    const char* coluna;
    std::function<QString(VinculoCamposTest&)> mostrado;
    QString esperadoMostrado;
    std::function<void(VinculoCamposTest&)> digita; // none: left as loaded
    // Compared as trimmed text, so amounts use a decimal comma, dates are day first, and a blank
    // choice is an empty string.
    QString esperadoGravado;
};

} // namespace

TEST_OF(VinculoCampos, LoadsEveryKindFromTheRowAndSavesWhatWasTyped) {
    const std::vector<Caso> casos = {
        {"NOME", [](auto& t) { return t.nome_->text(); }, "Ana",
         [](auto& t) { t.nome_->setText("Beatriz Silva"); }, "Beatr"},
        {"APELIDO", [](auto& t) { return t.apelido_->text(); }, "ZECA",
         [](auto& t) { t.apelido_->setText("tuca"); }, "TUCA"},
        {"EMAIL", [](auto& t) { return t.email_->text(); }, "a@b.com",
         [](auto& t) { t.email_->setText("Ze@X.com"); }, "ze@x.com"},
        {"UNID", [](auto& t) { return t.unid_->text(); }, "CX", [](auto& t) { t.unid_->setText("m"); }, "M"},
        {"VALOR", [](auto& t) { return QString::number(t.valor_->value(), 'f', 2); }, "12.35", nullptr,
         "12,3456"},
        {"DATA", [](auto& t) { return t.data_->text(); }, "29/02/2024",
         [](auto& t) { t.data_->setText("01/03/2025"); }, "01/03/2025"},
        {"CODLISTA", [](auto& t) { return t.lista_->currentText(); }, "Item 2",
         [](auto& t) { t.lista_->setCurrentIndex(3); }, "3"},
        {"UF", [](auto& t) { return t.uf_->currentText(); }, "SP", [](auto& t) { t.uf_->setCurrentIndex(0); },
         ""},
        {"ATIVO", [](auto& t) { return QString::number(t.ativo_->currentIndex()); }, "1",
         [](auto& t) { t.ativo_->setCurrentIndex(0); }, "0"},
        {"MARCADO", [](auto& t) { return QString::number(t.marcado_->isChecked()); }, "1",
         [](auto& t) { t.marcado_->setChecked(false); }, "0"},
        {"DOC", [](auto& t) { return t.doc_->text(); }, "123.456.789-01",
         [](auto& t) { t.doc_->setText("98765432100"); }, "98765432100"},
        {"FONE", [](auto& t) { return t.fone_->digitos(); }, "1133334444",
         [](auto& t) { t.fone_->setDigitos("11988887777"); }, "11988887777"},
        {"OBS", [](auto& t) { return t.obs_->toPlainText(); }, "linha um",
         [](auto& t) { t.obs_->setPlainText("nova nota"); }, "NOVA NOTA"},
    };
    carrega();
    // Each field is checked before its own edit, and all edits are saved together afterwards. A
    // field that disturbed another one, or wrote to the wrong column, would therefore show up.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        EXPECT_EQ(c.mostrado(*this), c.esperadoMostrado);
        // The amount has no edit step, and calling an empty std::function would throw. Its column
        // must still hold 12,3456 after the save, not the rounded 12,35.
        if (c.digita) c.digita(*this);
    }
    const Linha gravada = grava();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        // Fixed-width columns read back padded.
        EXPECT_EQ(Field(gravada.value(c.coluna)).asText().trimmed(), c.esperadoGravado);
    }
}

TEST_OF(VinculoCampos, BlankFieldsStoreNothingAndAChangedAmountIsSavedAsShown) {
    carrega();
    data_->clear();
    lista_->setCurrentIndex(0); // the blank "none" entry
    // Unlike the untouched amount in the other test, this one replaces the stored 12.3456. 7.5 is
    // exact in binary, so it can be compared without a tolerance.
    valor_->setValue(7.5);
    const Linha gravada = grava();
    EXPECT_TRUE(gravada.value("DATA").isNull());
    EXPECT_TRUE(gravada.value("CODLISTA").isNull());
    EXPECT_EQ(Field(gravada.value("VALOR")).asDouble(), 7.5);
    // Loaded again, the fields show the row as it now is.
    nome_->setText("outro");
    // "outro" was typed after the save, so it is not in gravada; loading must overwrite it with
    // Ana, and nulls must blank the date and select index 0.
    campos_.carrega(gravada);
    EXPECT_EQ(data_->text(), QString());
    EXPECT_EQ(lista_->currentIndex(), 0);
    EXPECT_EQ(nome_->text(), "Ana");
}
