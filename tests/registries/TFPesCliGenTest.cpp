/*
 * Drives the client search dialog through its own widgets and checks what it lists, in what order,
 * and which client it hands back. The fixture stores a handful of clients and contacts, commits
 * them and then opens the dialog; the tests set filters, run the search with cxButton1 and read
 * the rows from the dialog's RowsModel. Setting filters alone lists nothing, so the search must
 * run before rows are read. Messages have to be expected before the click that raises them.
 */
#include "registries/TFPesCliGen.h"
#include "ClienteFixture.h"
#include "db/RowsModel.h"
#include "registries/TFCadFiliais.h"
#include "support/Teclado.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace velmora;
using namespace velmora::test;

namespace {

// Five clients (code 0 among them) with neighbourhoods, cities and contacts.
class PesquisaCliente : public ClienteBase {
protected:
    void SetUp() override {
        // The rows carry the edge cases: client 0 has a name that also begins with AB, client 2 a
        // lower-case name, client 3 has ABC inside its trade name but not at its start, and client
        // 4 has NULL for trade name, INSCESTRGCLI and neighbourhood.
        const char* clientes[] = {
            "0, 'ABA ZERO', 'ABA', '00000000000000', '000', 1, 10",
            "1, 'ABC MODAS', 'ZETA', '12345678000190', '111', 1, 10",
            "2, 'abel calçados', 'Abc Store', '12399999000100', '222', 2, 10",
            "3, 'BETA LTDA', 'XABC', '98765432000100', '1112', 1, 20",
            "4, 'ABACAXI', NULL, '52998224725', NULL, NULL, 20",
        };
        // Each tuple is pasted in as SQL text, so its values must follow the column order of this
        // statement.
        for (const char* c : clientes)
            exec(QString("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, FANTASIACLI, CNPJCPFCLI, INSCESTRGCLI, "
                         "CODBAIRROCLI, CODCIDADECLI) VALUES (%1)")
                     .arg(QString::fromUtf8(c)));
        exec("UPDATE TBCLIENTE SET OBS = 'PAGA EM DIA', FONE2CLI = '85988887777' WHERE CODCLI = 1");
        // Client 1 has one default contact ('S') and one other, client 2 has none marked as
        // default, client 3 has two defaults, and client 4 has no contact at all.
        const char* contatos[] = {"1, 1, 'MARIA', 'S'", "2, 1, 'JOAO', 'N'", "3, 1, 'PEDRO', 'N'",
                                  "3, 2, 'RITA', 'S'", "3, 3, 'LUIS', 'S'"};
        for (const char* c : contatos)
            exec(QString("INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (%1)")
                     .arg(c));
        tr().commitRetaining();
        dlg_ = FPesCliGen();
        dlg_->show();
    }

    QLineEdit* conteudo() { return dlg_->findChild<QLineEdit*>("EdNomCli"); }
    QComboBox* cb(const char* nome) { return dlg_->findChild<QComboBox*>(nome); }
    // The model loads its rows in batches, so everything is fetched first; otherwise rowCount()
    // would cover only the rows read so far.
    QList<int> codigos() {
        QList<int> out;
        RowsModel* m = dlg_->dados();
        m->fetchAll();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->value(r, "CODCLI").toInt();
        return out;
    }
    // Searches only the rows already loaded. A missing client gives a marker text instead of an
    // empty string, so an absent row cannot pass for an empty cell.
    QString celula(int codigo, int coluna) {
        RowsModel* m = dlg_->dados();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->value(r, "CODCLI").toInt() == codigo) return m->index(r, coluna).data().toString();
        return "<sem linha>";
    }
    // Only fills in the filters; the caller still has to run the search. A text the combo box does
    // not hold makes findText return -1, which clears the choice without any failure, so names
    // must match the items exactly.
    void filtra(int tipo, const QString& texto, const QString& bairro, const QString& cidade) {
        cb("CbTpCons")->setCurrentIndex(tipo);
        conteudo()->setText(texto);
        cb("CbBairro")->setCurrentIndex(cb("CbBairro")->findText(bairro));
        cb("CbCidade")->setCurrentIndex(cb("CbCidade")->findText(cidade));
    }

    // Obtained from FPesCliGen() in SetUp; the fixture does not delete it.
    TFPesCliGen* dlg_ = nullptr;
};

} // namespace

using TFPesCliGenTest = PesquisaCliente;

