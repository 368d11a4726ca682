#pragma once

#include "tools/JanelaPacote.h"

namespace velmora::tools {

// The packer's window: packs the folder of the command line (or the one asked for) into
// the package file, and writes the result into ATZ.RET in the program folder.
class TFCompactador : public JanelaPacote {
    Q_OBJECT
public:
    TFCompactador(const QString& pastaPrograma, const QStringList& argumentos, QWidget* parent = nullptr);

    static QString dialogoSalvar(QWidget* pai);

protected:
    void FormShow() override;
};

} // namespace velmora::tools
