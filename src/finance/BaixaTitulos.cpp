/*
 * Settles a client's receivable titles, applies a discount to a single title and lists the open
 * ones. Both writing operations follow one path inside a transaction: Escrita::le locks the title
 * and reads it, CalculoBaixa works out the amounts, a ledger row is inserted, the title is deleted
 * or updated, and a log entry is added before the commit. Refusals come back in the result after a
 * rollback, while failures roll back and are thrown on. The listing takes no lock, so executa
 * compares its values with the locked rows before writing.
 */
#include "finance/BaixaTitulos.h"

#include "core/Auxiliar.h"
#include "db/AuxiliarDb.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/ServicosPrincipal.h"

#include <QStringList>
#include <stdexcept>

namespace velmora {

namespace {

// The title's own columns that its settlement rows in the ledger repeat.
const QStringList kColunasCopiadas = {
    "CODPAG",  "DTEMITIT", "DTVENTIT",  "TPCALCJUR", "TPCALCMULTA", "FATJUROS",    "FATMULTA",
    "OBSTIT",  "TPPAG",    "NUMCHEQUE", "CODBANCO",  "AGENCIA",     "CONTA",       "PRACA",
    "CNPJCPF", "EMITENTE", "CODFIL",    "CODPEDIDO", "CODVEND",     "NOSSONUMERO", "CODBANCOBOL"};

// The amounts a ledger row carries besides the title's columns.
const QStringList kColunasValores = {"VLTIT",        "VLPAGTIT",     "VLRESTA",
                                     "VLJUROSBAIXA", "VLMULTABAIXA", "VALDESCONTO"};

// Builds the VALUES part from the same list as the column names, ":CODPAG, :DTEMITIT, ...", so
// names and parameters cannot fall out of step.
QString listaParametros(const QStringList& colunas) {
    QStringList p;
    for (const QString& c : colunas)
        p << QLatin1Char(':') + c;
    return p.join(QStringLiteral(", "));
}

// Used in two ways: as a refusal when the check before the writes fails, and as the exception text
// when a write misses its row.
QString textoAlterado(const QString& codTit) {
    return QStringLiteral("O título ") + codTit +
           QStringLiteral(" foi alterado ou baixado em outro terminal. Nada foi gravado: liste os títulos "
                          "novamente.");
}

// The statements of one unit of work on the open titles and their ledger, prepared
// once: a settlement of a thousand titles runs each a thousand times.
class Escrita {
public:
    // The SELECT and the INSERT share kColunasCopiadas, so a column added to that list must exist
    // in both TBTITULOR and TBMOVIR and must not also be in kColunasValores. WITH LOCK makes the
    // read itself take the row lock. Ledger rows get the status 'B' whether the title was settled,
    // partly paid or discounted.
    explicit Escrita(Transaction& tr)
        : le_(tr, QStringLiteral("SELECT STTIT, VLRESTA, PERCCOMISSAOLIQ, ") + kColunasCopiadas.join(", ") +
                      QStringLiteral(" FROM TBTITULOR WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT WITH LOCK")),
          razao_(tr,
                 QStringLiteral("INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT, DTPAGTIT, OBSTITSIS, SITCH, ") +
                     kColunasCopiadas.join(", ") + ", " + kColunasValores.join(", ") +
                     QStringLiteral(") VALUES (:CODCLI, :CODTIT, 'B', :DTPAGTIT, :OBSTITSIS, 0, ") +
                     listaParametros(kColunasCopiadas) + ", " + listaParametros(kColunasValores) + ")"),
          apaga_(tr, QStringLiteral("DELETE FROM TBTITULOR WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT AND "
                                    "STTIT=:STTIT")),
          parcial_(tr,
                   QStringLiteral("UPDATE TBTITULOR SET STTIT=:NOVO, VLRESTA=:VLRESTA, VLPAGTIT=:VLPAGTIT, "
                                  "DTPAGTIT=:DTPAGTIT WHERE CODCLI=:CODCLI AND CODTIT=:CODTIT AND "
                                  "STTIT=:STTIT")),
          desconto_(tr, QStringLiteral("UPDATE TBTITULOR SET VLRESTA=:VLRESTA WHERE CODCLI=:CODCLI AND "
                                       "CODTIT=:CODTIT AND STTIT=:STTIT")),
          comissao_(tr,
                    QStringLiteral("INSERT INTO TBCOMISSAOVEND (NRDOCUMENTO, DTLANCAMENTO, ORIGEM, CODUSU, "
                                   "VALORCOMISSAO, INFSISTEMA, CODVEND, CODPEDIDOTIT, CODCLI, NOMECLI) "
                                   "VALUES (:NRDOCUMENTO, :DTLANCAMENTO, 1, :CODUSU, :VALORCOMISSAO, "
                                   ":INFSISTEMA, :CODVEND, :CODPEDIDOTIT, :CODCLI, :NOMECLI)")) {}

