/*
 * Handles the entry of one order item: it looks up the product, edits a grid of quantities by
 * colour and size, checks what was typed and saves it to the work tables. The product register is
 * read through the principal transaction, while the work tables are reached through the local one.
 * TBGRADEJOB is a single scratch grid, filled by Inclui or CopiaDoItem, consulted by VerificaItem,
 * and copied by GravaItem to TBGRADEITEMTMP under the product code before being emptied. GravaItem
 * repeats only the product lookup, so the other checks have to pass in VerificaItem first.
 */
#include "orders/ItemPedido.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "orders/CalculoPedido.h"
#include "orders/PedidoTrabalho.h"

#include <memory>
#include <stdexcept>

namespace velmora::pedidos {

namespace {

// Stands in for the missing half of a pair: a size M without a colour is stored as colour "->" and
// size M. Stored rows carry this text, so changing it would stop them from matching.
const QString SemCorTamanho = QStringLiteral("->");

QString textoGrade(const QString& texto) {
    // Cutting comes before trimming, so the result never exceeds 50 characters, and text made only
    // of blanks becomes the marker.
    const QString t = texto.left(50).trimmed();
    return t.isEmpty() ? SemCorTamanho : t;
}

// The filter is the product code alone, so the work table is treated as holding the items of one
// order, with a product appearing once.
bool itemLancado(Transaction& local, const QString& codPro) {
    Query q(local, "SELECT FIRST 1 CODPRO FROM TBITEMPEDTMP WHERE CODPRO=:CODPRO");
    q.setParam("CODPRO", codPro);
    q.open();
    return !q.eof();
}

} // namespace

std::optional<ProdutoItem> LeProdutoItem(Transaction& principal, int codRep, const QString& codPro) {
    // Both keys are needed: a code registered under another manufacturer counts as not found.
    Query q(principal, "SELECT * FROM TBPRODUTO WHERE CODPRO=:CODPRO AND REPPRO=:REPPRO");
    q.setParam("CODPRO", codPro);
    q.setParam("REPPRO", codRep);
    q.open();
    if (q.eof()) return std::nullopt;
    ProdutoItem p;
    p.codPro = q["CODPRO"].asText();
    p.descPro = q["DESCPRO"].asText();
    p.unPro = q["UNPRO"].asText();
    p.prVenda = TruncaDecimais(2, q["PRVENDA"].asMoney());
    p.qtdEmb = q["QTDEMB"].asMoney();
    // Group and brand stay in the form nuloOuValor gives them, because GravaItem binds them to the
    // item row unchanged.
    p.codGrupo = nuloOuValor(q["CODGRUPO"]);
    p.codMarca = nuloOuValor(q["CODMARCA"]);
    return p;
}

CoresTamanhos LeCoresTamanhos(Transaction& principal, int codRep, const QString& codPro) {
    CoresTamanhos ct;
    auto le = [&](const char* tabela, const char* coluna, QStringList& lista) {
        // Table and column names cannot be bound as parameters, so the table name is placed in the
        // text; it comes only from the two literals below.
        Query q(principal, QStringLiteral("SELECT * FROM %1 WHERE CODPRO=:CODPRO AND REPPRO=:REPPRO")
                               .arg(QLatin1String(tabela)));
        q.setParam("CODPRO", codPro);
        q.setParam("REPPRO", codRep);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString texto = q[coluna].asText().trimmed();
            // Blank texts are dropped and repeats keep their first position. The comparison is
            // case-sensitive, so "Azul" and "AZUL" both stay.
            if (!texto.isEmpty() && !lista.contains(texto)) lista << texto;
        }
    };
    le("TBGRADECORPRO", "DESCCOR", ct.cores);
    le("TBGRADETAMPRO", "DESCGRADE", ct.tamanhos);
    return ct;
}

// No rows are kept in the object. Every instance works on the same table, which is why the
// temporary one in VerificaItem sees the grid as it stands.
GradeJob::GradeJob(Transaction& local) : local_(local) {}

std::vector<LinhaGrade> GradeJob::Linhas() const {
    std::vector<LinhaGrade> linhas;
    Query q(local_, "SELECT COR, TAMANHO, QTDGRADE FROM TBGRADEJOB ORDER BY COR, TAMANHO");
    q.open();
    for (; !q.eof(); q.next())
        linhas.push_back({q["COR"].asText(), q["TAMANHO"].asText(), q["QTDGRADE"].asMoney()});
    return linhas;
}

