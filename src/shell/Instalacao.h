#pragma once

#include <QString>

namespace velmora {

// Makes the install root ready for the office program: the private Firebird
// config, the data folder, and on first start the embedded main and local
// databases built by the schema runner with the demo installation's data (the main
// window brings existing ones up to date when it connects). Throws on failure with a message
// the program can show.
struct Instalacao {
    // True when the demo databases were created by this call.
    static bool prepara(const QString& root);
};

} // namespace velmora
