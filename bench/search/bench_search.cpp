// Types names letter by letter into the search dialog over 100k customer names
// and times every keystroke (key press and release, the search, the grid's
// repaint). The table has no index on NOME, so ORDER BY sorts when the query
// opens; a copy of it with an index on NOME is the registries' case (the engine
// walks the index, and the dialog jumps through it to a far name). Prints median,
// p95 and maximum in ms for these setups:
//   - ORDER BY NOME, one dialog session for all names (rows read stay read);
//   - ORDER BY NOME, fresh rows for every name (each name pays its own reading);
//   - no ORDER BY (names in random order), fresh rows for every name;
//   - the same three over the indexed copy;
//   - the fresh-rows cases again at a typist's pace: a pause after the dialog opens
//     and between keys (the dialog reads ahead while idle), which is what a user
//     of the search meets.
// For the fresh-rows cases it also times the dialog's opening: from the query's open
// to the first rows painted in the grid.
//
//   build/bench/bench_search [rows] [names]
#include "../BenchComum.h"
#include "core/FirebirdEnv.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "ui/TFPesquisa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace velmora;

namespace {

const char* kNomes[] = {
    "Maria",      "José",    "Ana",      "João",      "Antônio",  "Francisca", "Carlos",
    "Paulo",      "Adriana", "Lucas",    "Juliana",   "Marcos",   "Márcia",    "Luiz",
    "Fernanda",   "Pedro",   "Patrícia", "Rafael",    "Aline",    "Gabriel",   "Sebastião",
    "Camila",     "Marcelo", "Sandra",   "Bruno",     "Letícia",  "Rodrigo",   "Vitória",
    "Eduardo",    "Tatiane", "Felipe",   "Raimunda",  "Gustavo",  "Cláudia",   "Mateus",
    "Beatriz",    "Thiago",  "Débora",   "Vinícius",  "Helena",   "Otávio",    "Irene",
    "Wellington", "Zuleide", "Quitéria", "Ubirajara", "Nathália", "Kléber",    "Yasmin"};
const char* kMeios[] = {"Aparecida", "de Souza",  "dos Santos", "Cristina", "Henrique", "da Silva",
                        "de Jesus",  "Augusto",   "Eduarda",    "Luíza",    "Carolina", "",
                        "",          "Conceição", "Vitor",      "Alves"};
const char* kSobrenomes[] = {
    "Silva",     "Santos",    "Oliveira", "Souza",   "Rodrigues", "Ferreira",   "Alves",      "Pereira",
    "Lima",      "Gomes",     "Costa",    "Ribeiro", "Martins",   "Carvalho",   "Almeida",    "Lopes",
    "Soares",    "Fernandes", "Vieira",   "Barbosa", "Rocha",     "Dias",       "Nascimento", "Andrade",
    "Moreira",   "Nunes",     "Marques",  "Machado", "Mendes",    "Freitas",    "Cardoso",    "Ramos",
    "Gonçalves", "Santana",   "Teixeira", "Araújo",  "Pinto",     "Cavalcanti", "Brandão",    "Falcão"};

template <size_t N> QString sorteia(const char* (&lista)[N], std::mt19937& rng) {
    return QString::fromUtf8(lista[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

struct Medidas {
    std::vector<double> ms;
    void imprime(const char* nome) {
        std::sort(ms.begin(), ms.end());
        auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]; };
        std::printf("%-44s keys %4zu  median %6.2f ms  p95 %6.2f ms  max %7.2f ms\n", nome, ms.size(),
                    pct(0.5), pct(0.95), ms.back());
    }
};

// One keystroke as the keyboard delivers it, then the repaint it causes.
void tecla(QLineEdit* ed, QChar c) {
    const int codigo = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, codigo, Qt::NoModifier, QString(c));
    QApplication::sendEvent(ed, &press);
    QKeyEvent release(QEvent::KeyRelease, codigo, Qt::NoModifier, QString(c));
    QApplication::sendEvent(ed, &release);
    QApplication::processEvents();
}

// Keeps the event loop running for a while, as it runs while the user thinks or types.
void pausa(int ms) {
    if (ms <= 0) return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Rodada {
    Medidas teclas;
    Medidas abertura; // query open to the first rows painted
    void imprime(const char* nome) {
        teclas.imprime(nome);
        if (!abertura.ms.empty()) abertura.imprime("  opening (open to first rows painted)");
    }
};

Rodada roda(Transaction& tr, const QString& sql, const std::vector<QString>& alvos, bool novasLinhas,
            int pausaMs = 0, int pausaAbrirMs = 0) {
    Rodada r;
    Medidas& m = r.teclas;
    TFPesquisa dlg;
    dlg.show();
    auto* ed = dlg.findChild<QLineEdit*>("EdPesquisa");
    auto* grid = dlg.findChild<QTableView*>("GridPesquisa");
    std::unique_ptr<Query> q;
    std::unique_ptr<RowsModel> dados;
    int errados = 0;
    for (const QString& alvo : alvos) {
        QElapsedTimer abre;
        const bool nova = !dados || novasLinhas;
        if (nova) {
            dlg.prepara(nullptr, "NOME");
            dados.reset();
            q.reset();
            abre.start();
            q = std::make_unique<Query>(tr, sql);
            q->open();
            dados = std::make_unique<RowsModel>();
            dados->setQuery(q.get());
        }
        dlg.prepara(dados.get(), "NOME");
        if (nova) {
            grid->viewport()->repaint();
            if (novasLinhas) r.abertura.ms.push_back(abre.nsecsElapsed() / 1e6);
        }
        QApplication::processEvents();
        pausa(pausaAbrirMs);
        for (QChar c : alvo) {
            pausa(pausaMs);
            QElapsedTimer t;
            t.start();
            tecla(ed, c);
            m.ms.push_back(t.nsecsElapsed() / 1e6);
        }
        if (!dados->value(dlg.linhaAtual(), "NOME").toString().startsWith(alvo, Qt::CaseInsensitive))
            ++errados;
    }
    if (errados) std::printf("  (%d names not found: the search is wrong)\n", errados);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int quantos = argc > 2 ? std::atoi(argv[2]) : 20;
    const QString cargaAntes = velmora::bench::carga();
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());
    Database db = Database::create(dir.path() + "/pesq.fdb");
    db.executeImmediate("CREATE TABLE TBCLIENTE (CODCLI INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(80), "
                        "CIDADE VARCHAR(40), UF CHAR(2), LIMITE NUMERIC(15,2), DTCAD DATE)");

    std::mt19937 rng(20261217);
    std::vector<QString> nomes;
    nomes.reserve(size_t(linhas));
    for (int i = 0; i < linhas; ++i) {
        QString nome = sorteia(kNomes, rng);
        const QString meio = sorteia(kMeios, rng);
        if (!meio.isEmpty()) nome += ' ' + meio;
        nome += ' ' + sorteia(kSobrenomes, rng);
        nomes.push_back(nome);
    }
    QElapsedTimer t;
    t.start();
    {
        Transaction tr(db);
        Query ins(tr, "INSERT INTO TBCLIENTE (CODCLI, NOME, CIDADE, UF, LIMITE, DTCAD) "
                      "VALUES (:C, :N, 'Novo Hamburgo', 'RS', 1500, '2025-01-02')");
        for (int i = 0; i < linhas; ++i) {
            ins.setParam("C", i + 1);
            ins.setParam("N", nomes[size_t(i)]);
            ins.exec();
        }
        tr.commit();
    }
    db.executeImmediate("CREATE TABLE TBCLIENTEIX (CODCLI INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(80), "
                        "CIDADE VARCHAR(40), UF CHAR(2), LIMITE NUMERIC(15,2), DTCAD DATE)");
    {
        Transaction tr(db);
        Query(tr, "INSERT INTO TBCLIENTEIX SELECT * FROM TBCLIENTE").exec();
        tr.commit();
    }
    db.executeImmediate("CREATE INDEX IX_TBCLIENTEIX_NOME ON TBCLIENTEIX (NOME)");
    std::printf("rows: %d (inserted in %.1f s), load %s\n", linhas, t.elapsed() / 1000.0,
                qPrintable(velmora::bench::carga()));

    // 20 names, 6 to 10 letters typed of each.
    std::vector<QString> alvos;
    std::uniform_int_distribution<int> qualLinha(0, linhas - 1), letras(6, 10);
    for (int i = 0; i < quantos; ++i)
        alvos.push_back(nomes[size_t(qualLinha(rng))].left(letras(rng)));

    Transaction tr(db);
    const QString ordenado = "SELECT CODCLI, NOME, CIDADE, UF, LIMITE, DTCAD FROM TBCLIENTE ORDER BY NOME";
    const QString semOrdem = "SELECT CODCLI, NOME, CIDADE, UF, LIMITE, DTCAD FROM TBCLIENTE";
    const QString indexado = "SELECT CODCLI, NOME, CIDADE, UF, LIMITE, DTCAD FROM TBCLIENTEIX ORDER BY NOME";
    {
        // What reading rows costs by itself: a keystroke whose row lies far beyond
        // the rows already read pays this share of it.
        QElapsedTimer t2;
        t2.start();
        Query q(tr, ordenado);
        q.open();
        const qint64 abrir = t2.elapsed();
        int n = 0;
        for (; !q.eof(); q.next())
            ++n;
        std::printf("ORDER BY NOME: open %lld ms, reading %d rows %lld ms\n", abrir, n, t2.elapsed() - abrir);
    }
    roda(tr, ordenado, alvos, false).imprime("ORDER BY NOME, one session");
    roda(tr, ordenado, alvos, true).imprime("ORDER BY NOME, fresh rows per name");
    roda(tr, semOrdem, alvos, true).imprime("no ORDER BY, fresh rows per name");
    roda(tr, indexado, alvos, false).imprime("indexed ORDER BY NOME, one session");
    roda(tr, indexado, alvos, true).imprime("indexed ORDER BY NOME, fresh rows per name");
    // 150 ms between keys is about seven keys a second; a second passes between
    // opening the dialog and the first key.
    roda(tr, ordenado, alvos, true, 150, 1000).imprime("ORDER BY NOME, fresh rows, typist's pace");
    roda(tr, semOrdem, alvos, true, 150, 1000).imprime("no ORDER BY, fresh rows, typist's pace");
    roda(tr, indexado, alvos, true, 150, 1000).imprime("indexed ORDER BY NOME, fresh rows, typist's pace");
    std::printf("load at the end: %s\n", qPrintable(velmora::bench::carga()));
    tr.commit();
    db.detach();
    std::printf("load average before: %s  after: %s\n", qPrintable(cargaAntes),
                qPrintable(velmora::bench::carga()));
    return 0;
}
