/*
 * Loads the configuration row of TBCONFIG into plain structs and hands out the numbers counted in
 * that table. The two load methods ask for different columns under the same table name, so the
 * transaction passed in must belong to the database that fits the struct. Both copy the first row
 * field by field, and with no row they return the struct as constructed, without setting exists.
 * ConfigLocal then turns two stored mail passwords into plain text, gathering problems in avisos
 * instead of failing. TakeNextCounter is the one routine here that writes.
 */
#include "db/ConfigRows.h"

#include "core/Secrets.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QFile>
#include <stdexcept>

namespace velmora {

namespace {
// Keeps a NULL column apart from a stored 0.
std::optional<int> optionalInt(const Query& q, const QString& column) {
    const Field f = q.field(column);
    return f.isNull() ? std::nullopt : std::optional<int>(f.asInt());
}
// A stored mail password unprotected; one the key cannot open is empty, and avisos
// says why (the row must not keep the whole program from starting).
QString senhaRecuperada(const QString& gravada, const QString& coluna, QStringList& avisos) {
    try {
        // Called without a root, so it uses the same key file that keyFile() names in the notice
        // below. A value that was never protected passes through unchanged.
        return Secrets::unprotect(gravada);
    } catch (const std::runtime_error& e) {
        const QString chave = Secrets::keyFile();
        // The notice joins the error text, the column, the key path and the likely cause, chosen
        // by whether the key file exists. All four go into a single arg call, so a percent sign
        // and digit inside the path are not taken for a placeholder.
        avisos << QStringLiteral(
                      "%1 A senha %2 da configuração local foi carregada em branco: a chave %3 %4. "
                      "Informe a senha novamente nas configurações do sistema.")
                      .arg(QString::fromUtf8(e.what()), coluna, chave,
                           QFile::exists(chave) ? QStringLiteral("não é a que protegeu a senha")
                                                : QStringLiteral("não existe"));
        // An empty password together with an entry in avisos marks the failure; the empty text
        // alone could also be a password never filled in.
        return {};
    }
}

} // namespace

ConfigMain ConfigMain::load(Transaction& tr) {
    ConfigMain r;
    // There is no WHERE or ORDER BY because the table is meant to hold one row; further rows would
    // be ignored.
    Query q(tr, QStringLiteral("SELECT * FROM TBCONFIG"));
    q.open();
    // Callers have to look at exists before relying on the fields, since an empty table is not
    // reported as an error.
    if (q.eof()) return r;
    r.exists = true;
    r.RAZAOSOCEMP = q.field("RAZAOSOCEMP").asText();
    r.FANTASIAEMP = q.field("FANTASIAEMP").asText();
    r.CNPJEMP = q.field("CNPJEMP").asText();
    r.INSCESTEMP = q.field("INSCESTEMP").asText();
    r.LOGRADOUROEMP = q.field("LOGRADOUROEMP").asText();
    r.NUMEROENDEMP = q.field("NUMEROENDEMP").asText();
    r.CEPEMP = q.field("CEPEMP").asText();
    r.CODBAIRROEMP = q.field("CODBAIRROEMP").asInt();
    r.CODCIDADEEMP = q.field("CODCIDADEEMP").asInt();
    r.UFEMP = q.field("UFEMP").asText();
    r.FONE1EMP = q.field("FONE1EMP").asText();
    r.FONE2EMP = q.field("FONE2EMP").asText();
    r.FAXEMP = q.field("FAXEMP").asText();
    r.EMAILEMP = q.field("EMAILEMP").asText();
    r.HOMEPAGEEMP = q.field("HOMEPAGEEMP").asText();
    r.OBSPEDIDO = q.field("OBSPEDIDO").asText();
    r.MOSTRAPRBRUTO = q.field("MOSTRAPRBRUTO").asInt();
    r.FATADD = q.field("FATADD").asInt();
    r.ORDEMITENSPED = q.field("ORDEMITENSPED").asInt();
    r.IMGBACKCLI = q.field("IMGBACKCLI").asText();
    r.IMGPEDCLI = q.field("IMGPEDCLI").asText();
    r.EMAILENVIO = q.field("EMAILENVIO").asText();
    r.USUARIOEMAIL = q.field("USUARIOEMAIL").asText();
    // Copied as the column holds it; the unprotecting step belongs to ConfigLocal::load.
    r.SENHAEMAIL = q.field("SENHAEMAIL").asText();
    r.SMTPEMAIL = q.field("SMTPEMAIL").asText();
    r.TITULOEMAIL = q.field("TITULOEMAIL").asText();
    r.CODPEDIDO = q.field("CODPEDIDO").asInt();
    r.TPENVIO = q.field("TPENVIO").asInt();
    r.CODPRO = q.field("CODPRO").asInt();
    r.DESCPRO = q.field("DESCPRO").asInt();
    r.UNDPRO = q.field("UNDPRO").asInt();
    r.PRPRO = q.field("PRPRO").asInt();
    r.EMBPRO = q.field("EMBPRO").asInt();
    r.GRUPOPRO = q.field("GRUPOPRO").asInt();
    r.COLORBACK = q.field("COLORBACK").asText();
    r.CODRECIBO = q.field("CODRECIBO").asInt();
    r.QTDDIASPAG = q.field("QTDDIASPAG").asInt();
    r.QTDDIASREC = q.field("QTDDIASREC").asInt();
    r.ALERTAMETA = q.field("ALERTAMETA").asInt();
    r.TEMPOALERTAMETA = q.field("TEMPOALERTAMETA").asInt();
    r.QTDMULTIPLA = q.field("QTDMULTIPLA").asInt();
    r.EMAILRECPED = q.field("EMAILRECPED").asText();
    r.TIPOMETA = q.field("TIPOMETA").asInt();
    r.TPCOMREP = q.field("TPCOMREP").asInt();
    r.TPCOMVEND = q.field("TPCOMVEND").asInt();
    r.PRVIEWPED = q.field("PRVIEWPED").asInt();
    // The columns are numbered from 1 and the arrays from 0: COR1 goes to COR[0] and COR100 to
    // COR[99]. Both arrays therefore need at least 100 places. A NULL column stays an empty
    // optional.
    for (int i = 0; i < 100; ++i) {
        r.COR[static_cast<size_t>(i)] = optionalInt(q, QStringLiteral("COR%1").arg(i + 1));
        r.TAM[static_cast<size_t>(i)] = optionalInt(q, QStringLiteral("TAM%1").arg(i + 1));
    }
    return r;
}

ConfigLocal ConfigLocal::load(Transaction& tr) {
    ConfigLocal r;
    Query q(tr, QStringLiteral("SELECT * FROM TBCONFIG"));
    q.open();
    // As in ConfigMain::load, this return comes before any password is touched, so avisos gets no
    // entry from an empty table.
    if (q.eof()) return r;
    r.exists = true;
    r.TERMINAL = q.field("TERMINAL").asInt();
    r.OPCAOPED = q.field("OPCAOPED").asText();
    r.EMAILGER = q.field("EMAILGER").asText();
    r.SERVIDORPOP3 = q.field("SERVIDORPOP3").asText();
    r.SERVIDORSMTP = q.field("SERVIDORSMTP").asText();
    r.PORTAEMAIL = q.field("PORTAEMAIL").asInt();
    r.USUARIOEMAIL = q.field("USUARIOEMAIL").asText();
    r.SENHAEMAIL = q.field("SENHAEMAIL").asText();
    r.PORTAPOP = q.field("PORTAPOP").asInt();
    r.MODELOIMPRESSAO = q.field("MODELOIMPRESSAO").asInt();
    r.SERVREQAUTENTICACAO = q.field("SERVREQAUTENTICACAO").asInt();
    r.SERVREQSSL = q.field("SERVREQSSL").asInt();
    r.TSL = q.field("TSL").asInt();
    r.METODO = q.field("METODO").asInt();
    r.LIMPAREMAILSERV = q.field("LIMPAREMAILSERV").asInt();
    r.TLSPOP = q.field("TLSPOP").asInt();
    r.POPREQAUTENTICACAO = q.field("POPREQAUTENTICACAO").asInt();
    r.POPREQSSL = q.field("POPREQSSL").asInt();
    r.POPMETODO = q.field("POPMETODO").asInt();
    r.TIPOAUTENTICACAOPOP = q.field("TIPOAUTENTICACAOPOP").asInt();
    r.EXTENDEDESCPRO = q.field("EXTENDEDESCPRO").asInt();
    r.LAYOUTIMPPED = q.field("LAYOUTIMPPED").asInt();
    r.EMAILENVIOACBR = q.field("EMAILENVIOACBR").asText();
    r.SMTPACBR = q.field("SMTPACBR").asText();
    r.USUARIOEMAILABR = q.field("USUARIOEMAILABR").asText();
    r.SENHAEMAILACBR = q.field("SENHAEMAILACBR").asText();
    r.PORTAEMAILACBR = q.field("PORTAEMAILACBR").asInt();
    r.EMAILHTML = q.field("EMAILHTML").asInt();
    r.SSLACBR = q.field("SSLACBR").asInt();
    r.TLSACBR = q.field("TLSACBR").asInt();
    r.REQCONFACBR = q.field("REQCONFACBR").asInt();
    r.PRIORIDADEACBR = q.field("PRIORIDADEACBR").asInt();
    r.CODVEND = q.field("CODVEND").asInt();
    r.HOST_FTP = q.field("HOST_FTP").asText();
    r.PORTA_FTP = q.field("PORTA_FTP").asInt();
    r.USER_FTP = q.field("USER_FTP").asText();
    r.SENHA_FTP = q.field("SENHA_FTP").asText();
    r.PATH_DIR_FTP = q.field("PATH_DIR_FTP").asText();
    r.PASSIVO_FTP = q.field("PASSIVO_FTP").asText();
    r.TPTRANSF_FTP = q.field("TPTRANSF_FTP").asInt();
    // The stored form is replaced by the plain text, or by empty text when the key cannot open it,
    // so writing these fields back as they stand would not restore what the columns held. Each
    // password is handled separately: a failure in this one leaves the next to be tried, and
    // avisos can receive two entries.
    r.SENHAEMAIL = senhaRecuperada(r.SENHAEMAIL, QStringLiteral("SENHAEMAIL"), r.avisos);
    r.SENHAEMAILACBR = senhaRecuperada(r.SENHAEMAILACBR, QStringLiteral("SENHAEMAILACBR"), r.avisos);
    return r;
}

// Raises the counter and reads it back in one statement, so two workstations cannot both take the
// same number between a read and a write. A NULL counter counts as 0 and gives 1; a stored 41
// gives 42. The change belongs to the caller's transaction: rolling that back also takes back the
// number. Any counter other than Pedido uses CODRECIBO, so a new enum value needs its own branch.
int TakeNextCounter(Transaction& tr, ConfigCounter counter) {
    // The column comes from the enum, never from outside text.
    const QString sql = counter == ConfigCounter::Pedido
                            ? QStringLiteral("UPDATE TBCONFIG SET CODPEDIDO = COALESCE(CODPEDIDO, 0) + 1 "
                                             "RETURNING CODPEDIDO")
                            : QStringLiteral("UPDATE TBCONFIG SET CODRECIBO = COALESCE(CODRECIBO, 0) + 1 "
                                             "RETURNING CODRECIBO");
    Query q(tr, sql);
    // The same query object is executed again on each try. Only an update conflict is retried;
    // other database errors, and a conflict on the last permitted try, pass on to the caller.
    for (int tentativa = 1;; ++tentativa) {
        try {
            q.exec();
            break;
        } catch (const DbError& e) {
            // The row was raised by another workstation that has committed meanwhile:
            // the failed statement undid itself, and the next try raises the number
            // that one left.
            if (!e.isUpdateConflict() || tentativa >= kTentativasContador) throw;
        }
    }
    // An UPDATE on an empty table succeeds without touching a row, so the missing configuration
    // has to be detected here. The row count is tested first, so the field is read only when a row
    // was updated.
    if (q.rowsAffected() == 0 || q.field(0).isNull())
        throw DbError(QStringLiteral("Configuração principal (TBCONFIG) não encontrada."));
    return q.field(0).asInt();
}

} // namespace velmora
