/*
 * Holds the working list of a receivable settlement between two databases. The client's titles are
 * read through the main transaction and copied by lista into local work rows, which linhas reads
 * back and the marking methods update. The chosen payment forms take the same path through
 * incluiForma and formas. The totals, the checks and the conversions for the settlement run start
 * from those two readers, so they see what is stored at that moment and keep no copy in memory.
 * Each public method that writes ends with a retaining commit on the local transaction, and
 * nothing here writes to the main database.
 */
#include "finance/TrabalhoBaixa.h"

#include "core/Auxiliar.h"
#include "db/AuxiliarDb.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QHash>

namespace velmora {

namespace {

// The receivable screen's rows of the work table the payable settlement shares.
const QString kOrigem = QStringLiteral("R");

// Reads back the columns that lista writes. VLTIT lands in devido because the work row holds the
// amount still owed, not the title's face value.
LinhaBaixa leLinha(const Query& q) {
    LinhaBaixa l;
    l.codReg = q["CODREG"].asInt();
    l.codTit = q["CODTIT"].asText();
    l.emissao = q["DTEMITIT"].asDate();
    l.vencimento = q["DTVENTIT"].asDate();
    l.devido = q["VLTIT"].asMoney();
    l.obs = q["OBSTIT"].asText();
    l.codPedido = q["CODPEDIDO"].asText();
    l.nossoNumero = q["NOSSONUMERO"].asText();
    l.tpCalcJur = q["TPCALCJUR"].asInt();
    l.tpCalcMulta = q["TPCALCMULTA"].asInt();
    l.fatJuros = q["FATJUROS"].asDouble();
    l.fatMulta = q["FATMULTA"].asDouble();
    l.selecionado = q["SELECIONADO"].asText();
    return l;
}

} // namespace

TrabalhoBaixa::TrabalhoBaixa(Transaction& principal, Transaction& local)
    : principal_(principal), local_(local) {}

// Both deletes share one commit, so the list and the forms go together. Unlike the list,
// TBFORMAVENDA is emptied whole, with no ORIGEM to narrow it.
void TrabalhoBaixa::limpa() {
    local_.ensureStarted();
    apagaLista();
    Query(local_, QStringLiteral("DELETE FROM TBFORMAVENDA")).exec();
    local_.commitRetaining();
}

void TrabalhoBaixa::esvaziaLista() {
    local_.ensureStarted();
    apagaLista();
    local_.commitRetaining();
}

// Leaves the commit to the caller, so that lista can put the delete and the new rows in one unit.
// The ORIGEM condition spares the payable settlement's rows in the same table.
void TrabalhoBaixa::apagaLista() {
    Query apaga(local_, QStringLiteral("DELETE FROM TBTITBAIXA WHERE ORIGEM=:ORIGEM"));
    apaga.setParam(QStringLiteral("ORIGEM"), kOrigem);
    apaga.exec();
}

// The old list is deleted and the new one inserted under a single commit at the end. An exception
// on the way leaves through here before that commit, so a half-filled list is not committed.
int TrabalhoBaixa::lista(int codCli, const FiltroBaixa& filtro) {
    local_.ensureStarted();
    principal_.ensureStarted();
    apagaLista();
    const std::vector<TituloBaixa> titulos =
        BaixaTitulos::titulosAbertos(principal_.database(), codCli, filtro);
    // What the grid shows besides the amounts.
    struct Extra {
        QDate emissao;
        QString obs, codPedido, nossoNumero;
    };
    // Keyed by title code alone, which is enough because the query is limited to one client.
    QHash<QString, Extra> extras;
    Query q(principal_,
            QStringLiteral("SELECT CODTIT, DTEMITIT, OBSTIT, CODPEDIDO, NOSSONUMERO FROM TBTITULOR "
                           "WHERE CODCLI=:CODCLI AND STTIT IN ('A', 'P')"));
    q.setParam(QStringLiteral("CODCLI"), codCli);
    for (q.open(); !q.eof(); q.next())
        extras.insert(q["CODTIT"].asText(), {q["DTEMITIT"].asDate(), q["OBSTIT"].asText(),
                                             q["CODPEDIDO"].asText(), q["NOSSONUMERO"].asText()});
    int n = 0;
    for (const TituloBaixa& t : titulos) {
        // A title without an entry here gets an empty Extra: its date is invalid and its texts are
        // empty, and all of them are stored as NULL below.
        const Extra x = extras.value(t.codTit);
        auto texto = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
        // CODREG numbers the rows from 1 in the order titulosAbertos returned them: three titles
        // get 1, 2 and 3, and 3 is returned. linhas sorts by this number to give the same order
        // back, and alterna uses it to find the row.
        InsereLinha(local_, QStringLiteral("TBTITBAIXA"),
                    {{"ORIGEM", kOrigem},
                     {"CODREG", ++n},
                     {"CODTIT", t.codTit},
                     {"DTEMITIT", x.emissao.isValid() ? QVariant(x.emissao) : QVariant()},
                     {"DTVENTIT", t.vencimento},
                     {"VLTIT", QVariant::fromValue(t.devido)},
                     {"OBSTIT", texto(x.obs)},
                     {"CODPEDIDO", texto(x.codPedido)},
                     {"TPCALCJUR", t.tpCalcJur},
                     {"TPCALCMULTA", t.tpCalcMulta},
                     {"FATJUROS", t.fatJuros},
                     {"FATMULTA", t.fatMulta},
                     {"NOSSONUMERO", texto(x.nossoNumero)},
                     // Nothing chosen yet: the toggles and Ctrl+T read "N" as not chosen.
                     {"SELECIONADO", QStringLiteral("N")}});
    }
    local_.commitRetaining();
    return n;
}

std::vector<LinhaBaixa> TrabalhoBaixa::linhas() const {
    local_.ensureStarted();
    Query q(local_, QStringLiteral("SELECT * FROM TBTITBAIXA WHERE ORIGEM=:ORIGEM ORDER BY CODREG"));
    q.setParam(QStringLiteral("ORIGEM"), kOrigem);
    q.open();
    std::vector<LinhaBaixa> out;
    for (; !q.eof(); q.next())
        out.push_back(leLinha(q));
    return out;
}

// A NULL mark also falls into the ELSE branch and becomes 'N', so a row needs an explicit 'N'
// before it can turn into 'S'. A codReg that is not in the list changes nothing.
void TrabalhoBaixa::alterna(int codReg) {
    local_.ensureStarted();
    Query q(local_, QStringLiteral("UPDATE TBTITBAIXA SET SELECIONADO = "
                                   "CASE WHEN SELECIONADO = 'N' THEN 'S' ELSE 'N' END "
                                   "WHERE ORIGEM=:ORIGEM AND CODREG=:CODREG"));
    q.setParam(QStringLiteral("ORIGEM"), kOrigem);
    q.setParam(QStringLiteral("CODREG"), codReg);
    q.exec();
    local_.commitRetaining();
}

// The marks are read before the update, since one 'N' decides for the whole list: N, S, S becomes
// S, S, S, and the next call makes it N, N, N. On an empty list the update touches no row.
void TrabalhoBaixa::alternaTodos() {
    bool algumN = false;
    for (const LinhaBaixa& l : linhas())
        algumN = algumN || l.selecionado == QLatin1String("N");
    Query q(local_, QStringLiteral("UPDATE TBTITBAIXA SET SELECIONADO=:SEL WHERE ORIGEM=:ORIGEM"));
    q.setParam(QStringLiteral("SEL"), algumN ? QStringLiteral("S") : QStringLiteral("N"));
    q.setParam(QStringLiteral("ORIGEM"), kOrigem);
    q.exec();
    local_.commitRetaining();
}

bool TrabalhoBaixa::algumMarcado() const {
    for (const LinhaBaixa& l : linhas())
        if (l.marcado()) return true;
    return false;
}

// The inner join drops a title whose CODPAG matches no charge type, so a caller must expect a
// title code to be absent from the map.
QHash<QString, QString> TrabalhoBaixa::tiposCobranca(int codCli) const {
    principal_.ensureStarted();
    Query q(principal_, QStringLiteral("SELECT T.CODTIT, C.DESCCOB FROM TBTITULOR T "
                                       "JOIN TBTIPOCOB C ON C.CODCOB = T.CODPAG WHERE T.CODCLI=:CODCLI"));
    q.setParam(QStringLiteral("CODCLI"), codCli);
    QHash<QString, QString> out;
    for (q.open(); !q.eof(); q.next())
        out.insert(q["CODTIT"].asText(), q["DESCCOB"].asText());
    return out;
}

// The work row keeps no face value, so both amounts take what is owed: a title of 100.00 with
// 40.00 already paid comes out with 60.00 in vlTit and in devido.
TituloBaixa TrabalhoBaixa::titulo(const LinhaBaixa& l) {
    TituloBaixa t;
    t.codTit = l.codTit;
    t.vlTit = l.devido;
    t.devido = l.devido;
    t.vencimento = l.vencimento;
    t.tpCalcJur = l.tpCalcJur;
    t.fatJuros = l.fatJuros;
    t.tpCalcMulta = l.tpCalcMulta;
    t.fatMulta = l.fatMulta;
    t.selecionado = l.marcado();
    return t;
}

std::vector<TituloBaixa> TrabalhoBaixa::titulos() const {
    std::vector<TituloBaixa> out;
    for (const LinhaBaixa& l : linhas())
        out.push_back(titulo(l));
    return out;
}

// ATIVO is 0 for a form in use, so the condition keeps the active forms.
std::vector<FormaPagamento> TrabalhoBaixa::formasAtivas() const {
    principal_.ensureStarted();
    Query q(principal_, QStringLiteral("SELECT CODFORMA, DESCFORMA, TIPO, ESPECIE FROM TBFORMAPGTO "
                                       "WHERE ATIVO=0 ORDER BY CODFORMA, ESPECIE"));
    q.open();
    std::vector<FormaPagamento> out;
    for (; !q.eof(); q.next())
        out.push_back(
            {q["CODFORMA"].asInt(), q["DESCFORMA"].asText(), q["TIPO"].asInt(), q["ESPECIE"].asInt()});
    return out;
}

// Checks run from the form to the amount to the duplicate, and the first refusal returns before
// anything is written; nullopt means the row was stored. The null check has to come first because
// the later steps dereference forma.
std::optional<RecusaBaixa> TrabalhoBaixa::incluiForma(const std::optional<FormaPagamento>& forma,
                                                      Money valor) {
    if (!forma)
        return RecusaBaixa{QStringLiteral("Informe uma forma de recebimento!"),
                           QStringLiteral("CbFormaPgto")};
    if (valor <= Money())
        return RecusaBaixa{QStringLiteral("Informe um valor válido para a forma de pagamento!"),
                           QStringLiteral("EdVlForma")};
    // Only the code is compared, so the same code with another especie is refused too.
    for (const FormaEscolhida& f : formas())
        if (f.forma.codForma == forma->codForma)
            return RecusaBaixa{QStringLiteral("Forma de pagamento já incluída!"),
                               QStringLiteral("CbFormaPgto")};
    local_.ensureStarted();
    InsereLinha(local_, QStringLiteral("TBFORMAVENDA"),
                {{"CODFORMA", forma->codForma},
                 {"ESPECIE", forma->especie},
                 {"TIPO", forma->tipo},
                 {"VLFORMA", QVariant::fromValue(valor)}});
    local_.commitRetaining();
    return std::nullopt;
}

// The code alone is enough to name the row, because incluiForma refuses a code that is already
// there.
void TrabalhoBaixa::removeForma(int codForma) {
    local_.ensureStarted();
    ApagaLinhas(local_, QStringLiteral("TBFORMAVENDA"), QStringLiteral("CODFORMA"), codForma);
    local_.commitRetaining();
}

// The forms and their descriptions sit in different databases, so they are matched in memory by
// code instead of by a join. The description query does not filter on ATIVO, so a form deactivated
// after it was chosen still shows its name; a code no longer in TBFORMAPGTO gets an empty one.
std::vector<FormaEscolhida> TrabalhoBaixa::formas() const {
    local_.ensureStarted();
    // The descriptions live with the forms in the main database.
    principal_.ensureStarted();
    QHash<int, QString> descricoes;
    Query d(principal_, QStringLiteral("SELECT CODFORMA, DESCFORMA FROM TBFORMAPGTO"));
    for (d.open(); !d.eof(); d.next())
        descricoes.insert(d["CODFORMA"].asInt(), d["DESCFORMA"].asText());
    Query q(local_,
            QStringLiteral("SELECT CODFORMA, ESPECIE, TIPO, VLFORMA FROM TBFORMAVENDA ORDER BY CODFORMA"));
    q.open();
    std::vector<FormaEscolhida> out;
    for (; !q.eof(); q.next()) {
        FormaEscolhida f;
        f.forma.codForma = q["CODFORMA"].asInt();
        f.forma.especie = q["ESPECIE"].asInt();
        f.forma.tipo = q["TIPO"].asInt();
        f.forma.descricao = descricoes.value(f.forma.codForma);
        f.valor = q["VLFORMA"].asMoney();
        out.push_back(f);
    }
    return out;
}

Money TrabalhoBaixa::totalFormas() const {
    Money total;
    for (const FormaEscolhida& f : formas())
        total += f.valor;
    return total;
}

// Reduces each chosen form to code, tipo and amount; especie and the description are left behind.
std::vector<FormaRecebida> TrabalhoBaixa::formasRecebidas() const {
    std::vector<FormaRecebida> out;
    for (const FormaEscolhida& f : formas())
        out.push_back({f.forma.codForma, f.forma.tipo, f.valor});
    return out;
}

} // namespace velmora
