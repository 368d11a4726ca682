#pragma once

#include <QIcon>
#include <QString>

namespace velmora {

// The icon theme the programs draw their buttons from: a freedesktop theme that
// Debian packages (installed by scripts/install-deps), read from the system's icon
// folder whatever theme the desktop uses, or none at all.
extern const char* const kTemaIcones;

// Points Qt at the theme; repeated calls do nothing.
void PreparaTemaIcones();

// The theme's icon of that freedesktop name (null when the theme lacks it).
QIcon IconeDoTema(const QString& nome);

// The program's own icon, the same for every window of every program.
QIcon IconePrograma();

// Prepares the theme and gives the application the program's icon, which every
// window without one of its own shows. Each program's application object calls it
// once at start.
void AplicaIconePrograma();

} // namespace velmora
