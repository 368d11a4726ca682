/*
 * Gathers what one printed order needs and derives the texts that go on paper.
 * DadosImpressaoPedido::le runs the queries in one pass and copies the rows into the object it
 * returns, so the totals block, the status text and the grids are later answered from memory. The
 * header is one wide row: the order's own columns first, then computed ones that le appends, and
 * linhasTotais depends on some of those as well as on the item sums. The free functions choose the
 * layout, write decimals, load the monospace face and name the PDF.
 */
#include "orders/ImpressaoPedido.h"

#include "core/Auxiliar.h"
#include "core/InstallRoot.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "report/Mascara.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace velmora::pedidos {

namespace {

// A row of a registry table as column -> value; empty when there is none.
QHash<QString, QVariant> linhaDe(Transaction& tr, const QString& sql, const QVariant& chave) {
    QHash<QString, QVariant> linha;
    // A null key skips the query. Callers then see the same empty hash as for a code that is not
    // found, so neither case needs a branch of its own.
    if (chave.isNull()) return linha;
    Query q(tr, sql);
    q.setParam(QStringLiteral("CHAVE"), chave);
    q.open();
    if (q.eof()) return linha;
    // The values are copied out while the query is open. The keys are the names fieldName returns,
    // and the hash compares them case-sensitively.
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.insert(q.fieldName(i), q.field(i).value());
    return linha;
}

// An empty row or an absent column gives an empty string, because QHash::value falls back to an
// invalid QVariant.
QString textoDe(const QHash<QString, QVariant>& linha, const QString& coluna) {
    return linha.value(coluna).toString();
}

// One column of a code table by a code that may be blank.
QString descricao(Transaction& tr, const QString& sql, const QVariant& codigo) {
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty()) return {};
    Query q(tr, sql);
    q.setParam(QStringLiteral("CHAVE"), codigo);
    q.open();
    // Only the first selected column is used, so the SQL has to put the description first.
    return q.eof() ? QString() : q.field(0).asText();
}

// Needs a query that is already open on its first row and leaves it at the end. The column names
// are taken before any row so that the source exists with its columns when rows are added.
FonteMemoria linhasDe(Query& q) {
    QStringList colunas;
    for (int i = 0; i < q.fieldCount(); ++i)
        colunas << q.fieldName(i);
    FonteMemoria fonte(colunas);
    for (; !q.eof(); q.next())
        fonte.adiciona(q.takeRow());
    return fonte;
}

// Null, invalid and non-numeric values all become zero, which lets the sums and the "greater than
// zero" tests go without null checks.
Money dinheiroDe(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? Money(d) : Money();
}

// A built label filled with dots up to its width (left alone when it already reaches it).
QString rotuloPreenchido(const QString& rotulo, int largura) {
    // The colon is not counted: FRETE(FOB) has 10 characters, gets 10 dots for a width of 20, and
    // the caller's colon makes 21, the length of the fixed wide labels.
    return rotulo.size() >= largura ? rotulo
                                    : rotulo + Replica(QStringLiteral("."), largura - int(rotulo.size()));
}

QString dataCurta(const QVariant& v) {
    return FormataMascara(v, QStringLiteral("dd/mm/yyyy"));
}

} // namespace

LayoutPedido EscolheLayout(int modeloImpressao, int layoutImpPed) {
    if (modeloImpressao != 0) return LayoutPedido::Estreito;
    if (layoutImpPed != 0) return LayoutPedido::Paisagem;
    return LayoutPedido::Retrato;
}