// The order by name is case-sensitive although the match is not: ABACAXI (4), ABC MODAS (1), BETA
// LTDA (3), then "abel calçados" (2), since lower-case letters sort after upper-case ones. By
// trade name it is NULL (4), Abc Store (2), XABC (3), ZETA (1).
TEST_OF(TFPesCliGen, FiltersListTheExpectedCodesInOrder) {
    const struct {
        int tipo;
        const char* conteudo;
        const char* bairro;
        const char* cidade;
        QList<int> esperados;
    } casos[] = {
        {0, "", "", "", {4, 1, 3, 2}}, // every client but 0, by name
        {1, "", "", "", {4, 2, 3, 1}}, // by trade name; no trade name (NULL) first
        {0, "ab", "", "", {4, 1, 2}},  // prefix, any case
        {0, "abc", "", "", {1}},           {0, "  ", "", "", {4, 1, 3, 2}}, // blank content is no filter
        {1, "abc", "", "", {2}},                                    // begins with, not contains (XABC)
        {2, "123", "", "", {1, 2}},        {2, "12.3", "", "", {}}, // the column holds digits only
        {3, "111", "", "", {1, 3}},        {0, "", "CENTRO", "", {1, 3}},
        {0, "", "", "FORTALEZA", {1, 2}},  {0, "a", "CENTRO", "FORTALEZA", {1}},
        {0, "a", "ALDEOTA", "SOBRAL", {}}, {0, "A%", "", "", {}}, // typed wildcards are plain characters
    };
    // One dialog serves all the cases, so each case sets all four filters and nothing is left over
    // from the one before.
    for (const auto& c : casos) {
        SCOPED_TRACE(
            QString("tipo %1 '%2' %3 %4").arg(c.tipo).arg(c.conteudo, c.bairro, c.cidade).toStdString());
        filtra(c.tipo, QString::fromUtf8(c.conteudo), c.bairro, c.cidade);
        // An empty result raises a message, which must be announced before the search runs.
        if (c.esperados.isEmpty())
            msgs_->expect(MessageKind::Information,
                          QString::fromUtf8("Não há clientes cadastrados com o conteúdo descrito."));
        dlg_->cxButton1Click();
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(codigos(), c.esperados);
        // focusWidget() on the dialog gives the child that last took its focus, even when the
        // window is not active. Focus goes to the grid when there are rows and back to the content
        // field when there are none.
        EXPECT_EQ(dlg_->focusWidget()->objectName(), c.esperados.isEmpty() ? "EdNomCli" : "cxGrid1");
    }
}

