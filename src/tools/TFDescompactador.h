#pragma once

#include "tools/JanelaPacote.h"

namespace velmora::tools {

// The unpacker's window: unpacks the package of the command line (or the one asked
// for) into the folder, and writes the result into ATZ.RET in the program folder.
class TFDescompactador : public JanelaPacote {
    Q_OBJECT
public:
    TFDescompactador(const QString& pastaPrograma, const QStringList& argumentos, QWidget* parent = nullptr);

    static QString dialogoAbrir(QWidget* pai);

protected:
    void FormShow() override;
};

} // namespace velmora::tools
