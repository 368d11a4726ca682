/*
 * Answers permission questions, writes the user log, looks up single columns and works out chained
 * discounts. The queries share the Transaction given to the constructor, held by pointer, so it
 * must outlive this object. Permission and log calls read CodUsuario when they run, so it must be
 * set first. AchaReg turns a DbError into empty text, while the other queries let it through.
 */
#include "ui/ServicosPrincipal.h"

#include "core/Cp1252.h"
#include "db/AuxiliarDb.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace velmora {

namespace {} // namespace

ServicosPrincipal::ServicosPrincipal(Transaction& fbTrans) : tr_(&fbTrans) {}

// No row means no permission. The flag is trimmed so that a padded "N" still counts as disabled.
bool ServicosPrincipal::OpcaoUsuario(const QString& codOp) const {
    Query q(*tr_, QStringLiteral("SELECT HABILITA FROM TBOPUSU WHERE CODUSU=:CODUSU AND CODOP=:CODOP"));
    q.setParam("CODUSU", CodUsuario);
    q.setParam("CODOP", codOp);
    q.open();
    return !q.eof() && q.field(0).asText().trimmed() != QStringLiteral("N");
}

double ServicosPrincipal::OpcaoUsuarioVal(const QString& codOp) const {
    Query q(*tr_,
            QStringLiteral("SELECT HABILITA, FATOR FROM TBOPUSU WHERE CODUSU=:CODUSU AND CODOP=:CODOP"));
    q.setParam("CODUSU", CodUsuario);
    q.setParam("CODOP", codOp);
    q.open();
    if (q.eof() || q.field(0).asText().trimmed() == QStringLiteral("N")) return 0.0;
    return q.field(1).asDouble();
}

void ServicosPrincipal::GeraLogUsu(int tpAcao, const QString& obs) const {
    Query q(*tr_, QStringLiteral("INSERT INTO TBLOGUSUARIO (CODUSUARIO, DTACAO, HRACAO, TPACAO, OBSACAO) "
                                 "VALUES (:CODUSUARIO, :DTACAO, :HRACAO, :TPACAO, :OBSACAO)"));
    // The clock is read once, so date and time cannot fall on different sides of midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    q.setParam("CODUSUARIO", CodUsuario);
    q.setParam("DTACAO", agora.date());
    q.setParam("HRACAO", agora);
    q.setParam("TPACAO", tpAcao);
    q.setParam("OBSACAO", obs.trimmed().left(200));
    q.exec();
}

QString ServicosPrincipal::AchaReg(const QString& tabela, const QString& campoChave, const QString& valor,
                                   const QString& campoRetorno, const QString& tipo) const {
    // Names cannot be bound as parameters and go into the SQL text itself, hence this check; the
    // value is bound.
    if (!EhIdentificador(tabela) || !EhIdentificador(campoChave) || !EhIdentificador(campoRetorno)) return {};
    const QString v = valor.trimmed().isEmpty() ? QStringLiteral("0") : valor.trimmed();
    QVariant chave;
    if (tipo == QStringLiteral("I")) {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok) return {};
        chave = n;
    } else if (tipo == QStringLiteral("S")) {
        chave = v;
    } else {
        return {};
    }
    try {
        Query q(*tr_,
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :VALOR").arg(campoRetorno, tabela, campoChave));
        q.setParam("VALOR", chave);
        q.open();
        return q.eof() ? QString() : q.field(0).asText();
    } catch (const DbError&) {
        return {};
    }
}

Money ServicosPrincipal::CalcDescProgressivo(const std::array<Money, 8>& descontos, Money valor) {
    // Each percentage applies to what the previous one left: 100 with 10, 5 and six zeros goes to
    // 90, then 85.5, and the result is 14.5, not 15.
    Money liquido = valor;
    for (const Money& d : descontos) {
        // Money keeps four decimals, rounding ties to even, at each step.
        const Money fator = d / 100;
        liquido = liquido - liquido * fator;
    }
    return valor - liquido;
}

void ServicosPrincipal::GeraArquivoHtml(const QString& arquivo, const QString& conteudo) {
    QElapsedTimer t;
    t.start();
    // Queued events, user input included, run inside this wait, so other handlers may execute
    // before the file is written.
    while (t.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    try {
        QFile::remove(arquivo);
        Cp1252::writeLines(arquivo, {conteudo});
    } catch (...) {
    }
}

} // namespace velmora
