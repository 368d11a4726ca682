/*
 * Fills a database with a small, linked set of demonstration records. CarregaDadosDemo() first
 * loads states and municipalities from a resource file, then the basic registries, the
 * manufacturer with its products, the seller, the carrier, the clients and finally the finance
 * records. Later rows refer to codes given to earlier ones, so the order of the sections matters.
 * Nearly all rows are written by insere(), which builds an INSERT from pairs of column and value.
 * Everything runs in one transaction committed at the very end, and a failure on the way throws
 * before that commit.
 */
#include "shell/DadosDemo.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velmora {

namespace {

using Coluna = std::pair<const char*, QVariant>;

// Each column name is also the name of its parameter: CODBAI and DESCBAI give "INSERT INTO
// TBBAIRRO (CODBAI, DESCBAI) VALUES (:CODBAI, :DESCBAI)". Names are placed in the SQL text and
// only values are bound, so names must come from literals in the code. A column may appear only
// once in the list; one left out gets whatever the table gives it.
void insere(Transaction& tr, const char* tabela, const std::vector<Coluna>& colunas) {
    QStringList nomes, parametros;
    for (const auto& [nome, _] : colunas) {
        nomes << QString::fromLatin1(nome);
        parametros << QLatin1Char(':') + QString::fromLatin1(nome);
    }
    Query q(tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QString::fromLatin1(tabela), nomes.join(QStringLiteral(", ")),
                         parametros.join(QStringLiteral(", "))));
    for (const auto& [nome, valor] : colunas)
        q.setParam(QString::fromLatin1(nome), valor);
    q.exec();
}

// Texts with accents go through here because their literals are UTF-8; reading them as Latin-1, as
// insere() does with the plain column names, would garble the accents.
QString texto(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// States and municipalities from the shipped file; returns the municipality codes by
// IBGE code. Descriptions are stored in capitals, as the registries write them.
QMap<QString, int> carregaMunicipios(Transaction& tr) {
    QFile arquivo(QStringLiteral(":/demo/municipios-ibge.csv"));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("Arquivo de municípios da demonstração não encontrado.");
    // Skipping empty parts drops the piece after a final line break, which would otherwise fail
    // the check for five fields.
    const QStringList linhas =
        QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both statements are created once and run again with new parameters for each line, since the
    // file may have many.
    Query uf(tr,
             QStringLiteral("INSERT INTO TBUF (CODUF, DESCUF, CODIBGE) VALUES (:CODUF, :DESCUF, :CODIBGE)"));
    Query mun(tr, QStringLiteral("INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN, CODIBGE) "
                                 "VALUES (:CODMUN, :DESCMUN, :CODIBGE)"));
    QMap<QString, int> codigos;
    QStringList estados;
    // The first line names the columns: uf;codigo_uf;estado;codigo_ibge;municipio.
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList c = linhas[i].split(QLatin1Char(';'));
        if (c.size() != 5) throw std::runtime_error("Arquivo de municípios da demonstração inválido.");
        // The file repeats the state on each municipality line. Only its first appearance inserts
        // the state, and it does so before the municipality of that line.
        if (!estados.contains(c[0])) {
            estados << c[0];
            uf.setParam(QStringLiteral("CODUF"), c[0]);
            uf.setParam(QStringLiteral("DESCUF"), c[2].toUpper());
            uf.setParam(QStringLiteral("CODIBGE"), c[1]);
            uf.exec();
        }
        // Codes follow the order of the file, starting at 1, so 0 is never given out. Counting by
        // the size of the map relies on each IBGE code appearing once: a repeat would replace its
        // entry, and the next line would get the same number again.
        const int codigo = int(codigos.size()) + 1;
        codigos.insert(c[3], codigo);
        mun.setParam(QStringLiteral("CODMUN"), codigo);
        mun.setParam(QStringLiteral("DESCMUN"), c[4].toUpper());
        mun.setParam(QStringLiteral("CODIBGE"), c[3]);
        mun.exec();
    }
    return codigos;
}

} // namespace

