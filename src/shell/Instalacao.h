#pragma once

#include "db/SchemaRunner.h"

#include <QStringList>

namespace velmora {

class Database;

// Makes the install root ready for the office program: the private Firebird
// config, the data folder, the version notes when missing, and on first start the embedded main and local
// databases built by the schema runner with the demo installation's data; and, when
// the main window connects, existing ones brought up to date. Throws on failure with a message
// the program can show.
struct Instalacao {
    // True when the demo databases were created by this call.
    static bool prepara(const QString& root);
    // Brings the databases kept on this machine up to date (main: null when it is on
    // a server, which the updater serves). Returns the notices for the user, one for
    // each database whose earlier upgrade had been cut off and was now completed.
    static QStringList atualiza(Database& local, Database* main);
    // The same for one database kept on this machine: the notice, or empty.
    static QString atualizaBanco(Database& banco, SchemaKind tipo);
};

} // namespace velmora
