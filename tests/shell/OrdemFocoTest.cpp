/*
 * Drives the tabbed registry screens by keyboard alone and checks where Tab, Space and the Alt
 * letters lead. The table kTelasAbas gives each screen's constructor and button names, so one test
 * body serves them all; the fixture opens a screen, starts an inclusion and waits for the window
 * to be active before any walk. A walk yields the controls in the order Tab reaches them, which is
 * then held against the reading order or against a written list.
 */
#include "registries/CadastrosKit.h"
#include "registries/TFCadCliente.h"
#include "registries/TFCadProdutos.h"
#include "registries/TFCadRepresentadas.h"
#include "registries/TFCadVendedores.h"
#include "shell/TFCadUsuarios.h"
#include "support/Teclado.h"
#include "ui/ComportamentoForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// One screen under test. The buttons are given by object name because the users screen names them
// differently, BtnIncluir where the others have BtIncluir.
struct TelaAbas {
    const char* nome;
    // Gives a new widget with no owner; each caller puts it in a unique_ptr at once.
    std::function<QWidget*()> cria;
    const char* incluir;
    const char* confirmar;
    // The button after which the fields begin in a full round of Tab. It is read only for a screen
    // that has no QTabWidget.
    const char* ultimoDaBarra;
};

} // namespace

class ComportamentoFormTest : public CadastrosBase {
protected:
    // Runs before each test body, so the codes are granted before any screen is constructed.
    void SetUp() override { concede({"01.01.01", "01.02.01", "01.03.01", "01.04.01", "01.05.01"}); }

    // Opens the screen and starts an inclusion, so that its fields are enabled.
    std::unique_ptr<QWidget> abreIncluindo(const TelaAbas& t) {
        std::unique_ptr<QWidget> tela(t.cria());
        mostra(tela.get());
        // The click comes after the screen is shown and before any walk: Tab passes over disabled
        // controls, so without an inclusion the fields would be missing from the order.
        clica(tela.get(), t.incluir);
        QApplication::setActiveWindow(tela.get());
        // Qt gives keyboard focus only inside the active window, and activation may arrive late,
        // hence the wait. EXPECT is used because GoogleTest's ASSERT macros return without a value
        // and do not compile in a function that returns one.
        EXPECT_TRUE(waitFor([&] { return tela->isActiveWindow(); }));
        return tela;
    }

    // From a page's tab to the confirmation button, in the page's reading order.
    QStringList caminhoDaPagina(QWidget* tela, const TelaAbas& t, int pagina) {
        auto* abas = tela->findChild<QTabWidget*>();
        EXPECT_NE(abas, nullptr);
        // The page is switched and the pending events handled before the walk, so that it meets
        // the controls of this page and not those of the one before.
        abas->setCurrentIndex(pagina);
        QApplication::processEvents();
        // The walk starts from the tab bar, which is not in the result, and ends at the
        // confirmation button, which is its last entry.
        const QList<QWidget*> ordem =
            caminha(tela, abas->tabBar(), [&](QWidget* w) { return w->objectName() == t.confirmar; });
        return nomesDe(ordem);
    }
};

// The order matters: the field-by-field test takes the manufacturer as entry 2 and the product as
// entry 3. A new screen belongs at the end, or those two indexes must change with it.
const TelaAbas kTelasAbas[] = {
    {"clientes", [] { return new TFCadCliente; }, "BtIncluir", "BtConfirmar", "cxButton7"},
    {"vendedores", [] { return new TFCadVendedores; }, "BtIncluir", "BtConfirmar", "BtSair"},
    {"representadas", [] { return new TFCadRepresentadas; }, "BtIncluir", "BtConfirmar", "BtSair"},
    {"produtos", [] { return new TFCadProdutos; }, "BtIncluir", "BtConfirmar", "BtSair"},
    {"usuarios", [] { return new TFCadUsuarios; }, "BtnIncluir", "BtnConfirmar", "BtnSair"},
};

