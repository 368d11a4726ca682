// Fills a main database with 100k clients (one owner and two contacts each, one
// of them the default) and times the client search's listing, from the click on
// "&Listar clientes" to the first rows painted in the grid, for typical prefixes
// of each kind of search (name, trade name, document, registration), blank
// content and the neighbourhood/city filters. Prints median and p95 per kind and
// overall.
//
//   build/bench/clients/bench_clients [clients] [runs per prefix]
#include "BenchTelas.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "registries/TFPesCliGen.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace velmora;

namespace {

// The 32 first names and 21 surnames make 672 full names, so 100,000 clients hold each one about
// 149 times. The name searches depend on these words: "M" begins MARIA, MARCOS and MARCIA, about
// 9,400 clients, "JOSE SI" fits JOSE SILVA alone, and "ZZZ" begins none of them.
const char* kNomes[] = {"MARIA",    "JOSE",    "ANA",    "JOAO",    "ANTONIO", "FRANCISCA", "CARLOS",
                        "PAULO",    "ADRIANA", "LUCAS",  "JULIANA", "MARCOS",  "MARCIA",    "LUIZ",
                        "FERNANDA", "PEDRO",   "RAFAEL", "ALINE",   "GABRIEL", "CAMILA",    "BRUNO",
                        "RODRIGO",  "EDUARDO", "FELIPE", "GUSTAVO", "BEATRIZ", "THIAGO",    "HELENA",
                        "OTAVIO",   "IRENE",   "WAGNER", "YASMIN"};
const char* kSobrenomes[] = {"SILVA",   "SANTOS", "OLIVEIRA", "SOUZA",  "RODRIGUES", "FERREIRA", "ALVES",
                             "PEREIRA", "LIMA",   "GOMES",    "COSTA",  "RIBEIRO",   "MARTINS",  "CARVALHO",
                             "ALMEIDA", "LOPES",  "SOARES",   "VIEIRA", "BARBOSA",   "ROCHA",    "DIAS"};
const char* kRamos[] = {"MODAS",     "CALCADOS", "MERCADINHO", "BAZAR",
                        "PAPELARIA", "FARMACIA", "CONFECCOES", "LOJA"};

// The array is taken by reference so that N is deduced and a list can grow without a change here.
// The distribution includes both ends, hence N - 1.
template <size_t N> QString sorteia(const char* (&lista)[N], std::mt19937& rng) {
    return QString::fromLatin1(lista[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

using bench::Medidas;
using bench::SemCaixas;

class Janela : public PrincipalBase {
public:
    Janela() : PrincipalBase(0) {}
};

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this must come first. A
    // platform already set in the environment is kept, which lets the run use a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int clientes = argc > 1 ? std::atoi(argv[1]) : 100000;
    // With 0 runs, which atoi also gives for text that is no number, the groups stay empty and
    // Medidas prints nothing for them.
    const int rodadas = argc > 2 ? std::atoi(argv[2]) : 5;
    // Declared before the window, so it is destroyed after it and the database files outlive the
    // window's connections.
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());
    InstallRoot::setPath(dir.path());
    InstallRoot::ensureDir("DADOS");
    SchemaRunner::createDatabase(InstallRoot::mainDatabase(), SchemaKind::Main).detach();
    SchemaRunner::createDatabase(InstallRoot::localDatabase(), SchemaKind::Local).detach();

    Janela w;
    w.FbData = Database::attach(InstallRoot::mainDatabase());
    w.FbLocal = Database::attach(InstallRoot::localDatabase());

    // The fixed seed repeats the same clients from run to run with the same build, so figures can
    // be compared. The standard leaves the distributions' exact results to the library, so another
    // toolchain may draw other clients.
    std::mt19937 rng(20261217);
    const int bairros = 60, cidades = 40;
    QElapsedTimer t;
    t.start();
    {
        // One transaction holds the whole filling, which spares a commit per row. The searches run
        // in other transactions and see the rows only because of the commit at the end of this
        // block.
        Transaction tr(w.FbData);
        Query uf(tr, "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('CE', 'CEARA')");
        uf.exec();
        Query b(tr, "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (:C, :D)");
        for (int i = 1; i <= bairros; ++i) {
            b.setParam("C", i);
            // Padding to three digits ("BAIRRO 007") keeps alphabetical order equal to code order.
            b.setParam("D", QString("BAIRRO %1").arg(i, 3, 10, QChar('0')));
            b.exec();
        }
        Query m(tr, "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (:C, :D)");
        for (int i = 1; i <= cidades; ++i) {
            m.setParam("C", i);
            m.setParam("D", QString("CIDADE %1").arg(i, 3, 10, QChar('0')));
            m.exec();
        }
        Query cli(
            tr, "INSERT INTO TBCLIENTE (CODCLI, TPCLI, NOMECLI, FANTASIACLI, CNPJCPFCLI, INSCESTRGCLI, "
                "CODBAIRROCLI, CODCIDADECLI, UFCLI, FONE1CLI, FONE2CLI, INCLUIDO, STCLIENTE, OBS) "
                "VALUES (:COD, 1, :NOME, :FANT, :DOC, :INSC, :BAI, :CID, 'CE', '8532221100', '85988887777', "
                "'S', 'P', 'CLIENTE DE TESTE')");
        Query prop(tr, "INSERT INTO TBPROPCLI (CODCLI, CODPROPCLI, NOMEPROPCLI, CPFPROCLI, PERCPARTPROCLI, "
                       "SELPROPPADRAO) VALUES (:COD, 1, :NOME, '52998224725', 100, 'S')");
        Query cont(tr, "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, FUNCCONTATO, SELCONTPADRAO) "
                       "VALUES (:COD, :N, :NOME, 'COMPRADOR', :PADRAO)");
        std::uniform_int_distribution<int> qualBairro(1, bairros), qualCidade(1, cidades), digito(0, 9);
        for (int i = 1; i <= clientes; ++i) {
            const QString nome = sorteia(kNomes, rng) + ' ' + sorteia(kSobrenomes, rng);
            QString insc;
            // Nine independent digits, leading zeros included, so each further digit of a prefix
            // leaves about a tenth of the clients: "0" fits some 10,000 of 100,000 and "1234"
            // about 10.
            for (int k = 0; k < 9; ++k)
                insc += QChar('0' + digito(rng));
            // Distinct 14-digit numbers spread over the whole range.
            const QString doc =
                QString::number(10000000000000LL + qint64(i) * 829000001LL % 89999999999999LL);
            cli.setParam("COD", i);
            cli.setParam("NOME", nome);
            cli.setParam("FANT", sorteia(kRamos, rng) + ' ' + sorteia(kNomes, rng));
            // Client 1 gets 10000829000001 and client 100,000 gets 92900000100000; the remainder
            // first wraps at client 108,565. With 100,000 clients, 12,062 documents begin with
            // "1", 12 with "1234" and none with "5555555".
            cli.setParam("DOC", doc);
            cli.setParam("INSC", insc);
            cli.setParam("BAI", qualBairro(rng));
            cli.setParam("CID", qualCidade(rng));
            cli.exec();
            prop.setParam("COD", i);
            prop.setParam("NOME", nome);
            prop.exec();
            for (int n = 1; n <= 2; ++n) {
                cont.setParam("COD", i);
                cont.setParam("N", n);
                cont.setParam("NOME", sorteia(kNomes, rng));
                // The second contact is the default and the first is not, so a client has exactly
                // one row marked "S".
                cont.setParam("PADRAO", n == 2 ? "S" : "N");
                cont.exec();
            }
        }
        tr.commit();
    }
    std::printf("clients: %d with 1 owner and 2 contacts each (filled in %.1f s)\n", clientes,
                t.elapsed() / 1000.0);

    SemCaixas caixas;
    // Must be in place before the first search: a real box would wait for an answer and stop the
    // run.
    Messages::setSink(&caixas);
    TFPesCliGen* dlg = FPesCliGen();
    // The dialog has to be visible, since repaint() does nothing on a hidden widget and the
    // painting would drop out of the times.
    dlg->show();
    // The widgets are found by object name, and findChild gives null for an unknown one, so a
    // widget renamed in the dialog must be renamed here too.
    auto* conteudo = dlg->findChild<QLineEdit*>("EdNomCli");
    auto* tipo = dlg->findChild<QComboBox*>("CbTpCons");
    auto* bairro = dlg->findChild<QComboBox*>("CbBairro");
    auto* cidade = dlg->findChild<QComboBox*>("CbCidade");

    struct Busca {
        // Index in the CbTpCons combo: 0 name, 1 trade name, 2 document, 3 registration, in the
        // order of the groups below.
        int tipo;
        const char* texto;
        int bairro; // combo index, 0 none
        int cidade;
    };
    // The cases run from broad to narrow. With 100,000 clients, one of 60 neighbourhoods leaves
    // about 1,700 and one of 40 cities 2,500, while "M" with both filters leaves about 4.
    const struct {
        const char* nome;
        std::vector<Busca> buscas;
    } grupos[] = {
        {"Nome/Razao Social",
         {{0, "M", 0, 0},
          {0, "MA", 0, 0},
          {0, "MARIA", 0, 0},
          {0, "JOSE SI", 0, 0},
          {0, "thiago dias", 0, 0},
          {0, "ZZZ", 0, 0}}},
        {"Fantasia", {{1, "L", 0, 0}, {1, "MODAS", 0, 0}, {1, "BAZAR JO", 0, 0}, {1, "farmacia ana", 0, 0}}},
        {"CNPJ/CPF", {{2, "1", 0, 0}, {2, "12", 0, 0}, {2, "1234", 0, 0}, {2, "5555555", 0, 0}}},
        {"Insc. Estadual/RG", {{3, "0", 0, 0}, {3, "12", 0, 0}, {3, "1234", 0, 0}, {3, "98765", 0, 0}}},
        {"blank content", {{0, "", 0, 0}, {1, "", 0, 0}, {2, "", 0, 0}, {3, "", 0, 0}}},
        {"neighbourhood/city", {{0, "", 5, 0}, {0, "", 0, 7}, {0, "M", 5, 7}, {2, "1", 3, 0}}},
    };
    Medidas geral;
    for (const auto& g : grupos) {
        Medidas m;
        for (const Busca& b : g.buscas) {
            for (int r = 0; r < rodadas; ++r) {
                // All four fields are set on each run, so nothing stays from the search before.
                // The events they raise are handled before the clock starts and are not counted.
                tipo->setCurrentIndex(b.tipo);
                conteudo->setText(QString::fromLatin1(b.texto));
                bairro->setCurrentIndex(b.bairro);
                cidade->setCurrentIndex(b.cidade);
                QApplication::processEvents();
                QElapsedTimer relogio;
                relogio.start();
                dlg->cxButton1Click();
                // repaint() paints at once, where update() would only queue the request, so the
                // rows are drawn inside the measured time. The events still pending are then
                // handled and counted as well.
                dlg->grid()->viewport()->repaint();
                QApplication::processEvents();
                const double ms = double(relogio.nsecsElapsed()) / 1e6;
                m.ms.push_back(ms);
                geral.ms.push_back(ms);
                // One line per search, from its first run; the later runs show only in the
                // summaries. The temporary byte array behind the quoted text lives until printf
                // returns.
                if (r == 0)
                    std::printf(
                        "  %-18s kind %d %-14s bairro %d cidade %d: %6d rows in the first batch, %7.2f ms\n",
                        g.nome, b.tipo, (QString("'") + b.texto + "'").toLatin1().constData(), b.bairro,
                        b.cidade, dlg->dados()->rowCount(), ms);
            }
        }
        // With 5 runs the name group holds 30 times, and its p95 is index 28 of the sorted list,
        // the second slowest.
        m.imprime(g.nome);
    }
    geral.imprime("all searches");
    // Counted per run: a search that ends in a box on each of 5 runs adds 5.
    std::printf("empty results (message shown): %d\n", caixas.vazias);
    // The sink is a local of main, so its pointer is taken back before it goes out of scope.
    Messages::setSink(nullptr);
    return 0;
}