// The table is read again on each call, so the sum follows every edit already made.
Money GradeJob::Soma() const {
    Money soma;
    for (const LinhaGrade& l : Linhas())
        soma += l.qtd;
    return soma;
}

bool GradeJob::Vazia() const {
    return Linhas().empty();
}

ResultadoGrade GradeJob::Inclui(const QString& cor, const QString& tamanho, Money qtd) {
    if (qtd <= Money()) return ResultadoGrade::QtdInvalida;
    // Both texts are normalised before the tests, so " P " and "P" count as the same size when
    // looking for a repeat.
    const QString c = textoGrade(cor), t = textoGrade(tamanho);
    // One half may be missing, but not both.
    if (c == SemCorTamanho && t == SemCorTamanho) return ResultadoGrade::SemCorTamanho;
    Query existe(local_, "SELECT FIRST 1 COR FROM TBGRADEJOB WHERE COR=:COR AND TAMANHO=:TAMANHO");
    existe.setParam("COR", c);
    existe.setParam("TAMANHO", t);
    existe.open();
    if (!existe.eof()) return ResultadoGrade::Repetida;
    Query q(local_, "INSERT INTO TBGRADEJOB (TAMANHO, COR, QTDGRADE) VALUES (:TAMANHO, :COR, :QTDGRADE)");
    q.setParam("TAMANHO", t);
    q.setParam("COR", c);
    q.setParam("QTDGRADE", qtd);
    q.exec();
    // Each edit is committed at once, so a later rollback in GravaItem does not undo the grid the
    // user has built.
    local_.commitRetaining();
    return ResultadoGrade::Incluida;
}

// The pair is matched as given, without textoGrade, so callers pass the texts as Linhas returns
// them, "->" included. A pair that is not there deletes nothing.
void GradeJob::Exclui(const QString& cor, const QString& tamanho) {
    Query q(local_, "DELETE FROM TBGRADEJOB WHERE COR=:COR AND TAMANHO=:TAMANHO");
    q.setParam("COR", cor);
    q.setParam("TAMANHO", tamanho);
    q.exec();
    local_.commitRetaining();
}

bool GradeJob::AlteraQtd(const QString& cor, const QString& tamanho, Money qtd) {
    // The result speaks only of the quantity: zero or less is refused before the table is touched.
    if (qtd <= Money()) return false;
    Query q(local_, "UPDATE TBGRADEJOB SET QTDGRADE=:QTDGRADE WHERE COR=:COR AND TAMANHO=:TAMANHO");
    q.setParam("QTDGRADE", qtd);
    q.setParam("COR", cor);
    q.setParam("TAMANHO", tamanho);
    q.exec();
    local_.commitRetaining();
    return true;
}

void GradeJob::Limpa() {
    Query(local_, "DELETE FROM TBGRADEJOB").exec();
    local_.commitRetaining();
}

void GradeJob::CopiaDoItem(const QString& codPro) {
    // The delete and the copy share one commit, so the old grid is replaced as a unit. A product
    // with no saved grid leaves the scratch grid empty.
    Query(local_, "DELETE FROM TBGRADEJOB").exec();
    Query q(local_, "INSERT INTO TBGRADEJOB (TAMANHO, COR, QTDGRADE) "
                    "SELECT TAMANHO, COR, QTDGRADE FROM TBGRADEITEMTMP WHERE CODPRO=:CODPRO");
    q.setParam("CODPRO", codPro);
    q.exec();
    local_.commitRetaining();
}

QString TextoQuantidade(Money qtd) {
    QString texto = QString::number(qtd.raw() / Money::Scale);
    // The remainder carries the sign of the quantity, so it is made positive before its digits are
    // written.
    std::int64_t fracao = qtd.raw() % Money::Scale;
    if (fracao < 0) fracao = -fracao;
    if (fracao != 0) {
        QString casas = QStringLiteral("%1").arg(fracao, 4, 10, QLatin1Char('0'));
        while (casas.endsWith(QLatin1Char('0')))
            casas.chop(1);
        // A whole part of zero loses the minus sign. With a Scale of 10000, raw -5000 divides to 0
        // with fraction 5000, and this puts the sign back to give -0,5; for -1,5 the whole part
        // already has it.
        if (qtd < Money() && qtd.raw() / Money::Scale == 0) texto = QStringLiteral("-0");
        texto += QLatin1Char(',') + casas;
    }
    return texto;
}