TEST_OF(TFPesCliGen, RowsCarryNeighbourhoodCityAndDefaultContact) {
    dlg_->cxButton1Click();
    const struct {
        int codigo;
        const char *bairro, *cidade, *contato;
    } casos[] = {
        {1, "CENTRO", "FORTALEZA", "MARIA"},
        {2, "ALDEOTA", "FORTALEZA", ""}, // no default contact
        {3, "CENTRO", "SOBRAL", "RITA"}, // the first default
        {4, "", "SOBRAL", ""},           // no neighbourhood
    };
    // Columns are addressed by position (6 neighbourhood, 7 city, 8 contact), so moving a column
    // in the model means changing these numbers.
    for (const auto& c : casos) {
        EXPECT_EQ(celula(c.codigo, 6), c.bairro) << c.codigo;
        EXPECT_EQ(celula(c.codigo, 7), c.cidade) << c.codigo;
        EXPECT_EQ(celula(c.codigo, 8), c.contato) << c.codigo;
    }
    // The stored value is the plain digits 85988887777; the model formats it for display as two,
    // five and four digits.
    EXPECT_EQ(celula(1, 5), "(85)98888-7777");
    EXPECT_EQ(dlg_->dados()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Razão social:"));

    // The observations tab shows the current client's memo.
    dlg_->grid()->setCurrentIndex(dlg_->dados()->index(1, 0)); // ABC MODAS
    // Row 1 is client 1 because the list by name starts 4, 1, 3, 2.
    dlg_->findChild<QTabWidget*>("PageControl")->setCurrentIndex(1);
    EXPECT_EQ(dlg_->findChild<QPlainTextEdit*>("MemoObs")->toPlainText(), "PAGA EM DIA");
}

// With type 1 the two CENTRO clients come by trade name, XABC (3) before ZETA (1).
TEST_OF(TFPesCliGen, ChangesCloseTheListAndShowStartsAfresh) {
    filtra(1, "", "CENTRO", "");
    dlg_->cxButton1Click();
    EXPECT_EQ(codigos(), QList<int>({3, 1}));
    // Only client 3 is in SOBRAL, so a list that reacted to the city would drop to one row.
    cb("CbCidade")->setCurrentIndex(cb("CbCidade")->findText("SOBRAL"));
    EXPECT_EQ(dlg_->dados()->rowCount(), 2) << "a change of city keeps the list";
    conteudo()->setText("X");
    EXPECT_EQ(dlg_->dados()->rowCount(), 0);
    EXPECT_EQ(dlg_->QryPesqCliCODCLI(), 0);

    // Showing the dialog again clears the content and puts the type back from 1 to 0.
    dlg_->hide();
    dlg_->show();
    EXPECT_EQ(conteudo()->text(), "");
    EXPECT_EQ(cb("CbTpCons")->currentIndex(), 0);
    EXPECT_EQ(cb("CbBairro")->currentText(), "CENTRO") << "the neighbourhood stays chosen";
}

TEST_OF(TFPesCliGen, OkBeforeAnyListingReturnsNoClient) {
    // SetUp left the dialog open; it is hidden so that exec() opens it again as a modal dialog.
    dlg_->hide();
    aoAbrirModal<TFPesCliGen>([](TFPesCliGen& d) { d.findChild<QPushButton*>("BtOk")->click(); });
    EXPECT_EQ(dlg_->exec(), QDialog::Accepted);
    // Without a current row the numeric code is 0 while the text form is empty, not "0".
    EXPECT_EQ(dlg_->QryPesqCliCODCLI(), 0);
    EXPECT_EQ(dlg_->QryPesqCliCODCLITexto(), "");

    // The action is handed over before exec(), which does not return until the dialog closes.
    aoAbrirModal<TFPesCliGen>([](TFPesCliGen& d) {
        d.findChild<QLineEdit*>("EdNomCli")->setText("BETA");
        d.findChild<QPushButton*>("cxButton1")->click();
        d.findChild<QPushButton*>("BtOk")->click();
    });
    EXPECT_EQ(dlg_->exec(), QDialog::Accepted);
    EXPECT_EQ(dlg_->QryPesqCliCODCLI(), 3);
    EXPECT_EQ(dlg_->QryPesqCliCODCLITexto(), "3");
}

// A failed write of another screen undoes only its own work: the list the search
// is still reading through the same transaction goes on.
TEST_OF(TFPesCliGen, AFailedBranchWriteLeavesAnOpenListReadable) {
    {
        Query q(tr(), "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CNPJCPFCLI) VALUES (:C, :N, :D)");
        // Codes 10 to 459 add 450 clients. With the four listed clients of the fixture that makes
        // the 454 expected below.
        for (int i = 10; i < 460; ++i) {
            q.setParam("C", i);
            q.setParam("N", QString("CLIENTE %1").arg(i));
            q.setParam("D", QString::number(i));
            q.exec();
        }
    }
    w_.FbData.executeImmediate("CREATE EXCEPTION E_TESTE_FILIAL 'filial recusada'");
    // The trigger raises the exception before any insert into TBFILIAL, so the branch write is
    // certain to fail in the database itself.
    w_.FbData.executeImmediate("CREATE TRIGGER T_TESTE_FILIAL FOR TBFILIAL BEFORE INSERT AS "
                               "BEGIN EXCEPTION E_TESTE_FILIAL; END");
    concede("02.07.01");
    tr().commitRetaining();

    dlg_->cxButton1Click();
    RowsModel* lista = dlg_->dados();
    // Guards the premise: if every row were already loaded, the later fetchAll() would read
    // nothing and prove nothing.
    ASSERT_LT(lista->rowCount(), 454) << "the list is read in batches";
    const int lidas = lista->rowCount();

    QPointer<TFCadFiliais> filiais;
    w_.OpcaoClick(filiais);
    ASSERT_TRUE(filiais);
    filiais->findChild<QPushButton*>("BtIncluir")->click();
    filiais->findChild<QLineEdit*>("EdDescFil")->setText("NOVA");
    // The question, the general notice and the error are announced before the click. Only the
    // start of the error text is compared.
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma inclusão?"))
        .expect(MessageKind::Plain, QString::fromUtf8("Problemas na atualização dos dados."))
        .expectStartingWith(MessageKind::Error, "Alerta de erro!");
    filiais->findChild<QPushButton*>("BtConfirmar")->click();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBFILIAL"), 0);

    EXPECT_EQ(lista->rowCount(), lidas);
    // The remaining batches are read after the failed write. Had that write ended the shared
    // transaction, the open cursor would be gone and this would throw.
    EXPECT_NO_THROW(lista->fetchAll());
    EXPECT_EQ(lista->rowCount(), 454) << "every client but 0";
    filiais->parentWidget()->close();
}

// Tab goes through the client search in reading order, round the whole chain, with
// clients listed.
TEST_OF(TFPesCliGen, TabFollowsTheReadingOrder) {
    dlg_->findChild<QPushButton*>("cxButton1")->click();
    const QList<QWidget*> ordem = voltaCompleta(dlg_, conteudo());
    // A walk that stopped after a few widgets could be in order by chance, so a minimum length is
    // required.
    EXPECT_GE(ordem.size(), 8) << nomesDe(ordem).join(' ').toStdString();
    EXPECT_EQ(foraDeOrdemNaVolta(ordem).toStdString(), "") << nomesDe(ordem).join(' ').toStdString();
    // Both helpers return lists of problems; comparing the joined text with an empty string makes
    // a failure print the entries.
    EXPECT_EQ(conflitosVisiveis(dlg_).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(dlg_).join('\n').toStdString(), "");
}