// Most codes below are fixed numbers, so a second run would insert the same codes again. TBCONFIG
// is updated and not inserted, so its row has to exist beforehand.
void CarregaDadosDemo(Database& main) {
    Transaction tr(main);
    const QMap<QString, int> municipio = carregaMunicipios(tr);
    // value() returns 0 for a key that is not in the map. As real codes start at 1, the check
    // below recognises a missing city by its 0.
    const int franca = municipio.value(QStringLiteral("3516200"));
    const int ribeirao = municipio.value(QStringLiteral("3543402"));
    const int saoPaulo = municipio.value(QStringLiteral("3550308"));
    if (!franca || !ribeirao || !saoPaulo) throw std::runtime_error("Municípios da demonstração ausentes.");

    const char* bairros[] = {"CENTRO", "JARDIM AMÉRICA", "VILA NOVA", "DISTRITO INDUSTRIAL", "BELA VISTA"};
    int codBairro = 0;
    for (const char* b : bairros)
        insere(tr, "TBBAIRRO", {{"CODBAI", ++codBairro}, {"DESCBAI", texto(b)}});
    // The names must follow the order of bairros above, because the loop numbers the rows from 1
    // in that order: DistritoIndustrial is 4 and belongs to the fourth text. A district inserted
    // in the middle of one list needs the same place in the other.
    enum { Centro = 1, JardimAmerica, VilaNova, DistritoIndustrial, BelaVista };

    // The office itself lives in Ribeirão Preto.
    Query cfg(tr,
              QStringLiteral("UPDATE TBCONFIG SET CODBAIRROEMP = :BAI, CODCIDADEEMP = :MUN, UFEMP = 'SP'"));
    // The statement has no WHERE, so it sets every row of TBCONFIG.
    cfg.setParam(QStringLiteral("BAI"), Centro);
    cfg.setParam(QStringLiteral("MUN"), ribeirao);
    cfg.exec();

    // The numbers are the instalments, the days between them and the days to the first one.
    // Condition 3 has 3 instalments, the first after 30 days and the others 30 days apart, hence
    // 30, 60 and 90.
    const struct {
        int codigo;
        const char* descricao;
        int parcelas, intervalo, primeira;
    } condicoes[] = {{1, "À VISTA", 1, 0, 0}, {2, "30 DIAS", 1, 0, 30}, {3, "30/60/90 DIAS", 3, 30, 30}};
    for (const auto& c : condicoes)
        insere(tr, "TBCONDPAGTO",
               {{"CODCOND", c.codigo},
                {"DESCCOND", texto(c.descricao)},
                {"NUMPARC", c.parcelas},
                {"INTERVALO", c.intervalo},
                {"DIAPRIPARC", c.primeira},
                {"TIPO", 0}});
    // These group codes are used again as literals further down: in the manufacturer's and
    // seller's group rates and in the products' group column. Changing one here means changing it
    // there.
    insere(tr, "TBGRUPO", {{"CODGRU", 1}, {"DESCGRU", texto("DEMO TÊNIS")}});
    insere(tr, "TBGRUPO", {{"CODGRU", 2}, {"DESCGRU", texto("DEMO SAPATOS")}});
    insere(tr, "TBMARCA", {{"CODMARCA", 1}, {"DESCMARCA", texto("DEMO PASSO FIRME")}});
    insere(tr, "TBCATEGORIA", {{"CODCAT", 1}, {"NOMECAT", texto("DEMO LOJAS DE CALÇADOS")}});
    insere(tr, "TBREGIAO", {{"CODREGIAO", 1}, {"NOMEREGIAO", texto("DEMO INTERIOR PAULISTA")}});

    // The manufacturer, with its payment conditions, groups and products.
    insere(tr, "TBREPRESENTADAS",
           {{"CODREP", 1},
            {"RAZSOC", texto("DEMO CALÇADOS PASSO FIRME LTDA")},
            {"FANTASIA", texto("DEMO PASSO FIRME")},
            {"NOMEREF", texto("DEMO PASSO FIRME")},
            {"LOGRADOURO", texto("AVENIDA DAS INDÚSTRIAS")},
            {"NUMEROLOGRADOURO", texto("1500")},
            {"CODBAIRRO", DistritoIndustrial},
            {"CEP", texto("14400-000")},
            {"CODMUNICIPIO", franca},
            {"UF", texto("SP")},
            {"FONE1", texto("1637220000")},
            {"EMAIL", texto("vendas@demo-passofirme.example")},
            {"EMAILRECPED", texto("pedidos@demo-passofirme.example")},
            {"CONTATO", texto("DEMO CARLOS")},
            {"FUNCAOCONTATO", texto("GERENTE COMERCIAL")},
            {"CNPJ", texto("10000001000190")},
            {"INSCEST", texto("310000000111")},
            {"DTINIREP", QDate(2024, 3, 1)},
            {"QTDDIASENTREGA", 30},
            {"TPCOMISSAO", 0},
            {"FATCOMISSAO", 5.0}});
    // Runs over the same array as the registry of conditions, so a condition added there is also
    // linked to the manufacturer.
    for (const auto& c : condicoes)
        insere(tr, "TBCONDREP",
               {{"CODREP", 1}, {"CODCOND", c.codigo}, {"VLMINPARC", 100.0}, {"COEFREP", 1.0}});
    // The group's description is stored again next to its rate, so the text must be kept equal to
    // the one in TBGRUPO.
    insere(tr, "TBGRUPOREP",
           {{"CODREP", 1}, {"CODGRU", 1}, {"FATCOM", 5.0}, {"DESCGRU", texto("DEMO TÊNIS")}});
    insere(tr, "TBGRUPOREP",
           {{"CODREP", 1}, {"CODGRU", 2}, {"FATCOM", 4.0}, {"DESCGRU", texto("DEMO SAPATOS")}});
    const struct {
        const char* codigo;
        const char* descricao;
        double preco;
        int grupo;
        QStringList cores;
    } produtos[] = {
        {"DEMO-001", "DEMO TÊNIS DE CORRIDA LEVE", 189.90, 1, {"PRETO", "BRANCO", "AZUL"}},
        {"DEMO-002", "DEMO TÊNIS CASUAL DE LONA", 119.50, 1, {"PRETO", "VERMELHO"}},
        {"DEMO-003", "DEMO SAPATO SOCIAL DE COURO", 249.00, 2, {"PRETO", "MARROM"}},
        {"DEMO-004", "DEMO MOCASSIM DE CAMURÇA", 159.00, 2, {"CARAMELO", "AZUL-MARINHO"}},
    };
    // Each product writes one row of its own, one per colour and one per size. DEMO-001, with
    // three colours and six sizes, makes ten rows.
    for (const auto& p : produtos) {
        // The reference drops the first five characters of the code, so "DEMO-001" becomes "REF
        // 001". A code with a prefix of another length would be cut in the wrong place.
        insere(tr, "TBPRODUTO",
               {{"REPPRO", 1},
                {"CODPRO", texto(p.codigo)},
                {"DESCPRO", texto(p.descricao)},
                {"UNPRO", texto("PR")},
                {"PRVENDA", p.preco},
                {"QTDEMB", 12.0},
                {"ATIVO", 0},
                {"CODGRUPO", p.grupo},
                {"CODMARCA", 1},
                {"REFPRO", QStringLiteral("REF ") + texto(p.codigo).mid(5)}});
        for (const QString& cor : p.cores)
            insere(tr, "TBGRADECORPRO", {{"REPPRO", 1}, {"CODPRO", texto(p.codigo)}, {"DESCCOR", cor}});
        // Both ends are included, so each product gets the six sizes 37 to 42.
        for (int tamanho = 37; tamanho <= 42; ++tamanho)
            insere(tr, "TBGRADETAMPRO",
                   {{"REPPRO", 1}, {"CODPRO", texto(p.codigo)}, {"DESCGRADE", QString::number(tamanho)}});
    }

    // The seller (code 1 is the administrator's own) and what he earns.
    insere(tr, "TBVENDEDOR",
           {{"CODVEND", 2},
            {"NOMEVEND", texto("DEMO JOÃO REPRESENTANTE")},
            {"ENDERECOVEND", texto("RUA DOS VENDEDORES, 45")},
            {"CODBAIVEND", BelaVista},
            {"CODCIDVEND", ribeirao},
            {"UFVEND", texto("SP")},
            {"FONE1VEND", texto("16988880000")},
            {"CPFVEND", texto("10000000108")},
            {"DTADMVEND", QDate(2024, 3, 1)},
            {"EMAILVEND", texto("joao@demo-escritorio.example")},
            {"ATIVO", 0},
            {"ATIVAALERTAMETA", 1}});
    insere(tr, "TBCOMISSAOVEND", {{"CODREP", 1}, {"CODVEND", 2}, {"FATCOM", 3.0}});
    // Only group 1 gets a rate for this seller; group 2 has no row in this table.
    insere(tr, "TBGRUPOVEND",
           {{"CODGRU", 1}, {"CODVEND", 2}, {"FATCOM", 3.0}, {"DESCGRU", texto("DEMO TÊNIS")}});

    insere(tr, "TBTRANSP",
           {{"CODTRANSP", 1},
            {"FANTRANSP", texto("DEMO TRANSPORTES")},
            {"NOMETRANSP", texto("DEMO TRANSPORTES RODOVIÁRIOS LTDA")},
            {"ENDTRANSP", texto("RODOVIA ANHANGUERA, KM 310")},
            {"CODBAITRANSP", DistritoIndustrial},
            {"CODCIDTRANSP", ribeirao},
            {"UFTRANSP", texto("SP")},
            {"CEPTRANSP", texto("14079-000")},
            {"CNPJTRANSP", texto("10000002000134")},
            {"IETRANSP", texto("310000000222")},
            {"FONE1TRANSP", texto("1633330000")},
            {"EMAILTRANSP", texto("coleta@demo-transportes.example")}});

    // The district comes from the enum and the city from the codes looked up at the start, so
    // neither depends on a number typed here. The tipo field also decides below which kind of
    // registration number is written.
    const struct {
        int codigo;
        const char* nome;
        const char* fantasia;
        const char* documento;
        int tipo; // 0 person, 1 company
        const char* rua;
        int bairro, cidade;
        const char* cep;
        const char* fone;
        const char* contato;
        const char* funcao;
        const char* dono;
    } clientes[] = {
        {1, "DEMO CALÇADOS CENTRAL LTDA", "DEMO CALÇADOS CENTRAL", "10000003000189", 1, "RUA GENERAL OSÓRIO",
         Centro, ribeirao, "14010-000", "1639410000", "DEMO MARIA COMPRADORA", "COMPRADORA",
         "DEMO PEDRO SÓCIO"},
        {2, "DEMO SAPATARIA BOA VIAGEM LTDA", "DEMO BOA VIAGEM", "10000004000123", 1, "AVENIDA PAULISTA",
         BelaVista, saoPaulo, "01310-100", "1130000000", "DEMO ANA GERENTE", "GERENTE", "DEMO RITA SÓCIA"},
        {3, "DEMO JOSÉ DA SILVA", "DEMO LOJA DO ZÉ", "10000000280", 0, "RUA DO COMÉRCIO", VilaNova, franca,
         "14400-100", "1637000000", "DEMO JOSÉ DA SILVA", "PROPRIETÁRIO", "DEMO JOSÉ DA SILVA"},
    };
    // Each client gets three rows tied by CODCLI: the client, one contact and one owner. The
    // contact and the owner are each number 1 of their client and marked "S" as the default.
    for (const auto& c : clientes) {
        // Some values are derived from the code so that the clients differ: client 2 gets street
        // number 200 and the year 2010. For a company the registration number ends in the code
        // padded to four digits, so client 1 gets "310000000001"; a person gets a fixed number.
        insere(tr, "TBCLIENTE",
               {{"CODCLI", c.codigo},
                {"TPCLI", c.tipo},
                {"NOMECLI", texto(c.nome)},
                {"FANTASIACLI", texto(c.fantasia)},
                {"DTCADASTROCLI", QDate(2025, 1, 10)},
                {"CODCAT", 1},
                {"LOGRADOUROCLI", texto(c.rua)},
                {"NUMLOGRADOURO", QString::number(100 * c.codigo)},
                {"CODBAIRROCLI", c.bairro},
                {"CODCIDADECLI", c.cidade},
                {"UFCLI", texto("SP")},
                {"CEPCLI", texto(c.cep)},
                {"CNPJCPFCLI", texto(c.documento)},
                {"DTFUNDNASCCLI", QDate(2000 + 5 * c.codigo, 5, 20)},
                {"INSCESTRGCLI", c.tipo == 1
                                     ? QVariant(QStringLiteral("31000000%1").arg(c.codigo, 4, 10, QChar('0')))
                                     : QVariant(QStringLiteral("12345678"))},
                {"FONE1CLI", texto(c.fone)},
                {"EMAILCLI", QStringLiteral("compras%1@demo-cliente.example").arg(c.codigo)},
                {"CODVENDCLI", 2},
                {"CODREGIAO", 1},
                {"CODTRANSP", 1},
                {"LIMITECLI", 5000.0},
                {"RESTRINGECLI", 1},
                {"PREDIOPRO", 1},
                {"INCLUIDO", QStringLiteral("S")},
                {"DTINCLUIDO", QDate(2025, 1, 10)},
                {"STCLIENTE", QStringLiteral("P")},
                {"OBS", texto("CLIENTE DE DEMONSTRAÇÃO.")}});
        insere(tr, "TBCONTATO",
               {{"CODCLI", c.codigo},
                {"CODCONTATO", 1},
                {"NOMECONTATO", texto(c.contato)},
                {"FONE1CONTATO", texto(c.fone)},
                {"FUNCCONTATO", texto(c.funcao)},
                {"EMAILCONTATO", QStringLiteral("contato%1@demo-cliente.example").arg(c.codigo)},
                {"SELCONTPADRAO", QStringLiteral("S")}});
        // The single owner holds the whole 100 percent, so a second owner added here would need
        // the share divided.
        insere(tr, "TBPROPCLI",
               {{"CODCLI", c.codigo},
                {"CODPROPCLI", 1},
                {"NOMEPROPCLI", texto(c.dono)},
                {"FONE1PROCLI", texto(c.fone)},
                {"PERCPARTPROCLI", 100.0},
                {"SELPROPPADRAO", QStringLiteral("S")}});
    }

    // Finance: charge types, payment forms, the cash accounts with their chart of
    // accounts and histories, and a few open titles of the first two clients — some
    // late, one partly paid — so that listing, settling and the cash flow can be tried.
    const char* cobrancas[] = {"CARTEIRA", "BOLETO BANCÁRIO", "CHEQUE"};
    // Codes follow the order of the array, and the titles below refer to them by number: 1 is
    // CARTEIRA and 2 is BOLETO BANCÁRIO. Reordering the array would change the charge type of
    // those titles.
    int codCob = 0;
    for (const char* c : cobrancas)
        insere(tr, "TBTIPOCOB", {{"CODCOB", ++codCob}, {"DESCCOB", texto(c)}, {"TIPO", 0}});
    // Form codes come from the generator, which starts after the office's own cash form.
    const struct {
        const char* descricao;
        int tipo, especie;
    } formas[] = {{"CHEQUE À VISTA", 0, 2}, {"CHEQUE PRÉ-DATADO", 1, 2}, {"BOLETO A PRAZO", 1, 3}};
    for (const auto& f : formas)
        insere(tr, "TBFORMAPGTO",
               {{"DESCFORMA", texto(f.descricao)}, {"TIPO", f.tipo}, {"ATIVO", 0}, {"ESPECIE", f.especie}});
    insere(tr, "TBCONTA", {{"CODCONTA", 1}, {"DESCCONTA", texto("DEMO CAIXA DO ESCRITÓRIO")}, {"SALDOATUAL", 0.0}});
    insere(tr, "TBCONTA", {{"CODCONTA", 2}, {"DESCCONTA", texto("DEMO CONTA MOVIMENTO")}, {"SALDOATUAL", 0.0}});
    // TIPO separates the two groups: 0 for income, 1 for expenses.
    insere(tr, "TBGRUPOCONTA", {{"CODGRUCONTA", 1}, {"DESCGRUCONTA", texto("RECEITAS")}, {"TIPO", 0}});
    insere(tr, "TBGRUPOCONTA", {{"CODGRUCONTA", 2}, {"DESCGRUCONTA", texto("DESPESAS")}, {"TIPO", 1}});
    // The first two digits of each account code match its group, as in "0200001" for group 2, and
    // the order number starts again at 1 within each group.
    const struct {
        const char* codigo;
        int grupo;
        const char* descricao;
        int ordem;
    } planos[] = {{"0100001", 1, "COMISSÕES RECEBIDAS", 1},
                  {"0100002", 1, "RECEBIMENTO DE CLIENTES", 2},
                  {"0200001", 2, "ALUGUEL", 1},
                  {"0200002", 2, "DESPESAS DE VIAGEM", 2}};
    for (const auto& p : planos)
        insere(tr, "TBPLANOCONTA",
               {{"CODPLACON", texto(p.codigo)},
                {"CODGRUCONTA", p.grupo},
                {"DESCPLACONTA", texto(p.descricao)},
                {"ORDEMPLANO", p.ordem}});
    insere(tr, "TBHISTPAD", {{"CODHIST", 1}, {"DESCHIST", texto("RECEBIMENTO DE CLIENTE")}});
    insere(tr, "TBHISTPAD", {{"CODHIST", 2}, {"DESCHIST", texto("PAGAMENTO DE DESPESA")}});
    insere(tr, "TBCENTROCUSTO", {{"CODCENTRO", 1}, {"DESCCENTRO", texto("ESCRITÓRIO")}});
    insere(tr, "TBPROVEDORCUSTO", {{"CODPROV", 1}, {"DESCPROV", texto("DEMO PROVEDOR GERAL")}});

    // Read once, so that all dates below are counted from the same day even if the load runs past
    // midnight.
    const QDate hoje = QDate::currentDate();
    // emitidoHa counts days back and venceEm counts days forward, so a negative venceEm is a late
    // title. The first one was issued 75 days ago and fell due 45 days ago, 30 days after issue;
    // the next two fall due 60 and 90 days after issue. Being relative to today, the set has late
    // and future titles whenever it is loaded.
    const struct {
        int cliente;
        const char* codigo;
        int emitidoHa, venceEm; // days from today
        double valor, resta;
        int cobranca;
        const char* obs;
    } titulos[] = {
        {1, "DEMO-0001/1", 75, -45, 850.00, 850.00, 2, "PEDIDO DE DEMONSTRAÇÃO"},
        {1, "DEMO-0001/2", 75, -15, 850.00, 350.00, 2, "PEDIDO DE DEMONSTRAÇÃO"},
        {1, "DEMO-0001/3", 75, 15, 850.00, 850.00, 2, "PEDIDO DE DEMONSTRAÇÃO"},
        {1, "DEMO-0002/1", 10, 20, 1299.90, 1299.90, 1, ""},
        {2, "DEMO-0003/1", 40, -10, 2450.00, 2450.00, 2, ""},
        {2, "DEMO-0003/2", 40, 20, 2450.00, 2450.00, 2, ""},
    };
    for (const auto& t : titulos) {
        // True only for DEMO-0001/2, where 350.00 of 850.00 is left. The other titles repeat the
        // same literal in both fields, so comparing the doubles is exact.
        const bool parcial = t.resta < t.valor;
        const QString nota = QStringLiteral("Incluído: %1 por: ADMIN")
                                 .arg(hoje.addDays(-t.emitidoHa).toString(QStringLiteral("dd/MM/yyyy")));
        // The terms every row of the title carries: the open title, its ledger row and
        // the row of the part already paid.
        const std::vector<Coluna> termos = {{"CODCLI", t.cliente},
                                            {"CODTIT", texto(t.codigo)},
                                            {"CODPAG", t.cobranca},
                                            {"DTEMITIT", hoje.addDays(-t.emitidoHa)},
                                            {"DTVENTIT", hoje.addDays(t.venceEm)},
                                            {"CODVEND", 2},
                                            {"TPCALCJUR", 0},
                                            {"FATJUROS", 0.1},
                                            {"TPCALCMULTA", 0},
                                            {"FATMULTA", 2.0},
                                            {"OBSTIT", texto(t.obs)},
                                            {"TPPAG", 0},
                                            {"PERCCOMISSAOLIQ", 0.0},
                                            {"CODBANCOBOL", 0}};
        // Copies the shared terms and adds the columns of one row. A column already in termos must
        // not be passed again, since insere() would then name it twice in the statement.
        auto com = [&](std::initializer_list<Coluna> proprias) {
            std::vector<Coluna> colunas = termos;
            colunas.insert(colunas.end(), proprias);
            return colunas;
        };
        // TBTITULOR gets the title as it stands now and TBMOVIR gets it as it was issued. For
        // DEMO-0001/2 the first row has status "P", 350.00 left and 500.00 paid, while the ledger
        // row has status "A", the full 850.00 left and no payment. For an unpaid title the two
        // rows are alike.
        for (const char* tabela : {"TBTITULOR", "TBMOVIR"}) {
            // The name is wrapped in a QByteArray to compare its text; comparing two char pointers
            // would compare addresses.
            const bool razao = QByteArray(tabela) == "TBMOVIR";
            insere(tr, tabela,
                   com({{"STTIT", QString::fromLatin1(parcial && !razao ? "P" : "A")},
                        {"VLTIT", t.valor},
                        {"VLRESTA", razao ? t.valor : t.resta},
                        {"VLPAGTIT", parcial && !razao ? QVariant(t.valor - t.resta) : QVariant()},
                        {"OBSTITSIS", nota}}));
        }
        // The payment is a ledger row of its own with status "B": for DEMO-0001/2, 500.00 paid and
        // 350.00 left, which must add up to the 850.00 of the title. It is dated on the due date,
        // in keeping with the zero interest and fine.
        if (parcial)
            insere(tr, "TBMOVIR",
                   com({{"STTIT", QStringLiteral("B")},
                        {"DTPAGTIT", hoje.addDays(t.venceEm)},
                        {"VLTIT", t.valor - t.resta},
                        {"VLPAGTIT", t.valor - t.resta},
                        {"VLRESTA", t.resta},
                        {"VLJUROSBAIXA", 0.0},
                        {"VLMULTABAIXA", 0.0},
                        {"VALDESCONTO", 0.0},
                        {"OBSTITSIS", QStringLiteral("Baixando em: %1, por: ADMIN")
                                          .arg(hoje.addDays(t.venceEm).toString(QStringLiteral("dd/MM/yyyy")))}}));
    }
    // The only commit of the load. Every exception thrown above, such as a malformed municipality
    // line or an absent city, leaves the function without reaching it.
    tr.commit();
}

} // namespace velmora
