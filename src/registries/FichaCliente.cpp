/*
 * Prints, previews or saves as PDF the data sheet of one client. ImprimeFichaCliente first calls
 * carrega, which reads the client, the default contact and the owners into two in-memory sources
 * as ready-made text; carrega then calls monta, which lays out a report over them. The report
 * holds the address of cliente_ and a lambda over this object, so the object must outlive it. The
 * layout is in millimetres, with a running y that each printed line advances.
 */
#include "registries/FichaCliente.h"

#include "core/InstallRoot.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registries/CamposCadastro.h"
#include "report/ImpressaoRelatorio.h"
#include "report/TFVisualizaRelatorio.h"
#include "ui/ServicosPrincipal.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace velmora {

namespace {

constexpr double kLinha = 4.5; // mm per printed line
constexpr double kRotulo = 22; // the width of the labels of the first column

// One label and its field on a line of a band: the label bold, the field plain.
struct Par {
    // x and the two widths are in mm. The field starts where the label ends, and coluna must name
    // a column of the band's source.
    double x;
    const char* rotulo;
    double larguraRotulo;
    const char* coluna;
    double larguraCampo;
    Qt::Alignment alinhamento = Qt::AlignLeft;
};

void LinhaFicha(Banda& banda, double y, std::initializer_list<Par> pares) {
    for (const Par& p : pares) {
        // For {140, "Dt.Cad:", 14, "DTCADASTROCLI", 36} the label takes 140 to 154 mm and the
        // field 154 to 190. Labels can carry accents and need UTF-8; the column names are plain
        // ASCII.
        banda.texto(QRectF(p.x, y, p.larguraRotulo, kLinha), QString::fromUtf8(p.rotulo)).negrito();
        banda.campo(QRectF(p.x + p.larguraRotulo, y, p.larguraCampo, kLinha), QLatin1String(p.coluna), {},
                    p.alinhamento | Qt::AlignVCenter);
    }
}

// A centred, boxed heading across the middle of the band.
void Titulo(Banda& banda, double y, const QString& texto) {
    // Inset 0.3 mm above and below, so the box is 3.9 mm high and stays clear of the lines around
    // it.
    const QRectF area(60, y + 0.3, 70, kLinha - 0.6);
    banda.caixa(area);
    banda.texto(area, texto, Qt::AlignCenter).negrito();
}

QString Data(const Field& f) {
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A row of text values, every column of the query as it prints.
std::vector<QVariant> Textos(const Query& q, const QStringList& colunas) {
    std::vector<QVariant> linha;
    for (const QString& c : colunas)
        linha.push_back(q.field(c).asText());
    return linha;
}

QStringList ColunasDe(const Query& q) {
    QStringList r;
    for (int i = 0; i < q.fieldCount(); ++i)
        r << q.fieldName(i);
    return r;
}

} // namespace

FichaCliente::FichaCliente(Transaction& tr, const ConfigMain& config, QString nomeUsuario)
    : tr_(tr), config_(config), usuario_(std::move(nomeUsuario)) {
    // The default only checks that some printer exists and leaves the QPrinter as it is. Another
    // function can take its place; returning false stops the printing.
    preparaImpressora = [](QPrinter&) {
        return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty();
    };
}

QString FichaCliente::CaminhoPdf(int codCliente) {
    // Client 42 gives 42.PDF: no zero padding here, unlike the code on the sheet.
    return InstallRoot::file(QStringLiteral("PDFCLIENTE\\%1.PDF").arg(codCliente));
}

bool FichaCliente::carrega(int codCliente) {
    tr_.ensureStarted();
    // The names the client's codes stand for, and its carrier's phone, in the same read.
    Query q(tr_,
            QStringLiteral("SELECT C.*, CAT.NOMECAT, R.NOMEREGIAO, T.NOMETRANSP, T.FONE1TRANSP, V.NOMEVEND, "
                           "M.DESCMUN AS NOMECID, B.DESCBAI AS NOMEBAI "
                           "FROM TBCLIENTE C "
                           "LEFT JOIN TBCATEGORIA CAT ON CAT.CODCAT = C.CODCAT "
                           "LEFT JOIN TBREGIAO R ON R.CODREGIAO = C.CODREGIAO "
                           "LEFT JOIN TBTRANSP T ON T.CODTRANSP = C.CODTRANSP "
                           "LEFT JOIN TBVENDEDOR V ON V.CODVEND = C.CODVENDCLI "
                           "LEFT JOIN TBMUNICIPIO M ON M.CODMUN = C.CODCIDADECLI "
                           "LEFT JOIN TBBAIRRO B ON B.CODBAI = C.CODBAIRROCLI "
                           "WHERE C.CODCLI = :CODCLI"));
    q.setParam(QStringLiteral("CODCLI"), codCliente);
    q.open();
    // The LEFT JOINs keep a client whose category, carrier or other code matches nothing; that
    // name is then NULL. So an empty result means there is no such client, and the data of an
    // earlier run stays as it was.
    if (q.eof()) return false;

    // FIRST 1 with the order on CODCONTATO picks the lowest code if several contacts are marked as
    // default.
    Query contato(tr_, QStringLiteral("SELECT FIRST 1 NOMECONTATO FROM TBCONTATO WHERE CODCLI = :CODCLI "
                                      "AND SELCONTPADRAO = 'S' ORDER BY CODCONTATO"));
    contato.setParam(QStringLiteral("CODCLI"), codCliente);
    contato.open();

    QStringList colunas = ColunasDe(q);
    std::vector<QVariant> linha = Textos(q, colunas);
    // Overwrites the column when the query has it and otherwise appends it, growing names and
    // values together so that an index means the same in both. The query q is left alone, so raw
    // values can still be read from it below.
    auto poe = [&](const QString& coluna, const QString& valor) {
        const int i = int(colunas.indexOf(coluna));
        if (i >= 0) {
            linha[size_t(i)] = valor;
            return;
        }
        colunas << coluna;
        linha.push_back(valor);
    };
    for (const char* c : {"DTCADASTROCLI", "DTFUNDNASCCLI", "DTPRICOMP", "DTULTCOMP"})
        poe(QLatin1String(c), Data(q.field(QLatin1String(c))));
    poe(QStringLiteral("LIMITECLI"), FormataValor(q.field(QStringLiteral("LIMITECLI")).value()));
    poe(QStringLiteral("TPPESSOA"),
        q.field(QStringLiteral("TPCLI")).asInt() == 0 ? QStringLiteral("F") : QStringLiteral("J"));
    // 0 prints SIM here, and any other value NÃO.
    poe(QStringLiteral("PREDPRONOME"),
        q.field(QStringLiteral("PREDIOPRO")).asInt() == 0 ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    // Code 42 gives "00042 - " and the name; longer codes are not cut. The name is filled in last,
    // so a %1 inside it is not replaced.
    poe(QStringLiteral("NOMECLISHOW"), QStringLiteral("%1 - %2")
                                           .arg(codCliente, 5, 10, QLatin1Char('0'))
                                           .arg(q.field(QStringLiteral("NOMECLI")).asText()));
    poe(QStringLiteral("NOMECONTATO"),
        contato.eof() ? QString() : contato.field(QStringLiteral("NOMECONTATO")).asText());
    // The source is reassigned in place, so its address stays the one the report is given. linha
    // is moved away on the next line and must not be used after it.
    cliente_ = FonteMemoria(colunas);
    cliente_.adiciona(std::move(linha));

    Query props(tr_, QStringLiteral("SELECT * FROM TBPROPCLI WHERE CODCLI = :CODCLI ORDER BY CODPROPCLI"));
    props.setParam(QStringLiteral("CODCLI"), codCliente);
    props.open();
    const QStringList colunasProp = ColunasDe(props);
    proprietarios_ = FonteMemoria(colunasProp);
    for (; !props.eof(); props.next())
        proprietarios_.adiciona(Textos(props, colunasProp));
    monta();
    return true;
}

void FichaCliente::monta() {
    // A fresh report on each run; adding bands to the old one would repeat the sheet.
    relatorio_ = std::make_unique<Relatorio>();
    Relatorio& r = *relatorio_;
    r.setA4(Orientacao::Retrato);
    r.setDados(&cliente_);
    const double largura = r.larguraUtil();

    // The office's heading, on every page.
    ServicosPrincipal servicos(tr_);
    const QString bairro = servicos.AchaReg(QStringLiteral("TBBAIRRO"), QStringLiteral("CODBAI"),
                                            QString::number(config_.CODBAIRROEMP), QStringLiteral("DESCBAI"),
                                            QStringLiteral("I"));
    const QString cidade = servicos.AchaReg(QStringLiteral("TBMUNICIPIO"), QStringLiteral("CODMUN"),
                                            QString::number(config_.CODCIDADEEMP), QStringLiteral("DESCMUN"),
                                            QStringLiteral("I"));
    // 29 mm high with rules at 0 and 28. The six centred lines start at 1 mm and end at 1 + 6 x
    // 4.5 = 28, right at the lower rule, so a seventh would cross it.
    Banda& titulo = r.adicionaBanda(TipoBanda::CabecalhoPagina, 29);
    titulo.linha(0, 0, largura, 0);
    titulo.linha(0, 28, largura, 28);
    if (!config_.IMGPEDCLI.isEmpty() && QFileInfo(config_.IMGPEDCLI).isFile())
        titulo.imagem(QRectF(0, 1, 32, 26), config_.IMGPEDCLI);
    // Starts right of the 32 mm logo and ends at 35 + largura - 80 = largura - 45, where the
    // right-hand column begins.
    const QRectF centro(35, 1, largura - 80, kLinha);
    const QStringList linhas = {config_.FANTASIAEMP,
                                config_.RAZAOSOCEMP,
                                config_.LOGRADOUROEMP,
                                bairro + QStringLiteral(" - ") + cidade + QStringLiteral(" - ") +
                                    config_.UFEMP,
                                config_.FONE1EMP + QStringLiteral(" / ") + config_.FONE2EMP,
                                config_.EMAILEMP};
    for (int i = 0; i < linhas.size(); ++i) {
        Elemento& e = titulo.texto(centro.translated(0, i * kLinha), linhas[i], Qt::AlignCenter);
        if (i < 2) e.negrito();
    }
    const QRectF direita(largura - 45, 1, 45, kLinha);
    titulo.texto(direita, QStringLiteral("USUÁRIO: ") + usuario_, Qt::AlignRight);
    // emissao is read when the layout is built, so a later change does not reach this sheet.
    titulo.texto(direita.translated(0, kLinha),
                 QStringLiteral("EM: ") + emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                 Qt::AlignRight);
    titulo.numeroPagina(direita.translated(0, 2 * kLinha), Qt::AlignRight, QStringLiteral("PAG.:"));

    // The client.
    Banda& c = r.adicionaBanda(TipoBanda::Detalhe, 22 * kLinha);
    double y = 1;
    // Gives the current y and moves it on by one line: the first call returns 1 and leaves y at
    // 5.5.
    auto proxima = [&] { return (y += kLinha) - kLinha; };
    LinhaFicha(c, proxima(),
               {{0, "Raz.Social:", kRotulo, "NOMECLISHOW", 115}, {140, "Dt.Cad:", 14, "DTCADASTROCLI", 36}});
    LinhaFicha(c, proxima(),
               {{0, "Fantasia..:", kRotulo, "FANTASIACLI", 70},
                {95, "Categ:", 12, "NOMECAT", 35},
                {143, "Contato:", 15, "NOMECONTATO", 32}});
    c.linha(0, y + 0.5, largura, y + 0.5);
    y += 1;
    LinhaFicha(c, proxima(),
               {{0, "Endereço..:", kRotulo, "LOGRADOUROCLI", 90},
                {115, "Nr:", 7, "NUMLOGRADOURO", 18},
                {142, "Bairro.:", 14, "NOMEBAI", 34}});
    LinhaFicha(c, proxima(),
               {{0, "Cidade....:", kRotulo, "NOMECID", 60},
                {85, "UF:", 6, "UFCLI", 8},
                {101, "Cep:", 8, "CEPCLI", 20},
                {131, "Região:", 13, "NOMEREGIAO", 46}});
    LinhaFicha(c, proxima(),
               {{0, "Ponto Ref.:", kRotulo, "PONTOREFCLI", 90}, {115, "Vend:", 10, "NOMEVEND", 65}});
    LinhaFicha(c, proxima(),
               {{0, "Cnpj/Cpf..:", kRotulo, "CNPJCPFCLI", 35},
                {60, "IE/RG:", 12, "INSCESTRGCLI", 35},
                {110, "Suframa:", 15, "SUFRAMA", 35},
                {162, "Tp.Cli:", 13, "TPPESSOA", 10}});
    LinhaFicha(c, proxima(),
               {{0, "Préd. Prop:", kRotulo, "PREDPRONOME", 10},
                {34, "Dt.Fund:", 15, "DTFUNDNASCCLI", 20},
                {71, "Fone1:", 11, "FONE1CLI", 25},
                {109, "Fone2:", 11, "FONE2CLI", 25},
                {147, "Fax.:", 9, "FAXCLI", 34}});
    LinhaFicha(c, proxima(),
               {{0, "E-mail....:", kRotulo, "EMAILCLI", 75},
                {100, "Transp:", 13, "NOMETRANSP", 45},
                {160, "Fone:", 9, "FONE1TRANSP", 21}});
    c.linha(0, y + 0.5, largura, y + 0.5);
    y += 1;
    LinhaFicha(c, proxima(), {{0, "End.Cobran:", kRotulo, "ENDCOB", largura - kRotulo}});
    LinhaFicha(c, proxima(),
               {{0, "Crédito...:", kRotulo, "LIMITECLI", 30, Qt::AlignRight},
                {60, "Dt.1ª compra:", 23, "DTPRICOMP", 22},
                {110, "Dt.Ult. compra:", 26, "DTULTCOMP", 25}});
    Titulo(c, proxima(), QStringLiteral("Informações Bancarias"));
    LinhaFicha(c, proxima(),
               {{0, "Banco1:", 14, "BANCO1", 60},
                {76, "Agência1:", 17, "AG1", 25},
                {120, "Conta1:", 14, "CONTA1", 56}});
    LinhaFicha(c, proxima(),
               {{0, "Banco2:", 14, "BANCO2", 60},
                {76, "Agência2:", 17, "AG2", 25},
                {120, "Conta2:", 14, "CONTA2", 56}});
    Titulo(c, proxima(), QStringLiteral("Informações Comerciais"));
    LinhaFicha(
        c, proxima(),
        {{0, "For1:", 10, "FORN1", 70}, {82, "Cid:", 8, "CIDFORN1", 55}, {147, "Fone:", 10, "TELFORN1", 33}});
    LinhaFicha(
        c, proxima(),
        {{0, "For2:", 10, "FORN2", 70}, {82, "Cid:", 8, "CIDFORN2", 55}, {147, "Fone:", 10, "TELFORN2", 33}});
    LinhaFicha(
        c, proxima(),
        {{0, "For3:", 10, "FORN3", 70}, {82, "Cid:", 8, "CIDFORN3", 55}, {147, "Fone:", 10, "TELFORN3", 33}});
    Titulo(c, proxima(), QStringLiteral("Informações Pessoais"));
    // 18 lines from 1 mm, plus two rule gaps of 1 mm, leave y at 1 + 18 x 4.5 + 2 = 84, so the
    // band becomes 85 mm. A line added above through proxima is counted by itself.
    c.setAltura(y + 1);

    // One band per owner.
    SubDetalhe& donos =
        c.adicionaSubDetalhe([this](const Contexto&) { return &proprietarios_; }, 4 * kLinha + 2);
    Banda& d = donos.detalhe();
    // proxima holds y by reference, so the same counter restarts for the owner band. Four lines
    // end at 18.5 and the rule falls at 19.3, inside the 20 mm height.
    y = 0.5;
    LinhaFicha(d, proxima(), {{0, "Socio/Prop:", kRotulo, "NOMEPROPCLI", largura - kRotulo}});
    LinhaFicha(d, proxima(), {{0, "Cpf.......:", kRotulo, "CPFPROCLI", 40}, {65, "Rg:", 7, "RGPROCLI", 40}});
    LinhaFicha(d, proxima(), {{0, "Endereço..:", kRotulo, "ENDPROCLI", largura - kRotulo}});
    LinhaFicha(d, proxima(),
               {{0, "Fone1.....:", kRotulo, "FONE1PROCLI", 30},
                {55, "Fone2:", 11, "FONE2PROCLI", 30},
                {98, "E-mail:", 13, "EMAILPROCLI", 79}});
    d.linha(0, y + 0.8, largura, y + 0.8);
}

void FichaCliente::ImprimeFichaCliente(QWidget* pai, int CodCliente, bool Visualizar, bool GeraPdf) {
    if (!carrega(CodCliente)) throw std::runtime_error("Cliente não cadastrado no sistema.");
    if (GeraPdf) {
        InstallRoot::ensureDir(QStringLiteral("PDFCLIENTE"));
        const QString pdf = CaminhoPdf(CodCliente);
        // A caller that mails the file must not find the sheet of an earlier run.
        if (QFile::exists(pdf) && !QFile::remove(pdf))
            throw std::runtime_error(
                QStringLiteral("Não foi possível substituir o arquivo %1.").arg(pdf).toStdString());
        QString erro;
        if (!relatorio_->salvaPdf(pdf, &erro))
            throw std::runtime_error(
                QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(pdf, erro).toStdString());
    }
    // With both flags set the PDF is written first and the sheet then previewed; GeraPdf alone
    // stops after the file, and with neither flag the sheet goes to the printer.
    if (Visualizar) {
        TFVisualizaRelatorio previa(*relatorio_, pai);
        previa.exec();
        return;
    }
    if (GeraPdf) return;
    QPrinter impressora(QPrinter::HighResolution);
    if (!preparaImpressora || !preparaImpressora(impressora))
        throw std::runtime_error("Nenhuma impressora instalada.");
    const std::vector<Pagina> paginas = relatorio_->gera();
    // The qualifier is needed: inside this class the plain name means the preparaImpressora
    // member, which takes no pages.
    velmora::preparaImpressora(impressora, paginas);
    if (!imprimePaginas(impressora, paginas))
        throw std::runtime_error("Não foi possível imprimir a ficha do cliente.");
}

} // namespace velmora
