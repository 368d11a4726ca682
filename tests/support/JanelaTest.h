#pragma once

// The one fixture for tests that need the main window: a fresh install (TempInstall),
// a main window attached to its databases, a logged-in user with the options a test
// grants, and every message box scripted through msgs_. A test file derives its own
// fixture, named after the class it tests, and passes the options it needs:
//
//   class TFCadMarcaTest : public test::JanelaTest {
//   protected:
//       TFCadMarcaTest() : JanelaTest({.opcoes = {"01.07.01", "01.07.02"}}) {}
//   };
//   TEST_OF(TFCadMarca, IncludesABrand) { TFCadMarca* t = abre<TFCadMarca>(); ... }
//
// TEST_OF (TestKit.h) files the test under the class name (ctest -R TFCadMarca).
// A test that needs a differently prepared install per case builds JanelaTeste, the
// same window outside a fixture.
// Options: the edition (the field edition's main database is the field database),
// the databases, the user (0: nobody logs in; the test writes its own users), the
// granted options, shown or not, attached now or later (conecta()), message boxes
// faked or real, and the window class: cria builds another (the program's own main
// window with its registered screens, a window that counts calls) on the install.

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::test {

struct OpcoesJanela {
    int edicao = 0; // 0 office, 1 field
    int bancos = TempInstall::Main | TempInstall::Local;
    int usuario = 5; // a TBUSUARIO row written before the window opens; 0: none
    QString nomeUsuario = "ANA";
    QStringList opcoes;  // granted to the user
    bool mostra = true;  // shown at 1000×700 and made the active window
    bool conecta = true; // false: the test calls conecta() after changing the schema
    bool msgs = true;    // message boxes through the scripted msgs_
    std::function<PrincipalBase*(TempInstall&)> cria; // default: a plain main window of the edition
};

using Parametros = std::vector<std::pair<QString, QVariant>>;

// The window with its install, for a test that builds one per case; JanelaTest
// below is the same as a fixture.
class JanelaTeste {
public:
    explicit JanelaTeste(OpcoesJanela opcoes = {});
    virtual ~JanelaTeste();
    JanelaTeste(const JanelaTeste&) = delete;
    JanelaTeste& operator=(const JanelaTeste&) = delete;

    // The database the window works on: the field database in the field edition.
    QString caminhoPrincipal() const;
    // Attaches the window to its databases and logs the user in (done at once unless
    // the options say otherwise).
    void conecta();
    // The offscreen platform does not give the window its activation back when a
    // modal dialog closes, as a desktop does; focus moves need an active window.
    void reativa();

    Transaction& tr() { return w_.FbTrans; }
    // In the window's transaction, left open.
    void exec(const QString& sql, const Parametros& params = {});
    // In the window's transaction, committed at once.
    void sql(const QString& sql, const Parametros& params = {});
    // Options of the logged-in user, as the user registry writes them, committed.
    void concede(const QStringList& opcoes);
    void concede(std::initializer_list<QString> opcoes) { concede(QStringList(opcoes)); }
    void concede(const QString& opcao) { concede(QStringList{opcao}); }

    // Another workstation: a write committed at once, and what it sees (only what
    // was committed).
    void executaDeFora(const QString& sql, const Parametros& params = {});
    QStringList vistoDeFora(const QString& tabela, const QString& ordem);
    // The rows of a select as "COL=value|COL=value" lines, seen from outside.
    QStringList linhasDeFora(const QString& select);

    // Opens the screen the way the ribbon does.
    template <class T> T* abre() {
        QPointer<T> tela;
        w_.OpcaoClick(tela);
        return tela.data();
    }
    // The main window as the class cria built.
    template <class T> T& principal() { return static_cast<T&>(w_); }

    const OpcoesJanela opcoes_;
    TempInstall install_;
    // Any box not scripted fails the test; empty when the options leave boxes real.
    std::optional<FakeMessages> msgs_;

private:
    std::unique_ptr<PrincipalBase> janela_;

public:
    PrincipalBase& w_;
};

class JanelaTest : public testing::Test, public JanelaTeste {
protected:
    explicit JanelaTest(OpcoesJanela opcoes = {}) : JanelaTeste(std::move(opcoes)) {}
};

} // namespace velmora::test
