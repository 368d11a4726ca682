/*
 * Checks how a result grid presents database rows: alignment by column type, masks for documents
 * and phones, and columns wide enough for their headers and values. The fixture creates one table
 * in a temporary database, puts two rows in it and exposes an open query through a RowsModel. The
 * tests then read that model directly by role, or put it behind the search dialog or a bare
 * QTableView and measure the laid-out columns in pixels.
 */
#include "ui/Grades.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "support/TestKit.h"
#include "ui/TFPesquisa.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// One client row as the registries store it: documents and phones as bare digits.
class GradesTest : public testing::Test {
public:
    void SetUp() override {
        // The column types matter: INTEGER and NUMERIC must align right and VARCHAR left, even
        // where the text is all digits, as in CNPJCPFCLI.
        db_.executeImmediate(
            "CREATE TABLE TBGRADE (CODCLI INTEGER, NOMECLI VARCHAR(60), VALORPED NUMERIC(15,4), "
            "CNPJCPFCLI VARCHAR(30), CPFVEND VARCHAR(30), FONE1CLI VARCHAR(20), "
            "FAXCLI VARCHAR(20), CODUF VARCHAR(2))");
        Query ins(tr_, "INSERT INTO TBGRADE VALUES (7, :N, 1234.5, '12345678000190', '12345678901', "
                       "'1133334444', '11999998888', 'SP')");
        ins.setParam("N", kNome);
        ins.exec();
        // This row brings the other cases: 11 digits in the column that has 14 above, an empty
        // string, a phone too short for a mask, and a NULL.
        Query outro(tr_, "INSERT INTO TBGRADE VALUES (12, 'BIA', 3, '12345678901', '', '123', NULL, 'RJ')");
        outro.exec();
        tr_.commitRetaining();
        qry_ = std::make_unique<Query>(tr_, "SELECT * FROM TBGRADE ORDER BY CODCLI");
        qry_->open();
        dados_.setQuery(qry_.get());
        // Column 1 is NOMECLI, in the order of the CREATE TABLE.
        dados_.setHeader(1, kTitulo);
    }

    // Without a role, data() gives the display text, mask included; value() gives the stored one.
    QString texto(int linha, const char* campo) {
        return dados_.data(dados_.index(linha, dados_.columnOf(campo))).toString();
    }
    Qt::Alignment alinhamento(const char* campo) {
        return dados_.data(dados_.index(0, dados_.columnOf(campo)), Qt::TextAlignmentRole)
            .value<Qt::Alignment>();
    }

    const QString kNome = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA");
    const QString kTitulo = QStringLiteral("Descrição do nome do cliente");
    // From here on each member depends on those above it. Destruction runs backwards, so the model
    // goes before the query it points to, and the query before its transaction and database.
    TempInstall install_{0};
    Database db_ = Database::create(install_.root() + "/grade.fdb");
    Transaction tr_{db_};
    std::unique_ptr<Query> qry_;
    RowsModel dados_;
};

} // namespace

TEST_F(GradesTest, NumbersAlignRightAndTextsLeft) {
    for (const char* campo : {"CODCLI", "VALORPED"})
        EXPECT_TRUE(alinhamento(campo) & Qt::AlignRight) << campo;
    for (const char* campo : {"NOMECLI", "CNPJCPFCLI", "CODUF"})
        EXPECT_TRUE(alinhamento(campo) & Qt::AlignLeft) << campo;
}

TEST_F(GradesTest, DocumentsAndPhonesShowWithTheirMasks) {
    // The number of digits picks the mask: in CNPJCPFCLI, 14 digits show as a CNPJ and 11 as a
    // CPF; a phone of 10 digits splits 4-4 after the area code, one of 11 splits 5-4. "123" stays
    // as it is, and an empty string and NULL both show as nothing.
    const struct {
        int linha;
        const char* campo;
        const char* esperado;
    } casos[] = {
        {0, "CNPJCPFCLI", "12.345.678/0001-90"},
        {0, "CPFVEND", "123.456.789-01"},
        {0, "FONE1CLI", "(11)3333-4444"},
        {0, "FAXCLI", "(11)99999-8888"},
        {1, "CNPJCPFCLI", "123.456.789-01"},
        {1, "CPFVEND", ""},
        {1, "FONE1CLI", "123"},
        {1, "FAXCLI", ""},
        {0, "CODUF", "SP"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(c.linha, c.campo), QString::fromUtf8(c.esperado)) << c.campo << " row " << c.linha;
    // What the grid keeps is still the stored value.
    EXPECT_EQ(dados_.value(0, "CNPJCPFCLI").toString(), "12345678000190");
}

// In the search dialog every column is as wide as its header and its longest value:
// no header cut, no name wrapped onto a second line.
TEST_F(GradesTest, SearchDialogColumnsFitHeadersAndValues) {
    TFPesquisa dlg;
    dlg.prepara(&dados_, "NOMECLI");
    dlg.show();
    auto* grade = dlg.findChild<QTableView*>("GridPesquisa");
    ASSERT_NE(grade, nullptr);
    ASSERT_TRUE(waitFor([&] { return grade->isVisible(); }));
    QApplication::processEvents();
    EXPECT_FALSE(grade->wordWrap());
    const QFontMetrics cabecalho = grade->horizontalHeader()->fontMetrics();
    const QFontMetrics celula = grade->fontMetrics();
    for (int c = 0; c < dados_.columnCount(); ++c) {
        const QString titulo = dados_.headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(titulo.toStdString());
        EXPECT_GE(grade->columnWidth(c), cabecalho.horizontalAdvance(titulo));
        for (int l = 0; l < dados_.rowCount(); ++l)
            EXPECT_GE(grade->columnWidth(c), celula.horizontalAdvance(dados_.index(l, c).data().toString()));
    }
    // The loop measures what the model shows; this measures the full stored name, so a name
    // shortened by the model cannot pass unnoticed.
    EXPECT_GE(grade->columnWidth(1), celula.horizontalAdvance(kNome));
}

// A grid given its rows after the look was set still fits them, and follows new rows.
TEST_F(GradesTest, WidthsFollowAModelSetLater) {
    QTableView grade;
    // The grid has no columns yet, so the widths must be worked out again once setModel() brings
    // them.
    AjustaGrade(&grade);
    grade.resize(400, 200);
    grade.show();
    grade.setModel(&dados_);
    QApplication::processEvents();
    const QFontMetrics cabecalho = grade.horizontalHeader()->fontMetrics();
    EXPECT_GE(grade.columnWidth(1), cabecalho.horizontalAdvance(kTitulo));
    EXPECT_GE(grade.columnWidth(1), grade.fontMetrics().horizontalAdvance(kNome));
}
