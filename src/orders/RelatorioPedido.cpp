// The three layouts of a printed order: portrait and landscape A4, and the narrow
// 75 x 100 mm page of roll printers.
#include "orders/ImpressaoPedido.h"

#include "core/Auxiliar.h"
#include "report/Mascara.h"

#include <QFile>

#include <cmath>

namespace velmora::pedidos {

namespace {

// Width of one character of the monospace face, in millimetres.
double larguraLetra(double pontos) {
    // A letter is 0.6021 of the point size wide, and 25.4 / 72 turns points into millimetres: 8
    // points give about 1.70 mm a letter, 7 points about 1.49 mm.
    return pontos * 0.6021 * 25.4 / 72.0;
}

// A text cut to what the box holds in the monospace face, so that a long name never
// runs into the next column.
QString cabe(const QString& texto, double larguraMm, double pontos) {
    // Rounding down leaves out a letter that would fit only in part: 22 mm at 7 points is 14.8
    // letters, so 14 stay. The floor at 0 matters because QString::left with a negative count
    // returns the whole text.
    const int n = std::max(0, int(std::floor(larguraMm / larguraLetra(pontos))));
    return texto.left(n);
}

// The places on one layout: its fonts and the width of a line.
struct Medidas {
    double largura;
    double pontos;      // field texts
    double pontosItens; // the item lines
    double linha;       // height of a text line
};

// A bold label with its field right after it, both on one line of a band.
void entrada(Banda& banda, const Medidas& m, double x, double y, const QString& rotulo, const QString& valor,
             double largura, Qt::Alignment alinhamento = Qt::AlignLeft) {
    // The 0.8 mm keeps the value off the label. "Data:" at 8 points takes 5 x 1.70 + 0.8 = 9.3 mm,
    // so a 28 mm entry leaves 18.7 mm, or 11 letters, enough for a dd/mm/yyyy date.
    const double lr = rotulo.size() * larguraLetra(m.pontos) + 0.8;
    banda.texto(QRectF(x, y, lr, m.linha), rotulo, Qt::AlignLeft | Qt::AlignVCenter).negrito();
    // A label wider than its entry leaves a width of 0, and cabe then cuts the value to nothing.
    const double lv = std::max(0.0, largura - lr);
    banda.texto(QRectF(x + lr, y, lv, m.linha), cabe(valor, lv, m.pontos), alinhamento | Qt::AlignVCenter);
}

// A picture, when its file is there; a missing one leaves its place blank.
void imagemSeHouver(Banda& banda, const QRectF& area, const QString& arquivo) {
    if (!arquivo.isEmpty() && QFile::exists(arquivo)) banda.imagem(area, arquivo);
}

// A column of the item lines: its caption and how a row shows.
struct Coluna {
    QString titulo;
    double x, w;
    QString coluna;
    // Decides both the mask in formata and the side: Texto goes left, the three numeric forms go
    // right, in the captions as well as in the rows.
    enum Forma { Texto, Valor, Percentual, Quantidade } forma = Texto;
    bool negrito = false;
};

// Gives the printed form of a raw row value without cutting it; the item columns pass the result
// through cabe, the colour and size quantities do not.
QString formata(const QVariant& v, Coluna::Forma forma) {
    switch (forma) {
    case Coluna::Valor:
        return FormataMascara(v, QStringLiteral("###,###,##0.00"));
    case Coluna::Percentual:
        return FormataMascara(v, QStringLiteral("##0.00"));
    case Coluna::Quantidade:
        return TextoDecimal(v.isNull() ? Money() : Money(v.toDouble()));
    case Coluna::Texto:
        break;
    }
    return v.toString();
}

} // namespace

// Takes over the data, which must not be null, and builds the whole layout at once. Header fields
// and totals are put into the bands as finished texts here, while item and grid rows come through
// callbacks that hold a plain pointer to *dados_; the data therefore has to live as long as
// relatorio_ may print. The A4 layouts use nomeUsuario_, the narrow one numeroMostrado_.
RelatorioPedido::RelatorioPedido(std::unique_ptr<DadosImpressaoPedido> dados, LayoutPedido layout,
                                 const QString& nomeUsuario, const QString& numeroMostrado)
    : dados_(std::move(dados)), layout_(layout), nomeUsuario_(nomeUsuario), numeroMostrado_(numeroMostrado) {
    relatorio_.setDados(&dados_->cabecalho);
    if (layout_ == LayoutPedido::Estreito)
        montaEstreito();
    else
        montaA4(layout_ == LayoutPedido::Paisagem);
}

// Serves both orientations: the header and item positions are written on a 190 unit grid and
// multiplied by k, while fonts and line heights stay the same, so landscape gains letters per
// column and not bigger ones.
void RelatorioPedido::montaA4(bool paisagem) {
    const DadosImpressaoPedido& d = *dados_;
    relatorio_.setA4(paisagem ? Orientacao::Paisagem : Orientacao::Retrato);
    relatorio_.setMargens(10, 10, 10, 10);
    // The usable width depends on the page and the margins, so both are set before it is read.
    const Medidas m{relatorio_.larguraUtil(), 8, 7, 4};
    relatorio_.setFontePadrao(QFont(FamiliaMonoespacada(), int(m.pontos)));
    const double w = m.largura;
    // Portrait has 210 - 20 = 190 mm, so k is 1; landscape has 297 - 20 = 277 mm, so k is about
    // 1.46.
    const double k = w / 190.0; // positions are drawn for portrait and widened for landscape
    auto t = [&](const char* nome) { return d.texto(QLatin1String(nome)); };
    const ConfigMain& cfg = d.config;

    // Header: the company block, then the lines of the order.
    const bool comDesconto = d.TemDesconto();
    const double topoLinhas = 27;
    // The discount row is the last of linhas, so counting one row fewer drops it. With it the band
    // is 27 + 13 x 4 + 1 = 80 mm high, without it 76 mm.
    const int nLinhas = comDesconto ? 13 : 12;
    Banda& cab = relatorio_.adicionaBanda(TipoBanda::Detalhe, topoLinhas + nLinhas * m.linha + 1);
    cab.linha(0, 0, w, 0);
    const double larguraImagem = 30 * k;
    imagemSeHouver(cab, QRectF(0, 1, larguraImagem, 22), cfg.IMGPEDCLI);
    imagemSeHouver(cab, QRectF(w - larguraImagem, 1, larguraImagem, 22), t("IMGREP"));
    // The company block sits between the two picture places with 2 mm on either side, 32 to 158 mm
    // in portrait, and stays centred when a picture is missing.
    const double xc = larguraImagem + 2, wc = w - 2 * xc;
    cab.texto(QRectF(xc, 1, wc, 5), cfg.RAZAOSOCEMP, Qt::AlignHCenter | Qt::AlignVCenter)
        .negrito()
        .tamanho(11);
    cab.texto(QRectF(xc, 6, wc, 4), cfg.LOGRADOUROEMP, Qt::AlignHCenter | Qt::AlignVCenter);
    cab.texto(QRectF(xc, 10, wc, 4), d.bairroCidadeEmp, Qt::AlignHCenter | Qt::AlignVCenter);
    cab.texto(QRectF(xc, 14, wc, 4), cfg.FONE1EMP + QStringLiteral(" / ") + cfg.FONE2EMP,
              Qt::AlignHCenter | Qt::AlignVCenter);
    cab.texto(QRectF(xc, 18, wc, 4),
              QStringLiteral("CNPJ: ") + cfg.CNPJEMP + QStringLiteral(" IE: ") + cfg.INSCESTEMP,
              Qt::AlignHCenter | Qt::AlignVCenter);
    cab.texto(QRectF(xc, 22, wc, 4), cfg.EMAILEMP, Qt::AlignHCenter | Qt::AlignVCenter);
    entrada(cab, m, w - 28, 22, QStringLiteral("Data:"),
            FormataMascara(d.valor(QStringLiteral("DTEMIPED")), "dd/mm/yyyy"), 28);
    cab.linha(0, 26.5, w, 26.5);

    // Both captions are 8 characters long, so the number starts at the same place for a company
    // and a person.
    const QString docCli = d.pessoaJuridica ? QStringLiteral("CNPJ...:") : QStringLiteral("CPF....:");
    const QString rgCli = d.pessoaJuridica ? QStringLiteral("I.E:") : QStringLiteral("RG:");
    struct E {
        QString retrato, paisagem;
        QString valor;
        double x, largura;
        bool direita = false;
    };
    // The position in the outer list is the row on paper, and the discount row has to stay last
    // because nLinhas cuts from the end. Entries in a row keep a gap: the first row runs 0 to 95,
    // 97 to 147 and 150 to 190.
    const std::vector<std::vector<E>> linhas = {
        {{"REPRES.:", "REPRES...:", t("NOMEREPRES"), 0, 95},
         {"FONE REP:", "FONE REP:", t("FONE1REP"), 97, 50},
         {"DOC.:", "DOC.:", t("CODPEDIDO"), 150, 40, true}},
        {{"CLIENTE:", "CLIENTE..:", t("NOMECLISHOW"), 0, 130}, {"CONT.:", "CONT.:", t("CONTATO"), 132, 58}},
        {{docCli, docCli, t("CPFCNPJCLI"), 0, 70},
         {rgCli, rgCli, t("RGINSCCLI"), 72, 60},
         {"SUFRAMA:", "SUFRAMA:", t("SUFRAMA"), 134, 56}},
        {{"FANT.:", "FANTASIA.:", t("FANCLI"), 0, 80},
         {"FONE:", "FONE:", t("FONE1CLI"), 82, 36},
         {"CEL:", "CEL:", t("FONE2CLI"), 120, 35},
         {"FAX:", "FAX....:", t("FAXCLI"), 157, 33}},
        {{"ENDEREÇO:", "ENDEREÇO.:", t("NOMEENDCLI"), 0, 120},
         {"BAIRRO:", "BAIRRO.:", t("NOMEBAIRRO"), 122, 68}},
        {{"CIDADE..:", "CIDADE...:", t("NOMECIDADE"), 0, 100},
         {"UF:", "UF:", t("NOMEUF"), 102, 20},
         {"CEP:", "CEP....:", t("CEPCLI"), 124, 40}},
        {{"E-MAIL..:", "E-MAIL...:", t("NOMEEMAILCLI"), 0, 190}},
        {{"TRANSP..:", "TRANSP...:", t("NOMETRANSP"), 0, 100},
         {"FAN.TRAN:", "FAN.TRAN:", t("NOMEFANTRANSP"), 102, 88}},
        {{"END.TRAN:", "END.TRAN.:", t("NOMEENDTRANSP"), 0, 100},
         {"BAI.TRAN:", "BAI.TRAN:", t("NOMEBAITRANSP"), 102, 88}},
        {{"CID.TRAN:", "CID.TRAN.:", t("NOMECIDTRANSP"), 0, 100},
         {"UF:", "UF..:", t("UFTRANSP"), 102, 20},
         {"CEP TRAN:", "CEP TRAN:", t("CEPTRANSP"), 124, 66}},
        {{"CNPJ TRAN:", "CNPJ TRAN:", t("CNPJTRANSP"), 0, 70},
         {"I.E.TRAN:", "I.E.TRAN:", t("INSCTRANSP"), 72, 58},
         {"VENDEDOR:", "VENDEDOR:", t("NOMEVEND"), 132, 58}},
        {{"C.PAGTO.:", "C.PAGTO..:", t("NOMECOND"), 0, 100},
         {"FONE TRAN:", "FONE TRAN:", t("FONETRANSP"), 102, 88}},
        {{"DESCTO..:", "DESCONTO.:", t("DESCPROGSHOW"), 0, 190}},
    };
    // nLinhas may not exceed the 13 rows of the list, as the index is not checked. The thirteenth
    // starts at 27 + 12 x 4 = 75 mm and ends at 79, inside the 80 mm band.
    for (int i = 0; i < nLinhas; ++i)
        for (const E& e : linhas[size_t(i)])
            entrada(cab, m, e.x * k, topoLinhas + i * m.linha, paisagem ? e.paisagem : e.retrato, e.valor,
                    e.largura * k, e.direita ? Qt::AlignRight : Qt::AlignLeft);

    // Items, with their colour and size rows under each.
    const int mostraBruto = cfg.MOSTRAPRBRUTO;
    // The setting changes the caption and, in portrait, the set of columns; the price column
    // prints PRALTERADO in either set. Setting 1 keeps the colon even in landscape.
    const QString tituloPreco = mostraBruto == 0                ? QStringLiteral("VALOR")
                                : mostraBruto == 1 || !paisagem ? QStringLiteral("PR.BRUTO:")
                                                                : QStringLiteral("PR.BRUTO");
    std::vector<Coluna> colunas;
    auto c = [&](const char* rp, const char* rl, double x, double lw, const char* col, Coluna::Forma f,
                 bool negrito = false) {
        colunas.push_back(
            {QString::fromUtf8(paisagem ? rl : rp), x * k, lw * k, QLatin1String(col), f, negrito});
    };
    // Landscape has room for the full set, so the short one is for portrait with setting 0, and
    // the landscape captions in it stay empty.
    if (!paisagem && mostraBruto == 0) {
        // Without gross prices the discount and net price columns give their room to
        // the description and the total.
        c("CÓDIGO:", "", 0, 20, "CODPRO", Coluna::Texto, true);
        // 100 units against 74 in the full set: at 7 points that is 67 letters of description
        // instead of 49.
        c("DESCRIÇÃO DOS PRODUTOS:", "", 21, 100, "DESCPRO", Coluna::Texto);
        c("UN:", "", 122, 7, "UND", Coluna::Texto);
        c("QTD:", "", 130, 16, "QTDPRO", Coluna::Quantidade);
        colunas.push_back({tituloPreco, 147 * k, 20 * k, QStringLiteral("PRALTERADO"), Coluna::Valor});
        c("TOTAL:", "", 168, 22, "TOTAL", Coluna::Valor);
    } else {
        // The full set fills the 190 units with a gap of 1 between columns: 0-20, 21-95, 96-103,
        // 104-118, 119-137, 138-150, 151-169, 170-190. Widening one means moving its neighbours.
        c("CÓDIGO:", "CÓDIGO", 0, 20, "CODPRO", Coluna::Texto, true);
        c("DESCRIÇÃO DOS PRODUTOS:", "DESCRIÇÃO DOS PRODUTOS", 21, 74, "DESCPRO", Coluna::Texto);
        c("UN:", "UN", 96, 7, "UND", Coluna::Texto);
        c("QTD:", "QTD:", 104, 14, "QTDPRO", Coluna::Quantidade);
        colunas.push_back({tituloPreco, 119 * k, 18 * k, QStringLiteral("PRALTERADO"), Coluna::Valor});
        c("DES(%)", "DES(%)", 138, 12, "PERCDESCTO", Coluna::Percentual);
        c("PR.LIQ:", "PR.LIQ", 151, 18, "PRLIQUIDO", Coluna::Valor);
        c("TOTAL:", "TOTAL", 170, 20, "TOTAL", Coluna::Valor);
    }
    // The callbacks below outlive this method, so they copy this pointer, and later the column,
    // instead of referring to its locals.
    const DadosImpressaoPedido* dp = dados_.get();
    SubDetalhe& itens = cab.adicionaSubDetalhe([dp](const Contexto&) { return &dp->itens; }, m.linha);
    Banda& titulo = itens.adicionaCabecalho(m.linha + 1);
    titulo.linha(0, 0.2, w, 0.2);
    titulo.linha(0, m.linha + 0.8, w, m.linha + 0.8);
    for (const Coluna& col : colunas)
        titulo
            .texto(QRectF(col.x, 0.5, col.w, m.linha), col.titulo,
                   (col.forma == Coluna::Texto ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter)
            .negrito();
    Banda& item = itens.detalhe();
    for (const Coluna& col : colunas) {
        const bool numero = col.forma != Coluna::Texto;
        // Has to match the font set on the element further down, since cabe counts letters with
        // it: a 20 mm code column holds 11 letters at 8 points but 13 at 7.
        const double pontos = col.negrito ? m.pontos : m.pontosItens;
        Elemento& e = item.calculado(
            QRectF(col.x, 0, col.w, m.linha),
            [col, pontos](const Contexto& ctx) {
                return cabe(formata(ctx.valor(col.coluna), col.forma), col.w, pontos);
            },
            (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (col.negrito)
            e.negrito();
        else
            e.tamanho(m.pontosItens);
    }
    SubDetalhe& grade = item.adicionaSubDetalhe(
        [dp](const Contexto& mestre) { return dp->grade(mestre.valor("CODPRO").toString()); }, 3.5);
    Banda& g = grade.detalhe();
    g.campo(QRectF(25 * k, 0, 40 * k, 3.5), QStringLiteral("TAMANHO")).tamanho(m.pontosItens);
    g.campo(QRectF(66 * k, 0, 50 * k, 3.5), QStringLiteral("COR")).tamanho(m.pontosItens);
    g.calculado(
         QRectF(117 * k, 0, 20 * k, 3.5),
         [](const Contexto& ctx) {
             return formata(ctx.valor(QStringLiteral("QTDGRADE")), Coluna::Quantidade);
         },
         Qt::AlignRight | Qt::AlignVCenter)
        .tamanho(m.pontosItens);

    // Summary: the counts, the totals block, the general total, the observations.
    const double larguraBloco = 44 * larguraLetra(m.pontos) + 1;
    const double xBloco = w - larguraBloco;
    Banda& totais = relatorio_.adicionaBanda(TipoBanda::Sumario, m.linha + 1);
    // The band is declared one line high; stretching makes room for the totals block, which is one
    // text with a line break between its lines.
    totais.setEstica(true);
    totais.linha(0, 0.3, w, 0.3);
    totais.texto(QRectF(0, 1, xBloco - 2, m.linha),
                 QStringLiteral("ÍTENS....: ") + QString::number(d.qtdItens));
    totais.texto(QRectF(xBloco, 1, larguraBloco, m.linha), d.linhasTotais(false).join(QLatin1Char('\n')))
        .quebraLinhas();

    Banda& geral = relatorio_.adicionaBanda(TipoBanda::Sumario, m.linha + 1);
    geral.texto(QRectF(0, 0.5, xBloco - 2, m.linha),
                QStringLiteral("QUANTITATIVO DOS ÍTENS: ") + TextoDecimal(d.qtdTotal));
    geral
        .texto(QRectF(xBloco, 0.5, larguraBloco, m.linha),
               QStringLiteral("TOTAL GERAL LIQ.....:") +
                   AlinhaTexto(d.dinheiro(QStringLiteral("TOTPEDIDO")).toString(), QStringLiteral(" "),
                               QStringLiteral("E"), 23))
        .negrito();

    const QString obs = t("OBSMEMO");
    // Notes of blanks alone make no band; otherwise the text prints untrimmed, wrapped beside its
    // label.
    if (!obs.trimmed().isEmpty()) {
        Banda& b = relatorio_.adicionaBanda(TipoBanda::Sumario, m.linha + 1);
        b.setEstica(true);
        b.texto(QRectF(0, 0.5, 10, m.linha), QStringLiteral("OBS:")).negrito();
        b.texto(QRectF(11, 0.5, w - 11, m.linha), obs).quebraLinhas();
    }
    if (t("IMPENDENT") == QLatin1String("S")) {
        Banda& b = relatorio_.adicionaBanda(TipoBanda::Sumario, m.linha + 1);
        b.setEstica(true);
        b.texto(QRectF(0, 0.5, 36, m.linha), QStringLiteral("End. de cobrança:")).negrito();
        b.texto(QRectF(37, 0.5, w - 37, m.linha), t("ENDCOB")).quebraLinhas();
    }

    Banda& final = relatorio_.adicionaBanda(TipoBanda::Sumario, 2 * m.linha + 2);
    final.setEstica(true);
    final.linha(0, 0.3, w, 0.3);
    double y = 1;
    if (!cfg.OBSPEDIDO.trimmed().isEmpty()) {
        final.texto(QRectF(0, y, w, m.linha), cfg.OBSPEDIDO, Qt::AlignHCenter | Qt::AlignVCenter)
            .quebraLinhas();
        y += m.linha;
        // The company text pushes the situation line from 1.5 to 5.5 mm, so the band grows from 10
        // to 14 mm to keep it inside.
        final.setAltura(final.altura() + m.linha);
    }
    entrada(final, m, 0, y + 0.5, QStringLiteral("SITUAÇÃO DO PEDIDO:"), d.situacao(nomeUsuario_), w);
}

// Lays the order out on a page with 69 mm between its side margins, at fixed millimetre positions
// without a scale factor, since there is one page size. Items take two lines each, and parts that
// share a header row are placed from the right edge.
void RelatorioPedido::montaEstreito() {
    const DadosImpressaoPedido& d = *dados_;
    relatorio_.setTamanhoPagina(75, 100);
    relatorio_.setMargens(3, 0, 3, 0);
    const Medidas m{relatorio_.larguraUtil(), 7, 7, 3.5};
    relatorio_.setFontePadrao(QFont(FamiliaMonoespacada(), int(m.pontos)));
    const double w = m.largura;
    auto t = [&](const char* nome) { return d.texto(QLatin1String(nome)); };
    const ConfigMain& cfg = d.config;

    const bool comDesconto = d.TemDesconto();
    const double topoLinhas = 15.5;
    // Must agree with the entries added below: 5 rows give a band of 15.5 + 17.5 + 1 = 34 mm, and
    // the discount row makes it 37.5 mm.
    const int nLinhas = comDesconto ? 6 : 5;
    Banda& cab = relatorio_.adicionaBanda(TipoBanda::Detalhe, topoLinhas + nLinhas * m.linha + 1);
    cab.texto(QRectF(0, 0, w, 4), cfg.RAZAOSOCEMP, Qt::AlignHCenter | Qt::AlignVCenter).negrito();
    imagemSeHouver(cab, QRectF(0, 4, 13, 10), cfg.IMGPEDCLI);
    imagemSeHouver(cab, QRectF(w - 13, 4, 13, 10), t("IMGREP"));
    cab.texto(QRectF(14, 4, w - 28, 3.5), cabe(t("NOMEVEND"), w - 28, m.pontos),
              Qt::AlignHCenter | Qt::AlignVCenter);
    cab.texto(QRectF(14, 7.5, w - 28, 3.5), t("FONEVEND"), Qt::AlignHCenter | Qt::AlignVCenter);
    cab.texto(QRectF(14, 11, w - 28, 3.5), cfg.FONE1EMP, Qt::AlignHCenter | Qt::AlignVCenter);
    cab.linha(0, 15, w, 15);
    double y = topoLinhas;
    entrada(cab, m, 0, y, QStringLiteral("REP:"), t("NOMEREPRES"), w);
    // y += m.linha inside the call moves to the next row before the entry is placed, so UF and Dt,
    // which pass plain y, land beside the entry just before them. The rows come out at 15.5, 19,
    // 22.5, 26 and 29.5 mm.
    entrada(cab, m, 0, y += m.linha, QStringLiteral("CLI:"), t("NOMECLISHOW"), w);
    entrada(cab, m, 0, y += m.linha, QStringLiteral("CID:"), t("NOMECIDADE"), w - 12);
    entrada(cab, m, w - 11, y, QStringLiteral("UF:"), t("NOMEUF"), 11);
    entrada(cab, m, 0, y += m.linha, QStringLiteral("TRA:"), t("NOMETRANSP"), w);
    entrada(cab, m, 0, y += m.linha, QStringLiteral("PAG:"), t("NOMECOND"), w - 22);
    entrada(cab, m, w - 21, y, QStringLiteral("Dt:"),
            FormataMascara(d.valor(QStringLiteral("DTEMIPED")), "dd/mm/yyyy"), 21);
    if (comDesconto) entrada(cab, m, 0, y += m.linha, QStringLiteral("DES:"), t("DESCPROGSHOW2"), w);
    cab.linha(0, cab.altura() - 0.3, w, cab.altura() - 0.3);

    const DadosImpressaoPedido* dp = dados_.get();
    SubDetalhe& itens = cab.adicionaSubDetalhe([dp](const Contexto&) { return &dp->itens; }, 2 * m.linha);
    Banda& titulo = itens.adicionaCabecalho(2 * m.linha + 0.5);
    titulo
        .texto(QRectF(0, 0, w, m.linha), QStringLiteral("ÍTENS DO PEDIDO"),
               Qt::AlignHCenter | Qt::AlignVCenter)
        .negrito();
    titulo.texto(QRectF(0, m.linha, 15, m.linha), QStringLiteral("Cód:")).negrito();
    titulo.texto(QRectF(16, m.linha, w - 16, m.linha), QStringLiteral("Descrição do produtos:")).negrito();
    titulo.linha(0, 2 * m.linha + 0.2, w, 2 * m.linha + 0.2);
    Banda& item = itens.detalhe();
    // Adds a computed column to the item band, cut to the width of its box. The inner function
    // copies what it needs because it runs after this method has ended; the outer one may refer to
    // locals as it is called right here.
    auto calc = [&](const QRectF& r, const QString& col, Coluna::Forma f, Qt::Alignment a) -> Elemento& {
        const double larg = r.width();
        const double pontos = m.pontos;
        return item.calculado(
            r,
            [col, f, larg, pontos](const Contexto& ctx) {
                return cabe(formata(ctx.valor(col), f), larg, pontos);
            },
            a | Qt::AlignVCenter);
    };
    calc(QRectF(0, 0, 15, m.linha), QStringLiteral("CODPRO"), Coluna::Texto, Qt::AlignLeft).negrito();
    calc(QRectF(16, 0, w - 16, m.linha), QStringLiteral("DESCPRO"), Coluna::Texto, Qt::AlignLeft);
    calc(QRectF(0, m.linha, 12, m.linha), QStringLiteral("QTDPRO"), Coluna::Quantidade, Qt::AlignRight);
    calc(QRectF(13, m.linha, 5, m.linha), QStringLiteral("UND"), Coluna::Texto, Qt::AlignLeft);
    item.texto(QRectF(19, m.linha, 3, m.linha), QStringLiteral("X"), Qt::AlignHCenter | Qt::AlignVCenter);
    calc(QRectF(22, m.linha, 20, m.linha), QStringLiteral("PRALTERADO"), Coluna::Valor, Qt::AlignRight);
    item.texto(QRectF(43, m.linha, 3, m.linha), QStringLiteral("="), Qt::AlignHCenter | Qt::AlignVCenter);
    // The total takes what the fixed columns leave: 69 - 46 = 23 mm, or 15 letters.
    calc(QRectF(46, m.linha, w - 46, m.linha), QStringLiteral("TOTAL"), Coluna::Valor, Qt::AlignRight);
    SubDetalhe& grade = item.adicionaSubDetalhe(
        [dp](const Contexto& mestre) { return dp->grade(mestre.valor("CODPRO").toString()); }, 3);
    Banda& g = grade.detalhe();
    g.campo(QRectF(4, 0, 20, 3), QStringLiteral("TAMANHO")).tamanho(6);
    g.campo(QRectF(25, 0, 28, 3), QStringLiteral("COR")).tamanho(6);
    g.calculado(
         QRectF(54, 0, w - 54, 3),
         [](const Contexto& ctx) {
             return formata(ctx.valor(QStringLiteral("QTDGRADE")), Coluna::Quantidade);
         },
         Qt::AlignRight | Qt::AlignVCenter)
        .tamanho(6);

    Banda& totais = relatorio_.adicionaBanda(TipoBanda::Sumario, m.linha + 1);
    totais.setEstica(true);
    totais.linha(0, 0.3, w, 0.3);
    totais.texto(QRectF(0, 1, w, m.linha), d.linhasTotais(true).join(QLatin1Char('\n'))).quebraLinhas();

    // Three rows, at 1, 4.5 and 8 mm, end at 11.5 mm, exactly the height given.
    Banda& final = relatorio_.adicionaBanda(TipoBanda::Sumario, 3 * m.linha + 1);
    final.setEstica(true);
    final.linha(0, 0.3, w, 0.3);
    final
        .texto(QRectF(0, 1, w, m.linha), QStringLiteral("T.GERAL LIQ:") +
                                             AlinhaTexto(d.dinheiro(QStringLiteral("TOTPEDIDO")).toString(),
                                                         QStringLiteral(" "), QStringLiteral("E"), 24))
        .negrito();
    final.texto(QRectF(0, 1 + m.linha, w, m.linha), QStringLiteral("ÍTENS:") + QString::number(d.qtdItens) +
                                                        QStringLiteral("  Q.ÍTENS:") +
                                                        TextoDecimal(d.qtdTotal));
    // Prints the number handed to the constructor, where the A4 layouts print CODPEDIDO.
    entrada(final, m, 0, 1 + 2 * m.linha, QStringLiteral("NR.PED:"), numeroMostrado_, w);
    const QString obs = t("OBSMEMO");
    if (!obs.trimmed().isEmpty()) {
        Banda& b = relatorio_.adicionaBanda(TipoBanda::Sumario, m.linha);
        b.setEstica(true);
        b.texto(QRectF(0, 0, 8, m.linha), QStringLiteral("Obs:")).negrito();
        b.texto(QRectF(8, 0, w - 8, m.linha), obs).quebraLinhas();
    }
    if (!cfg.OBSPEDIDO.trimmed().isEmpty()) {
        Banda& b = relatorio_.adicionaBanda(TipoBanda::Sumario, m.linha + 0.5);
        b.setEstica(true);
        b.texto(QRectF(0, 0.5, w, m.linha), cfg.OBSPEDIDO, Qt::AlignHCenter | Qt::AlignVCenter)
            .quebraLinhas();
    }
}

} // namespace velmora::pedidos
