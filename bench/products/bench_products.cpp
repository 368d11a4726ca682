// Types product descriptions, references and codes letter by letter into the
// product search restricted to one manufacturer, over 200k products of 20
// manufacturers with colours and sizes, and times every keystroke: the key, the
// search it runs (first page of rows with group and brand names, the colours and
// sizes of the first row) and the repaint. Prints median, p95 and maximum in ms.
//
//   build/bench/bench_products [products] [words typed per column]
#include "core/FirebirdEnv.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "registries/ListaProdutos.h"
#include "registries/TFPesqPro.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace velmora;

namespace {

const char* kTipos[] = {"SANDALIA", "SAPATO",   "BOTA",    "TENIS", "CHINELO",  "SAPATILHA", "MOCASSIM",
                        "SCARPIN",  "RASTEIRA", "TAMANCO", "BOLSA", "CARTEIRA", "CINTO",     "MOCHILA"};
const char* kMateriais[] = {"COURO", "SINTETICO", "LONA", "CAMURCA", "VERNIZ", "NAPA", "TECIDO", "BORRACHA"};
const char* kDetalhes[] = {"FEMININA", "MASCULINO", "INFANTIL", "SALTO ALTO", "SALTO BAIXO", "CASUAL",
                           "SOCIAL",   "ESPORTIVO", "CONFORTO", "PLATAFORMA", "BICO FINO",   "VELCRO"};
const char* kCores[] = {"PRETO", "BRANCO", "MARROM", "NUDE", "AZUL", "VERMELHO", "CARAMELO", "PRATA"};
const char* kTams[] = {"33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44"};

// N is deduced from the array, so a list can grow with no change here. The distribution includes
// both ends, hence N - 1.
template <size_t N> const char* sorteia(const char* (&lista)[N], std::mt19937& rng) {
    return lista[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

// Gathers samples in milliseconds. Printing sorts them in place, which loses the typing order, and
// needs at least one sample for the index and for back().
struct Medidas {
    std::vector<double> ms;
    void imprime(const char* nome) {
        std::sort(ms.begin(), ms.end());
        // The position is rounded down: of 360 sorted keys the median is position 180 and the p95
        // position 342.
        auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]; };
        std::printf("%-34s keys %4zu  median %6.2f ms  p95 %6.2f ms  max %7.2f ms\n", nome, ms.size(),
                    pct(0.5), pct(0.95), ms.back());
    }
};

// sendEvent returns only after the field has handled the event, so the caller can time the key
// around this call. Qt's codes for letters are the upper-case ones ('a' becomes 0x41, Key_A); the
// character itself, case kept, travels in the event's text, which is what a line edit inserts.
void tecla(QLineEdit* ed, QChar c) {
    const int codigo = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, codigo, Qt::NoModifier, QString(c));
    QApplication::sendEvent(ed, &press);
    QKeyEvent release(QEvent::KeyRelease, codigo, Qt::NoModifier, QString(c));
    QApplication::sendEvent(ed, &release);
}

// A box would wait for a person: count them instead.
struct CaixasContadas : MessageSink {
    int n = 0;
    // Answers true at once, so the code that asked carries on without a window.
    bool show(MessageKind, QWidget*, const QString&, const QString&, bool) override {
        ++n;
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when it is built. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int palavras = argc > 2 ? std::atoi(argv[2]) : 30;
    const int representadas = 20;
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());
    Database db = SchemaRunner::createDatabase(dir.path() + "/produtos.fdb", SchemaKind::Main);

    // The fixed seed keeps both the catalogue and the words typed the same from run to run.
    std::mt19937 rng(20261217);
    struct Produto {
        int rep;
        QString codigo, descricao, referencia;
    };
    std::vector<Produto> produtos;
    produtos.reserve(size_t(total));
    QElapsedTimer t;
    t.start();
    {
        Transaction tr(db);
        for (int g = 1; g <= 12; ++g) {
            Query q(tr, "INSERT INTO TBGRUPO (CODGRU, DESCGRU) VALUES (:C, :D)");
            q.setParam("C", g);
            q.setParam("D", QString("GRUPO %1").arg(g));
            q.exec();
            Query m(tr, "INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (:C, :D)");
            m.setParam("C", g);
            m.setParam("D", QString("MARCA %1").arg(g));
            m.exec();
        }
        for (int r = 1; r <= representadas; ++r) {
            Query q(tr, "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (:C, :R, :F)");
            q.setParam("C", r);
            q.setParam("R", QString("FABRICA %1 SA").arg(r));
            q.setParam("F", QString("FABRICA %1").arg(r));
            q.exec();
        }
        Query ins(tr,
                  "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, QTDEMB, ATIVO, CODGRUPO, "
                  "CODMARCA, REFPRO) VALUES (:R, :C, :D, 'PR', :P, 12, 0, :G, :M, :F)");
        Query cor(tr, "INSERT INTO TBGRADECORPRO (REPPRO, CODPRO, DESCCOR) VALUES (:R, :C, :D)");
        Query tam(tr, "INSERT INTO TBGRADETAMPRO (REPPRO, CODPRO, DESCGRADE) VALUES (:R, :C, :D)");
        // Prices are drawn in cents, 10.00 to 400.00. Groups and brands exist from 1 to 12, so a
        // drawn 0 gives a product whose code has no row in those tables.
        std::uniform_int_distribution<int> preco(1000, 40000), grupo(0, 12), n(1, 3);
        for (int i = 0; i < total; ++i) {
            Produto p;
            // Products are dealt out in turns: i = 0 goes to manufacturer 1, 19 to 20, and 20 to 1
            // again. The 20 products of one turn share a code, since i / 20 is the same, so a
            // product is identified by manufacturer and code together.
            p.rep = i % representadas + 1;
            p.codigo = QString::number(100000 + i / representadas);
            p.descricao = QString("%1 %2 %3 %4")
                              .arg(sorteia(kTipos, rng), sorteia(kMateriais, rng), sorteia(kDetalhes, rng))
                              .arg(i / representadas);
            // left(3) keeps three letters of the type and cuts off the dash and the unfilled %2: i
            // = 20 with BOTA gives BOT140.
            p.referencia =
                QString("%1-%2").arg(sorteia(kTipos, rng)).left(3) + QString::number(i * 7 % 99991);
            ins.setParam("R", p.rep);
            ins.setParam("C", p.codigo);
            ins.setParam("D", p.descricao);
            ins.setParam("P", preco(rng) / 100.0);
            ins.setParam("G", grupo(rng));
            ins.setParam("M", grupo(rng));
            ins.setParam("F", p.referencia);
            ins.exec();
            for (int k = n(rng); k > 0; --k) {
                cor.setParam("R", p.rep);
                cor.setParam("C", p.codigo);
                cor.setParam("D", QString(sorteia(kCores, rng)));
                cor.exec();
                tam.setParam("R", p.rep);
                tam.setParam("C", p.codigo);
                tam.setParam("D", QString(sorteia(kTams, rng)));
                tam.exec();
            }
            produtos.push_back(std::move(p));
        }
        tr.commit();
    }
    std::printf("products: %d over %d manufacturers, with colours and sizes (inserted in %.1f s)\n", total,
                representadas, t.elapsed() / 1000.0);

