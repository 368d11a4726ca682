/*
 * Builds a main window over a fresh copy of the test databases and gives a test two ways into the
 * data: the window's own transaction, or a separate attachment that sees only what was committed.
 * The databases and the user's rows come first, then the window, then its attachment and display,
 * because the later steps read what the earlier ones left. Writes with parameters run through one
 * helper that leaves the commit to its caller.
 */
#include "support/JanelaTest.h"

#include <QApplication>

namespace velmora::test {

namespace {

void executa(Transaction& tr, const QString& sql, const Parametros& params) {
    Query q(tr, sql);
    for (const auto& [nome, valor] : params)
        q.setParam(nome, valor);
    q.exec();
}

PrincipalBase* criaJanela(const OpcoesJanela& o, TempInstall& install) {
    // The user exists before the window reads anything.
    if (o.usuario != 0) {
        Database db = Database::attach(o.edicao == 1 ? install.fieldPath() : install.mainPath());
        Transaction t(db);
        executa(t, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (:C, :N)",
                {{"C", o.usuario}, {"N", o.nomeUsuario}});
        for (const QString& op : o.opcoes)
            executa(t, "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (:C, :OP, 'S')",
                    {{"C", o.usuario}, {"OP", op}});
        t.commit();
    }
    // The caller keeps this pointer in a unique_ptr, so cria must return an object made with new
    // that nothing else deletes.
    return o.cria ? o.cria(install) : new PrincipalBase(o.edicao);
}

} // namespace

// Members are built in the order the header declares them: opcoes_ takes the options, install_
// copies the databases they name, the window reads both, and w_ refers to the window. Moving a
// declaration would break this chain.
JanelaTeste::JanelaTeste(OpcoesJanela opcoes)
    : opcoes_(std::move(opcoes)), install_(opcoes_.bancos), janela_(criaJanela(opcoes_, install_)),
      w_(*janela_) {
    if (opcoes_.msgs) msgs_.emplace();
    FPrincipal = janela_.get();
    if (opcoes_.conecta) conecta();
    if (opcoes_.mostra) {
        w_.resize(1000, 700);
        w_.show();
        reativa();
    }
}

JanelaTeste::~JanelaTeste() {
    w_.TmpAletaMeta->stop();
    janela_.reset();
}

QString JanelaTeste::caminhoPrincipal() const {
    return opcoes_.edicao == 1 ? install_.fieldPath() : install_.mainPath();
}

void JanelaTeste::conecta() {
    // An open connection is kept, so a window that attached itself, or a second call, is not
    // attached again.
    if (!w_.FbData.connected()) w_.FbData = Database::attach(caminhoPrincipal());
    if ((opcoes_.bancos & TempInstall::Local) && !w_.FbLocal.connected())
        w_.FbLocal = Database::attach(install_.localPath());
    if (opcoes_.usuario != 0) {
        w_.CodUsuario = opcoes_.usuario;
        w_.Logado = true;
    }
}

void JanelaTeste::reativa() {
    QApplication::setActiveWindow(&w_);
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &w_; }));
}

void JanelaTeste::exec(const QString& texto, const Parametros& params) {
    executa(w_.FbTrans, texto, params);
}

void JanelaTeste::sql(const QString& texto, const Parametros& params) {
    executa(w_.FbTrans, texto, params);
    w_.FbTrans.commitRetaining();
}

void JanelaTeste::concede(const QStringList& opcoes) {
    for (const QString& op : opcoes)
        exec("INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (:C, :OP, 'S')",
             {{"C", w_.CodUsuario}, {"OP", op}});
    w_.FbTrans.commitRetaining();
}

void JanelaTeste::executaDeFora(const QString& texto, const Parametros& params) {
    Database outra = Database::attach(caminhoPrincipal());
    Transaction t(outra);
    executa(t, texto, params);
    t.commit();
}

QStringList JanelaTeste::vistoDeFora(const QString& tabela, const QString& ordem) {
    Database outra = Database::attach(caminhoPrincipal());
    Transaction t(outra);
    return dumpTable(t, tabela, ordem);
}

QStringList JanelaTeste::linhasDeFora(const QString& select) {
    Database outra = Database::attach(caminhoPrincipal());
    Transaction t(outra);
    Query q(t, select);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next()) {
        QStringList cols;
        // A NULL gets a marker of its own, since an empty text leaves nothing after the equals
        // sign.
        for (int i = 0; i < q.fieldCount(); ++i)
            cols << q.fieldName(i) + "=" + (q.field(i).isNull() ? QString("<null>") : q.field(i).asText());
        out << cols.join('|');
    }
    return out;
}

} // namespace velmora::test
