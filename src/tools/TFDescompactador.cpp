/*
 * Unpacks a .tqk package into a folder on top of JanelaPacote: what the parameters leave blank is
 * asked for in dialogs, then inicia receives the job with its progress callback and cancel flag.
 */
#include "tools/TFDescompactador.h"

#include "exchange/PacoteTqk.h"

namespace velmora::tools {

TFDescompactador::TFDescompactador(const QString& pastaPrograma, const QStringList& argumentos,
                                   QWidget* parent)
    : JanelaPacote(pastaPrograma, argumentos, QStringLiteral("Descompactador Tarnwick..."),
                   QStringLiteral("Descomprimindo arquivo..."), parent) {
    setObjectName(QStringLiteral("TFDescompactador"));
    escolheArquivo = &TFDescompactador::dialogoAbrir;
}

QString TFDescompactador::dialogoAbrir(QWidget* pai) {
    return dialogoArquivo(pai, false, QStringLiteral("Selecione o arquivo para descompressão..."),
                          QStringLiteral("Descompactador Tarnwick (*.tqk *.TQK *.Tqk)"));
}

void TFDescompactador::FormShow() {
    QString pacote = parametros_.pacote;
    if (pacote.trimmed().isEmpty()) {
        pacote = escolheArquivo(this);
        // An empty answer ends here with kAcaoCancelar, before inicia is reached, so a cancelled
        // choice unpacks nothing.
        if (pacote.isEmpty()) return conclui(QString::fromLatin1(kAcaoCancelar));
    }
    QString pasta = parametros_.pasta;
    if (pasta.trimmed().isEmpty()) {
        pasta = escolhePasta(this);
        if (pasta.isEmpty()) return conclui(QString::fromLatin1(kAcaoCancelar));
    }
    // The job holds its own copies of both paths, because these locals end when FormShow returns.
    inicia([pacote, pasta](const auto& progresso, const std::atomic<bool>* cancelar) {
        PacoteTqk::descompacta(pacote, pasta, progresso, cancelar);
    });
}

} // namespace velmora::tools