    // The open or partly paid title, locked until the end of the unit of work so
    // that no other workstation changes it between this check and the writes.
    std::optional<Linha> le(int codCli, const QString& codTit) {
        le_.setParam(QStringLiteral("CODCLI"), codCli);
        le_.setParam(QStringLiteral("CODTIT"), codTit);
        le_.open();
        // A title that is gone and one that is neither "A" nor "P" give the same empty answer,
        // which callers turn into a refusal.
        if (le_.eof()) return std::nullopt;
        Linha l;
        // The values are copied out by column name because the same query is run again for the
        // next title.
        for (int i = 0; i < le_.fieldCount(); ++i)
            l.insert(le_.fieldName(i), le_.field(i).value());
        le_.close();
        const QString st = l.value(QStringLiteral("STTIT")).toString().trimmed();
        if (st != QLatin1String("A") && st != QLatin1String("P")) return std::nullopt;
        return l;
    }

    // Writes one ledger row. The copied columns come from the row as le() read it and not from the
    // table, so they show the terms that held when the title was locked; the amounts come from the
    // calculation. Each parameter is set again on each call, so nothing of the previous title
    // remains in the prepared statement.
    void razao(int codCli, const QString& codTit, const Linha& titulo, const QDate& data, const QString& nota,
               const LinhaRazao& v) {
        razao_.setParam(QStringLiteral("CODCLI"), codCli);
        razao_.setParam(QStringLiteral("CODTIT"), codTit);
        razao_.setParam(QStringLiteral("DTPAGTIT"), data);
        razao_.setParam(QStringLiteral("OBSTITSIS"), nota);
        for (const QString& c : kColunasCopiadas)
            razao_.setParam(c, titulo.value(c));
        razao_.setParam(QStringLiteral("VLTIT"), v.vlTit);
        razao_.setParam(QStringLiteral("VLPAGTIT"), v.vlPagTit);
        razao_.setParam(QStringLiteral("VLRESTA"), v.vlResta);
        razao_.setParam(QStringLiteral("VLJUROSBAIXA"), v.vlJurosBaixa);
        razao_.setParam(QStringLiteral("VLMULTABAIXA"), v.vlMultaBaixa);
        razao_.setParam(QStringLiteral("VALDESCONTO"), v.valDesconto);
        razao_.exec();
    }

    // Takes the title off the open list; its history remains in the ledger row written by razao.
    void apaga(int codCli, const QString& codTit, const Linha& titulo) {
        chave(apaga_, codCli, codTit, titulo);
        exige(apaga_, codTit);
    }

    // Keeps the title open with its new balance and status, both decided by the calculation.
    // VLPAGTIT is overwritten with the amount of this payment and not added to in the statement.
    void parcial(int codCli, const QString& codTit, const Linha& titulo, const BaixaTitulo& b,
                 const QDate& pagamento) {
        chave(parcial_, codCli, codTit, titulo);
        parcial_.setParam(QStringLiteral("NOVO"), b.novoStatus);
        parcial_.setParam(QStringLiteral("VLRESTA"), b.resta);
        parcial_.setParam(QStringLiteral("VLPAGTIT"), b.creditado);
        parcial_.setParam(QStringLiteral("DTPAGTIT"), pagamento);
        exige(parcial_, codTit);
    }

    // Changes the balance alone: a discount is not a payment, so status, paid amount and payment
    // date stay as they were.
    void desconto(int codCli, const QString& codTit, const Linha& titulo, Money resta) {
        chave(desconto_, codCli, codTit, titulo);
        desconto_.setParam(QStringLiteral("VLRESTA"), resta);
        exige(desconto_, codTit);
    }

