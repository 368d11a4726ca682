#pragma once

#include "core/Money.h"

#include <QString>
#include <array>

namespace velmora {

class Transaction;

// The services every screen calls through the main window, without the window:
// the permission check of the logged-in user, the value of a valued option, the
// user-action log, the one-column look-up and the successive discounts. They work
// in the main window's main transaction and never commit: the caller owns the
// unit of work. Both editions' main windows expose them.
class ServicosPrincipal {
public:
    explicit ServicosPrincipal(Transaction& fbTrans);

    // The logged-in user (TBUSUARIO.CODUSU); 0 before the login.
    int CodUsuario = 0;

    // True when the user has a row for the code whose HABILITA is not "N".
    // Database errors reach the caller.
    bool OpcaoUsuario(const QString& codOp) const;
    // The FATOR of the user's row for the code; 0 without a row or when the row
    // is disabled ("N"), so that a withdrawn right never grants its ceiling.
    double OpcaoUsuarioVal(const QString& codOp) const;
    // Appends one TBLOGUSUARIO row (today, now, kind, text trimmed and cut to 200).
    void GeraLogUsu(int tpAcao, const QString& obs) const;
    // The result column of the first row whose key column equals the value, as
    // text; kind "I" compares as a whole number, "S" as text; an empty value counts
    // as "0". Table and column names must be plain identifiers (the program's own
    // constants); anything else, like every failure, gives the empty text.
    QString AchaReg(const QString& tabela, const QString& campoChave, const QString& valor,
                    const QString& campoRetorno, const QString& tipo) const;

    // The amount that eight percentages, applied one upon another, take off the
    // value (each factor and each intermediate net kept with four decimals).
    static Money CalcDescProgressivo(const std::array<Money, 8>& descontos, Money valor);

    // After a short pause that lets pending window work run, writes the content as
    // the file's only line (8-bit, CR LF). Every failure is ignored.
    static void GeraArquivoHtml(const QString& arquivo, const QString& conteudo);

    Transaction& transacao() const { return *tr_; }

private:
    Transaction* tr_;
};

} // namespace velmora
