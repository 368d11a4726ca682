/*
 * Keeps the order being composed in local work tables and moves it between them, the main database
 * and the calculation. IgualarPedido copies a stored order into the local item and grade tables,
 * and ClonaPedido builds on that copy. CalculaTudo reads the items back, has CalculaItem work out
 * each one, stores the results that changed and hands the lot to Totaliza. Marks and deletions act
 * on the same item table, where the product code is the key. The flag OPCAOPED in TBCONFIG tells
 * an inclusion from an alteration; IgualarPedido leaves it as it was, so the caller sets it with
 * AtzPedLoc.
 */
#include "orders/PedidoTrabalho.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <vector>

namespace velmora::pedidos {

namespace {

// Text of a stored order as the work tables keep it: cut, trimmed, no accents.
QString textoTrabalho(const QString& texto, int largura) {
    // The cut comes before the trim, so a blank left at the edge of the cut goes too: "AZUL CLARO"
    // at width 5 is cut to "AZUL " and ends as "AZUL".
    return RemoveAcentos(texto.left(largura).trimmed());
}

// IgualarPedido uses each name as source column, target column and parameter, so a name added here
// must exist in both TBITEMPED and TBITEMPEDTMP. PRRECALCULADO is not copied; CalculaTudo fills
// it.
const char* const ColunasItem[] = {"ITEM",      "CODREP",     "CODGRU",     "CODMARCA",      "ALTEROUVALOR",
                                   "QTDPRO",    "PRUNITARIO", "PRALTERADO", "PRBRUTO",       "PERCDESCTO",
                                   "TOTAL",     "PERCIPI",    "VLIPI",      "PERCSUBTRIBUT", "VLSUBTRIBUT",
                                   "PRLIQUIDO", "DESCTOITEM"};

} // namespace

QString CodPedido(int contador, int terminal) {
    // Six is a minimum width: counter 1234567 on terminal 3 gives "1234567-3", with nothing cut
    // off.
    return QStringLiteral("%1-%2").arg(contador, 6, 10, QLatin1Char('0')).arg(terminal);
}

QString OrdemItensSql(int ordemItensPed) {
    static const char* const Ordens[] = {"DESCPRO, CODPRO", "CODPRO", "ITEM, CODPRO"};
    // The range test keeps the index inside the array: -1 or 3 falls back to 0. CODPRO at the end
    // of the first and third entries gives items with equal descriptions or numbers a fixed order.
    // Callers join this text into their SQL, as a sort order cannot be a parameter.
    return QLatin1String(Ordens[ordemItensPed >= 0 && ordemItensPed <= 2 ? ordemItensPed : 0]);
}

PedidoTrabalho::PedidoTrabalho(Transaction& principal, Transaction& local)
    : principal_(principal), local_(local) {}

// Empty when TBCONFIG has no row. The trim removes any padding, so that the comparison with "I" in
// ExistePedidoPendente holds.
QString PedidoTrabalho::VerificaOp() const {
    Query q(local_, "SELECT OPCAOPED FROM TBCONFIG");
    q.open();
    return q.eof() ? QString() : q["OPCAOPED"].asText().trimmed();
}

void PedidoTrabalho::AtzPedLoc(const QString& opcao) {
    Query q(local_, "UPDATE TBCONFIG SET OPCAOPED = :OPCAOPED");
    q.setParam("OPCAOPED", opcao);
    q.exec();
    local_.commitRetaining();
}

int PedidoTrabalho::QuantidadeItens() const {
    Query q(local_, "SELECT COUNT(*) AS QTD FROM TBITEMPEDTMP");
    q.open();
    // COUNT gives one row even for an empty table, so no eof test is needed.
    return q["QTD"].asInt();
}

bool PedidoTrabalho::ExistePedidoPendente() const {
    // The flag alone is not enough: LimpaTrabalho empties the items but leaves OPCAOPED at "I".
    return VerificaOp() == QLatin1String("I") && QuantidadeItens() > 0;
}

// Both deletes go into one commit, so items and dialog rows are emptied together.
void PedidoTrabalho::LimpaTrabalho() {
    Query(local_, "DELETE FROM TBITEMPEDTMP").exec();
    Query(local_, "DELETE FROM TBGRADEJOB").exec();
    local_.commitRetaining();
}

void PedidoTrabalho::LimpaGradeTmp() {
    Query(local_, "DELETE FROM TBGRADEJOB").exec();
    local_.commitRetaining();
}

void PedidoTrabalho::AtzChavePed(const ChavePedido& c) {
    const QString campos = QStringLiteral(
        "CODREP=:CODREP, CODCLI=:CODCLI, CONTATO=:CONTATO, CODTALAO=:CODTALAO, DTEMISSAO=:DTEMISSAO, "
        "CODTRANSP=:CODTRANSP, CODVEND=:CODVEND, CODCOND=:CODCOND, TPFRETE=:TPFRETE, VLFRETE=:VLFRETE, "
        "TPDESCTO=:TPDESCTO, IMPENDCOB=:IMPENDCOB, OBSPED=:OBSPED, PERCDESC1=:PERCDESC1, "
        "PERCDESC2=:PERCDESC2, "
        "PERCDESC3=:PERCDESC3, PERCDESC4=:PERCDESC4, PERCDESC5=:PERCDESC5, PERCDESC6=:PERCDESC6, "
        "PERCDESC7=:PERCDESC7, PERCDESC8=:PERCDESC8, FATCOMREP=:FATCOMREP, FATCOMVEND=:FATCOMVEND, "
        "TPCOMREP=:TPCOMREP, TPCOMVEND=:TPCOMVEND");
    // Binds the header to the UPDATE and to the INSERT alike, so both store the same values. A new
    // column has to be added here, in the SET list and in both lists of the INSERT.
    auto preenche = [&](Query& q) {
        q.setParam("CODREP", c.codRep);
        q.setParam("CODCLI", c.codCli);
        q.setParam("CONTATO", c.contato.left(50));
        q.setParam("CODTALAO", c.codTalao.left(10).trimmed());
        // An invalid date is stored as null.
        q.setParam("DTEMISSAO", c.dtEmissao.isValid() ? QVariant(c.dtEmissao) : QVariant());
        q.setParam("CODTRANSP", c.codTransp);
        q.setParam("CODVEND", c.codVend);
        q.setParam("CODCOND", c.codCond);
        q.setParam("TPFRETE", c.tpFrete);
        q.setParam("VLFRETE", TruncaDecimais(2, c.vlFrete));
        q.setParam("TPDESCTO", c.tpDescto);
        q.setParam("IMPENDCOB", c.impEndCob);
        q.setParam("OBSPED", c.obsPed);
        for (int i = 0; i < 8; ++i)
            q.setParam(QStringLiteral("PERCDESC%1").arg(i + 1), TruncaDecimais(2, c.percDesc[i]));
        q.setParam("FATCOMREP", c.fatComRep);
        q.setParam("TPCOMREP", c.tpComRep);
        q.setParam("FATCOMVEND", c.fatComVend);
        q.setParam("TPCOMVEND", c.tpComVend);
    };
    // There is no WHERE because the table holds a single row. Zero rows affected therefore means
    // that the table is empty, which is what sends the code on to the INSERT.
    Query upd(local_, "UPDATE CHAVEPED SET " + campos);
    preenche(upd);
    upd.exec();
    if (upd.rowsAffected() == 0) {
        // The row is the pending order's only record: without it every header field
        // typed would be lost without a word.
        Query ins(local_,
                  "INSERT INTO CHAVEPED (CODREP, CODCLI, CONTATO, CODTALAO, DTEMISSAO, CODTRANSP, CODVEND, "
                  "CODCOND, TPFRETE, VLFRETE, TPDESCTO, IMPENDCOB, OBSPED, PERCDESC1, PERCDESC2, PERCDESC3, "
                  "PERCDESC4, PERCDESC5, PERCDESC6, PERCDESC7, PERCDESC8, FATCOMREP, FATCOMVEND, TPCOMREP, "
                  "TPCOMVEND) VALUES (:CODREP, :CODCLI, :CONTATO, :CODTALAO, :DTEMISSAO, :CODTRANSP, "
                  ":CODVEND, :CODCOND, :TPFRETE, :VLFRETE, :TPDESCTO, :IMPENDCOB, :OBSPED, :PERCDESC1, "
                  ":PERCDESC2, :PERCDESC3, :PERCDESC4, :PERCDESC5, :PERCDESC6, :PERCDESC7, :PERCDESC8, "
                  ":FATCOMREP, :FATCOMVEND, :TPCOMREP, :TPCOMVEND)");
        preenche(ins);
        ins.exec();
    }
    local_.commitRetaining();
}

ChavePedido PedidoTrabalho::RecuperaPedido() {
    Query q(local_, "SELECT * FROM CHAVEPED");
    q.open();
    ChavePedido c;
    if (q.eof()) {
        // The read is closed before AtzChavePed writes to the same table. The row then written
        // carries the struct's defaults, such as tpFrete 1 and impEndCob "F".
        q.close();
        AtzChavePed(c);
        return c;
    }
    c.codRep = q["CODREP"].asInt();
    c.codCli = q["CODCLI"].asInt();
    c.contato = q["CONTATO"].asText();
    c.codTalao = q["CODTALAO"].asText();
    c.dtEmissao = q["DTEMISSAO"].asDateTime();
    c.codTransp = q["CODTRANSP"].asInt();
    c.codVend = q["CODVEND"].asInt();
    c.codCond = q["CODCOND"].asInt();
    c.tpFrete = q["TPFRETE"].asInt();
    c.vlFrete = TruncaDecimais(2, q["VLFRETE"].asMoney());
    c.tpDescto = q["TPDESCTO"].asInt();
    c.impEndCob = q["IMPENDCOB"].asText().trimmed();
    c.obsPed = q["OBSPED"].asText();
    for (int i = 0; i < 8; ++i)
        c.percDesc[i] = TruncaDecimais(2, q[QStringLiteral("PERCDESC%1").arg(i + 1)].asMoney());
    // The commission fields stay null when their columns are null, which keeps "not asked for"
    // apart from a typed 0.
    c.fatComRep = nuloOuValor(q["FATCOMREP"]);
    c.tpComRep = nuloOuValor(q["TPCOMREP"]);
    c.fatComVend = nuloOuValor(q["FATCOMVEND"]);
    c.tpComVend = nuloOuValor(q["TPCOMVEND"]);
    return c;
}

std::optional<PedidoGravado> PedidoTrabalho::IgualarPedido(const QString& codPedido) {
    Query q(principal_, "SELECT * FROM TBPEDIDO WHERE CODPEDIDO = :CODPEDIDO");
    q.setParam("CODPEDIDO", codPedido);
    q.open();
    // This return has to stay ahead of the deletes below: an unknown order number must not cost
    // the user the items already in the work tables.
    if (q.eof()) return std::nullopt;
    PedidoGravado p;
    p.codPedido = q["CODPEDIDO"].asText();
    p.dtEmiPed = q["DTEMIPED"].asDateTime();
    p.codRep = q["CODREP"].asInt();
    p.codCli = q["CODCLI"].asInt();
    p.codVend = q["CODVEND"].asInt();
    p.codTransp = q["CODTRANSP"].asInt();
    p.codCond = q["CODCOND"].asInt();
    p.nomCli = textoTrabalho(q["NOMCLI"].asText(), 50);
    p.frete = q["FRETE"].asInt();
    p.vlFrete = q["VLFRETE"].asMoney();
    p.vlIpi = q["VLIPI"].asMoney();
    p.vlSubstTribut = q["VLSUBSTTRIBUT"].asMoney();
    p.vlDesc = q["VLDESC"].asMoney();
    p.totPro = q["TOTPRO"].asMoney();
    p.totPedido = q["TOTPEDIDO"].asMoney();
    for (int i = 0; i < 8; ++i)
        p.percDesc[i] = q[QStringLiteral("PERCDESC%1").arg(i + 1)].asMoney();
    p.tpDesc = q["TPDESC"].asInt();
    p.codTalao = q["CODTALAO"].asText();
    p.impEndEnt = q["IMPENDENT"].asText().trimmed();
    p.obsMemo = RemoveAcentos(q["OBSMEMO"].asText().trimmed());
    p.obsPedInterna = RemoveAcentos(q["OBSPEDINTERNA"].asText().trimmed());
    p.contato = q["CONTATO"].asText();
    p.pedProg = q["PEDPROG"].asText().trimmed();
    p.cnpjCpfCli = q["CNPJCPFCLI"].asText();
    p.sit = q["SIT"].asText().trimmed();
    p.fatComRep = nuloOuValor(q["FATCOMREP"]);
    p.tpComRep = nuloOuValor(q["TPCOMREP"]);
    p.fatComVend = nuloOuValor(q["FATCOMVEND"]);
    p.tpComVend = nuloOuValor(q["TPCOMVEND"]);
    q.close();

    // The work tables hold this order only: a product left from another order would
    // collide with the same product of this one.
    Query(local_, "DELETE FROM TBGRADEITEMTMP").exec();
    Query(local_, "DELETE FROM TBITEMPEDTMP").exec();

    // Items start unmarked. The 'N' has to be written out, because ExcluiMarcados takes anything
    // other than 'N', null included, as marked.
    QString colunas = "CODPRO, DESCPRO, UND, SELECEXC", valores = ":CODPRO, :DESCPRO, :UND, 'N'";
    for (const char* c : ColunasItem) {
        colunas += QStringLiteral(", ") + c;
        valores += QStringLiteral(", :") + c;
    }
    Query insItem(local_, "INSERT INTO TBITEMPEDTMP (" + colunas + ") VALUES (" + valores + ")");
    Query insGrade(local_, "INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) "
                           "VALUES (:CODPRO, :TAMANHO, :COR, :QTDGRADE)");
    // The statements are built once, outside the loop; each item only sets new parameters and runs
    // them again.
    Query grade(principal_, "SELECT * FROM TBGRADEPED WHERE CODPEDIDO=:CODPEDIDO AND CODPRO=:CODPRO");
    Query itens(principal_, "SELECT * FROM TBITEMPED WHERE CODPEDIDO = :CODPEDIDO ORDER BY ITEM");
    itens.setParam("CODPEDIDO", codPedido);
    for (itens.open(); !itens.eof(); itens.next()) {
        const QString codPro = itens["CODPRO"].asText();
        insItem.setParam("CODPRO", codPro);
        insItem.setParam("DESCPRO", textoTrabalho(itens["DESCPRO"].asText(), 100));
        insItem.setParam("UND", textoTrabalho(itens["UND"].asText(), 2));
        // Nulls are carried over as nulls and not as 0, since CalculaTudo reads a null result
        // column as not yet worked out.
        for (const char* c : ColunasItem)
            insItem.setParam(c, nuloOuValor(itens[c]));
        insItem.exec();
        grade.setParam("CODPEDIDO", codPedido);
        grade.setParam("CODPRO", codPro);
        for (grade.open(); !grade.eof(); grade.next()) {
            insGrade.setParam("CODPRO", codPro);
            insGrade.setParam("TAMANHO", textoTrabalho(grade["TAMANHO"].asText(), 50));
            insGrade.setParam("COR", textoTrabalho(grade["COR"].asText(), 50));
            insGrade.setParam("QTDGRADE", nuloOuValor(grade["QTDGRADE"]));
            insGrade.exec();
        }
        // Closed here so that the next item can set its own code and open the query again.
        grade.close();
    }
    itens.close();
    // This function only reads from the main database, but the commit also takes in whatever else
    // the caller had pending in that transaction.
    principal_.commitRetaining();
    // The deletes and inserts above wait for this one commit, so the old items give way to the new
    // ones in a single step.
    local_.commitRetaining();
    return p;
}

std::optional<PedidoGravado> PedidoTrabalho::ClonaPedido(const QString& codPedido, const QDateTime& hoje) {
    std::optional<PedidoGravado> p = IgualarPedido(codPedido);
    if (!p) return p;
    // Only the issue date is replaced. The header returned still carries the model's codPedido and
    // sit, so the caller must not take them for the new order's.
    p->dtEmiPed = hoje;
    // Set after the load has succeeded: a model that does not exist leaves the flag untouched.
    AtzPedLoc("I");
    return p;
}

bool PedidoTrabalho::GradeItem(const QString& codPro) const {
    // One row is enough for the answer, so the read stops at the first.
    Query q(local_, "SELECT FIRST 1 CODPRO FROM TBGRADEITEMTMP WHERE CODPRO=:CODPRO");
    q.setParam("CODPRO", codPro);
    q.open();
    return !q.eof();
}

std::vector<LinhaGrade> PedidoTrabalho::LinhasGrade(const QString& codPro) const {
    std::vector<LinhaGrade> linhas;
    Query q(local_, "SELECT COR, TAMANHO, QTDGRADE FROM TBGRADEITEMTMP WHERE CODPRO=:CODPRO "
                    "ORDER BY COR, TAMANHO");
    q.setParam("CODPRO", codPro);
    for (q.open(); !q.eof(); q.next())
        linhas.push_back({q["COR"].asText(), q["TAMANHO"].asText(), q["QTDGRADE"].asMoney()});
    return linhas;
}

bool PedidoTrabalho::VerificaRep(int codRep) const {
    // IS DISTINCT FROM also counts an item whose CODREP is null as foreign; a plain <> would pass
    // over it. With no items the count is 0 and the answer is true.
    Query q(local_, "SELECT COUNT(*) AS QTD FROM TBITEMPEDTMP WHERE CODREP IS DISTINCT FROM :CODREP");
    q.setParam("CODREP", codRep);
    q.open();
    return q["QTD"].asInt() == 0;
}

void PedidoTrabalho::MarcaItem(const QString& codPro) {
    // 'N' turns into 'S' and anything else into 'N'. A null mark thus becomes 'N', in line with
    // ExcluiMarcados, which treats null as marked.
    Query q(local_, "UPDATE TBITEMPEDTMP SET SELECEXC = IIF(TRIM(COALESCE(SELECEXC, '')) = 'N', 'S', 'N') "
                    "WHERE CODPRO=:CODPRO");
    q.setParam("CODPRO", codPro);
    q.exec();
    local_.commitRetaining();
}

void PedidoTrabalho::MarcaTodos() {
    Query conta(local_, "SELECT COUNT(*) AS QTD FROM TBITEMPEDTMP WHERE SELECEXC = 'N'");
    conta.open();
    // With marks S, N, S one item is unmarked, so all become 'S'; with S, S, S the count is 0 and
    // all become 'N'.
    const bool marcar = conta["QTD"].asInt() > 0;
    conta.close();
    Query q(local_, "UPDATE TBITEMPEDTMP SET SELECEXC = :SELECEXC");
    q.setParam("SELECEXC", marcar ? "S" : "N");
    q.exec();
    local_.commitRetaining();
}

void PedidoTrabalho::ExcluiItem(const QString& codPro) {
    Query q(local_, "DELETE FROM TBITEMPEDTMP WHERE CODPRO=:CODPRO");
    q.setParam("CODPRO", codPro);
    q.exec();
    local_.commitRetaining();
}

int PedidoTrabalho::ExcluiMarcados() {
    // Deletes whatever is not plainly 'N': of the marks 'S', null, blank and 'N', only the last
    // keeps its item. The COALESCE is needed because a null compared with 'N' would not match and
    // the row would stay.
    Query q(local_, "DELETE FROM TBITEMPEDTMP WHERE COALESCE(TRIM(SELECEXC), '') <> 'N'");
    q.exec();
    // Taken from the delete itself, so it counts the rows actually removed.
    const int n = q.rowsAffected();
    local_.commitRetaining();
    return n;
}

// Recalculates all items, not just an edited one, because the order's own data goes into each
// CalculaItem call. The rows are first read in full into codigos, itens and gravados, which share
// one index; the query is closed before the same table is updated.
TotaisPedido PedidoTrabalho::CalculaTudo(const DadosPedido& pedido, int ordemItensPed) {
    std::vector<QString> codigos;
    std::vector<ItemCalculo> itens;
    // What each row holds now: null columns count as never worked out.
    std::vector<std::optional<ResultadoItem>> gravados;
    Query q(local_,
            QStringLiteral("SELECT CODPRO, PRALTERADO, PRBRUTO, QTDPRO, PERCDESCTO, PERCIPI, PERCSUBTRIBUT, "
                           "ALTEROUVALOR, PRRECALCULADO, TOTAL, VLIPI, VLSUBTRIBUT, PRLIQUIDO "
                           "FROM TBITEMPEDTMP ORDER BY ") +
                OrdemItensSql(ordemItensPed));
    for (q.open(); !q.eof(); q.next()) {
        codigos.push_back(q["CODPRO"].asText());
        ItemCalculo it;
        it.prAlterado = q["PRALTERADO"].asMoney();
        it.prBruto = q["PRBRUTO"].asMoney();
        it.qtd = q["QTDPRO"].asMoney();
        it.percDescto = q["PERCDESCTO"].asMoney();
        it.percIpi = q["PERCIPI"].asMoney();
        it.percSubTribut = q["PERCSUBTRIBUT"].asMoney();
        it.alterouValor = q["ALTEROUVALOR"].asInt() != 0;
        itens.push_back(it);
        std::optional<ResultadoItem> g;
        // One null among the five is enough to leave g empty, which forces the write further down.
        if (!q["PRRECALCULADO"].isNull() && !q["TOTAL"].isNull() && !q["VLIPI"].isNull() &&
            !q["VLSUBTRIBUT"].isNull() && !q["PRLIQUIDO"].isNull())
            g = ResultadoItem{q["PRRECALCULADO"].asMoney(), q["TOTAL"].asMoney(), q["VLIPI"].asMoney(),
                              q["VLSUBTRIBUT"].asMoney(), q["PRLIQUIDO"].asMoney()};
        gravados.push_back(g);
    }
    q.close();
    std::vector<ResultadoItem> resultados;
    resultados.reserve(itens.size());
    Query upd(local_, "UPDATE TBITEMPEDTMP SET PRRECALCULADO=:PRRECALCULADO, TOTAL=:TOTAL, VLIPI=:VLIPI, "
                      "VLSUBTRIBUT=:VLSUBTRIBUT, PRLIQUIDO=:PRLIQUIDO WHERE CODPRO=:CODPRO");
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const ResultadoItem r = CalculaItem(pedido, itens[i]);
        // Kept before the comparison that may skip the write, so that unchanged items still enter
        // the totals and resultados stays in step with itens.
        resultados.push_back(r);
        // A row that already holds these values is left alone: most changes move a
        // few items, and the order's size should not cost a write per item.
        const std::optional<ResultadoItem>& g = gravados[i];
        // All five values must match. If only vlIpi moved, the whole row is written again.
        if (g && g->prRecalculado == r.prRecalculado && g->total == r.total && g->vlIpi == r.vlIpi &&
            g->vlSubTribut == r.vlSubTribut && g->prLiquido == r.prLiquido)
            continue;
        upd.setParam("PRRECALCULADO", r.prRecalculado);
        upd.setParam("TOTAL", r.total);
        upd.setParam("VLIPI", r.vlIpi);
        upd.setParam("VLSUBTRIBUT", r.vlSubTribut);
        upd.setParam("PRLIQUIDO", r.prLiquido);
        // The row is found by its product code, read at the same index as the item just worked
        // out.
        upd.setParam("CODPRO", codigos[i]);
        upd.exec();
    }
    local_.commitRetaining();
    // The totals come from the values in memory and not from a second read of the table, so
    // skipped rows make no difference to them.
    return Totaliza(pedido, itens, resultados);
}

// The null test comes first, so a column left null gives an invalid QVariant, while a stored 0
// passes through as the field's own value.
QVariant nuloOuValor(const Field& f) {
    return f.isNull() ? QVariant() : f.value();
}

} // namespace velmora::pedidos
