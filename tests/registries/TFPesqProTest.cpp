/*
 * Checks the product search dialog: which products a prefix finds by code, description or
 * reference, how the keyboard leads from the content to the grid, and which product is returned.
 * The global CodRepPesqPro limits the search to one manufacturer, with 0 meaning all of them, and
 * is read when the search runs, so tests can change it while the dialog is open. Results are read
 * through lista()->produtos(), which is null while no result is open.
 */
#include "registries/TFPesqPro.h"
#include "CadastrosKit.h"
#include "db/RowsModel.h"
#include "registries/ListaProdutos.h"
#include "support/Teclado.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

using namespace velmora;
using namespace velmora::test;

namespace {

class TFPesqProTest : public CadastrosBase {
protected:
    void SetUp() override {
        sql("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (1, 'BEIRA RIO')");
        sql("INSERT INTO TBREPRESENTADAS (CODREP, FANTASIA) VALUES (2, 'PICCADILLY')");
        sql("INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (3, 'CALCADOS')");
        // The columns are manufacturer, code, description, reference and active flag. Code 12
        // exists under both manufacturers, 312 contains 12 without starting with it, and the last
        // product has an empty code, which keeps it out of the results.
        const char* produtos[][5] = {
            {"1", "12", "Bota cano alto", "BC-1", "1"}, {"2", "12", "BOTA MONTARIA", "bm-2", "0"},
            {"1", "120", "SAPATO SOCIAL", "SS-9", "0"}, {"2", "12A", "SANDALIA", "SD", "0"},
            {"1", "312", "BOTINA", "BT", "0"},          {"1", "", "SEM CODIGO", "X", "0"},
        };
        for (const auto& p : produtos) {
            Query q(tr(),
                    "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, REFPRO, ATIVO, CODGRUPO, CODMARCA, "
                    "UNPRO, PRVENDA) VALUES (:R, :C, :D, :F, :A, 3, 0, 'PR', 10)");
            q.setParam("R", QString(p[0]).toInt());
            q.setParam("C", QString(p[1]));
            q.setParam("D", QString(p[2]));
            q.setParam("F", QString(p[3]));
            q.setParam("A", QString(p[4]).toInt());
            q.exec();
        }
        // Only product 1:12 gets a colour, so the colour grid shows one row just when the cursor
        // is on that product.
        sql("INSERT INTO TBGRADECORPRO (REPPRO, CODPRO, DESCCOR) VALUES (1, '12', 'PRETO')");
        CodRepPesqPro = 0;
        dlg_ = std::make_unique<TFPesqPro>();
        mostra(dlg_.get());
    }
    // CodRepPesqPro is global and would carry its value into the next test. TearDown also runs
    // after a failed assertion, so the reset is not skipped.
    void TearDown() override {
        dlg_.reset();
        CodRepPesqPro = 0;
    }
    // Gives the rows as "manufacturer:code", since the code alone does not identify a product. The
    // result is sorted as text, so these tests say nothing about the order of the list. No open
    // result gives an empty list.
    QStringList achados() {
        QStringList out;
        const RowsModel* dados = dlg_->lista()->produtos();
        if (!dados) return out;
        for (int i = 0; i < dados->rowCount(); ++i)
            out << dados->value(i, "REPPRO").toString() + ":" + dados->value(i, "CODPRO").toString();
        out.sort();
        return out;
    }

    std::unique_ptr<TFPesqPro> dlg_;
};

} // namespace

// Matching ignores case and starts at the first character: "bota" finds "Bota cano alto" (1:12)
// and "BOTA MONTARIA" (2:12) but not BOTINA, and "12" leaves out 1:312.
TEST_OF(TFPesqPro, PrefixSearchByTheChosenColumnWithinTheManufacturer) {
    const struct {
        int rep;
        const char* por;
        const char* texto;
        QStringList esperado;
    } casos[] = {
        // Every manufacturer: the same code under two manufacturers is two rows.
        {0, "Código", "12", {"1:12", "1:120", "2:12", "2:12A"}},
        {1, "Código", "12", {"1:12", "1:120"}},
        {0, "Descrição", "bota", {"1:12", "2:12"}},
        {2, "Descrição", "Bo", {"2:12"}},
        {0, "Referência", "BM", {"2:12"}},
        // An empty content lists every product with a code, inactive ones too.
        {1, "Descrição", "", {"1:12", "1:120", "1:312"}},
    };
    for (const auto& c : casos) {
        // Set before each search although the dialog already exists; "12" gives four rows with 0
        // and two with 1.
        CodRepPesqPro = c.rep;
        escolheTexto(achaEm<QComboBox>(dlg_.get(), "CbPesquisarPor"), c.por);
        achaEm<QLineEdit>(dlg_.get(), "EdConteudo")->setText(c.texto);
        EXPECT_TRUE(dlg_->Pesquisa()) << c.texto;
        EXPECT_LINHAS(achados(), c.esperado);
    }
}

