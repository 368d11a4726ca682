#pragma once

#include <QString>
#include <QStringList>

namespace velmora::tools {

// The one-line result file of the packer programs, ATZ.RET in the program's folder.
inline constexpr char kAcaoFinalizou[] = "ACAO=FINALIZOU";
inline constexpr char kAcaoCancelar[] = "ACAO=CANCELAR";
inline constexpr char kAcaoErroExec[] = "ACAO=ERROEXEC";

// Writes the line under ATZ.RE_ and renames it to ATZ.RET, so that a caller waiting for
// ATZ.RET finds it whole; results of earlier runs are removed first. Throws
// std::runtime_error when the folder cannot be written.
void GeraArquivo(const QString& pastaPrograma, const QString& linha);

// The command line of both programs: the package, then the folder (a later parameter
// replaces the folder); every "*" stands for a blank.
struct ParametrosPacote {
    QString pacote;
    QString pasta;
    // argumentos without the program's own name.
    static ParametrosPacote CarregaParametro(const QStringList& argumentos);
};

} // namespace velmora::tools
