#pragma once

#include <QString>

namespace velmora {

// The one folder that stands for C:\VELMORA\ and the program folder: every file
// that lives there on Windows lives here, under its documented name and letter case.
class InstallRoot {
public:
    // The override of setPath when there is one, else env VELMORA_HOME when set,
    // else ~/VELMORA. Absolute, without a trailing slash.
    static QString path();
    // Overrides the root for this process (tests, programs given a root); an empty
    // text goes back to VELMORA_HOME / ~/VELMORA.
    static void setPath(const QString& root);

    // Maps a documented Windows name into the root: "C:\VELMORA\DADOS\VELMORA.FDB",
    // "\VELMORA\PEDREP", "DADOS\TROVELA.FDB" or "LogErros.Log". The drive and
    // "\VELMORA\" prefix is dropped without regard to case, the rest keeps its case;
    // an absolute path already inside the root is taken as it is. Throws
    // std::invalid_argument for a name that would leave the root (".." parts, other
    // drives or folders, network names).
    static QString file(const QString& windowsName);

    static QString mainDatabase();  // DADOS/VELMORA.FDB
    static QString localDatabase(); // LOCAL.FDB
    static QString fieldDatabase(); // DADOS/TROVELA.FDB
    static QString connectCfg();    // Connect.cfg
    static QString errorLog();      // LogErros.Log

    // Creates the folder (and its parents) named as for file(); returns its path.
    // Throws std::runtime_error when it cannot be created.
    static QString ensureDir(const QString& relative);
};

} // namespace velmora