// Stops at the first rule broken and returns its message with the field concerned; an empty result
// means the item can be saved. The order of the tests decides which message the user sees when
// several apply.
std::optional<RecusaItem> VerificaItem(Transaction& principal, Transaction& local, const ItemDigitado& item,
                                       int qtdMultipla) {
    const QString codPro = item.codPro.trimmed();
    if (codPro.isEmpty())
        return RecusaItem{QStringLiteral("Informe o código do produto!"), CampoItem::Codigo};
    if (LeCoresTamanhos(principal, item.codRep, codPro).temGrade() && GradeJob(local).Vazia())
        return RecusaItem{QStringLiteral("Grade do ítem deve ser informada!"), CampoItem::Cor};
    const std::optional<ProdutoItem> produto = LeProdutoItem(principal, item.codRep, codPro);
    // Deleted by another workstation since it was chosen.
    if (!produto)
        return RecusaItem{QStringLiteral("Código do produto não encontrado para a representada!"),
                          CampoItem::Codigo};
    if (item.qtd <= Money()) return RecusaItem{QStringLiteral("Quantidade inválida!"), CampoItem::Quantidade};
    if (item.preco <= Money())
        return RecusaItem{QStringLiteral("Valor unitário do produto não pode ser menor ou igual a 0(zero)!"),
                          CampoItem::Valor};
    // The pack size is enforced only when qtdMultipla is 0, and a product whose qtdEmb is zero or
    // less is exempt.
    if (qtdMultipla == 0 && produto->qtdEmb > Money() && !QuantidadeMultiplaValida(item.qtd, produto->qtdEmb))
        return RecusaItem{QStringLiteral("Quantidade informada deve ser multipla de: ") +
                              TextoQuantidade(produto->qtdEmb),
                          CampoItem::Quantidade};
    // A price marked as typed by hand must differ from the product's own. The comparison uses the
    // text form of both amounts.
    if (item.precoDigitado && MesmoValor(item.preco.toString(), item.prVendaOld.toString()))
        return RecusaItem{QStringLiteral("Preço unitário informado está igual ao preço do produto. \r"
                                         "Impossível gravar como modo de preço manipulado!"),
                          CampoItem::ModoPreco, true};
    // Checked for new items only, since an item being edited would find its own row.
    if (item.inclusao && itemLancado(local, codPro))
        return RecusaItem{QStringLiteral("Ítem já lançado no pedido!"), CampoItem::Codigo};
    return std::nullopt;
}