// Every page of every tabbed registry: Tab goes row by row, left to right, and the
// last field leads straight to the confirmation.
TEST_OF(ComportamentoForm, TabFollowsTheReadingOrderOfEveryTabbedRegistry) {
    // Each screen is opened afresh with an inclusion started, and all its pages are walked on that
    // same instance.
    for (const TelaAbas& t : kTelasAbas) {
        SCOPED_TRACE(t.nome);
        std::unique_ptr<QWidget> tela = abreIncluindo(t);
        auto* abas = tela->findChild<QTabWidget*>();
        // A screen without a QTabWidget still gets one pass, as if it had a single page.
        for (int p = 0; p < (abas ? abas->count() : 1); ++p) {
            QList<QWidget*> ordem;
            if (abas) {
                SCOPED_TRACE(abas->tabText(p).toStdString());
                abas->setCurrentIndex(p);
                QApplication::processEvents();
                ordem = caminha(tela.get(), abas->tabBar(),
                                [&](QWidget* w) { return w->objectName() == t.confirmar; });
            } else {
                // A screen of one page: once round from the confirmation, the fields
                // follow the bar's last button.
                QWidget* confirma = achaEm<QWidget>(tela.get(), t.confirmar);
                // The condition is never met, so the walk does not stop early and takes in the
                // bar's buttons as well as the fields.
                ordem = caminha(tela.get(), confirma, [](QWidget*) { return false; });
                // Drops what comes before the bar's last button; that button goes next and the
                // confirmation is put at the end. With BtnSair as the last one, a round of X,
                // BtnSair, A, B becomes A, B, BtnConfirmar, the same shape a tabbed page gives.
                while (!ordem.isEmpty() && ordem.first()->objectName() != t.ultimoDaBarra)
                    ordem.removeFirst();
                if (!ordem.isEmpty()) ordem.removeFirst();
                ordem << confirma;
            }
            // Ends the test before last() is called, which an empty list does not allow.
            ASSERT_FALSE(ordem.isEmpty());
            // A walk that came back round without meeting the confirmation ends on some other
            // control and fails here, with the whole path in the message.
            EXPECT_EQ(ordem.last()->objectName(), t.confirmar) << txt(nomesDe(ordem));
            // The page's tab heads it; its controls are read from the first.
            QWidget* antes = nullptr;
            for (QWidget* w : ordem) {
                // The step into the confirmation is not measured: the button has its own place on
                // the screen, outside the page's rows.
                if (w->objectName() == t.confirmar) break;
                // Each neighbouring pair is judged by itself: the second must follow the first in
                // reading order or open the next panel. The first control has nothing before it
                // and passes.
                EXPECT_TRUE(!antes || segueLeitura(antes, w) || painelSeguinte(antes, w))
                    << nomeDe(antes ? antes : w).toStdString() << " -> " << nomeDe(w).toStdString() << "\n"
                    << txt(nomesDe(ordem));
                antes = w;
            }
        }
    }
}

// No two controls in view share an Alt letter, on any page of a tabbed registry,
// but for the captions the manufacturer screen is given as they are; and each
// letter works.
TEST_OF(ComportamentoForm, NoTwoVisibleControlsShareAnAltLetter) {
    // The accepted clash, written exactly as conflitosVisiveis reports it, since removeAll takes
    // out equal strings only. If either the button or the caption changes, this text must change
    // too.
    const QStringList dados = {"I: BtIncluir, Com&iss\u00e3o por grupo"};
    for (const TelaAbas& t : kTelasAbas) {
        SCOPED_TRACE(t.nome);
        std::unique_ptr<QWidget> tela(t.cria());
        mostra(tela.get());
        auto* abas = tela->findChild<QTabWidget*>();
        for (int p = 0; p < (abas ? abas->count() : 1); ++p) {
            // Which controls are in view depends on the page, so the same letter may serve on two
            // pages and each page is checked alone.
            if (abas) abas->setCurrentIndex(p);
            QApplication::processEvents();
            QStringList conflitos = conflitosVisiveis(tela.get());
            for (const QString& d : dados)
                conflitos.removeAll(d);
            EXPECT_EQ(txt(conflitos), "") << (abas ? abas->tabText(p).toStdString() : "");
            // Every other letter does its work: presses its button, focuses its field, shows its page.
            QStringList semEfeito = atalhosSemEfeito(tela.get());
            // These entries also begin with their letter, so comparing the first characters drops
            // whatever is reported for I. Two controls claim that letter, and a shared shortcut
            // presses neither for certain.
            for (const QString& d : dados)
                semEfeito.removeIf([&](const QString& f) { return f.front() == d.front(); });
            // Comparing the joined text with an empty one, not testing for emptiness, makes a
            // failure print the letters at fault.
            EXPECT_EQ(txt(semEfeito), "") << (abas ? abas->tabText(p).toStdString() : "");
        }
    }
}

