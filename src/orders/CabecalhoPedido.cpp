/*
 * Reads from the database what an order header needs about the manufacturer, the client and the
 * payment conditions, and interprets the client code and discounts typed there. LeRepresentada and
 * LeCliente work in the caller's transaction and give nullopt when the code has no row.
 * DialogosPedido holds one shared set of callbacks for the order screen.
 */
#include "orders/CabecalhoPedido.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <limits>

namespace velmora::pedidos {

std::optional<RepresentadaPedido> LeRepresentada(Transaction& tr, int codRep) {
    Query q(tr, "SELECT * FROM TBREPRESENTADAS WHERE CODREP=:CODREP");
    q.setParam("CODREP", codRep);
    q.open();
    if (q.eof()) return std::nullopt;
    RepresentadaPedido r;
    r.codRep = q["CODREP"].asInt();
    r.fatIpi = TruncaDecimais(2, q["FATIPI"].asMoney());
    r.subsTrib = TruncaDecimais(2, q["SUBSTRIB"].asMoney());
    // The columns count from 1 and the array from 0: PERCDESC1 goes to maxDesc[0], PERCDESC8 to
    // maxDesc[7].
    for (int i = 0; i < 8; ++i)
        r.maxDesc[size_t(i)] = TruncaDecimais(2, q[QStringLiteral("PERCDESC%1").arg(i + 1)].asMoney());
    return r;
}

std::optional<ClientePedido> LeCliente(Transaction& tr, int codCli) {
    Query q(tr, "SELECT * FROM TBCLIENTE WHERE CODCLI=:CODCLI");
    q.setParam("CODCLI", codCli);
    q.open();
    if (q.eof()) return std::nullopt;
    ClientePedido c;
    c.codCli = codCli;
    c.nome = q["NOMECLI"].asText();
    c.cnpjCpf = q["CNPJCPFCLI"].asText();
    c.obs = q["OBS"].asText();
    c.codTransp = q["CODTRANSP"].asInt();
    c.codVend = q["CODVENDCLI"].asInt();
    // Only a stored 0 restricts; NULL is ruled out first, so a client with nothing recorded is not
    // restricted.
    c.restrito = !q["RESTRINGECLI"].isNull() && q["RESTRINGECLI"].asInt() == 0;
    c.suframa = !q["SUFRAMA"].asText().trimmed().isEmpty();
    Query k(tr, "SELECT NOMECONTATO FROM TBCONTATO WHERE CODCLI=:CODCLI ORDER BY CODCONTATO");
    k.setParam("CODCLI", codCli);
    for (k.open(); !k.eof(); k.next())
        c.contatos << k["NOMECONTATO"].asText();
    return c;
}

CodigoDigitado LeCodigoCliente(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    // Parsed as 64 bits so that 3000000000 is seen to exceed an int and is refused, not wrapped.
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < 0 || v > std::numeric_limits<int>::max()) return {CodigoDigitado::Invalido, 0};
    return {CodigoDigitado::Valido, int(v)};
}

Money LeDesconto(const QString& texto) {
    // Signs, dots and blanks drop out: "1.250,5" becomes "1250,5" and "-5" becomes "5". Text that
    // Money::parse refuses counts as zero.
    QString s;
    for (QChar c : texto)
        if (c.isDigit() || c == QLatin1Char(',')) s += c;
    return Money::parse(s).value_or(Money());
}

bool DescontoPermitido(Money valor, Money maximo) {
    return !(maximo < valor);
}

std::vector<std::pair<int, QString>> CondicoesRepresentada(Transaction& tr, int codRep) {
    // The LEFT JOIN keeps a condition whose code has no row in TBCONDPAGTO.
    Query q(tr, "SELECT R.*, C.DESCCOND, C.TIPO FROM TBCONDREP R LEFT JOIN TBCONDPAGTO C ON "
                "R.CODCOND=C.CODCOND WHERE R.CODREP=:CODREP ORDER BY C.DESCCOND ASC");
    q.setParam("CODREP", codRep);
    std::vector<std::pair<int, QString>> r;
    for (q.open(); !q.eof(); q.next())
        r.emplace_back(q["CODCOND"].asInt(), q["DESCCOND"].asText());
    return r;
}

DialogosPedido& DialogosPedido::instancia() {
    static DialogosPedido d;
    return d;
}

} // namespace velmora::pedidos
