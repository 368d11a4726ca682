#pragma once

// The kit's main window of either edition with the registry rows a client names,
// for the client registry and search tests.

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registries/TFCadCliente.h"
#include "support/JanelaTest.h"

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

// The client tests' window: every database, the client options of the edition
// granted, and the registry rows a client names.
class ClienteBase : public JanelaTest {
protected:
    // 0 office, 1 field edition (its main database is the field database).
    explicit ClienteBase(int edicao = 0)
        : JanelaTest({.edicao = edicao, .bancos = TempInstall::All, .opcoes = opcoesCliente(edicao)}) {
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
        w_.FbTrans.commitRetaining();
    }
    static QStringList opcoesCliente(int edicao) {
        const QString ramo = edicao == 1 ? "01.02.0" : "01.04.0";
        return {ramo + "1", ramo + "2", ramo + "3"};
    }
    int edicao() const { return opcoes_.edicao; }

    void TearDown() override {
        if (tela_) tela_->parentWidget()->close();
    }

    QStringList dump(const QString& tabela, const QString& ordem) { return dumpTable(tr(), tabela, ordem); }
    int conta(const QString& sql) {
        Query q(tr(), sql);
        q.open();
        return q.field(0).asInt();
    }

    TFCadCliente* abreCadastro() {
        tela_ = w_.OpcaoClick(tela_);
        reativa();
        return tela_;
    }
    template <class T = QWidget> T* achar(const QString& nome) {
        T* w = tela_->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QWidget* foco() { return w_.focusWidget(); }
    QString nomeFoco() { return foco() ? foco()->objectName() : QString(); }

    QPointer<TFCadCliente> tela_;
};

} // namespace velmora::test