QString TextoDecimal(Money valor) {
    const std::int64_t raw = valor.raw();
    // Adding 1 before negating keeps the lowest 64-bit value in range, since its plain negation
    // would overflow. The 1 is given back in unsigned arithmetic.
    const std::uint64_t abs = raw < 0 ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
    QString texto = QString::number(abs / Money::Scale);
    // The zero padding holds the decimal position. With a Scale of 10000, raw 20500 leaves 500,
    // padded to 0500 and trimmed to 05, so the text is 2,05 and not 2,5.
    QString decimais = QStringLiteral("%1").arg(abs % Money::Scale, 4, 10, QLatin1Char('0'));
    // A whole number loses all its decimals here, and the empty result then also suppresses the
    // comma.
    while (decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    if (!decimais.isEmpty()) texto += QLatin1Char(',') + decimais;
    return raw < 0 ? QLatin1Char('-') + texto : texto;
}

QString FamiliaMonoespacada() {
    // The lambda runs on the first call only and its answer is kept for the life of the process.
    // QFontDatabase needs the Qt GUI application object to exist by then.
    static const QString familia = [] {
        QString nome;
        for (const char* arquivo : {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(arquivo));
            // Both files are registered, so bold text has its own face, but the family name comes
            // from the first one that loads. A failed load returns -1 and is passed over.
            if (id >= 0 && nome.isEmpty()) nome = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        // When neither file loads, the family is still asked for by name, which leaves Qt to find
        // an installed font.
        return nome.isEmpty() ? QStringLiteral("DejaVu Sans Mono") : nome;
    }();
    return familia;
}

QString ArquivoPdfPedido(const QString& codPedido) {
    // The number names a file: only what an order number is made of.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9-]+$"));
    // An empty number, a dot or a path separator fails the pattern and throws. The accented
    // message travels as UTF-8 inside the exception.
    if (!valido.match(codPedido).hasMatch())
        throw ErroImpressao(QStringLiteral("Número de pedido inválido para o nome do arquivo PDF: %1")
                                .arg(codPedido)
                                .toStdString());
    return InstallRoot::file(QStringLiteral("PEDREP/") + codPedido + QStringLiteral(".PDF"));
}

std::unique_ptr<DadosImpressaoPedido> DadosImpressaoPedido::le(Transaction& tr, const QString& codPedido) {
    tr.ensureStarted();
    auto d = std::make_unique<DadosImpressaoPedido>();
    d->config = ConfigMain::load(tr);

    // The left joins keep the order printable when its payment condition or seller has no row. The
    // alias NOMEVENDEDOR stays distinct from the NOMEVEND column appended further down.
    Query cab(tr,
              QStringLiteral("SELECT P.*, C.DESCCOND, V.NOMEVEND AS NOMEVENDEDOR FROM TBPEDIDO P LEFT JOIN "
                             "TBCONDPAGTO C ON P.CODCOND=C.CODCOND LEFT JOIN TBVENDEDOR V ON "
                             "P.CODVEND=V.CODVEND WHERE P.CODPEDIDO=:CODPEDIDO"));
    cab.setParam(QStringLiteral("CODPEDIDO"), codPedido);
    cab.open();
    if (cab.eof()) return nullptr;

    // Names and values grow side by side, so whatever is added to one list must be added to the
    // other in the same step; poe does both.
    QStringList colunas;
    std::vector<QVariant> linha;
    for (int i = 0; i < cab.fieldCount(); ++i) {
        colunas << cab.fieldName(i);
        linha.push_back(cab.field(i).value());
    }
    // Reads from the open header query, so it works only until cab is closed.
    auto coluna = [&](const char* nome) { return cab.field(QLatin1String(nome)); };
    auto poe = [&](const char* nome, const QVariant& valor) {
        colunas << QLatin1String(nome);
        linha.push_back(valor);
    };

    QStringList percentuais;
    for (int i = 0; i < 8; ++i) {
        d->descontos[size_t(i)] =
            coluna(QStringLiteral("PERCDESC%1").arg(i + 1).toLatin1().constData()).asMoney();
        percentuais << TextoDecimal(d->descontos[size_t(i)]);
    }
    // The join puts a percent sign after every entry but the last, and the suffix supplies that
    // one. All eight appear, zeros included: 10 and 5 followed by zeros start as "10% + 5% + 0%".
    poe("DESCPROGSHOW", percentuais.join(QStringLiteral("% + ")) + QStringLiteral("% "));
    poe("DESCPROGSHOW2", percentuais.join(QStringLiteral("%+")) + QStringLiteral("%"));

    // Columns of a registry row shown under the header's own names.
    using Pares = std::initializer_list<std::pair<const char*, const char*>>;
    // Each pair is the header name first and the source column second. A missing source value is
    // stored as empty text, not as null.
    auto copia = [&](const QHash<QString, QVariant>& origem, Pares pares) {
        for (const auto& [nome, origemColuna] : pares)
            poe(nome, textoDe(origem, QLatin1String(origemColuna)));
    };
    const QString bairro = QStringLiteral("SELECT DESCBAI FROM TBBAIRRO WHERE CODBAI=:CHAVE");
    const QString municipio = QStringLiteral("SELECT DESCMUN FROM TBMUNICIPIO WHERE CODMUN=:CHAVE");

    const auto cliente =
        linhaDe(tr, QStringLiteral("SELECT * FROM TBCLIENTE WHERE CODCLI=:CHAVE"), coluna("CODCLI").value());
    // This flag also picks the CNPJ or CPF format below. A client without a row, or with a null
    // TPCLI, converts to 0 and counts as a natural person.
    d->pessoaJuridica = cliente.value(QStringLiteral("TPCLI")).toInt() != 0;
    const QString documento = RemoveAcentos(SoNumeros(textoDe(cliente, QStringLiteral("CNPJCPFCLI"))));
    poe("CPFCNPJCLI", d->pessoaJuridica ? FormataCNPJ(documento) : FormataCPF(documento));
    copia(cliente, {{"RGINSCCLI", "INSCESTRGCLI"},
                    {"FONE1CLI", "FONE1CLI"},
                    {"FONE2CLI", "FONE2CLI"},
                    {"FAXCLI", "FAXCLI"},
                    {"NOMEUF", "UFCLI"},
                    {"CEPCLI", "CEPCLI"},
                    {"FANCLI", "FANTASIACLI"},
                    {"NOMEEMAILCLI", "EMAILCLI"},
                    {"SUFRAMA", "SUFRAMA"},
                    {"ENDCOB", "ENDCOB"}});
    poe("NOMEENDCLI", textoDe(cliente, QStringLiteral("LOGRADOUROCLI")) + QStringLiteral(", ") +
                          textoDe(cliente, QStringLiteral("NUMLOGRADOURO")));
    // The code is padded to five digits, so client 42 shows as "00042 - " and the name. Longer
    // codes print whole.
    poe("NOMECLISHOW", QStringLiteral("%1").arg(coluna("CODCLI").asInt(), 5, 10, QLatin1Char('0')) +
                           QStringLiteral(" - ") + textoDe(cliente, QStringLiteral("NOMECLI")));
    poe("NOMECIDADE", descricao(tr, municipio, cliente.value(QStringLiteral("CODCIDADECLI"))));
    poe("NOMEBAIRRO", descricao(tr, bairro, cliente.value(QStringLiteral("CODBAIRROCLI"))));

    const auto rep = linhaDe(tr, QStringLiteral("SELECT * FROM TBREPRESENTADAS WHERE CODREP=:CHAVE"),
                             coluna("CODREP").value());
    copia(rep, {{"NOMEREPRES", "FANTASIA"}, {"FONE1REP", "FONE1"}, {"IMGREP", "IMGREP"}});
    // This and STREP are stored as numbers, not text, because linhasTotais reads them back through
    // dinheiro for the percentages in its labels.
    poe("IPIREP", dinheiroDe(rep.value(QStringLiteral("FATIPI"))).toDouble());
    poe("STREP", dinheiroDe(rep.value(QStringLiteral("SUBSTRIB"))).toDouble());
    poe("NOMECOND", coluna("DESCCOND").asText());

    const auto vend = linhaDe(tr, QStringLiteral("SELECT * FROM TBVENDEDOR WHERE CODVEND=:CHAVE"),
                              coluna("CODVEND").value());
    copia(vend, {{"NOMEVEND", "NOMEVEND"}, {"FONEVEND", "FONE1VEND"}});

    const auto transp = linhaDe(tr, QStringLiteral("SELECT * FROM TBTRANSP WHERE CODTRANSP=:CHAVE"),
                                coluna("CODTRANSP").value());
    copia(transp, {{"NOMETRANSP", "NOMETRANSP"},
                   {"NOMEENDTRANSP", "ENDTRANSP"},
                   {"CEPTRANSP", "CEPTRANSP"},
                   {"NOMEFANTRANSP", "FANTRANSP"},
                   {"INSCTRANSP", "IETRANSP"},
                   {"UFTRANSP", "UFTRANSP"},
                   {"FONETRANSP", "FONE1TRANSP"}});
    poe("CNPJTRANSP", FormataCNPJ(RemoveAcentos(SoNumeros(textoDe(transp, QStringLiteral("CNPJTRANSP"))))));
    poe("NOMEBAITRANSP", descricao(tr, bairro, transp.value(QStringLiteral("CODBAITRANSP"))));
    poe("NOMECIDTRANSP", descricao(tr, municipio, transp.value(QStringLiteral("CODCIDTRANSP"))));

    {
        // The coefficient belongs to the pair of manufacturer and payment condition. Without a row
        // it stays zero, and linhasTotais then leaves out the surcharge line.
        Query cond(tr, QStringLiteral("SELECT * FROM TBCONDREP WHERE CODREP=:CODREP AND CODCOND=:CODCOND"));
        cond.setParam(QStringLiteral("CODREP"), coluna("CODREP").value());
        cond.setParam(QStringLiteral("CODCOND"), coluna("CODCOND").value());
        cond.open();
        if (!cond.eof()) d->coeficiente = cond.field(QStringLiteral("COEFREP")).asMoney();
    }

    d->bairroCidadeEmp = descricao(tr, bairro, d->config.CODBAIRROEMP) + QStringLiteral(" - ") +
                         descricao(tr, municipio, d->config.CODCIDADEEMP) + QStringLiteral(" - ") +
                         d->config.UFEMP;

    // The header is final from here: linha is moved away and cab is closed, so poe and coluna must
    // not be used below this point.
    d->cabecalho.setColunas(colunas);
    d->cabecalho.adiciona(std::move(linha));
    cab.close();

    QString sqlItens = QStringLiteral("SELECT * FROM TBITEMPED WHERE CODPEDIDO=:CODPEDIDO");
    // The clause has to be complete before the query is built. Any other setting adds no ORDER BY,
    // and the rows come in whatever order the database gives.
    switch (d->config.ORDEMITENSPED) {
    case 0:
        sqlItens += QStringLiteral(" ORDER BY DESCPRO");
        break;
    case 1:
        sqlItens += QStringLiteral(" ORDER BY CODPRO");
        break;
    case 2:
        sqlItens += QStringLiteral(" ORDER BY ITEM");
        break;
    default:
        break;
    }
    Query itens(tr, sqlItens);
    itens.setParam(QStringLiteral("CODPEDIDO"), codPedido);
    itens.open();
    d->itens = linhasDe(itens);
    d->qtdItens = d->itens.linhas();
    for (int i = 0; i < d->qtdItens; ++i) {
        // Blank amounts count as zero. An item with quantity 3, PRBRUTO 10 and a stored TOTAL of
        // 27 adds 30 to the gross sum and 27 to the net one; the net is not recalculated.
        auto v = [&](const char* c) { return dinheiroDe(d->itens.valor(i, QLatin1String(c))); };
        d->qtdTotal += v("QTDPRO");
        d->brutoTotal += v("QTDPRO") * v("PRBRUTO");
        d->liquidoTotal += v("TOTAL");
    }

    // Every item's colour and size rows in one read, kept by product.
    Query grade(tr, QStringLiteral("SELECT * FROM TBGRADEPED WHERE CODPEDIDO=:CODPEDIDO"));
    grade.setParam(QStringLiteral("CODPEDIDO"), codPedido);
    grade.open();
    QStringList colunasGrade;
    for (int i = 0; i < grade.fieldCount(); ++i)
        colunasGrade << grade.fieldName(i);
    const int posProduto = grade.fieldIndex(QStringLiteral("CODPRO"));
    for (; !grade.eof(); grade.next()) {
        std::vector<QVariant> g = grade.takeRow();
        // The product code is copied out before the row is moved into its grid.
        const QString codPro = g[size_t(posProduto)].toString();
        // The first row of a product creates its source with the column names; later rows find
        // that source and are appended to it.
        auto it = d->grades.try_emplace(codPro, colunasGrade).first;
        it->second.adiciona(std::move(g));
    }
    // The rows already live in d, so ending the read here takes nothing away from the result.
    tr.commitRetaining();
    return d;
}

Money DadosImpressaoPedido::dinheiro(const QString& coluna) const {
    return dinheiroDe(valor(coluna));
}

bool DadosImpressaoPedido::TemDesconto() const {
    return std::any_of(descontos.begin(), descontos.end(), [](Money m) { return m > Money(); });
}

// The result is never null, so callers need no check. It points into this object and must not
// outlive it.
const FonteDados* DadosImpressaoPedido::grade(const QString& codPro) const {
    const auto it = grades.find(codPro);
    return it == grades.end() ? &semGrade_ : &it->second;
}

QStringList DadosImpressaoPedido::linhasTotais(bool estreito) const {
    // The label width leaves out the colon. A narrow line is 8 + 1 characters of label plus a
    // value field of 27, 36 in all; a wide one is 20 + 1 + 23, or 44.
    const int larguraRotulo = estreito ? 8 : 20;
    const int larguraValor = estreito ? 27 : 23;
    QStringList linhas;
    // Fixed labels come with their dots and colon; built ones are filled here.
    auto linha = [&](const QString& rotulo, Money valor) {
        linhas << rotulo +
                      AlinhaTexto(valor.toString(), QStringLiteral(" "), QStringLiteral("E"), larguraValor);
    };
    auto construida = [&](const QString& rotulo, Money valor) {
        linha(rotuloPreenchido(rotulo, larguraRotulo) + QLatin1Char(':'), valor);
    };

    const int mostraBruto = config.MOSTRAPRBRUTO;
    const int fatAdd = config.FATADD;
    // Either setting outside 0 and 1 yields an empty list, with no totals block at all.
    if ((mostraBruto != 0 && mostraBruto != 1) || (fatAdd != 0 && fatAdd != 1)) return linhas;

    const Money totPro = dinheiro(QStringLiteral("TOTPRO"));
    const Money vlDesc = dinheiro(QStringLiteral("VLDESC"));
    const Money vlFrete = dinheiro(QStringLiteral("VLFRETE"));
    const Money vlIpi = dinheiro(QStringLiteral("VLIPI"));
    const Money vlSt = dinheiro(QStringLiteral("VLSUBSTTRIBUT"));
    const int tpDesc = valor(QStringLiteral("TPDESC")).toInt();
    const int frete = valor(QStringLiteral("FRETE")).toInt();
    // A null FRETE converts to 0, the same as CIF, so null has to be tested separately to keep the
    // freight line out.
    const bool temFreteTipo = !valor(QStringLiteral("FRETE")).isNull() && (frete == 0 || frete == 1);
    const Money zero;

    // TOTPRO decides whether this line appears even when the amount printed is the gross sum of
    // the items.
    if (totPro > zero) {
        if (mostraBruto == 1)
            linha(estreito ? (fatAdd == 1 ? QStringLiteral("T.B.G...:") : QStringLiteral("T.B.GER.:"))
                           : QStringLiteral("TOTAL BRUTO GERAL...:"),
                  brutoTotal);
        else
            linha(estreito ? QStringLiteral("TOT.PROD:") : QStringLiteral("TOTAL DOS PRODUTOS..:"), totPro);
    }
    if (mostraBruto == 1) {
        // The "with discount" wording needs a percentage above zero and no discount value on the
        // order itself.
        const bool comDesconto = TemDesconto() && !(vlDesc > zero);
        if (estreito)
            linha(comDesconto ? QStringLiteral("T.LI.C/D:") : QStringLiteral("T.LIQ...:"), liquidoTotal);
        else
            linha(comDesconto ? QStringLiteral("TOTAL LIQ. C/ DESC..:")
                              : QStringLiteral("TOTAL LIQUIDO.......:"),
                  liquidoTotal);
    }
    // The coefficient is a percentage of the gross sum: 5 on a gross of 200 prints 10.
    if (fatAdd == 1 && coeficiente > zero)
        linha(estreito ? QStringLiteral("ACRESC..:") : QStringLiteral("ACRESCIMOS..........:"),
              coeficiente * brutoTotal / 100);
    // A null TPDESC also converts to 0 and passes this test.
    if (tpDesc == 0 && vlDesc > zero) {
        if (estreito)
            linha(QStringLiteral("DESCONTO:"), vlDesc);
        else
            linha(mostraBruto == 1 ? QStringLiteral("DESC. EXTRAS........:")
                                   : QStringLiteral("DESCONTOS...........:"),
                  vlDesc);
    }
    if (vlFrete > zero && temFreteTipo) {
        // temFreteTipo has already limited the code to 0 or 1, so whatever is not 1 is CIF.
        const QString tipo = frete == 1 ? QStringLiteral("FOB") : QStringLiteral("CIF");
        construida((estreito ? QStringLiteral("FRE(") : QStringLiteral("FRETE(")) + tipo + QLatin1Char(')'),
                   vlFrete);
    }
    if (vlIpi > zero)
        construida(QStringLiteral("IPI(") + TextoDecimal(dinheiro(QStringLiteral("IPIREP"))) +
                       QStringLiteral("%)"),
                   vlIpi);
    if (vlSt > zero) {
        // The narrow label uses the trimmed decimal text, where 18 takes just two characters; the
        // wide one has room for the usual money text.
        const Money st = dinheiro(QStringLiteral("STREP"));
        construida(estreito ? QStringLiteral("S.TRIB(") + TextoDecimal(st) + QStringLiteral("%)")
                            : QStringLiteral("SUBST.TRIBUT(") + st.toString() + QStringLiteral("%)"),
                   vlSt);
    }
    return linhas;
}

QString DadosImpressaoPedido::situacao(const QString& nomeUsuario) const {
    // Trimmed so that a code padded with blanks still matches the one-letter comparisons.
    const QString sit = texto(QStringLiteral("SIT")).trimmed();
    if (sit == QLatin1String("A")) return QStringLiteral("PEDIDO EM ABERTO");
    // The order keeps when and by whom it was sent; the print says so.
    if (sit == QLatin1String("E"))
        return QStringLiteral("ENVIADO DIA ") + dataCurta(valor(QStringLiteral("DTENVIO"))) +
               QStringLiteral(" USU.: ") + texto(QStringLiteral("USUENVIO"));
    // The user who billed, kept on the order, not whoever prints it.
    if (sit == QLatin1String("F"))
        return QStringLiteral("FATURADO DIA ") + dataCurta(valor(QStringLiteral("DTFATURA"))) +
               QStringLiteral(" USU.: ") + texto(QStringLiteral("USUFATURA")) + QStringLiteral(" - VALOR: ") +
               dinheiro(QStringLiteral("TOTPEDIDO")).toString();
    if (sit == QLatin1String("C"))
        return QStringLiteral("CANCELADO DIA ") + dataCurta(valor(QStringLiteral("DTCANCELA"))) +
               QStringLiteral(" USU.: ") + nomeUsuario;
    // A blank or unknown code prints no status text.
    return {};
}

} // namespace velmora::pedidos
