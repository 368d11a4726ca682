#pragma once

// A logged-in main window of either edition over fresh databases with the registry
// rows a client names, for the client registry and search tests.

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registries/TFCadCliente.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "{\n";
    for (const QString& s : l)
        *os << "  " << s.toStdString() << "\n";
    *os << "}";
}

namespace velmora::test {

class JanelaCliente : public PrincipalBase {
public:
    explicit JanelaCliente(int edicaoCampo) : PrincipalBase(edicaoCampo) {}
};

class ClienteBase : public testing::Test {
protected:
    // 0 office, 1 field edition (its main database is the field database).
    virtual int edicao() const { return 0; }

    void SetUp() override {
        w_ = std::make_unique<JanelaCliente>(edicao());
        w_->FbData = Database::attach(edicao() == 1 ? install_.fieldPath() : install_.mainPath());
        w_->FbLocal = Database::attach(install_.localPath());
        exec("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (5, 'ANA')");
        w_->CodUsuario = 5;
        const QString ramo = edicao() == 1 ? "01.02.0" : "01.04.0";
        for (int i = 1; i <= 3; ++i)
            concede(ramo + QString::number(i));
        for (const char* sql : {
                 "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (1, 'CENTRO')",
                 "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (2, 'ALDEOTA')",
                 "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (10, 'FORTALEZA')",
                 "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (20, 'SOBRAL')",
                 "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('CE', 'CEARA')",
                 "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('PI', 'PIAUI')",
                 "INSERT INTO TBCATEGORIA (CODCAT, NOMECAT) VALUES (3, 'VAREJO')",
                 "INSERT INTO TBREGIAO (CODREGIAO, NOMEREGIAO) VALUES (4, 'NORTE')",
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'CARLOS')",
                 "INSERT INTO TBTRANSP (CODTRANSP, FANTRANSP) VALUES (8, 'RAPIDO')",
             })
            exec(sql);
        w_->FbTrans.commitRetaining();
        w_->show();
    }

    void TearDown() override {
        if (tela_) tela_->parentWidget()->close();
        w_.reset();
    }

    void exec(const QString& sql) { Query(w_->FbTrans, sql).exec(); }
    void concede(const QString& opcao) {
        Query q(w_->FbTrans, "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (5, :OP, 'S')");
        q.setParam("OP", opcao);
        q.exec();
    }
    Transaction& tr() { return w_->FbTrans; }
    QStringList dump(const QString& tabela, const QString& ordem) { return dumpTable(tr(), tabela, ordem); }
    int conta(const QString& sql) {
        Query q(tr(), sql);
        q.open();
        return q.field(0).asInt();
    }

    TFCadCliente* abreCadastro() {
        tela_ = w_->OpcaoClick(tela_);
        QApplication::setActiveWindow(w_.get());
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == w_.get(); }));
        return tela_;
    }
    template <class T = QWidget> T* achar(const QString& nome) {
        T* w = tela_->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QWidget* foco() { return w_->focusWidget(); }
    QString nomeFoco() { return foco() ? foco()->objectName() : QString(); }

    TempInstall install_{TempInstall::All};
    std::unique_ptr<JanelaCliente> w_;
    QPointer<TFCadCliente> tela_;
    FakeMessages msgs_;
};

} // namespace velmora::test