    CaixasContadas caixas;
    // Installed before the dialog exists, so that no box can hold up the run. caixas is a local of
    // main, so the sink is taken away again before it goes out of scope.
    Messages::setSink(&caixas);
    PrincipalBase principal(0);
    // db is moved from and must not be used after this; the transaction that filled it has already
    // ended with its block.
    principal.FbData = std::move(db);
    TFPesqPro dlg;
    dlg.show();
    // Both widgets are found by object name, so renaming them in the dialog means changing these
    // strings too.
    auto* ed = dlg.findChild<QLineEdit*>("EdConteudo");
    auto* por = dlg.findChild<QComboBox*>("CbPesquisarPor");
    const int rep = 7;
    // This global, not an argument, carries the manufacturer to the search, so it is set before
    // the first key.
    CodRepPesqPro = rep;
    // Holds pointers into produtos, which must not grow from here on.
    std::vector<const Produto*> daRep;
    for (const Produto& p : produtos)
        if (p.rep == rep) daRep.push_back(&p);
    // Needs at least one product of manufacturer 7, or size() - 1 wraps around. The first one is i
    // = 6, so the run needs 7 products or more.
    std::uniform_int_distribution<size_t> qual(0, daRep.size() - 1);

    const struct {
        const char* nome;
        int indice;
        QString Produto::*campo;
    } colunas[] = {{"Descrição", 0, &Produto::descricao},
                   {"Referência", 1, &Produto::referencia},
                   {"Código", 2, &Produto::codigo}};
    Medidas todas;
    Medidas partes[3];
    for (const auto& c : colunas) {
        por->setCurrentIndex(c.indice);
        Medidas m;
        int errados = 0;
        for (int i = 0; i < palavras; ++i) {
            const Produto* alvo = daRep[qual(rng)];
            // Types at most 12 letters: a description gives 12 keystrokes, while a code such as
            // 100042 gives only 6, so the columns have different numbers of samples.
            const QString texto = (alvo->*c.campo).left(12);
            ed->clear();
            // Handles what clearing the field set off before the clock starts, so it is not
            // charged to the first letter.
            QApplication::processEvents();
            for (QChar ch : texto) {
                QElapsedTimer k;
                k.start();
                tecla(ed, ch);
                const qint64 t1 = k.nsecsElapsed();
                // Called directly, so the search runs within this keystroke's time. The readings
                // are cumulative and the parts are their differences: t1 = 0.2 ms, t2 = 3.2 ms and
                // an end at 4.0 ms give 0.2 for the key, 3.0 for the search and 0.8 for the
                // repaint.
                dlg.Pesquisa();
                const qint64 t2 = k.nsecsElapsed();
                QApplication::processEvents();
                const double ms = k.nsecsElapsed() / 1e6;
                partes[0].ms.push_back(t1 / 1e6);
                partes[1].ms.push_back((t2 - t1) / 1e6);
                partes[2].ms.push_back(ms - t2 / 1e6);
                m.ms.push_back(ms);
                todas.ms.push_back(ms);
            }
            bool achou = false;
            const RowsModel* dados = dlg.lista()->produtos();
            for (int r = 0; dados && r < dados->rowCount() && !achou; ++r)
                achou = dados->value(r, "CODPRO").toString() == alvo->codigo;
            // The model loads its rows in pages, so a product missing from the loaded ones counts
            // as an error only when nothing is left to fetch. With more pages to come, the result
            // is left undecided.
            if (!achou && dados && !dados->canFetchMore({})) ++errados;
        }
        if (errados) std::printf("  (%d products not found: the search is wrong)\n", errados);
        m.imprime(QString("manufacturer %1, by %2").arg(rep).arg(c.nome).toUtf8().constData());
    }
    todas.imprime("all keystrokes");
    // Each part is sorted by itself, so the medians and percentiles of the three need not add up
    // to those of the whole keystroke.
    partes[0].imprime("  of which the key");
    partes[1].imprime("  of which the search");
    partes[2].imprime("  of which the repaint");
    if (caixas.n) std::printf("  (%d searches found nothing)\n", caixas.n);
    Messages::setSink(nullptr);
    return 0;
}
