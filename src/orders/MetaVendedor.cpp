/*
 * Places a seller against the goal of one manufacturer for the calendar month of a given date.
 * CalculaMeta runs its reads one after another in the caller's transaction (seller, goal, billed
 * orders), then derives the remainder and the status, which textoStatus turns into a phrase.
 * Nothing is written.
 */
#include "orders/MetaVendedor.h"

#include "db/Query.h"

#include <QLocale>

namespace velmora::pedidos {

namespace {

// Only a to z become capitals; accented letters stay as they are.
QString maiusculasAscii(QString s) {
    // "maio" becomes "MAIO", while "março" becomes "MARçO".
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

} // namespace

QString FigurasMeta::textoStatus() const {
    switch (status) {
    case NaoEstabelecida:
        return QStringLiteral("META NÃO ESTABELECIDA!");
    case NaoCumprida:
        return QStringLiteral("META AINDA NÃO CUMPRIDA!");
    case Cumprida:
        break;
    }
    return QStringLiteral("META CUMPRIDA!");
}

FigurasMeta CalculaMeta(Transaction& tr, int codVend, int codRep, const QDate& hoje) {
    FigurasMeta f;
    Query vend(tr, "SELECT * FROM TBVENDEDOR WHERE CODVEND=:CODVEND");
    vend.setParam("CODVEND", codVend);
    vend.open();
    // A code without a row still gets its label, with the name left blank: "7 - ".
    f.nomeVend = QString::number(codVend) + " - " + (vend.eof() ? QString() : vend["NOMEVEND"].asText());
    vend.close();

    Query meta(
        tr,
        "SELECT * FROM TBMETAVENDEDOR WHERE CODVEND=:CODVEND AND CODREP=:CODREP AND ANO=:ANO AND MES=:MES");
    meta.setParam("CODVEND", codVend);
    meta.setParam("CODREP", codRep);
    meta.setParam("ANO", hoje.year());
    meta.setParam("MES", hoje.month());
    meta.open();
    f.meta = meta.eof() ? Money() : meta["VLMETA"].asMoney();
    meta.close();

    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    f.mesMeta = QStringLiteral("META DO MÊS DE ") +
                maiusculasAscii(br.monthName(hoje.month(), QLocale::LongFormat)) + QStringLiteral(":");

    Query fat(tr,
              "SELECT SUM(TOTPEDIDO) AS TOTFATURADO FROM TBPEDIDO WHERE CODVEND=:CODVEND AND CODREP=:CODREP "
              "AND (EXTRACT(MONTH FROM DTEMIPED) =:MES) AND (EXTRACT(YEAR FROM DTEMIPED) =:ANO) AND SIT='F'");
    fat.setParam("CODVEND", codVend);
    fat.setParam("CODREP", codRep);
    fat.setParam("MES", hoje.month());
    fat.setParam("ANO", hoje.year());
    fat.open();
    // A SUM without GROUP BY gives one row even when no order matches, its total null, so a month
    // without billing comes through asMoney and not through the eof branch.
    f.faturado = fat.eof() ? Money() : fat["TOTFATURADO"].asMoney();
    fat.close();

    f.restante = f.meta - f.faturado;
    // The missing goal must be tested first: a goal of 0 with 0 billed would otherwise count as
    // met. A goal of 1000 with 1000 billed leaves 0 and is met.
    if (f.meta <= Money())
        f.status = FigurasMeta::NaoEstabelecida;
    else if (f.meta > f.faturado)
        f.status = FigurasMeta::NaoCumprida;
    else
        f.status = FigurasMeta::Cumprida;
    return f;
}

} // namespace velmora::pedidos