int GravaItem(Transaction& principal, Transaction& local, const ItemDigitado& item) {
    const QString codPro = item.codPro.trimmed();
    // The product is read again because description, unit, group and brand are saved from the
    // register, not from the typed item. A missing product throws before anything is written.
    const std::optional<ProdutoItem> produto = LeProdutoItem(principal, item.codRep, codPro);
    if (!produto) throw std::runtime_error("produto do ítem não encontrado");
    const ValoresDialogo v =
        CalculaValoresDialogo(item.qtd, item.preco, item.descItem, item.percIpi, item.percSt);
    try {
        int numero = 0;
        // The insert and the update share the bindings below, so both statements must name all of
        // those parameters.
        std::unique_ptr<Query> q;
        if (item.inclusao) {
            Query ult(local, "SELECT MAX(ITEM) AS ULTCOD FROM TBITEMPEDTMP");
            ult.open();
            // MAX over an empty table returns one row holding null, which starts the numbering at
            // 1. Gaps in the middle are not reused: with items 1, 2 and 5 the next is 6.
            numero = ult["ULTCOD"].isNull() ? 1 : ult["ULTCOD"].asInt() + 1;
            q = std::make_unique<Query>(
                local,
                "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, CODREP, CODGRU, ALTEROUVALOR, DESCPRO, UND, "
                "QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PRLIQUIDO, TOTAL, VLIPI, DESCTOITEM, "
                "PERCDESCTO, VLSUBTRIBUT, PERCIPI, PERCSUBTRIBUT, SELECEXC, CODMARCA) VALUES (:CODPRO, "
                ":ITEM, :CODREP, :CODGRU, :ALTEROUVALOR, :DESCPRO, :UND, :QTDPRO, :PRUNITARIO, "
                ":PRALTERADO, :PRBRUTO, :PRLIQUIDO, :TOTAL, :VLIPI, :DESCTOITEM, :PERCDESCTO, "
                ":VLSUBTRIBUT, :PERCIPI, :PERCSUBTRIBUT, :SELECEXC, :CODMARCA)");
            // Bound here and not in the shared block because the update has neither parameter: an
            // edited item keeps its number and manufacturer.
            q->setParam("ITEM", numero);
            q->setParam("CODREP", item.codRep);
        } else {
            Query num(local, "SELECT ITEM FROM TBITEMPEDTMP WHERE CODPRO=:CODPRO");
            num.setParam("CODPRO", codPro);
            num.open();
            numero = num.eof() ? 0 : num["ITEM"].asInt();
            q = std::make_unique<Query>(
                local,
                "UPDATE TBITEMPEDTMP SET CODGRU=:CODGRU, ALTEROUVALOR=:ALTEROUVALOR, DESCPRO=:DESCPRO, "
                "UND=:UND, QTDPRO=:QTDPRO, PRUNITARIO=:PRUNITARIO, PRALTERADO=:PRALTERADO, "
                "PRBRUTO=:PRBRUTO, PRLIQUIDO=:PRLIQUIDO, TOTAL=:TOTAL, VLIPI=:VLIPI, "
                "DESCTOITEM=:DESCTOITEM, PERCDESCTO=:PERCDESCTO, VLSUBTRIBUT=:VLSUBTRIBUT, "
                "PERCIPI=:PERCIPI, PERCSUBTRIBUT=:PERCSUBTRIBUT, SELECEXC=:SELECEXC, "
                "CODMARCA=:CODMARCA WHERE CODPRO=:CODPRO");
        }
        q->setParam("CODPRO", codPro);
        q->setParam("CODGRU", produto->codGrupo);
        q->setParam("CODMARCA", produto->codMarca);
        q->setParam("ALTEROUVALOR", item.precoDigitado ? 1 : 0);
        q->setParam("DESCPRO", RemoveAcentos(produto->descPro.left(100).trimmed()));
        q->setParam("UND", RemoveAcentos(produto->unPro.left(2).trimmed()));
        q->setParam("QTDPRO", item.qtd);
        // The product's own price fills both PRUNITARIO and PRBRUTO, while the price actually
        // entered goes to PRALTERADO.
        q->setParam("PRUNITARIO", item.prVendaOld);
        q->setParam("PRBRUTO", item.prVendaOld);
        q->setParam("PRALTERADO", item.preco);
        q->setParam("PERCDESCTO", item.descItem);
        q->setParam("PERCIPI", item.percIpi);
        q->setParam("PERCSUBTRIBUT", item.percSt);
        q->setParam("DESCTOITEM", v.desctoItem);
        q->setParam("SELECEXC", QStringLiteral("N"));
        // Provisional: the order's recomputation that follows every save replaces them.
        q->setParam("PRLIQUIDO", v.vlLiq);
        q->setParam("TOTAL", v.total);
        q->setParam("VLIPI", Money());
        q->setParam("VLSUBTRIBUT", Money());
        q->exec();

        // An edited item may already have grid rows, and without this delete the copy below would
        // add to them instead of replacing them.
        if (!item.inclusao) {
            Query apaga(local, "DELETE FROM TBGRADEITEMTMP WHERE CODPRO=:CODPRO");
            apaga.setParam("CODPRO", codPro);
            apaga.exec();
        }
        // The cast gives the parameter a type, which the database cannot infer for a bare
        // parameter in a select list.
        Query grade(local, "INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) "
                           "SELECT CAST(:CODPRO AS VARCHAR(20)), TAMANHO, COR, QTDGRADE FROM TBGRADEJOB");
        grade.setParam("CODPRO", codPro);
        grade.exec();
        // Emptied under the same commit as the save: the next item starts with a clear grid, while
        // a failure brings this one back for another try.
        Query(local, "DELETE FROM TBGRADEJOB").exec();
        local.commitRetaining();
        return numero;
    } catch (...) {
        // Nothing of a failed save stays half written in the work tables.
        local.rollbackRetaining();
        // The caller still receives the original error, with the work tables back at their last
        // commit.
        throw;
    }
}

} // namespace velmora::pedidos
