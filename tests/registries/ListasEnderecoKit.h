#pragma once

// The neighbourhoods, municipalities and states the carrier and supplier tests pick
// from, and picking by the text shown.

#include "db/Query.h"
#include "db/Transaction.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace velmora::test {

// Listed by name: AMPARO(9), CAMPINAS(5); CENTRO(2), JARDIM(1); states by their
// names: AP (AMAPÁ), AM (AMAZONAS), SP (SÃO PAULO), which is not the codes' order.
inline void insereListasEndereco(Transaction& tr) {
    for (const char* sql : {"INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (1, 'JARDIM')",
                            "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (2, 'CENTRO')",
                            "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (5, 'CAMPINAS')",
                            "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (9, 'AMPARO')",
                            "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('SP', 'SÃO PAULO')",
                            "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('AM', 'AMAZONAS')",
                            "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('AP', 'AMAPÁ')"})
        Query(tr, QString::fromUtf8(sql)).exec();
    tr.commitRetaining();
}

inline QStringList itens(const QComboBox* lista) {
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        out << lista->itemText(i);
    return out;
}

// Picks the row showing the text, as the user does.
inline void escolhe(QComboBox* lista, const QString& texto) {
    ASSERT_TRUE(lista);
    const int i = lista->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    lista->setCurrentIndex(i);
}

} // namespace velmora::test
