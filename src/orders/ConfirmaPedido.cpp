/*
 * Checks an order composed in the local work tables, writes it to the main tables under a new or
 * an existing number, or deletes a stored one. Verifica stands apart: neither write calls it, so
 * the caller runs it first. IncluiPed and ExcluiPed hand their statements to emUmaUnidade, which
 * commits only a result marked as written and rolls back on an exception. Altering an order means
 * deleting its header, if the status still allows it, and inserting header, items and grid rows
 * again under the same number. The work tables are only read here.
 */
#include "orders/ConfirmaPedido.h"

#include "core/Auxiliar.h"
#include "db/ConfigRows.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "orders/CabecalhoPedido.h"
#include "orders/PedidoTrabalho.h"

#include <QHash>
#include <functional>
#include <vector>

namespace velmora::pedidos {

namespace {

// TakeNextCounter already tries again while other workstations take numbers; a busy
// office (or a run of confirmations on several workstations at once) may still have
// one workstation lose every one of those tries, so the whole raise is tried again.
constexpr int kRodadasContador = 10;

// Item columns copied from the work row as they are.
const char* const ColunasValor[] = {"QTDPRO",  "PRUNITARIO",    "PRALTERADO",   "PRBRUTO",    "PRLIQUIDO",
                                    "TOTAL",   "VLIPI",         "DESCTOITEM",   "PERCDESCTO", "VLSUBTRIBUT",
                                    "PERCIPI", "PERCSUBTRIBUT", "PRRECALCULADO"};
// Item columns read as integers: an empty group or brand is 0.
const char* const ColunasInteiras[] = {"ITEM", "CODREP", "CODGRU", "ALTEROUVALOR", "CODMARCA"};

RecusaConfirmacao recusa(int verificacao, const QString& mensagem, FocoRecusa foco, int desconto = 0) {
    return {verificacao, mensagem, foco, desconto};
}

// The work tables' texts as the main tables keep them.
QString textoPrincipal(const QString& texto, int largura) {
    // The trim comes after the cut, so a text cut just behind a blank keeps no trailing blank; the
    // result may be shorter than largura, never longer.
    return RemoveAcentos(texto).left(largura).trimmed();
}

} // namespace

// Both transactions are kept by reference and must outlive this object; the options are copied, so
// later changes to the caller's own have no effect here.
ConfirmaPedido::ConfirmaPedido(Transaction& principal, Transaction& local, OpcoesConfirmacao opcoes)
    : principal_(principal), local_(local), opcoes_(opcoes) {}

// The order of the checks matters beyond the messages: the manufacturer, client and payment term
// codes are known to be above 0 before the later checks use them in queries. A refusal returns at
// once, so the user gets one message at a time.
std::optional<RecusaConfirmacao> ConfirmaPedido::Verifica(const DadosConfirmacao& d) const {
    PedidoTrabalho trabalho(principal_, local_);
    // Only 0 counts as the office here; with another value the two commission factor checks (3 and
    // 7) are skipped, since those factors are not typed there.
    const bool escritorio = opcoes_.edicaoCampo == 0;
    if (trabalho.QuantidadeItens() == 0)
        return recusa(1, QStringLiteral("Não existem ítens para finalização do pedido."),
                      FocoRecusa::IncluirItem);
    if (d.codRep <= 0)
        return recusa(2, QStringLiteral("Representada deve ser informada."), FocoRecusa::Representada);
    if (escritorio && opcoes_.tpComRep == 1 && d.fatComRep <= Money())
        return recusa(3, QStringLiteral("Fator de comissão da representada deve ser informado."),
                      FocoRecusa::FatorRep);
    if (d.codCli <= 0) return recusa(4, QStringLiteral("Cliente deve ser informado."), FocoRecusa::Cliente);
    if (d.codTransp <= 0)
        return recusa(5, QStringLiteral("Trasportadora deve ser informada."), FocoRecusa::Transportadora);
    if (d.codVend <= 0)
        return recusa(6, QStringLiteral("Vendedor deve ser informado."), FocoRecusa::Vendedor);
    if (escritorio && opcoes_.tpComVend == 1 && d.fatComVend <= Money())
        return recusa(7, QStringLiteral("Fator de comissão para vendedor deve ser informado."),
                      FocoRecusa::FatorVend);
    if (d.codCond <= 0)
        return recusa(8, QStringLiteral("Condição de pagamento deve ser informada."), FocoRecusa::Condicao);
    if (!trabalho.VerificaRep(d.codRep))
        return recusa(
            9,
            QStringLiteral("Existem ítens que não pertencem a representada informada. \rVerifique e "
                           "tente gravar o pedido novamente!"),
            FocoRecusa::ListaItens);
    // When the manufacturer is not found, the eight limits are default Money values, and
    // DescontoPermitido judges the typed discounts against those.
    const std::array<Money, 8> maximos = [&] {
        const auto rep = LeRepresentada(principal_, d.codRep);
        return rep ? rep->maxDesc : std::array<Money, 8>{};
    }();
    // The array counts from 0 and the user's discounts from 1: a refused percDesc[2] is reported
    // as "Desconto 3" with desconto = 3, which picks the field to focus.
    for (int i = 0; i < 8; ++i)
        if (!DescontoPermitido(d.percDesc[size_t(i)], maximos[size_t(i)]))
            return recusa(10, QStringLiteral("Desconto %1 maior do que o permitido.").arg(i + 1),
                          FocoRecusa::Desconto, i + 1);
    {
        // The client's flag comes through a subselect, so a missing client gives a null flag and
        // still a row, while a missing payment term gives no row. Neither refuses.
        Query q(principal_,
                "SELECT C.TIPO, (SELECT CL.RESTRINGECLI FROM TBCLIENTE CL WHERE CL.CODCLI=:CODCLI) "
                "AS RESTRINGECLI FROM TBCONDPAGTO C WHERE C.CODCOND=:CODCOND");
        q.setParam("CODCLI", d.codCli);
        q.setParam("CODCOND", d.codCond);
        q.open();
        // The refusal needs a term of TIPO 1 together with a stored flag of 0. The null test comes
        // first so that an unset flag is not taken for that 0.
        if (!q.eof() && q["TIPO"].asInt() == 1 && !q["RESTRINGECLI"].isNull() &&
            q["RESTRINGECLI"].asInt() == 0)
            return recusa(
                11,
                QStringLiteral("Cliente com restrição no sistema impossível realizar venda a prazo. "
                               "\rFavor entrar em contato com o setor financeiro!"),
                FocoRecusa::Cliente);
    }
    Query q(principal_, "SELECT * FROM TBCONDREP WHERE CODREP=:CODREP AND CODCOND=:CODCOND");
    q.setParam("CODREP", d.codRep);
    q.setParam("CODCOND", d.codCond);
    q.open();
    // A pair of manufacturer and term without a row sets no minimum. A total equal to the minimum
    // passes: with a minimum of 100.00, 100.00 is accepted and 99.99 refused.
    if (!q.eof() && d.totPedido < q["VLMINPARC"].asMoney())
        return recusa(12, QStringLiteral("Valor do pedido abaixo do valor mínimo da condição de pagamento."),
                      FocoRecusa::IncluirItem);
    return std::nullopt;
}

// An empty codPedido takes the counter path, another one the replacing path; from there on both
// share the same inserts. The number used comes back in the result, also when the write is
// refused.
ResultadoGravacao ConfirmaPedido::IncluiPed(const DadosConfirmacao& d, const QString& codPedido) {
    return emUmaUnidade([&]() -> ResultadoGravacao {
        QString numero = codPedido;
        if (numero.isEmpty()) {
            // Only an update conflict is tried again, and the tenth one is thrown on like other
            // errors, to be rolled back by emUmaUnidade. The number is taken before the header and
            // items are written, so a repeated round has no rows of the order to undo.
            for (int rodada = 1;; ++rodada) {
                try {
                    numero = CodPedido(TakeNextCounter(principal_, ConfigCounter::Pedido), opcoes_.terminal);
                    break;
                } catch (const DbError& e) {
                    if (!e.isUpdateConflict() || rodada >= kRodadasContador) throw;
                }
            }
        } else if (!apagaSeAberto(numero)) {
            // This leaves before the inserts and with gravado false, so nothing is committed.
            return {false, numero, textoRecusa(numero, false)};
        }
        // The old header must be gone by now, as the same number is inserted again; the items
        // follow because they carry this number.
        gravaCabecalho(d, numero);
        gravaItens(numero);
        return {true, numero, {}};
    });
}

// Only the header is deleted by a statement here; the item and grid rows go with it in the
// database. Replacing an order in IncluiPed relies on the same thing.
ResultadoGravacao ConfirmaPedido::ExcluiPed(const QString& codPedido) {
    return emUmaUnidade([&]() -> ResultadoGravacao {
        if (!apagaSeAberto(codPedido)) return {false, codPedido, textoRecusa(codPedido, true)};
        return {true, codPedido, {}};
    });
}

// Work already pending in the main transaction shares the fate of this write, being committed or
// rolled back with it. A refusal does neither and leaves the transaction open.
ResultadoGravacao ConfirmaPedido::emUmaUnidade(const std::function<ResultadoGravacao()>& escrita) {
    principal_.ensureStarted();
    try {
        // The commit below is inside the same try, so a commit that fails is also rolled back and
        // reported.
        ResultadoGravacao r = escrita();
        // A refusal wrote nothing: the statement that checks the status found no row.
        if (r.gravado) principal_.commitRetaining();
        return r;
    } catch (...) {
        try {
            principal_.rollbackRetaining();
        } catch (...) {
            // The write's own error is the one worth reporting.
        }
        // The inner handler has finished by now, so this rethrows the error of the write and not
        // one from the rollback.
        throw;
    }
}

bool ConfirmaPedido::apagaSeAberto(const QString& codPedido) {
    // Billed and cancelled orders are final: the status is checked by the statement
    // that deletes, so that another workstation billing the order meanwhile cannot
    // have its work undone.
    Query q(principal_, "DELETE FROM TBPEDIDO WHERE CODPEDIDO=:CODPEDIDO AND SIT IN ('A','E')");
    q.setParam("CODPEDIDO", codPedido);
    // The bound statement is run again as it is, for an update conflict only and at most
    // kTentativasContador times. Each run tests SIT anew, so an order billed in between is no
    // longer matched.
    for (int tentativa = 1;; ++tentativa) {
        try {
            q.exec();
            // No row means either that the number does not exist or that the status is neither A
            // nor E; textoRecusa tells the two apart for the message.
            return q.rowsAffected() > 0;
        } catch (const DbError& e) {
            // Another workstation held the row and has committed: read it again.
            if (!e.isUpdateConflict() || tentativa >= kTentativasContador) throw;
        }
    }
}

// An order whose status is blank also gives an empty text, the same answer as for a missing order.
QString ConfirmaPedido::situacao(const QString& codPedido) const {
    Query q(principal_, "SELECT SIT FROM TBPEDIDO WHERE CODPEDIDO=:CODPEDIDO");
    q.setParam("CODPEDIDO", codPedido);
    q.open();
    return q.eof() ? QString() : q["SIT"].asText().trimmed();
}

// The status is read after the delete has already found no row, so it only chooses the wording and
// decides nothing. It may have changed in between, which is why the last branch takes whatever
// letter is left.
QString ConfirmaPedido::textoRecusa(const QString& codPedido, bool exclusao) const {
    const QString sit = situacao(codPedido);
    const QString oque = exclusao ? QStringLiteral("excluído") : QStringLiteral("alterado");
    QString motivo;
    if (sit.isEmpty())
        motivo = QStringLiteral("foi EXCLUÍDO em outro terminal");
    else if (sit == QLatin1String("F"))
        motivo = QStringLiteral("foi FATURADO em outro terminal");
    else if (sit == QLatin1String("C"))
        motivo = QStringLiteral("foi CANCELADO em outro terminal");
    else
        motivo = QStringLiteral("não está mais aberto nem enviado");
    return QStringLiteral("O pedido %1 %2 e não pode mais ser %3.\rNada foi gravado.")
        .arg(codPedido, motivo, oque);
}

// SIT is not among the inserted columns, so the status of a new or replaced order comes from the
// database and not from here.
void ConfirmaPedido::gravaCabecalho(const DadosConfirmacao& d, const QString& codPedido) {
    Query q(
        principal_,
        "INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, NOMCLI, CODVEND, CODTRANSP, CODCOND, "
        "FRETE, VLFRETE, VLIPI, VLSUBSTTRIBUT, PERCDESC1, PERCDESC2, PERCDESC3, PERCDESC4, PERCDESC5, "
        "PERCDESC6, PERCDESC7, PERCDESC8, TPDESC, VLDESC, TOTPRO, TOTPEDIDO, CODTALAO, IMPENDENT, OBSMEMO, "
        "CONTATO, PEDPROG, CNPJCPFCLI, OBSPEDINTERNA, FATCOMREP, FATCOMVEND, TPCOMREP, TPCOMVEND) "
        "VALUES (:CODPEDIDO, :DTEMIPED, :CODREP, :CODCLI, :NOMCLI, :CODVEND, :CODTRANSP, :CODCOND, "
        ":FRETE, :VLFRETE, :VLIPI, :VLSUBSTTRIBUT, :PERCDESC1, :PERCDESC2, :PERCDESC3, :PERCDESC4, "
        ":PERCDESC5, :PERCDESC6, :PERCDESC7, :PERCDESC8, :TPDESC, :VLDESC, :TOTPRO, :TOTPEDIDO, :CODTALAO, "
        ":IMPENDENT, :OBSMEMO, :CONTATO, :PEDPROG, :CNPJCPFCLI, :OBSPEDINTERNA, :FATCOMREP, :FATCOMVEND, "
        ":TPCOMREP, :TPCOMVEND)");
    q.setParam("CODPEDIDO", codPedido);
    q.setParam("DTEMIPED", d.dtEmiPed);
    q.setParam("CODREP", d.codRep);
    q.setParam("CODCLI", d.codCli);
    // Unlike textoPrincipal, the name is cut to 50 before the accents are removed.
    q.setParam("NOMCLI", RemoveAcentos(d.nomCli.left(50).trimmed()));
    q.setParam("CODVEND", d.codVend);
    q.setParam("CODTRANSP", d.codTransp);
    q.setParam("CODCOND", d.codCond);
    q.setParam("FRETE", d.frete);
    // Freight, taxes, discounts and VLDESC pass through TruncaDecimais on their way in, while
    // TOTPRO and TOTPEDIDO are bound exactly as the screen computed them.
    q.setParam("VLFRETE", TruncaDecimais(2, d.vlFrete));
    q.setParam("VLIPI", TruncaDecimais(2, d.vlIpi));
    q.setParam("VLSUBSTTRIBUT", TruncaDecimais(2, d.vlSubstTribut));
    for (int i = 0; i < 8; ++i)
        q.setParam(QStringLiteral("PERCDESC%1").arg(i + 1), TruncaDecimais(2, d.percDesc[size_t(i)]));
    q.setParam("TPDESC", d.tpDesc);
    q.setParam("VLDESC", TruncaDecimais(2, d.vlDesc));
    q.setParam("TOTPRO", d.totPro);
    q.setParam("TOTPEDIDO", d.totPedido);
    q.setParam("CODTALAO", d.codTalao);
    q.setParam("IMPENDENT", d.impEndEnt ? QStringLiteral("S") : QStringLiteral("N"));
    q.setParam("OBSMEMO", RemoveAcentos(d.obsMemo.trimmed()));
    q.setParam("CONTATO", d.contato);
    // An empty value is stored as N so that the inquiry's filter on PEDPROG = 'N' finds the order;
    // a null would match neither N nor S.
    q.setParam("PEDPROG", d.pedProg.isEmpty() ? QStringLiteral("N") : d.pedProg);
    q.setParam("CNPJCPFCLI", d.cnpjCpfCli);
    q.setParam("OBSPEDINTERNA", RemoveAcentos(d.obsPedInterna.trimmed()));
    // Commission type and factor only when the configuration asks for them; else empty.
    auto comissao = [&](bool usa, const char* fator, Money valor, const char* tipo, int indice) {
        q.setParam(QLatin1String(fator), usa ? QVariant(valor.toDouble()) : QVariant());
        q.setParam(QLatin1String(tipo), usa ? QVariant(indice) : QVariant());
    };
    // The configuration alone decides here, whatever the edition. Where Verifica skipped the
    // factor check, the factor is stored as it was given.
    comissao(opcoes_.tpComRep == 1, "FATCOMREP", d.fatComRep, "TPCOMREP", d.tpComRep);
    comissao(opcoes_.tpComVend == 1, "FATCOMVEND", d.fatComVend, "TPCOMVEND", d.tpComVend);
    q.exec();
}

// Reads items and grid rows from the local tables and inserts them in the main ones. The grid rows
// are loaded beforehand and grouped by product, which spares a local query per item.
void ConfirmaPedido::gravaItens(const QString& codPedido) {
    // Every grid row of the work order in one read, by product.
    QHash<QString, std::vector<std::array<QVariant, 3>>> grades;
    {
        Query g(local_,
                "SELECT CODPRO, TAMANHO, COR, QTDGRADE FROM TBGRADEITEMTMP ORDER BY CODPRO, COR, TAMANHO");
        for (g.open(); !g.eof(); g.next())
            grades[g.field(0).asText()].push_back({textoPrincipal(g.field(1).asText(), 50),
                                                   textoPrincipal(g.field(2).asText(), 50),
                                                   nuloOuValor(g.field(3))});
    }
    // Column list, placeholders and the bindings below are built from the same two arrays: TOTAL
    // becomes ", TOTAL" here, ", :TOTAL" in the values and a setParam per row. A name added to an
    // array must exist in both TBITEMPEDTMP and TBITEMPED.
    QString colunas = QStringLiteral("CODPEDIDO, CODPRO, DESCPRO, UND");
    QString valores = QStringLiteral(":CODPEDIDO, :CODPRO, :DESCPRO, :UND");
    for (const char* c : ColunasInteiras) {
        colunas += QStringLiteral(", ") + QLatin1String(c);
        valores += QStringLiteral(", :") + QLatin1String(c);
    }
    for (const char* c : ColunasValor) {
        colunas += QStringLiteral(", ") + QLatin1String(c);
        valores += QStringLiteral(", :") + QLatin1String(c);
    }
    // Both inserts are built once and run for many rows, so each pass has to set all their
    // parameters, or a value of the previous row would be written again.
    Query item(principal_, "INSERT INTO TBITEMPED (" + colunas + ") VALUES (" + valores + ")");
    Query grade(principal_, "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) "
                            "VALUES (:CODPEDIDO, :CODPRO, :TAMANHO, :COR, :QTDGRADE)");
    Query itens(local_, "SELECT * FROM TBITEMPEDTMP ORDER BY " + OrdemItensSql(opcoes_.ordemItensPed));
    for (itens.open(); !itens.eof(); itens.next()) {
        const QString codPro = itens["CODPRO"].asText();
        item.setParam("CODPEDIDO", codPedido);
        item.setParam("CODPRO", codPro);
        item.setParam("DESCPRO", textoPrincipal(itens["DESCPRO"].asText(), 100));
        item.setParam("UND", itens["UND"].asText().left(2).trimmed());
        for (const char* c : ColunasInteiras)
            item.setParam(QLatin1String(c), itens[QLatin1String(c)].asInt());
        for (const char* c : ColunasValor)
            item.setParam(QLatin1String(c), nuloOuValor(itens[QLatin1String(c)]));
        item.exec();
        // Rows are matched by product code alone, so this counts on a product standing in one item
        // row of the order; a second row would insert the same grid rows again. An item without
        // grid rows is complete as it is.
        const auto linhas = grades.constFind(codPro);
        if (linhas == grades.constEnd()) continue;
        // The positions follow the loading above: 0 is the size, 1 the colour, 2 the quantity.
        for (const auto& l : *linhas) {
            grade.setParam("CODPEDIDO", codPedido);
            grade.setParam("CODPRO", codPro);
            grade.setParam("TAMANHO", l[0]);
            grade.setParam("COR", l[1]);
            grade.setParam("QTDGRADE", l[2]);
            grade.exec();
        }
    }
}

} // namespace velmora::pedidos
