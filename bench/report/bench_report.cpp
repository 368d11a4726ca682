// A 1000-row listing (standard header, column captions, one detail line per row,
// page footer and summary) laid out and written to PDF, repeated; prints pages per
// second. Run by hand:  build/bench/bench_report [repeats]
#include "core/Money.h"
#include "report/CabecalhoPadrao.h"
#include "report/FonteDados.h"
#include "report/Relatorio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    FonteMemoria dados({"CODCLI", "NOMECLI", "CIDADE", "LIMITE"});
    for (int i = 1; i <= 1000; ++i)
        dados.adiciona({i, QString::fromUtf8("Cliente São João nº %1").arg(i),
                        QString::fromUtf8("Ribeirão Preto"),
                        QVariant::fromValue(Money::fromRaw(i * 123457).toDouble())});

    Relatorio rel;
    rel.setDados(&dados);
    CabecalhoPadrao cab{QString::fromUtf8("Representações Demonstração Ltda"), "LISTAGEM DE CLIENTES",
                        "ADMIN"};
    cab.adicionaA(rel);
    Banda& colunas = rel.adicionaBanda(TipoBanda::CabecalhoColunas, 6);
    colunas.texto({0, 0, 20, 5}, QString::fromUtf8("Código")).negrito();
    colunas.texto({22, 0, 90, 5}, "Nome").negrito();
    colunas.texto({114, 0, 50, 5}, "Cidade").negrito();
    colunas.texto({166, 0, 24, 5}, "Limite", Qt::AlignRight).negrito();
    Banda& detalhe = rel.adicionaBanda(TipoBanda::Detalhe, 5);
    detalhe.campo({0, 0, 20, 5}, "CODCLI");
    detalhe.campo({22, 0, 90, 5}, "NOMECLI");
    detalhe.campo({114, 0, 50, 5}, "CIDADE");
    detalhe.campo({166, 0, 24, 5}, "LIMITE", "###,###,##0.00", Qt::AlignRight);
    Banda& rodape = rel.adicionaBanda(TipoBanda::RodapePagina, 6);
    rodape.numeroPagina({150, 0, 40, 5});
    Banda& sumario = rel.adicionaBanda(TipoBanda::Sumario, 6);
    sumario.calculado({0, 0, 100, 5}, [](const Contexto& c) {
        return QStringLiteral("REGISTROS LISTADOS: %1").arg(c.contagem());
    });

    QTemporaryDir dir;
    std::vector<double> porSegundo;
    int paginas = 0;
    for (int r = 0; r < repeticoes; ++r) {
        QElapsedTimer t;
        t.start();
        QString erro;
        if (!rel.salvaPdf(dir.filePath("listagem.pdf"), &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
        const double s = t.nsecsElapsed() / 1e9;
        paginas = static_cast<int>(rel.gera().size());
        porSegundo.push_back(paginas / s);
    }
    std::sort(porSegundo.begin(), porSegundo.end());
    std::printf("rows: 1000, pages: %d, repeats: %d\n", paginas, repeticoes);
    std::printf("pages per second (median): %.0f\n", porSegundo[porSegundo.size() / 2]);
    return 0;
}