    // Records the salesperson's commission on this payment. The salesperson and the order come
    // from the title, while CODUSU is the user doing the settlement. The title number is appended
    // directly to info, so that text has to end with its own separator.
    void comissao(const ContextoBaixa& ctx, const QString& codTit, const Linha& titulo, const QDate& data,
                  Money valor, const QString& info) {
        comissao_.setParam(QStringLiteral("NRDOCUMENTO"), codTit);
        comissao_.setParam(QStringLiteral("DTLANCAMENTO"), data);
        comissao_.setParam(QStringLiteral("CODUSU"), ctx.codUsu);
        comissao_.setParam(QStringLiteral("VALORCOMISSAO"), valor);
        comissao_.setParam(QStringLiteral("INFSISTEMA"), info + codTit);
        comissao_.setParam(QStringLiteral("CODVEND"), titulo.value(QStringLiteral("CODVEND")));
        comissao_.setParam(QStringLiteral("CODPEDIDOTIT"), titulo.value(QStringLiteral("CODPEDIDO")));
        comissao_.setParam(QStringLiteral("CODCLI"), ctx.codCli);
        comissao_.setParam(QStringLiteral("NOMECLI"), CortaTexto(ctx.nomeCli, 50));
        comissao_.exec();
    }

private:
    // The status goes into the key exactly as read, without trimming, so the statement matches
    // only a title still in the state the calculation started from.
    static void chave(Query& q, int codCli, const QString& codTit, const Linha& titulo) {
        q.setParam(QStringLiteral("CODCLI"), codCli);
        q.setParam(QStringLiteral("CODTIT"), codTit);
        q.setParam(QStringLiteral("STTIT"), titulo.value(QStringLiteral("STTIT")));
    }
    // The row was read under lock a moment ago: missing now is a fault, never a
    // title to skip.
    static void exige(Query& q, const QString& codTit) {
        q.exec();
        // Thrown rather than returned, so it reaches the catch block of the calling operation and
        // undoes the rows already written for other titles too.
        if (q.rowsAffected() != 1) throw std::runtime_error(textoAlterado(codTit).toStdString());
    }

