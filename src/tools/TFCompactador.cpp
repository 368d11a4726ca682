/*
 * Settles what to pack and where before any thread starts: folder, member list, then package name,
 * each taken from the command line or asked for in a dialog. A cancelled dialog, an unreadable
 * folder or an empty list ends the run directly through conclui(); otherwise inicia() hands the
 * packing to the worker thread, which reports back to the base window.
 */
#include "tools/TFCompactador.h"

#include "exchange/PacoteTqk.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::tools {

TFCompactador::TFCompactador(const QString& pastaPrograma, const QStringList& argumentos, QWidget* parent)
    : JanelaPacote(pastaPrograma, argumentos, QStringLiteral("Compactador Tarnwick..."),
                   QStringLiteral("Comprimindo arquivo..."), parent) {
    setObjectName(QStringLiteral("TFCompactador"));
    escolheArquivo = &TFCompactador::dialogoSalvar;
}

QString TFCompactador::dialogoSalvar(QWidget* pai) {
    return dialogoArquivo(pai, true, QStringLiteral("Selecione o local para salvar o arquivo comprimido..."),
                          QStringLiteral("VQ Atualizador (*.Tqk)"), QStringLiteral("VQATZ.TQK"));
}

void TFCompactador::FormShow() {
    QString pasta = parametros_.pasta;
    // A lone "*" arrives here as a blank and counts as missing, so a caller can give the folder
    // and still have the package asked for: "* C:\DADOS".
    if (pasta.trimmed().isEmpty()) {
        pasta = escolhePasta(this);
        if (pasta.isEmpty()) return conclui(QString::fromLatin1(kAcaoCancelar));
    }
    QStringList nomes;
    try {
        // Listed before the package name is asked for, so a folder that cannot be read ends the
        // run without a second dialog.
        nomes = PacoteTqk::membros(pasta);
    } catch (const ErroPacote& e) {
        return conclui(QString::fromLatin1(kAcaoErroExec), e.mensagem());
    }
    QString pacote = parametros_.pacote;
    if (pacote.trimmed().isEmpty()) {
        pacote = escolheArquivo(this);
        if (pacote.isEmpty()) return conclui(QString::fromLatin1(kAcaoCancelar));
    }
    if (nomes.isEmpty()) {
        // Nothing to pack gives no package; an older one of that name goes, so that no
        // caller takes it for a new one.
        if (QFileInfo::exists(pacote) && !QFile::remove(pacote))
            return conclui(QString::fromLatin1(kAcaoErroExec),
                           QStringLiteral("Não foi possível remover o pacote antigo %1.").arg(pacote));
        return conclui(QString::fromLatin1(kAcaoFinalizou));
    }
    // Captured by value: the task runs on the worker thread after FormShow has returned and its
    // locals are gone. What compacta throws is turned into the result line by TrabalhoPacote::run.
    inicia([pasta, nomes, pacote](const auto& progresso, const std::atomic<bool>* cancelar) {
        PacoteTqk::compacta(pasta, nomes, pacote, progresso, cancelar);
    });
}

} // namespace velmora::tools
