#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velmora {

class Transaction;

// Typed views of the two one-row configuration tables named TBCONFIG: the office's
// main row (main database) and the workstation's local row (local database). A
// column without a value reads as 0 or the empty text, and a missing row reads as
// a row of such values (exists false). Members keep the column names.

struct ConfigMain {
    bool exists = false;
    QString RAZAOSOCEMP;
    QString FANTASIAEMP;
    QString CNPJEMP;
    QString INSCESTEMP;
    QString LOGRADOUROEMP;
    QString NUMEROENDEMP;
    QString CEPEMP;
    int CODBAIRROEMP{};
    int CODCIDADEEMP{};
    QString UFEMP;
    QString FONE1EMP;
    QString FONE2EMP;
    QString FAXEMP;
    QString EMAILEMP;
    QString HOMEPAGEEMP;
    QString OBSPEDIDO;
    int MOSTRAPRBRUTO{};
    int FATADD{};
    int ORDEMITENSPED{};
    QString IMGBACKCLI;
    QString IMGPEDCLI;
    QString EMAILENVIO;
    QString USUARIOEMAIL;
    QString SENHAEMAIL;
    QString SMTPEMAIL;
    QString TITULOEMAIL;
    int CODPEDIDO{};
    int TPENVIO{};
    int CODPRO{};
    int DESCPRO{};
    int UNDPRO{};
    int PRPRO{};
    int EMBPRO{};
    int GRUPOPRO{};
    QString COLORBACK;
    int CODRECIBO{};
    int QTDDIASPAG{};
    int QTDDIASREC{};
    int ALERTAMETA{};
    int TEMPOALERTAMETA{};
    int QTDMULTIPLA{};
    QString EMAILRECPED;
    int TIPOMETA{};
    int TPCOMREP{};
    int TPCOMVEND{};
    int PRVIEWPED{};
    // Spreadsheet columns of colours and sizes 1 to 100 (index 0 is COR1). Here a
    // column without a value differs from 0: it is not imported, while 0 names the
    // first spreadsheet column.
    std::array<std::optional<int>, 100> COR{};
    std::array<std::optional<int>, 100> TAM{};

    // "SELECT * FROM TBCONFIG" of the main database.
    static ConfigMain load(Transaction& tr);
};

struct ConfigLocal {
    bool exists = false;
    int TERMINAL{};
    QString OPCAOPED;
    QString EMAILGER;
    QString SERVIDORPOP3;
    QString SERVIDORSMTP;
    int PORTAEMAIL{};
    QString USUARIOEMAIL;
    QString SENHAEMAIL;
    int PORTAPOP{};
    int MODELOIMPRESSAO{};
    int SERVREQAUTENTICACAO{};
    int SERVREQSSL{};
    int TSL{};
    int METODO{};
    int LIMPAREMAILSERV{};
    int TLSPOP{};
    int POPREQAUTENTICACAO{};
    int POPREQSSL{};
    int POPMETODO{};
    int TIPOAUTENTICACAOPOP{};
    int EXTENDEDESCPRO{};
    int LAYOUTIMPPED{};
    QString EMAILENVIOACBR;
    QString SMTPACBR;
    QString USUARIOEMAILABR;
    QString SENHAEMAILACBR;
    int PORTAEMAILACBR{};
    int EMAILHTML{};
    int SSLACBR{};
    int TLSACBR{};
    int REQCONFACBR{};
    int PRIORIDADEACBR{};
    int CODVEND{};
    QString HOST_FTP;
    int PORTA_FTP{};
    QString USER_FTP;
    QString SENHA_FTP;
    QString PATH_DIR_FTP;
    QString PASSIVO_FTP;
    int TPTRANSF_FTP{};

    // Why a column was loaded other than it is stored, one text each, for the error
    // log (a protected password the key no longer opens).
    QStringList avisos;

    // "SELECT * FROM TBCONFIG" of the local database. The two mail passwords
    // (SENHAEMAIL, SENHAEMAILACBR) come back unprotected; a value stored before
    // passwords were protected is taken as it stands. One that cannot be recovered
    // (the key file lost, or another installation's key) loads empty with a text in
    // avisos: the program still starts, and a password typed again in the settings
    // replaces it.
    static ConfigLocal load(Transaction& tr);
};

// The two document counters of the main row.
enum class ConfigCounter { Pedido, Recibo };

// How many times a counter update that meets another workstation's update is tried
// (of n workstations taking a number at the same moment, the last needs n tries).
constexpr int kTentativasContador = 10;

// Raises the counter by one inside the caller's unit of work and returns the new
// number, in one UPDATE ... RETURNING: two workstations can never take the same
// number (the second waits for the first, then tries again on the number the first
// left, up to kTentativasContador times before the conflict is its failure). Throws
// DbError when the main row does not exist.
int TakeNextCounter(Transaction& tr, ConfigCounter counter);

} // namespace velmora