    Query le_, razao_, apaga_, parcial_, desconto_, comissao_;
};

// Whether the title still holds what the work list computed with.
bool mesmosTermos(const TituloBaixa& t, const Linha& l) {
    // The factors are compared as doubles with ==, which works when both sides come from the same
    // column through asDouble, as titulosAbertos delivers them. A caller that rounds or recomputes
    // them before calling executa would get a refusal. The title's face value and commission rate
    // are not compared.
    return Field(l.value(QStringLiteral("VLRESTA"))).asMoney() == t.devido &&
           Field(l.value(QStringLiteral("DTVENTIT"))).asDate() == t.vencimento &&
           Field(l.value(QStringLiteral("TPCALCJUR"))).asInt() == t.tpCalcJur &&
           Field(l.value(QStringLiteral("FATJUROS"))).asDouble() == t.fatJuros &&
           Field(l.value(QStringLiteral("TPCALCMULTA"))).asInt() == t.tpCalcMulta &&
           Field(l.value(QStringLiteral("FATMULTA"))).asDouble() == t.fatMulta;
}

// Works on the caller's transaction, so the log entry belongs to the same unit of work as the
// changes it describes.
void gravaLog(Transaction& tr, const ContextoBaixa& ctx, int tipo, const QString& texto) {
    ServicosPrincipal servicos(tr);
    servicos.CodUsuario = ctx.codUsu;
    servicos.GeraLogUsu(tipo, texto);
}

} // namespace

ResultadoBaixa BaixaTitulos::executa(Database& db, const ContextoBaixa& ctx, const EntradaBaixa& entrada,
                                     const Progresso& progresso) {
    // A first calculation on the values from the screen: input that is refused anyway costs no
    // transaction and locks no title.
    ResultadoBaixa r = CalculoBaixa::calcula(entrada);
    if (r.recusa) return r;

    Transaction tr(db);
    tr.start();
    try {
        // Declared inside the try block, so its queries are destroyed before the catch block rolls
        // the transaction back.
        Escrita escrita(tr);
        // Every selected title is read and locked before anything is written: one
        // changed or settled elsewhere since the listing refuses the whole run. The
        // commission percentage is the title's own, whatever the screen carried.
        EntradaBaixa atual = entrada;
        // Holds one row per selected title, in list order; unselected titles leave no gap.
        std::vector<Linha> lidos;
        for (TituloBaixa& t : atual.titulos) {
            if (!t.selecionado) continue;
            std::optional<Linha> l = escrita.le(ctx.codCli, t.codTit);
            if (!l || !mesmosTermos(t, *l)) {
                tr.rollback();
                // Clears the amounts of the first calculation, so the caller receives the refusal
                // and no figures that were never saved.
                r = ResultadoBaixa{};
                r.recusa = RecusaBaixa{textoAlterado(t.codTit), QString()};
                return r;
            }
            t.percComissaoLiq = Field(l->value(QStringLiteral("PERCCOMISSAOLIQ"))).asDouble();
            lidos.push_back(std::move(*l));
        }
        // Calculated again because the commission percentages may now differ from those on the
        // screen. The amounts written below come from this second result.
        r = CalculoBaixa::calcula(atual);

        const QString data = entrada.pagamento.toString(QStringLiteral("dd/MM/yyyy"));
        const QString notaQuitacao =
            CortaTexto(QStringLiteral("Baixado em ") + data + " por " + ctx.nomeUsu, 100);
        const QString notaParcial =
            CortaTexto(QStringLiteral("Baixando em: ") + data + ", por: " + ctx.nomeUsu, 100);
        const int total = int(atual.titulos.size());
        // Index into lidos and r.titulos, which hold selected titles only, while i runs over the
        // whole list. With the first and third of four titles selected, i = 0 uses sel 0 and i = 2
        // uses sel 1.
        size_t sel = 0;
        for (int i = 0; i < total; ++i) {
            const TituloBaixa& t = atual.titulos[size_t(i)];
            if (t.selecionado) {
                const Linha& titulo = lidos[sel];
                const BaixaTitulo& b = r.titulos[sel];
                // Advanced before the test on linha: a selected title without a ledger row still
                // occupies its place in both vectors, and skipping it would pair later titles with
                // the wrong rows.
                ++sel;
                // Without a ledger row there is nothing to record for this title, so it is neither
                // updated nor deleted and earns no commission.
                if (b.linha) {
                    // Chooses the wording of the note and of the commission text. Whether the
                    // title row is deleted depends on b.remove instead.
                    const bool quitado = b.situacao == BaixaTitulo::Situacao::Quitado;
                    escrita.razao(ctx.codCli, t.codTit, titulo, entrada.pagamento,
                                  quitado ? notaQuitacao : notaParcial, *b.linha);
                    // A title left owing under one cent is removed with its own row:
                    // the clean-up of the sub-cent residues touches this settlement's
                    // titles only, never another client's.
                    if (b.remove)
                        escrita.apaga(ctx.codCli, t.codTit, titulo);
                    else
                        escrita.parcial(ctx.codCli, t.codTit, titulo, b, entrada.pagamento);
                    // The rate is the one read under lock. A title with a zero rate gets no
                    // commission row at all.
                    if (t.percComissaoLiq > 0)
                        escrita.comissao(ctx, t.codTit, titulo, entrada.pagamento, b.comissao,
                                         quitado ? QStringLiteral("TITULO BAIXADO NR.: ")
                                                 : QStringLiteral("BAIXA PARCIAL DO TITULO NR.: "));
                }
            }
            // Counts unselected titles too, so the last call reports total of total. It runs
            // inside the transaction: a slow callback keeps the locks longer, and an exception
            // from it undoes the settlement.
            if (progresso) progresso(i + 1, total);
        }
        // One entry for the whole run, with the total received and not the single titles.
        gravaLog(tr, ctx, kLogBaixa,
                 QStringLiteral("Baixou tít. Cliente: ") + QString::number(ctx.codCli) + " - " + ctx.nomeCli +
                     " Valor baixa: " + r.recebido.toString());
        tr.commit();
    } catch (...) {
        // The failure may have come from a step that already ended the transaction, so the
        // rollback depends on it still being active.
        if (tr.active()) tr.rollback();
        throw;
    }
    return r;
}

// Grants a percentage discount on one title. The amount is worked out from the balance read under
// lock and not from a figure on the screen, so there is no comparison with the listing as in
// executa; it is enough that the title is still open.
DescontoTitulo BaixaTitulos::aplicaDesconto(Database& db, const ContextoBaixa& ctx, const QString& codTit,
                                            double percentual) {
    Transaction tr(db);
    tr.start();
    try {
        DescontoTitulo d;
        ServicosPrincipal servicos(tr);
        servicos.CodUsuario = ctx.codUsu;
        // The percentage is judged against the user's own option before any title is read, so a
        // refusal here has locked no title.
        if (auto recusa = CalculoBaixa::recusaDescontoTitulo(
                percentual, servicos.OpcaoUsuarioVal(kOpcaoDescontoTitulo))) {
            tr.rollback();
            d.recusa = recusa;
            return d;
        }
        Escrita escrita(tr);
        const std::optional<Linha> titulo = escrita.le(ctx.codCli, codTit);
        if (!titulo) {
            tr.rollback();
            d.recusa = RecusaBaixa{textoAlterado(codTit), QString()};
            return d;
        }
        // Replaces the whole result, which is possible because no refusal is set at this point.
        d = CalculoBaixa::descontoTitulo(Field(titulo->value(QStringLiteral("VLRESTA"))).asMoney(),
                                         percentual);
        // The ledger row carries today's date from the context, since a discount has no payment
        // date of its own.
        escrita.razao(ctx.codCli, codTit, *titulo, ctx.hoje,
                      CortaTexto(QStringLiteral("Desconto em: ") +
                                     ctx.hoje.toString(QStringLiteral("dd/MM/yyyy")) +
                                     ", por: " + ctx.nomeUsu,
                                 100),
                      d.linha);
        // The calculation decides whether the title goes or stays with its reduced balance.
        if (d.remove)
            escrita.apaga(ctx.codCli, codTit, *titulo);
        else
            escrita.desconto(ctx.codCli, codTit, *titulo, d.comDesconto);
        // The entry keeps both the amount and the percentage, as well as the client, so the
        // discount can be traced after the title row is gone.
        gravaLog(tr, ctx, kLogDescontoTitulo,
                 QStringLiteral("Atrib. descto. para o tít.: ") + codTit + ", no valor de " +
                     d.desconto.toString() + " (" + Money(percentual).toString() +
                     "%). Cli.: " + QString::number(ctx.codCli) + "-" + ctx.nomeCli);
        tr.commit();
        return d;
    } catch (...) {
        if (tr.active()) tr.rollback();
        throw;
    }
}

// Lists the client's open and partly paid titles in the form that executa takes back. The rows are
// read without a lock and may be out of date by the time of the settlement, which mesmosTermos
// then detects.
std::vector<TituloBaixa> BaixaTitulos::titulosAbertos(Database& db, int codCli, const FiltroBaixa& filtro) {
    Transaction tr(db);
    tr.start();
    QString sql = QStringLiteral("SELECT CODTIT, VLTIT, VLRESTA, DTVENTIT, TPCALCJUR, FATJUROS, TPCALCMULTA, "
                                 "FATMULTA, PERCCOMISSAOLIQ FROM TBTITULOR WHERE CODCLI=:CODCLI AND "
                                 "STTIT IN ('A', 'P')");
    // A cheque number made only of blanks counts as no filter. The trimmed text decides both the
    // condition in the statement and the parameter set later; the two tests must stay alike, or a
    // parameter would lack its place or its value.
    const QString cheque = filtro.numCheque.trimmed();
    if (!cheque.isEmpty()) sql += QStringLiteral(" AND NUMCHEQUE=:NUMCHEQUE");
    // Without the cheque filter, payment types 0 and 1 are listed and titles of other types stay
    // out.
    sql += filtro.soCheques ? QStringLiteral(" AND TPPAG=1") : QStringLiteral(" AND TPPAG IN (0, 1)");
    // BETWEEN takes in both ends: titles due on dtIni or on dtFim are listed.
    if (filtro.filtraPeriodo) sql += QStringLiteral(" AND DTVENTIT BETWEEN :DTINI AND :DTFIM");
    // Titles due on the same day in code order, so that a listing repeats itself.
    sql += QStringLiteral(" ORDER BY DTVENTIT, CODTIT");
    Query q(tr, sql);
    q.setParam(QStringLiteral("CODCLI"), codCli);
    if (!cheque.isEmpty()) q.setParam(QStringLiteral("NUMCHEQUE"), cheque);
    if (filtro.filtraPeriodo) {
        q.setParam(QStringLiteral("DTINI"), filtro.dtIni);
        q.setParam(QStringLiteral("DTFIM"), filtro.dtFim);
    }
    std::vector<TituloBaixa> lista;
    // Fields are read by position in the SELECT above, so a column inserted there shifts the
    // numbers below. VLRESTA, the remaining balance, becomes devido, the value executa later
    // compares.
    for (q.open(); !q.eof(); q.next()) {
        TituloBaixa t;
        t.codTit = q.field(0).asText();
        t.vlTit = q.field(1).asMoney();
        t.devido = q.field(2).asMoney();
        t.vencimento = q.field(3).asDate();
        t.tpCalcJur = q.field(4).asInt();
        t.fatJuros = q.field(5).asDouble();
        t.tpCalcMulta = q.field(6).asInt();
        t.fatMulta = q.field(7).asDouble();
        t.percComissaoLiq = q.field(8).asDouble();
        lista.push_back(std::move(t));
    }
    q.close();
    // Nothing was changed; the commit just ends the read transaction.
    tr.commit();
    return lista;
}

} // namespace velmora