// Space presses the focused button, and the Cancel button's Alt letter presses it,
// on every tabbed registry (Enter would only move on).
TEST_OF(ComportamentoForm, SpaceAndAltLetterPressButtonsOfTabbedRegistries) {
    // No inclusion is started beforehand, unlike in the walks: starting it with Space is the first
    // thing to prove.
    for (const TelaAbas& t : kTelasAbas) {
        SCOPED_TRACE(t.nome);
        std::unique_ptr<QWidget> tela(t.cria());
        mostra(tela.get());
        auto* incluir = achaEm<QPushButton>(tela.get(), t.incluir);
        auto* confirmar = achaEm<QPushButton>(tela.get(), t.confirmar);
        ASSERT_TRUE(incluir && confirmar);
        // The confirmation serves as the sign of an inclusion in progress: disabled now, enabled
        // after Space, disabled again after the cancel. Were it enabled already, the check after
        // Space would prove nothing.
        ASSERT_FALSE(confirmar->isEnabled());
        incluir->setFocus();
        // Setting focus may take effect only once the window is active, so the key is held back
        // until the button really has it.
        ASSERT_TRUE(waitFor([&] { return incluir->hasFocus(); }));
        QTest::keyClick(incluir, Qt::Key_Space);
        ASSERT_TRUE(confirmar->isEnabled()) << "Space started the inclusion";

        // The table holds no name for this button, so it is found by its caption, ampersand
        // included, with padding spaces trimmed. Hidden buttons with the same caption are passed
        // over.
        QPushButton* cancelar = nullptr;
        for (QPushButton* b : tela->findChildren<QPushButton*>())
            if (b->text().trimmed() == "&Cancelar" && b->isVisibleTo(tela.get())) cancelar = b;
        ASSERT_NE(cancelar, nullptr);
        QApplication::setActiveWindow(tela.get());
        // Qt matches a shortcut only when its window is active, so Alt+C sent too early would be
        // lost.
        ASSERT_TRUE(waitFor([&] { return tela->isActiveWindow(); }));
        // Sent to the window and not to the button, so the letter has to find its button through
        // Qt's shortcut handling, as a real key press would.
        QTest::keyClick(tela->windowHandle(), Qt::Key_C, Qt::AltModifier);
        // The letter presses the button as a short animated click.
        EXPECT_TRUE(waitFor([&] { return !confirmar->isEnabled(); })) << "Alt+C cancelled the inclusion";
    }
}

// The two screens whose order jumped about, walked field by field: the
// manufacturer's main page (Fax leads to E-mail, the CNPJ in its row) and the
// product's fields down to the colours and sizes.
TEST_OF(ComportamentoForm, ManufacturerAndProductOrderFieldByField) {
    {
        // Entry 2 of the table is the manufacturer and page 0 its main page. The list is complete,
        // so a control added to the page, or one that stops taking Tab, fails the test until its
        // place here is settled.
        std::unique_ptr<QWidget> tela = abreIncluindo(kTelasAbas[2]);
        EXPECT_EQ(txt(caminhoDaPagina(tela.get(), kTelasAbas[2], 0)), txt(QStringList{"EdDtIniRepresentacao",
                                                                                      "EdDiasEntrega",
                                                                                      "EdDescricao",
                                                                                      "EdFantasia",
                                                                                      "EdNomeRef",
                                                                                      "EdLogradouro",
                                                                                      "EdNumero",
                                                                                      "EdCep",
                                                                                      "CbBairro",
                                                                                      "CbCid",
                                                                                      "CbUfEmit",
                                                                                      "EdFone1",
                                                                                      "EdFone2",
                                                                                      "EdFax",
                                                                                      "EdCnpj",
                                                                                      "EdInscEst",
                                                                                      "EdEmail",
                                                                                      "EdEmailRecPed",
                                                                                      "EdWebSite",
                                                                                      "EdContato",
                                                                                      "EdFuncaoContato",
                                                                                      "EdDesc1",
                                                                                      "EdDesc2",
                                                                                      "EdDesc3",
                                                                                      "EdDesc4",
                                                                                      "EdDesc5",
                                                                                      "EdDesc6",
                                                                                      "EdDesc7",
                                                                                      "EdDesc8",
                                                                                      "EdIpi",
                                                                                      "EdSubsTrib",
                                                                                      "EdPercComissao",
                                                                                      "RgTpComissao0",
                                                                                      "CbImg",
                                                                                      "BtConfirmar"}));
    }
    {
        // Entry 3 is the product. Its walk does not begin at a tab: it starts from BtSair, the
        // bar's last button, so CbRep is the first stop expected.
        std::unique_ptr<QWidget> tela = abreIncluindo(kTelasAbas[3]);
        QWidget* sair = achaEm<QWidget>(tela.get(), "BtSair");
        // As in the other walks, the start is left out and the stop kept: BtSair is absent from
        // the list and BtConfirmar closes it.
        const QList<QWidget*> ordem =
            caminha(tela.get(), sair, [](QWidget* w) { return w->objectName() == "BtConfirmar"; });
        // For colours and sizes alike the order is the field, its include and exclude buttons,
        // then the grid, and the size grid leads straight to the confirmation.
        EXPECT_EQ(txt(nomesDe(ordem)),
                  txt(QStringList{"CbRep", "EdCodigo", "EdDescricao", "EdUnd", "EdPrVenda", "EdQtdEmb",
                                  "CbGrupo", "CbMarca", "EdRefPro", "CbSit", "EdCor", "BtIncCor", "BtExcCor",
                                  "GridCores", "EdTam", "BtIncTam", "BtExcTam", "GridTam", "BtConfirmar"}));
    }
}
