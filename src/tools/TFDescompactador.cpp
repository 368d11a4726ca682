#include "tools/TFDescompactador.h"

#include "exchange/PacoteTqk.h"

#include <QFileDialog>

namespace velmora::tools {

TFDescompactador::TFDescompactador(const QString& pastaPrograma, const QStringList& argumentos,
                                   QWidget* parent)
    : JanelaPacote(pastaPrograma, argumentos, QStringLiteral("Descompactador Tarnwick..."),
                   QStringLiteral("Descomprimindo arquivo..."), parent) {
    setObjectName(QStringLiteral("TFDescompactador"));
    escolheArquivo = &TFDescompactador::dialogoAbrir;
}

QString TFDescompactador::dialogoAbrir(QWidget* pai) {
    QFileDialog d(pai, QStringLiteral("Selecione o arquivo para descompressão..."));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilter(QStringLiteral("Descompactador Tarnwick (*.tqk *.TQK *.Tqk)"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
}

void TFDescompactador::FormShow() {
    QString pacote = parametros_.pacote;
    if (pacote.trimmed().isEmpty()) {
        pacote = escolheArquivo(this);
        if (pacote.isEmpty()) return conclui(QString::fromLatin1(kAcaoCancelar));
    }
    QString pasta = parametros_.pasta;
    if (pasta.trimmed().isEmpty()) {
        pasta = escolhePasta(this);
        if (pasta.isEmpty()) return conclui(QString::fromLatin1(kAcaoCancelar));
    }
    inicia([pacote, pasta](const auto& progresso, const std::atomic<bool>* cancelar) {
        PacoteTqk::descompacta(pacote, pasta, progresso, cancelar);
    });
}

} // namespace velmora::tools