TEST_OF(TFPesqPro, EnterRunsTheSearchAndOkReturnsTheProductUnderTheCursor) {
    CodRepPesqPro = 1;
    auto* conteudo = achaEm<QLineEdit>(dlg_.get(), "EdConteudo");
    auto* grade = achaEm<QTableView>(dlg_.get(), "GridPro");
    conteudo->setFocus();
    typeText(conteudo, "BOT");
    // The first Return only moves on to the column choice; the second one, sent to whatever has
    // the focus, runs the search and moves to the grid.
    QTest::keyClick(conteudo, Qt::Key_Return);
    EXPECT_TRUE(achaEm<QComboBox>(dlg_.get(), "CbPesquisarPor")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(grade->hasFocus());
    // No column was chosen here, so the result also shows that the dialog starts on the
    // description: BOT begins "Bota cano alto" and BOTINA but no code. The extra parentheses keep
    // the commas of the braced list from splitting the macro's arguments.
    EXPECT_LINHAS(achados(), (QStringList{"1:12", "1:312"}));
    // The columns shown, in their documented order.
    QStringList titulos;
    // Goes by visual position and maps it to the model's column, so the titles come out as seen
    // from left to right, without the hidden ones.
    for (int v = 0; v < grade->horizontalHeader()->count(); ++v) {
        const int c = grade->horizontalHeader()->logicalIndex(v);
        if (!grade->isColumnHidden(c)) titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_LINHAS(titulos, (QStringList{"Código:", "Descrição do produto:", "Und.:", "Vl. Unitário:", "Emb.:",
                                        "Marca:", "Grupo:", "Ref.:"}));
    // The side lists follow the cursor.
    const int linha = dlg_->lista()->produtos()->value(0, "CODPRO").toString() == "12" ? 0 : 1;
    // The row was looked up because the order of the two products is not taken for granted.
    dlg_->lista()->posiciona(linha);
    EXPECT_EQ(achaEm<QTableView>(dlg_.get(), "GridCores")->model()->rowCount(), 1);
    EXPECT_TEXTO(dlg_->QryProCODPRO(), "12");
    EXPECT_EQ(dlg_->QryProREPPRO(), 1);
    // Changing the content closes the result.
    typeText(conteudo, "X");
    // The result is closed altogether, not just emptied, so code using produtos() has to check for
    // null.
    EXPECT_EQ(dlg_->lista()->produtos(), nullptr);

    conteudo->setText("NADA");
    FakeMessages msgs;
    msgs.expect(MessageKind::Information, "Não existem produtos com o conteúdo descrito.");
    // A search without rows reports false, shows the message and returns the focus to the content.
    EXPECT_FALSE(dlg_->Pesquisa());
    EXPECT_TRUE(conteudo->hasFocus());
}

// Tab goes through the product search in reading order, round the whole chain.
TEST_OF(TFPesqPro, TabFollowsTheReadingOrder) {
    // Starts from the widget that received the focus when the dialog was shown.
    QWidget* inicio = dlg_->focusWidget();
    ASSERT_TRUE(inicio);
    const QList<QWidget*> ordem = voltaCompleta(dlg_.get(), inicio);
    EXPECT_GE(ordem.size(), 4) << nomesDe(ordem).join(' ').toStdString();
    EXPECT_EQ(foraDeOrdemNaVolta(ordem).toStdString(), "") << nomesDe(ordem).join(' ').toStdString();
    EXPECT_EQ(conflitosVisiveis(dlg_.get()).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(dlg_.get()).join('\n').toStdString(), "");
}
